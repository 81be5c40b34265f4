// The intro: the play-limit rule and the version decision as tables, then the scene itself against a
// scripted server: the caution notice, the update prompts, the promotion panel, the house
// advertisement, the sign-in and the way to the lobby.
#include "services/into_manager.hpp"

#include "data/game_data.hpp"
#include "data/tables/game_clock.hpp"
#include "online_fixture.hpp"
#include "services/intro_rules.hpp"
#include "services/intro_ui_manager.hpp"
#include "services/server_reply.hpp"
#include "services/ui_gcross.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace testing_online;
using nlohmann::json;

// The first three rows bracket the boundary to the second. A limit dated 2031-05-10 still blocks
// at 00:00:00 of that day and is over at 00:00:01, so the comparison has to include midnight
// itself. An empty date must give false, or a player who never set a limit would be shut out.
TEST(PlayLimit, BlocksUpToMidnightAtTheStartOfTheDateAndNoLonger) {
    struct Case {
        const char* date;
        LocalTime now;
        bool blocked;
    };
    const Case cases[] = {
        {"2031-05-10", LocalTime::fromCivil(2031, 5, 9, 23, 59, 59), true},
        {"2031-05-10", LocalTime::fromCivil(2031, 5, 10, 0, 0, 0), true},  // that instant included
        {"2031-05-10", LocalTime::fromCivil(2031, 5, 10, 0, 0, 1), false},
        {"2031-05-10", LocalTime::fromCivil(2031, 6, 1), false},
        {"", LocalTime::fromCivil(2031, 5, 9), false},
        {"someday", LocalTime::fromCivil(2031, 5, 9), false},  // an unreadable date blocks nothing
    };
    // EXPECT lets the loop go on after a mismatch, so the date and the time are streamed to tell
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(playLimitActive(c.date, c.now), c.blocked) << c.date << " " << c.now.dateTimeText();
}

// decideVersion is checked as a function of two inputs, the reply and the number of promoted
// games, so no world or scene is needed. The four results are compared one by one, because a row
// can get the panel right and still leave the loading mark or the more-games button wrong.
TEST(VersionDecision, FollowsTheReplyPromotionAndVersions) {
    using Show = VersionDecision::Show;
    // The first text is the outcome of the transfer and the second its payload. After "success"
    // the payload is the server's envelope, after "error" only a message, so the network row
    // carries "Timeout" instead of JSON.
    auto reply = [](const std::string& result, const std::string& body) { return readReply(result, body); };
    // In the base reply both versions are 22, which the rows treat as level with the game, so a 23
    // in either one counts as ahead. Here gcross_viewable starts at 1, and the more-games button
    // then depends on the list: three games give true, an empty list false.
    auto version = [](json fields) {
        json v{{"main_version", 22},
               {"sub_version", 22},
               {"ad_viewable", 0},
               {"gcross_viewable", 1},
               {"banner_uri", "http://h/b.png"},
               {"ad_package_name", "com.other"},
               {"ad_title", "Other"},
               {"download_uri", "http://h/d"},
               {"view_adult_mode", 0},
               {"view_adult_mode_open_version", 0}};
        // update() overwrites the named keys and keeps the rest, so a row states only how it
        // differs from the base reply.
        v.update(fields);
        return envelope("200", v);
    };
    // An empty prompt means no update is asked for, "sub" is the update that can be skipped and
    // "main" the required one.
    struct Case {
        const char* name;
        ServerReply reply;
        int promotionCount;
        bool hideLoading;
        Show show;
        std::string prompt;
        bool moreGame;
    };
    // These rows also fix what wins. With main_version 23 and sub_version 0 the prompt is "main",
    // so a lower sub version does not cancel a newer main one. A promotion with no games falls
    // back to showing nothing and takes the loading mark away. The text "23" counts like the
    // number 23.
    const Case cases[] = {
        {"network error", reply("error", "Timeout"), 3, true, Show::Nothing, "", false},
        {"other code", reply("success", envelope("300")), 3, true, Show::Nothing, "", false},
        {"200 without data", reply("success", envelope("200")), 3, false, Show::Nothing, "", false},
        {"promotion", reply("success", version({{"ad_viewable", 2}})), 3, false, Show::CrossPromotion, "", true},
        {"promotion, empty list", reply("success", version({{"ad_viewable", 2}})), 0, true, Show::Nothing, "", false},
        {"house ad", reply("success", version({{"ad_viewable", 1}})), 0, false, Show::HouseAd, "", false},
        {"nothing to show", reply("success", version({{"ad_viewable", 0}, {"gcross_viewable", 0}})), 3, true,
         Show::Nothing, "", false},
        {"sub version ahead", reply("success", version({{"sub_version", 23}})), 1, true, Show::Nothing, "sub", true},
        {"main version ahead", reply("success", version({{"main_version", 23}, {"sub_version", 0}})), 1, true,
         Show::Nothing, "main", true},
        {"versions as texts", reply("success", version({{"main_version", "23"}})), 1, true, Show::Nothing, "main",
         true},
    };
    // Replies were parsed while the table was built, so this loop runs the decision alone and
    // names the row in each message.
    for (const Case& c : cases) {
        VersionDecision d = decideVersion(c.reply, c.promotionCount);
        EXPECT_EQ(d.hideLoading, c.hideLoading) << c.name;
        EXPECT_EQ(d.show, c.show) << c.name;
        EXPECT_EQ(d.updatePrompt, c.prompt) << c.name;
        EXPECT_EQ(d.moreGameButton, c.moreGame) << c.name;
    }
}

