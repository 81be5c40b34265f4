// Whole stories of the lobby played by the velmora program headless, driven by scripts through the
// real input path, with the stand-in ad networks, and checked through --print-save and the run's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money.hpp"
#include "data/game_data.hpp"
#include "data/temp_folder.hpp"
#include "engine/store/key_value_store.hpp"
#include "support/run_program.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A player's data folder and the program run on it.
struct Story {
    // A folder of its own: other builds may run the same stories on this machine at the same time.
    testing::TempFolder folder;
    fs::path dir = folder.path();
    std::string now = "2025-03-10 12:00:00";
    std::string lastError;

    explicit Story(const std::string&) {}

    // Writes the records of a player before the story starts (a fresh install's, changed by `edit`).
    template <class Edit>
    void seed(Edit edit) {
        // The store and the GameData on it are locals, so both are gone before the program starts
        // on the same file.
        auto opened = SqliteKeyValueStore::open(dir / kStoreFileName);
        ASSERT_TRUE(opened.store) << opened.error;
        // A fixed day in place of the machine's date, matching the default of now.
        GameData gd(opened.store, [] { return std::string("250310"); });
        // Loading first means a later seed() changes just the fields its edit touches: the review
        // story raises the money in mid-story and keeps the review stage already saved.
        ASSERT_TRUE(gd.loadAll().ok());
        edit(gd);
        ASSERT_TRUE(gd.saveAll().ok());
    }

    // Runs velmora with `args`; the exit status. Standard output goes to `out` when given.
    int run(std::vector<std::string> args, const fs::path& out = {}) {
        const fs::path err = dir / "stderr.txt";
        const int status = testing::runGame(std::move(args), out, err);
        lastError = readFile(err);
        return status;
    }

