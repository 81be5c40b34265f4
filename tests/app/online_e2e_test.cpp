// The online flows end to end: two players' games, headless and scripted, against one velmora-server
// on loopback. The newcomer opens the game through the inviter's link and is paid at the lobby; the
// inviter collects a reward at the referral panel; the inviter backs the game up (the device starts
// over and the game quits), starts again and restores it. Each step is checked in the saved records
// and in the net events of the run's log.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using velmora::testing::startProgram;
using velmora::testing::waitForProgram;

int freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

bool accepts(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

class OnlineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velmora_e2e_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const int port = freePort();
        api = "http://127.0.0.1:" + std::to_string(port) + "/api/";
        server = startProgram({velmora::testing::builtProgram("server/velmora-server"), "--listen",
                               "127.0.0.1:" + std::to_string(port), "--db", (dir / "server.sqlite").string(),
                               "--threads", "4"});
        ASSERT_GT(server, 0);
        for (int i = 0; i < 1500 && !accepts(port); ++i)  // up to 30 s for a slow start on a loaded machine
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(accepts(port)) << "the server did not start";
    }
    void TearDown() override {
        if (server > 0) {
            ::kill(server, SIGTERM);
            waitForProgram(server);
        }
        if (!::getenv("VELMORA_KEEP_E2E")) fs::remove_all(dir);
    }

    // Plays `script` in the game of `player` (its own data folder) against the server; the status.
    int play(const std::string& player, const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path file = dir / (player + "_" + std::to_string(++runs) + ".txt");
        std::ofstream(file) << script;
        std::vector<std::string> args = {velmora::testing::gameProgram(),
                                         "--headless",
                                         "--lang",
                                         "ko",
                                         "--window",
                                         "1280x720",
                                         "--data-dir",
                                         (dir / player).string(),
                                         "--server",
                                         api,
                                         "--log",
                                         (dir / (player + std::to_string(runs) + ".log")).string(),
                                         "--script",
                                         file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return waitForProgram(startProgram(args, {}, dir / (player + std::to_string(runs) + ".err")));
    }
    json saved(const std::string& player) {
        const fs::path out = dir / "print.json";
        waitForProgram(startProgram(
            {velmora::testing::gameProgram(), "--print-save", "--data-dir", (dir / player).string()}, out));
        return json::parse(readFile(out));
    }
    // The net events of the player's last run.
    std::vector<json> net(const std::string& player) {
        std::vector<json> lines;
        std::istringstream in(readFile(dir / (player + std::to_string(runs) + ".log")));
        for (std::string l; std::getline(in, l);) {
            auto j = json::parse(l, nullptr, false);
            if (j.is_object() && j.value("ev", "") == "net") lines.push_back(j);
        }
        return lines;
    }
    std::string errors(const std::string& player) { return readFile(dir / (player + std::to_string(runs) + ".err")); }

    fs::path dir;
    std::string api;
    pid_t server = -1;
    int runs = 0;
};

// From the intro to the lobby: the caution, a possible house advertisement and the daily gift put away.
const char* kToLobby =
    "wait 2.5\n"
    "touch? Caution/bt_ok\n"
    "touch? HouseAD/bt_exit\n"
    "touch StartButton\n"
    "wait 1\n"
    "touch? DayGiftItem/bt_ok\n"
    "expect MyRank visible\n";