// The version reply of a server at the current version with nothing to promote, changed by `fields`.
void scriptIntroVersion(OnlineWorld& w, json fields) {
    // Unlike the table's base reply, gcross_viewable is 0 here, so a test that wants the promotion
    // has to switch it on itself.
    json v{{"main_version", 22}, {"sub_version", 22}, {"ad_viewable", 0}, {"gcross_viewable", 0}};
    v.update(fields);
    // The fixture calls this once in SetUp and a test may call it again. The tests count on the
    // later script being the one that is answered.
    w.http().script("version_check.php", FakeHttp::json(envelope("200", v)));
}

// Loads the intro and runs its first frame.
void startIntro(OnlineWorld& w) {
    // Only one frame runs, so a test can look at the intro before the replies have been dealt
    // with. Tests that need the replies run further frames themselves.
    w.test().load("IntroScene");
    w->runFrames(1);
}

// The world is a member, so it exists before SetUp scripts its answers and lasts for the whole
// test. Several starts within one test therefore share the saved game, the scripted server and the
// counters of the platform.
class IntroTest : public ::testing::Test {
protected:
    // The default server is reachable but has nothing to offer: an empty game list and equal
    // versions. A test replaces an answer before it calls start(), because the intro sends its
    // first request as it loads.
    void SetUp() override {
        // The empty log_page_url matters for links: without a tracking page the game's own address
        // is opened directly.
        w.http().script("game_list.php", FakeHttp::json(envelope("200", json::array(), {{"log_page_url", ""}})));
        scriptVersion(json::object());
    }
    void scriptVersion(json fields) { scriptIntroVersion(w, std::move(fields)); }
    void start() { startIntro(w); }
    IntroUIManager& ui() { return IntroUIManager::Instance(); }

    OnlineWorld w;
};