    // Plays `script` in the lobby (or from the intro) on this player's data; the exit status.
    int play(const std::string& script, std::vector<std::string> extra = {}, bool fromIntro = false) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"--headless",
                                         "--lang",
                                         "ko",
                                         "--data-dir",
                                         dir.string(),
                                         "--now",
                                         now,
                                         "--ads",
                                         "fill",
                                         "--log",
                                         (dir / "log.jsonl").string(),
                                         "--script",
                                         file.string()};
        // The lobby's economy needs no server: without one, no reply can arrive at a moment of the
        // virtual clock that depends on how busy the machine is.
        if (!fromIntro) args.insert(args.end(), {"--scene", "LobyScene", "--offline"});
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }

    json saved() {
        const fs::path out = dir / "save.json";
        // Asks a new process for the save, so the test sees what reached the disk. It names no log
        // file, so the log of the last play can still be read afterwards.
        EXPECT_EQ(run({"--print-save", "--data-dir", dir.string()}, out), 0);
        return json::parse(readFile(out));
    }

    // Each line is a JSON value of its own; blank lines are skipped, and a malformed one makes
    // parse() throw.
    std::vector<json> log() {
        std::vector<json> lines;
        std::istringstream in(readFile(dir / "log.jsonl"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(json::parse(line));
        return lines;
    }
    // The names of the log's events, without the network's.
    std::vector<std::string> events() {
        // Network events are left out because a test may check which event directly follows
        // another, and one of them in between would upset that.
        std::vector<std::string> out;
        for (const auto& l : log())
            if (l["ev"] != "net") out.push_back(l["ev"]);
        return out;
    }
};

// Removes the two interruptions on the way to a table: the gift counts as taken on the default
// day, and a card choice is already stored, so touching a room does not ask for one.
void quietDay(GameData& gd) {
    gd.setUp.gift_date = "2025-03-10";
    gd.adTime.adTime1 = "classic";
}

// The rewarded advertisement of the desktop stand-in: watched to its end, then closed.
const char* kWatchAd = "wait 6\ntouch AdClose\nwait 1\n";

TEST(LobbyStories, AFreshInstallGoesFromTheIntroThroughTheGiftAndTheCardChoiceToRoomZero) {
    Story s("fresh");
    ASSERT_EQ(s.play("wait 2\n"
                     "touch Caution/bt_ok\n"
                     "touch? HouseAD/bt_exit\n"
                     "touch StartButton\n"
                     "expect DayGiftItem visible\n"
                     "expect DayGiftItem/item text 5개\n"
                     "touch DayGiftItem/bt_ok\n"
                     "expect Loby/MyItem text 15개\n"
                     "expect Room2/Lock visible\n"
                     "touch Room0\n"
                     "expect PopupCardChoice visible\n"
                     "touch simple\n"
                     "expect RoomName visible\n",
                     {}, true),
              0)
        << s.lastError;
    json save = s.saved();
    EXPECT_EQ(save["AD_TIME"]["adTime1"], "simple");
    EXPECT_EQ(save["GAME"]["myItem"], 15);
    EXPECT_EQ(save["SET_UP"]["gift_date"], "2025-03-10");
    // The choice is remembered: the next entry goes straight to the table.
    ASSERT_EQ(s.play("touch Room0\nexpect RoomName visible\n"), 0) << s.lastError;
}

TEST(LobbyStories, ABrokePlayerComesBackFromTheTableIsRefilledByAnAdvertisementAndPlaysAgain) {
    Story s("broke");
    s.seed([](GameData& gd) {
        quietDay(gd);
        gd.game.gameMoney = "150000";
    });
    // Calling every bet with little money loses it sooner or later; the table then goes back to the lobby.
    bool broke = false;
    for (int seed = 1; seed <= 20 && !broke; ++seed) {
        ASSERT_EQ(
            s.run({"--headless", "--data-dir", s.dir.string(), "--now", s.now, "--room", "0", "--autoplay", "call",
                   "--hands", "200", "--seed", std::to_string(seed), "--log", (s.dir / "log.jsonl").string()}),
            0)
            << s.lastError;
        auto log = s.log();
        // The server's replies ("net") arrive whenever they do; the visit's own last step is what counts.
        std::erase_if(log, [](const json& l) { return l["ev"] == "net"; });
        ASSERT_FALSE(log.empty());
        broke = log.back()["ev"] == "scene" && log.back()["name"] == "LobyScene" &&
                Money::parseOr(log.back()["gameMoney"].get<std::string>(), 0) < Money(100000);
        if (!broke) s.seed([](GameData& gd) { gd.game.gameMoney = "150000"; });
    }
    ASSERT_TRUE(broke) << "no visit went broke";
    ASSERT_EQ(s.play(std::string("wait 2\n"  // the stand-in networks load their first advertisements
                                 "expect Bankruptcy visible\n"
                                 "expect Bankruptcy/Money text 10억 충전\n"
                                 "expect Room0/Lock visible\n"
                                 "touch Bankruptcy/ad_view\n") +
                     kWatchAd +
                     "expect Bankruptcy hidden\n"
                     "expect Loby/MyMoney text 10억냥\n"
                     "expect Room0/Lock hidden\n"
                     "touch Room0\n"
                     "expect RoomName visible\n"),
              0)
        << s.lastError;
    EXPECT_EQ(s.saved()["GAME"]["gameMoney"], "1000000000");
    const auto events = s.events();
    const auto refill = std::find(events.begin(), events.end(), "refill");
    ASSERT_NE(refill, events.end());
    EXPECT_EQ(*(refill + 1), "save");
    // And the table plays again.
    ASSERT_EQ(s.run({"--headless", "--data-dir", s.dir.string(), "--room", "0", "--autoplay", "call", "--hands", "2",
                     "--log", (s.dir / "log.jsonl").string()}),
              0)
        << s.lastError;
    int hands = 0;
    for (const auto& l : s.log()) hands += l["ev"] == "hand_end";
    EXPECT_EQ(hands, 2);
}

TEST(LobbyStories, TheCofferPadTypesItsExamplesAndMovesMoneyBothWays) {
    Story s("coffer");
    s.seed(quietDay);
    // 만 is 10,000, so 30만 is 300,000 and 120만 is 1,200,000. The deposit goes through an
    // advertisement, and the lobby shows the old money until the result is closed: 1,000,000,000 -
    // 1,200,000 = 998,800,000, or 9억 9880만. The withdrawal takes the whole coffer with the maximum
    // key and shows its result without an advertisement first.
    ASSERT_EQ(s.play(std::string("wait 2\n"
                                 "touch MyCoffer\n"
                                 "touch bt_3\n"
                                 "expect moveMoney text 30만냥\n"
                                 "touch bt_5\n"
                                 "expect moveMoney text 350만냥\n"
                                 "touch double_ten\n"
                                 "expect moveMoney text 3억 5000만냥\n"
                                 "touch backspace\n"
                                 "expect moveMoney text 3500만냥\n"
                                 "touch backspace\n"
                                 "expect moveMoney text 350만냥\n"
                                 "touch backspace\n"
                                 "expect moveMoney text 30만냥\n"
                                 "touch backspace\n"
                                 "expect moveMoney text 금액을 입력하세요\n"
                                 "touch bt_1\n"
                                 "touch bt_2\n"
                                 "touch PopupCoffer/bt_yes\n"
                                 "expect PopupCofferAD/money text 120만냥\n"
                                 "touch PopupCofferAD/bt_ok\n") +
                     kWatchAd +
                     "expect PopupCofferResult visible\n"
                     "expect Text_1 text 120만냥\n"
                     "expect Loby/MyMoney text 10억냥\n"
                     "touch PopupCofferResult/bt_ok\n"
                     "expect Loby/MyMoney text 9억 9880만냥\n"
                     "expect cofferMoney text 120만냥\n"
                     "touch OutputBT\n"
                     "touch bt_max\n"
                     "touch PopupCoffer/bt_yes\n"
                     "expect Text_1 text 120만냥\n"
                     "touch PopupCofferResult/bt_ok\n"
                     "touch? AdClose\n"
                     "touch PopupCoffer/bt_exit\n"
                     "expect Loby/MyMoney text 10억냥\n"),
              0)
        << s.lastError;
    json save = s.saved();
    EXPECT_EQ(save["GAME"]["gameMoney"], "1000000000");
    // The coffer is kept as text in eventLog1, so an emptied one is "0".
    EXPECT_EQ(save["EVENT_LOG"]["eventLog1"], "0");
    std::vector<std::string> moves;
    for (const auto& l : s.log())
        if (l["ev"] == "coffer") moves.push_back(l["side"].get<std::string>() + " " + l["amount"].get<std::string>());
    // The final balances equal the starting ones, so it is the log that proves both moves took
    // place.
    EXPECT_EQ(moves, (std::vector<std::string>{"deposit 1200000", "withdraw 1200000"}));
}

// On a network that reports the reward long after the advertisement closed, the refill still comes,
// as soon as the reward does.
TEST(LobbyStories, ARefillWhoseRewardIsReportedLateIsStillPaid) {
    Story s("late_refill");
    s.seed([](GameData& gd) {
        quietDay(gd);
        gd.game.gameMoney = "50000";
    });
    ASSERT_EQ(s.play(std::string("wait 2\n"
                                 "expect Bankruptcy visible\n"
                                 "touch Bankruptcy/ad_view\n") +
                         kWatchAd +
                         "expect Bankruptcy visible\n"  // closed; the reward is still on its way
                         "expect Loby/MyMoney text 5만냥\n"
                         "wait 30\n"
                         "expect Bankruptcy hidden\n"
                         "expect Loby/MyMoney text 10억냥\n",
                     {"--ads", "late-reward-30"}),
              0)
        << s.lastError;
    EXPECT_EQ(s.saved()["GAME"]["gameMoney"], "1000000000");
    const auto events = s.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "refill"), 1);
}