TEST_F(OnlineEndToEnd, ReferralByDeepLinkPaysBothPlayersAndABackupComesBackAfterARestart) {
    // The inviter's first start: intro, lobby, rank strip.
    ASSERT_EQ(play("inviter", kToLobby), 0) << errors("inviter");
    bool ranked = false;
    for (const auto& l : net("inviter"))
        if (l["endpoint"] == "velmora/ranking_input.php") ranked = l.value("code", "") == "200";
    EXPECT_TRUE(ranked);
    const json inviter = saved("inviter");
    const std::string inviterId = inviter["PROFILE"]["userId"];
    ASSERT_EQ(inviterId.size(), 16u);
    EXPECT_EQ(inviter["GAME"]["gameMoney"], "1000000000");

    // The newcomer opens the game through the inviter's link: paid at the lobby.
    // (the reward lies over the daily gift, both shown as the lobby starts)
    ASSERT_EQ(play("newcomer",
                   "wait 2.5\ntouch? Caution/bt_ok\ntouch? HouseAD/bt_exit\ntouch StartButton\nwait 1\n"
                   "expect RecommendReward visible\ntouch RecommendReward/bt_ok\ntouch? DayGiftItem/bt_ok\n",
                   {"--deeplink", "velmora://invite?" + inviterId}),
              0)
        << errors("newcomer");
    EXPECT_EQ(saved("newcomer")["GAME"]["gameMoney"], "1500000000");

    // The inviter collects at the referral panel.
    ASSERT_EQ(play("inviter",
                   std::string(kToLobby) +
                       "touch Loby/Recommend\nwait 1\nexpect RecommendReward visible\ntouch RecommendReward/bt_ok\n"
                       "touch exit_bt\n"),
              0)
        << errors("inviter");
    EXPECT_EQ(saved("inviter")["GAME"]["gameMoney"], "2000000000");

    // The backup: saved on the server, the device starts over, the game quits.
    ASSERT_EQ(
        play("inviter", std::string(kToLobby) +
                            "touch Loby/Option\ntouch bt_data_backup\ntouch bt_data_save\ntouch PopupDataSave/bt_yes\n"
                            "wait 1\nexpect PopupDataBackupResult visible\ntouch PopupDataBackupResult/bt_yes\n"),
        0)
        << errors("inviter");
    json afterBackup = saved("inviter");
    EXPECT_EQ(afterBackup["GAME"]["gameMoney"], "1000000000");
    EXPECT_EQ(afterBackup["GAME"]["myItem"], 10);
    EXPECT_EQ(afterBackup["EVENT_LOG"]["eventLog1"], "0");

    // After a restart the restore brings the money back and the game quits again.
    ASSERT_EQ(
        play("inviter", std::string(kToLobby) +
                            "touch Loby/Option\ntouch bt_data_backup\ntouch bt_data_load\ntouch PopupDataLoad/bt_yes\n"
                            "wait 1\nexpect PopupDataBackupResult visible\ntouch PopupDataBackupResult/bt_yes\n"),
        0)
        << errors("inviter");
    json restored = saved("inviter");
    EXPECT_EQ(restored["GAME"]["gameMoney"], "2000000000");

    // The restore took the copy: restoring it again says so and changes nothing.
    ASSERT_EQ(
        play("inviter", std::string(kToLobby) +
                            "touch Loby/Option\ntouch bt_data_backup\ntouch bt_data_load\ntouch PopupDataLoad/bt_yes\n"
                            "wait 1\nexpect PopupDataBackupResult visible\n"
                            "touch PopupDataBackupResult/bt_yes\nexpect PopupDataBackupResult hidden\n"),
        0)
        << errors("inviter");
    std::string again;
    for (const auto& l : net("inviter"))
        if (l["endpoint"] == "velmora/game_data_load.php") again = l.value("code", "");
    EXPECT_EQ(again, "300");
    EXPECT_EQ(saved("inviter")["GAME"]["gameMoney"], "2000000000");
    for (const auto& l : net("inviter")) EXPECT_FALSE(l.contains("error")) << l.dump();
}

TEST_F(OnlineEndToEnd, ARunThatOpensPastTheIntroStillSignsInSoThePlayerIsRankedOnce) {
    ASSERT_EQ(play("player", kToLobby), 0) << errors("player");
    const std::string name = saved("player")["PROFILE"]["userName"];
    ASSERT_FALSE(name.empty());
    // Straight into the lobby (as after a visit opened with --room): the report carries the player's
    // id, so the strip's own line is the player's stored row and no stranger stands beside it.
    ASSERT_EQ(play("player", "wait 2\nexpect Loby/MyName text " + name + "\nexpect myRankerName text " + name + "\n",
                   {"--scene", "LobyScene"}),
              0)
        << errors("player");
}

}  // namespace