// With no answer from the server or the sign-in, the player must still reach the lobby. The test
// walks that whole way: loading mark gone, notice closed, start button pressed, scene changed.
TEST_F(IntroTest, WithoutNetworkTheOverlayClosesTheCautionShowsAndStartLeadsToTheLobby) {
    w.http().clearScript();  // nothing answers
    // The sign-in still calls back, but with an empty name and id. That is what shows a failed
    // answer does not overwrite the default user name.
    w.signIn.succeed = false;
    start();
    EXPECT_FALSE(ui().isShown(UI_INTRO::LOADING)) << "the loading mark is not drawn over the notice";
    EXPECT_TRUE(ui().isShown(UI_INTRO::POPUP_CAUTION));
    w->runFrames(5);
    EXPECT_FALSE(ui().isShown(UI_INTRO::LOADING));  // both requests failed: no promotion, no prompt
    EXPECT_FALSE(ui().isShown(UI_INTRO::POPUP_VERSION_UPDATE));
    EXPECT_EQ(GameInfo::userName, GameInfo::DEFAULT_USER_NAME);  // the failed sign-in changed nothing
    EXPECT_EQ(GameInfo::userId, "");
    // The member report belongs to a successful sign-in, so none may leave here.
    EXPECT_TRUE(w.http().sentTo("velmora/member.php").empty());
    EXPECT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_EQ(w->touch("StartButton"), TouchResult::Clicked);
    w->runFrames(2);
    // The way to the lobby passes through LoadingScene. The target travels in the static
    // LOAD_SCENE_NAME, so both the current scene and that name are checked.
    EXPECT_EQ(w->sceneName(), "LoadingScene");
    EXPECT_EQ(SceneLoading::LOAD_SCENE_NAME, "LobyScene");
}

TEST_F(IntroTest, ASignInReportsTheMemberAndTheVersionCheckFollowsTheGameList) {
    start();
    w->runFor(1);
    EXPECT_EQ(GameInfo::userId, "0123456789abcdef");
    EXPECT_EQ(GameInfo::userName, "tester");
    auto member = w.http().sentTo("velmora/member.php");
    // The size is asserted first because the next line reads member[0]. Exactly one also means the
    // sign-in is not reported twice.
    ASSERT_EQ(member.size(), 1u);
    auto body = json::parse(member[0].body);
    EXPECT_EQ(body["user_id"], "0123456789abcdef");
    EXPECT_EQ(body["sdk_version"], "");
    EXPECT_EQ(body["phone_model"], "Test Device");
    // The game list went out first and the version check only after its reply.
    std::vector<std::string> order;
    // The member report hangs on the sign-in and not on the game list, so it is left out and the
    // order of the other two requests can be compared exactly.
    for (const auto& r : w.http().requests)
        if (r.url.find("member") == std::string::npos) order.push_back(ServerClient::endpointOf(r.url));
    EXPECT_EQ(order, (std::vector<std::string>{"game_list.php", "version_check.php"}));
}

TEST_F(IntroTest, TheVersionReplysPublicAddressBecomesTheBaseOfSharedLinks) {
    // The address differs from the API base the requests go to, so the final check can only pass
    // if the value came from this reply.
    scriptVersion({{"public_address", "https://play.example.org/api/"}});
    start();
    w->runFor(1);
    // This makes sure the version check was really sent. Otherwise a wrong base could not be told
    // from a request that never left.
    ASSERT_FALSE(w.http().sentTo("version_check.php").empty());
    EXPECT_EQ(ServerClient::publicBase(), "https://play.example.org/api/");
}

// Three starts run in one world: the first closes the notice unticked, the second finds it again
// and ticks it, and the third must not show it. The saved event log is what links them.
TEST_F(IntroTest, TheCautionTickIsSavedAndAnUntickedCloseBringsItBack) {
    start();
    w->runFrames(2);
    EXPECT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);  // without the tick
    w->runFrames(1);
    EXPECT_FALSE(ui().isShown(UI_INTRO::POPUP_CAUTION));
    EXPECT_EQ(GameData::Instance().eventLog.eventLog2, "");
    start();  // the next start
    w->runFrames(2);
    ASSERT_TRUE(ui().isShown(UI_INTRO::POPUP_CAUTION));
    EXPECT_EQ(w->touch("toggle1"), TouchResult::Clicked);
    EXPECT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    // The stored text is searched, not the object in memory, so a tick that was only set and never
    // saved fails here.
    EXPECT_NE(w.store->values().at("EVENT_LOG").find(R"("eventLog2":"true")"), std::string::npos);
    start();
    w->runFrames(2);
    EXPECT_FALSE(ui().isShown(UI_INTRO::POPUP_CAUTION));
}

