// The promotion list: refilling from the game list reply, what is fetched again, names that must not
// become files, the stored list, and the tracking links.
#include "services/gcross.hpp"

#include "data/temp_folder.hpp"
#include "online_fixture.hpp"
#include "services/server_reply.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora {
namespace {

using namespace testing_online;
using nlohmann::json;

// One entry of the server's game list. Title and addresses are built from the package name, so a
// test can tell which game a download belongs to. cache_clear arrives in the list as image_cache,
// the picture version.
json game(const std::string& package, int cacheClear = 1, int newBest = 0) {
    return {{"package_name", package},
            {"game_title", "T " + package},
            {"cache_clear", cacheClear},
            {"game_icon_uri", "http://h/i/" + package},
            {"game_banner_uri", "http://h/b/" + package},
            {"game_download_uri", "https://store.example/" + package},
            {"reward", 5},
            {"new_best", newBest}};
}

// Wraps the games in a reply with code 200 and passes it through readReply, so refill() gets what
// a real answer would give it.
ServerReply gameList(json games, const std::string& logPage = "http://h/log.php") {
    return readReply("success", envelope("200", std::move(games), {{"log_page_url", logPage}}));
}

class GCrossTest : public ::testing::Test {
protected:
    // The fixture's members exist before SetUp runs, so OnlineWorld is in place when init() loads
    // the list. GCross is a singleton and keeps its state between tests; this call is what starts
    // each one afresh.
    void SetUp() override { GCross::Instance().init(); }
    GCross& g = GCross::Instance();
    OnlineWorld w;
};

TEST_F(GCrossTest, AFirstStartMakesAndSavesTenEmptyEntries) {
    EXPECT_EQ(g.count(), 0);
    // The list has ten slots from the start, and count() tells how many of them are valid. Code
    // that walks the list must stop at count(), not at its size.
    ASSERT_EQ(g.dataList.list.size(), 10u);
    auto stored = json::parse(w.store->values().at("GCross"));
    EXPECT_EQ(stored["list_count"], 0);
    EXPECT_EQ(stored["list"].size(), 10u);
}

TEST_F(GCrossTest, NamesThatCouldLeaveThePictureFolderAreSkippedAndTheRestMoveUp) {
    const std::string tooLong(GCross::MAX_PACKAGE_NAME + 1, 'a');
    // Names become file names, so path separators, leading or double dots, a control character, a
    // space, a drive prefix and a non-ASCII letter are all refused.
    const char* unsafe[] = {"../../escape", "a/b", "a\\b", "", ".hidden", "a..b", "x\x01y", "a b", "C:evil", "é"};
    json games = json::array({game("com.first")});
    for (const char* u : unsafe) games.push_back(game(u));
    games.push_back(game(tooLong));
    games.push_back(game("com.last_one-2"));
    auto downloads = g.refill(gameList(games));
    // Of 13 games sent, two survive and take slots 0 and 1, leaving no gaps. Each needs an icon
    // and a banner, which makes the 4 downloads below.
    ASSERT_EQ(g.count(), 2);
    EXPECT_EQ(g.dataList.list[0].package_name, "com.first");
    EXPECT_EQ(g.dataList.list[1].package_name, "com.last_one-2");
    EXPECT_EQ(g.dataList.list[1].game_icon_name, "icon_com.last_one-2");
    EXPECT_EQ(g.dataList.list[1].game_banner_name, "banner_com.last_one-2");
    EXPECT_EQ(downloads.size(), 4u);
    for (const char* u : unsafe) EXPECT_FALSE(GCross::isSafePackageName(u)) << u;
    EXPECT_FALSE(GCross::isSafePackageName(tooLong));
    // The limit is inclusive: a name of exactly MAX_PACKAGE_NAME letters passes, one more is
    // refused.
    EXPECT_TRUE(GCross::isSafePackageName(std::string(GCross::MAX_PACKAGE_NAME, 'a')));
}

TEST_F(GCrossTest, PicturesAreFetchedWhenMissingOrWhenTheirVersionChanges) {
    auto first = g.refill(gameList(json::array({game("com.a"), game("com.b")})));
    EXPECT_EQ(first.size(), 4u);  // nothing cached yet
    EXPECT_TRUE(g.requireLoading);
    for (const auto& d : first) g.writePicture(d.file, pngBytes());
    // Lowered by hand so that the next refill shows whether it raises the flag itself. With the
    // files present and the versions unchanged it must not.
    g.requireLoading = false;
    EXPECT_TRUE(g.refill(gameList(json::array({game("com.a"), game("com.b")}))).empty());
    EXPECT_FALSE(g.requireLoading);
    // A new picture version fetches both pictures again although both files exist.
    auto again = g.refill(gameList(json::array({game("com.a"), game("com.b", 2)})));
    // Only com.b went from version 1 to 2, so com.a is left alone. The icon comes before the
    // banner.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].file, "icon_com.b");
    EXPECT_EQ(again[0].url, "http://h/i/com.b");
    EXPECT_EQ(again[1].file, "banner_com.b");
    EXPECT_EQ(g.dataList.list[1].image_cache, 2);
}

TEST_F(GCrossTest, FewerGamesLowerTheCountMoreThanTenKeepTheFirstTenAndOtherCodesEmptyTheList) {
    json twelve = json::array();
    for (int i = 0; i < 12; ++i) twelve.push_back(game("com.g" + std::to_string(i)));
    g.refill(gameList(twelve));
    EXPECT_EQ(g.count(), 10);
    EXPECT_EQ(g.dataList.list[9].package_name, "com.g9");
    g.refill(gameList(json::array({game("com.only")})));
    EXPECT_EQ(g.count(), 1);
    // A shorter list lowers the count but does not clear the slots behind it: slot 1 still holds
    // the game from the refill of twelve.
    EXPECT_EQ(g.dataList.list[1].package_name, "com.g1");  // stale, kept, never shown
    auto stored = json::parse(w.store->values().at("GCross"));
    EXPECT_EQ(stored["list_count"], 1);
    g.refill(readReply("success", envelope("500")));
    EXPECT_EQ(g.count(), 0);
    EXPECT_EQ(g.log_page, "");
    // The stored list comes back at the next start.
    g.refill(gameList(json::array({game("com.kept", 3, 2)})));
    // Wiping the memory before init() imitates a restart, so the values checked below can only
    // have come from the store.
    g.dataList = {};
    g.init();
    ASSERT_EQ(g.count(), 1);
    EXPECT_EQ(g.dataList.list[0].new_best, 2);
    EXPECT_EQ(g.dataList.list[0].image_cache, 3);
}

// A stored list the game could not have written is kept, byte for byte, before the repaired list
// replaces it; a list the game wrote reads back without anything kept aside.
TEST_F(GCrossTest, AStoredListThatCannotBeReadAsItIsIsKeptAsideAndRepaired) {
    // The fields stand in the order the game writes them, because the first case must come back
    // byte for byte.
    const std::string oneGame =
        R"({"package_name":"com.a","game_title":"A","image_cache":1,"game_icon_name":"icon_com.a","game_banner_name":"banner_com.a","game_download_url":"u","reward":0,"new_best":1})";
    struct Case {
        std::string stored;
        int count;  // the valid entries after loading
        bool keptAside;
    };
    // A count is believed only when it is a number from 0 to the ten slots and no larger than the
    // stored entries. One game with a count of 2 is therefore repaired to an empty list, not cut
    // to one game.
    const Case cases[] = {
        {R"({"list_count":1,"list":[)" + oneGame + "]}", 1, false},
        {"not json", 0, true},
        {"[]", 0, true},
        {R"({"list_count":11,"list":[)" + oneGame + "]}", 0, true},  // more than the list can hold
        {R"({"list_count":-1,"list":[]})", 0, true},
        {R"({"list_count":"1","list":[)" + oneGame + "]}", 0, true},
        {R"({"list_count":1,"list":"com.a"})", 0, true},
        {R"({"list_count":2,"list":[)" + oneGame + "]}", 0, true},  // more than it stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::string> before;
        // The keys are gathered first, so the store is not changed while it is being walked.
        // Clearing it removes the copies kept by earlier rows, which would upset the count below.
        for (const auto& [key, value] : w.store->values()) before.push_back(key);
        for (const auto& key : before) w.store->erase(key);
        w.store->write(GCross::GCROSS, c.stored);
        g.init();
        EXPECT_EQ(g.count(), c.count);
        EXPECT_EQ(g.dataList.list.size(), 10u);
        std::vector<std::string> kept;
        for (const auto& [key, value] : w.store->values())
            if (key.rfind("GCross.set_aside ", 0) == 0 && value == c.stored) kept.push_back(key);
        EXPECT_EQ(kept.size(), c.keptAside ? 1u : 0u);
        const std::string now = w.store->values().at(GCross::GCROSS);
        if (c.keptAside) {
            EXPECT_EQ(json::parse(now)["list_count"], c.count);
        } else {
            EXPECT_EQ(now, c.stored);
        }
    }
}

TEST_F(GCrossTest, TrackingLinksGoThroughTheTrackingPageWhenThisRunHasOne) {
    g.log_page = "http://h/api/log.php";
    // The target is percent-encoded as a whole, so its own ?, & and = do not split the outer
    // query. A house ad travels as kind=0.
    EXPECT_EQ(g.trackingLink("com.x", GCross::HOUSE_AD, "https://s.example/p?id=com.x&a=1 2"),
              "http://h/api/log.php?from_game=kr.co.quarvel.velmora&to_game=com.x&kind=0"
              "&download_url=https%3A%2F%2Fs.example%2Fp%3Fid%3Dcom.x%26a%3D1%202");
    g.log_page.clear();
    // Without a tracking page the store address comes back as it was, not encoded, so the link
    // still works.
    EXPECT_EQ(g.trackingLink("com.x", GCross::GCROSS_AD, "https://s.example/p"), "https://s.example/p");
    // The marks - _ . ~ stay as they are. 한 takes three bytes in UTF-8, and each byte is escaped
    // on its own.
    EXPECT_EQ(GCross::escapeUrl("a-b_c.d~e 한"), "a-b_c.d~e%20%ED%95%9C");
}

TEST_F(GCrossTest, PictureFilesStayInsideTheirFolder) {
    const testing::TempFolder dir;
    // The picture folder is one level below the temporary one, so a name starting with ../ would
    // land in dir, where the test can look for it.
    g.setPictureFolder(dir / "pictures");
    // The fixture's world puts the folder back to none as it ends, whatever stops the test.
    EXPECT_TRUE(g.writePicture("icon_com.a", "bytes"));
    EXPECT_EQ(g.readPicture("icon_com.a"), std::optional<std::string>("bytes"));
    EXPECT_FALSE(g.writePicture("../outside", "bytes"));
    EXPECT_FALSE(std::filesystem::exists(dir / "outside"));
    EXPECT_TRUE(g.writePicture("icon_com.empty", ""));
    // Writing nothing succeeds, but the empty file reads as no picture.
    EXPECT_FALSE(g.readPicture("icon_com.empty"));  // an empty file gives no picture
}

}  // namespace
}  // namespace velmora