TEST(LobbyStories, TheDailyGiftComesOnANewDayAndNotTwiceOnTheSameDay) {
    Story s("gift");
    struct Visit {
        const char* now;
        bool gift;
        int items;
    };
    const Visit visits[] = {{"2025-03-10 09:00:00", true, 15},
                            {"2025-03-10 23:59:00", false, 15},
                            {"2025-03-11 00:00:10", true, 20},
                            // The clock set back: the saved day lies ahead, which blocks nothing.
                            {"2025-03-09 12:00:00", true, 25},
                            {"2025-03-09 12:30:00", false, 25}};
    for (const Visit& v : visits) {
        s.now = v.now;
        ASSERT_EQ(s.play(std::string("expect DayGiftItem ") + (v.gift ? "visible" : "hidden") + "\n"), 0)
            << v.now << ": " << s.lastError;
        EXPECT_EQ(s.saved()["GAME"]["myItem"], v.items) << v.now;
    }
    EXPECT_EQ(s.saved()["SET_UP"]["gift_date"], "2025-03-09");
}

TEST(LobbyStories, TheLuckyBoxesCoolDownForAnHourAndHalfAnHour) {
    Story s("lucky");
    s.seed(quietDay);
    ASSERT_EQ(s.play(std::string("wait 2\n"
                                 "touch FreeCharge\n"
                                 "expect money_bt text 광고 보기\n"
                                 "touch Box0\n"
                                 "touch LuckyBoxAD/bt_ok\n") +
                     kWatchAd +
                     "wait 1.1\n"  // the spinner turns for two seconds after the reward
                     "expect LuckyBoxResult visible\n"
                     "touch LuckyBoxResult/bt_exit\n"
                     "expect money_bt text 59:59\n"
                     "expect itme_bt text 광고 보기\n"
                     "touch Box1\n"
                     "touch LuckyBoxAD/bt_ok\n" +
                     kWatchAd +
                     "wait 1.1\n"
                     "touch LuckyBoxResult/bt_exit\n"
                     "expect itme_bt text 29:59\n"
                     "touch Box0\n"
                     "expect LuckyBoxAD hidden\n"),
              0)
        << s.lastError;
    json save = s.saved();
    EXPECT_NE(save["AD_TIME"]["adTime2"], "2024-01-01");
    EXPECT_NE(save["AD_TIME"]["adTime3"], "2024-01-01");
    std::vector<int> boxes;
    for (const auto& l : s.log())
        if (l["ev"] == "lucky_box") boxes.push_back(l["box"]);
    EXPECT_EQ(boxes, (std::vector<int>{0, 1}));
}