// Each row builds its own world, since a quit is counted on the platform and quitCalls has to
// start at 0. That is why this is a plain test and not one on the fixture.
TEST(IntroUpdate, ARequiredUpdateLeavesOnlyTheWayOutAndARecommendedOneCanBeSkipped) {
    struct Case {
        int main, sub;
        const char* button;
        bool quits;
    };
    const Case cases[] = {
        {23, 0, "bt_no", true},
        {22, 23, "bt_no", false},
        {22, 23, "bt_yes", true},  // the store page is no web address on the desktop: only the quit shows
    };
    for (const Case& c : cases) {
        OnlineWorld w;
        scriptIntroVersion(w, {{"main_version", c.main}, {"sub_version", c.sub}});
        startIntro(w);
        // One second is enough for the game list and then the version reply to arrive while the
        // notice is still open.
        w->runFor(1);
        ASSERT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);  // the prompt waits for it
        w->runFrames(2);
        auto& ui = IntroUIManager::Instance();
        ASSERT_TRUE(ui.isShown(UI_INTRO::POPUP_VERSION_UPDATE)) << c.main << "/" << c.sub;
        auto* text = w->find("Text_2")->getComponent<TextBase>();
        EXPECT_EQ(text->text(), c.main > 22 ? "게임을 업데이트 하셔야\n플레이 할 수 있습니다."
                                            : "게임을 업데이트 하시기를\n권장 합니다.");
        EXPECT_EQ(w->touch(std::string("PopupVersionUpdate/") + c.button), TouchResult::Clicked);
        w->runFrames(1);
        // The count is compared with exactly 1 or 0, so quitting twice fails just as not quitting
        // does.
        EXPECT_EQ(w.platform().quitCalls, c.quits ? 1 : 0) << c.main << "/" << c.sub << " " << c.button;
        if (!c.quits) {
            EXPECT_FALSE(ui.isShown(UI_INTRO::POPUP_VERSION_UPDATE));
        }
    }
}