TEST(LobbyStories, TheReviewPromptAsksOnRoomThreeThenOnRoomFiveThenNeverAgain) {
    Story s("review");
    s.seed([](GameData& gd) {
        quietDay(gd);
        // Enough to enter room 3; the amount is raised later for room 5.
        gd.game.gameMoney = "200000000000";
    });
    ASSERT_EQ(s.play("touch Room3\nexpect PopupReview visible\ntouch PopupReview/bt_no\nexpect RoomName visible\n"), 0)
        << s.lastError;
    // A refusal moves the stage from 0 to 1, which leaves room 5 as the next place to ask.
    EXPECT_EQ(s.saved()["SET_UP"]["review_check"], 1);
    ASSERT_EQ(s.play("touch Room3\nexpect RoomName visible\n"), 0) << s.lastError;  // no second prompt there
    // Only the money changes here; the stage of 1 has to survive for the second prompt to appear.
    s.seed([](GameData& gd) { gd.game.gameMoney = "2000000000000"; });
    // The last star chosen counts: the fifth and then the second is a refusal.
    ASSERT_EQ(s.play("touch Room5\nexpect PopupReview visible\ntouch star5\ntouch star2\ntouch PopupReview/bt_yes\n"
                     "expect RoomName visible\n"),
              0)
        << s.lastError;
    // Stage 2 is the last one, so the entry below must reach the table without a prompt.
    EXPECT_EQ(s.saved()["SET_UP"]["review_check"], 2);
    ASSERT_EQ(s.play("touch Room5\nexpect RoomName visible\n"), 0) << s.lastError;
}

TEST(LobbyStories, APlayLimitStoresItsCalendarDateQuitsAndKeepsTheGameClosed) {
    Story s("limit");
    s.seed([](GameData& gd) {
        quietDay(gd);
        gd.setUp.gift_date = "2024-01-31";
    });
    s.now = "2024-01-31 10:00:00";
    ASSERT_EQ(s.play("touch Option\n"
                     "touch bt_play_limit\n"
                     "touch play_limit/toggle4\n"
                     "touch PlayLimit/bt_yes\n"
                     "expect limit_day text 2024-03-01\n"
                     "touch PlayLimitConfirm/bt_yes\n"),
              0)
        << s.lastError;
    EXPECT_EQ(s.saved()["SET_UP"]["restrictions_date"], "2024-03-01");
    s.now = "2024-02-29 23:00:00";
    ASSERT_EQ(s.play("wait 2\nexpect PopupPlayLimitView visible\n", {}, true), 0) << s.lastError;
}

}  // namespace
}  // namespace velmora