// The first game of the list becomes the featured one and the other two fill the grid, so grid
// child 0 is the game with new_best 1 and child 1 the one with new_best 2.
TEST_F(IntroTest, ThePromotionPanelFeaturesTheFirstGameAndGridsTheOthersWithTheirBadges) {
    json games = json::array();
    const char* names[] = {"com.maker.first", "com.maker.second", "com.maker.third"};
    for (int i = 0; i < 3; ++i)
        games.push_back({{"package_name", names[i]},
                         {"game_title", std::string("Game ") + char('A' + i)},
                         {"cache_clear", 1},
                         {"game_icon_uri", std::string("http://h/icon") + char('0' + i) + ".png"},
                         {"game_banner_uri", std::string("http://h/banner") + char('0' + i) + ".png"},
                         {"game_download_uri", std::string("https://store.example/") + names[i] + "?ref=a b"},
                         {"reward", 0},
                         {"new_best", i}});
    w.http().script("game_list.php",
                    FakeHttp::json(envelope("200", games, {{"log_page_url", "http://h/api/log.php"}})));
    // The tracking page given here changes how a game is opened: its address is no longer used
    // directly but handed to this page as a parameter.
    const std::string png = pngBytes();
    for (const char* p : {"icon0.png", "banner0.png", "icon1.png", "banner1.png", "banner2.png"})
        w.http().script(p, FakeHttp::json(png));
    // The request succeeds but its body is no image. One unreadable picture must neither hold the
    // panel back nor drop its game from the grid.
    w.http().script("icon2.png", FakeHttp::json("not a picture"));
    scriptVersion({{"ad_viewable", 2}, {"gcross_viewable", 1}});
    start();
    w->runFor(1);
    EXPECT_FALSE(ui().isShown(UI_INTRO::GCROSS));  // pictures were fetched: the panel waits for them
    w->runFor(3);
    EXPECT_FALSE(ui().isShown(UI_INTRO::GCROSS)) << "it waits for the caution notice";
    ASSERT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);
    w->runFrames(2);
    ASSERT_TRUE(ui().isShown(UI_INTRO::GCROSS));
    EXPECT_FALSE(ui().isShown(UI_INTRO::LOADING));
    EXPECT_TRUE(GCross::Instance().visibleMoreGameBT);
    EXPECT_EQ(w->find("MainTitle")->getComponent<TextBase>()->text(), "Game A");
    Node* grid = w->find("Grid");
    ASSERT_EQ(grid->children().size(), 2u);
    Node* second = grid->children()[0].get();
    Node* third = grid->children()[1].get();
    EXPECT_TRUE(second->find("n_b")->activeSelf());  // new_best 1
    EXPECT_EQ(second->find("n_b")->getComponent<Image>()->sprite()->name, "badge_new");
    EXPECT_EQ(third->find("n_b")->getComponent<Image>()->sprite()->name, "badge_hot");  // new_best 2
    EXPECT_TRUE(second->find("icon")->activeSelf());
    EXPECT_FALSE(third->find("icon")->activeSelf());  // its picture does not decode: no picture
    EXPECT_FLOAT_EQ(second->localScale().x, UI_GCross::ICON_SCALE);

    EXPECT_EQ(w->touch("MainBanner"), TouchResult::Clicked);
    ASSERT_EQ(w.platform().opened.size(), 1u);
    // The download address is percent-encoded as a whole, so its own "?ref=a b" becomes
    // %3Fref%3Da%20b. Left as it is, its "?" and "=" would mix with the parameters of the tracking
    // page.
    EXPECT_EQ(w.platform().opened[0],
              "http://h/api/log.php?from_game=kr.co.quarvel.velmora&to_game=com.maker.first&kind=1"
              "&download_url=https%3A%2F%2Fstore.example%2Fcom.maker.first%3Fref%3Da%20b");
    EXPECT_EQ(w->touch("down_bt"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_FALSE(ui().isShown(UI_INTRO::GCROSS));
}

TEST_F(IntroTest, TheHouseAdvertisementNeedsItsBannerAndOpensItsLink) {
    scriptVersion({{"ad_viewable", 1},
                   {"banner_uri", "http://h/house.png"},
                   {"ad_package_name", "com.maker.house"},
                   {"ad_title", "House Game"},
                   {"download_uri", "https://store.example/house"}});
    // The failing banner comes first on purpose: the second pass then leaves the advertisement
    // open, and the checks after the loop work on that open panel.
    for (bool bannerArrives : {false, true}) {
        w.http().script("house.png", bannerArrives ? FakeHttp::json(pngBytes()) : FakeHttp::status(404));
        start();
        w->runFor(1);
        EXPECT_FALSE(ui().isShown(UI_INTRO::LOADING));               // closed either way
        ASSERT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);  // the advertisement waits for it
        w->runFrames(2);
        EXPECT_EQ(ui().isShown(UI_INTRO::HOUSE_AD), bannerArrives);
    }
    EXPECT_EQ(w->find("HouseAD")->find("Title")->getComponent<TextBase>()->text(), "House Game");
    EXPECT_EQ(w->touch("bt_play"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_FALSE(ui().isShown(UI_INTRO::HOUSE_AD));
    // This run's game list had no tracking page: the game's own address opens.
    ASSERT_EQ(w.platform().opened.size(), 1u);
    EXPECT_EQ(w.platform().opened[0], "https://store.example/house");
}

// The intro's pop-ups that are open now, by name.
std::vector<std::string> openPopups() {
    // The order of this table is the order of the returned names. Comparing the whole list makes a
    // pop-up that should not be open fail a test, as well as a missing one.
    const std::pair<UI_INTRO, const char*> pages[] = {
        {UI_INTRO::POPUP_CAUTION, "caution"}, {UI_INTRO::POPUP_VERSION_UPDATE, "update"},
        {UI_INTRO::HOUSE_AD, "house ad"},     {UI_INTRO::GCROSS, "promotion"},
        {UI_INTRO::LOADING, "loading"},       {UI_INTRO::POPUP_PLAY_LIMIT_VIEW, "play limit"}};
    std::vector<std::string> open;
    for (const auto& [page, name] : pages)
        if (IntroUIManager::Instance().isShown(page)) open.push_back(name);
    return open;
}

TEST_F(IntroTest, ThePopupsOpenOneAfterAnotherTheNoticeFirst) {
    using V = std::vector<std::string>;
    // One reply asks for a recommended update and a house advertisement together. The recommended
    // kind is needed, because its bt_no closes the prompt without quitting and lets the next
    // pop-up come.
    scriptVersion({{"sub_version", 23}, {"ad_viewable", 1}, {"banner_uri", "http://h/house.png"}});
    w.http().script("house.png", FakeHttp::json(pngBytes()));
    start();
    EXPECT_EQ(openPopups(), V{"caution"}) << "the first frame: the notice alone, no loading mark over it";
    w->runFor(2);
    EXPECT_EQ(openPopups(), V{"caution"}) << "the replies' pop-ups wait";
    ASSERT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);
    w->runFrames(2);
    EXPECT_EQ(openPopups(), V{"update"});
    ASSERT_EQ(w->touch("PopupVersionUpdate/bt_no"), TouchResult::Clicked);
    w->runFrames(2);
    EXPECT_EQ(openPopups(), V{"house ad"});
    ASSERT_EQ(w->touch("HouseAD/bt_exit"), TouchResult::Clicked);
    w->runFrames(2);
    // After the last pop-up is closed nothing may remain, and that includes the loading mark.
    EXPECT_EQ(openPopups(), V{});
}

TEST_F(IntroTest, WithoutTheNoticeTheLoadingMarkShowsUntilTheRepliesDecide) {
    // This is the value a ticked notice leaves in the event log, so the intro starts without the
    // notice and the loading mark has nothing to wait behind.
    GameData::Instance().eventLog.eventLog2 = "true";
    ASSERT_TRUE(GameData::Instance().save(GameData::EVENT_LOG).ok());
    // The replies are held back so that the intro stays undecided while the open pop-ups are read.
    w.http().hold(true);
    start();
    EXPECT_EQ(openPopups(), std::vector<std::string>{"loading"});
}

TEST_F(IntroTest, AnActivePlayLimitCoversTheIntroAndItsButtonQuits) {
    // The longest limit, set today (a later date is out of range and would be set aside).
    const std::string end = GameClock::now().date().addDays(GameData::SetUp::PLAY_LIMIT_MOST_DAYS).dateText();
    GameData::Instance().setUp.restrictions_date = end;
    ASSERT_TRUE(GameData::Instance().save(GameData::SET_UP).ok());
    start();
    w->runFrames(2);
    ASSERT_TRUE(ui().isShown(UI_INTRO::POPUP_PLAY_LIMIT_VIEW));
    EXPECT_EQ(w->find("limit_date")->getComponent<TextBase>()->text(), end);
    // Blocked, not merely missing: the start button is there, but the pop-up over it takes the
    // touch, so the game cannot be entered.
    EXPECT_EQ(w->touch("StartButton"), TouchResult::Blocked);
    EXPECT_EQ(w->touch("PopupPlayLimitView/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_EQ(w.platform().quitCalls, 1);
}

// The scene is replaced while the game list request is still out. Its callback must then do
// nothing, which shows in the version check that would normally follow it and is never sent.
TEST_F(IntroTest, RepliesThatArriveAfterTheIntroIsLeftAreDropped) {
    w.http().hold(true);
    // A required update is scripted so that a reply handled too late would have a visible effect
    // to act on.
    scriptVersion({{"main_version", 23}});
    start();
    w->runFrames(2);
    w.test().loadLayout(R"({"nodes": [{"name": "Elsewhere"}]})");
    w.http().release();
    w->runFor(1);
    EXPECT_EQ(w.http().sentTo("version_check.php").size(), 0u);  // the game list's reply never arrived
    EXPECT_EQ(w.platform().quitCalls, 0);
}

}  // namespace
}  // namespace velmora
