// The velmora program itself: a headless run that writes a screenshot, and a bad option.
#include "data/temp_folder.hpp"
#include "support/run_program.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of this test's own (other builds on the machine run the same tests at once), and a data
// folder inside it for every run, so no run reads or writes the machine's real saved game.
struct Scratch {
    velmora::testing::TempFolder folder;
    fs::path path(const std::string& name) const { return folder / name; }
    std::string dataDir() const { return (folder / "data").string(); }
};

// Runs velmora with `args`; its stdout goes to `out` when given.
int runProgram(std::vector<std::string> args, const fs::path& out = {}) {
    return velmora::testing::runGame(std::move(args), out);
}

TEST(Program, AHeadlessRunWritesAScreenshotOfTheStartAndEnds) {
    Scratch t;
    fs::path shot = t.path("start.png");
    ASSERT_EQ(runProgram({"--headless", "--data-dir", t.dataDir(), "--lang", "en", "--window", "640x360",
                          "--screenshot", shot.string()}),
              0);
    ASSERT_TRUE(fs::exists(shot));
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    SDL_FreeSurface(s);
}

// A window player whose saved game cannot be opened is shown the reason in a message box, and the
// game ends once the player closes it. Played on a virtual display: the box is found by its title,
// the pointer moved onto it and Return pressed.
TEST(Program, AWindowPlayerWhoseSaveCannotBeOpenedIsToldInAMessageBox) {
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && "
                    "command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "xvfb-run, xdotool and xwininfo are needed";
    Scratch t;
    fs::create_directories(t.dataDir());
    std::ofstream(fs::path(t.dataDir()) / "velmora_save.db") << "not a saved game";
    const fs::path script = t.path("box.sh");
    std::ofstream(script) << "\"$1\" --data-dir \"$2\" --window 640x360 2>/dev/null & p=$!\n"
                             "for i in $(seq 1 300); do\n"
                             "  g=$(xwininfo -name \"Velmora Hold'em\" 2>/dev/null) && break\n"
                             "  kill -0 $p 2>/dev/null || break\n"
                             "  sleep 0.1\n"
                             "done\n"
                             "[ -n \"$g\" ] && echo box-shown\n"
                             "x=$(echo \"$g\" | awk '/Absolute upper-left X/ {print $4}')\n"
                             "y=$(echo \"$g\" | awk '/Absolute upper-left Y/ {print $4}')\n"
                             "[ -n \"$g\" ] && kill -0 $p 2>/dev/null && echo waits-for-the-player\n"
                             "[ -n \"$g\" ] && xdotool mousemove --sync $((x + 20)) $((y + 20))\n"
                             "for i in $(seq 1 40); do\n"
                             "  kill -0 $p 2>/dev/null || break\n"
                             "  [ -n \"$g\" ] && xdotool key Return\n"
                             "  sleep 0.5\n"
                             "done\n"
                             "kill $p 2>/dev/null && echo still-running\n"
                             "wait $p; echo status=$?\n";
    const fs::path out = t.path("out.txt");
    const std::string prog = std::string(VELMORA_BINARY_DIR) + "/src/app/velmora";
    const std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' bash '" + script.string() +
                            "' '" + prog + "' '" + t.dataDir() + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("box-shown"), std::string::npos) << said;
    EXPECT_NE(said.find("waits-for-the-player"), std::string::npos) << said;
    EXPECT_EQ(said.find("still-running"), std::string::npos) << said;
    EXPECT_NE(said.find("status=1"), std::string::npos) << said;
}

TEST(Program, ABadOptionOrSceneEndsWithAnErrorStatus) {
    Scratch t;
    EXPECT_EQ(runProgram({"--data-dir", t.dataDir(), "--lang", "xx"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--data-dir", t.dataDir(), "--scene", "NoSuchScene"}), 1);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path writeScript(const Scratch& t, const std::string& name, const std::string& text) {
    fs::path p = t.path(name);
    std::ofstream(p) << text;
    return p;
}

TEST(Program, AScriptEndsWithZeroAtItsEndOneOnAFailedCommandAndTwoWhenItIsBad) {
    Scratch t;
    fs::path good = writeScript(t, "good.txt", "expect StartButton visible\nwait 2\n");
    fs::path failing = writeScript(t, "failing.txt", "wait 1\nexpect StartButton hidden\n");
    fs::path bad = writeScript(t, "bad.txt", "wait 1\nfly away\n");
    const std::string data = t.dataDir();
    EXPECT_EQ(runProgram({"--headless", "--data-dir", data, "--script", good.string()}), 0);
    EXPECT_EQ(runProgram({"--headless", "--data-dir", data, "--script", failing.string()}), 1);
    EXPECT_EQ(runProgram({"--headless", "--data-dir", data, "--script", bad.string()}), 2);
    EXPECT_EQ(runProgram({"--headless", "--data-dir", data, "--script", (t.path("missing") / "script.txt").string()}),
              2);
}

TEST(Program, AWholeVisitPlaysByKeysAlone) {
    // The lobby's gift by Enter, the first room by Tab, the four-colour deck in the card choice (its
    // third button) by Tab and Enter, ten hands by the call key and Enter on Next, the quit question
    // by Escape and answered Cancel, then the door to the lobby: not one touch.
    std::string script =
        "wait 2\nkey Enter\nwait 1\n"
        "key Tab\nkey Tab\nkey Tab\nkey Enter\nwait 1\n"
        "expect PopupCardChoice visible\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n"
        "expect GameUI visible\nwait 3\n";
    // A hand takes about half a virtual minute, more when it goes to the river; "key?" is skipped
    // while nothing answers it.
    for (int i = 0; i < 600; ++i) script += "key? c\nkey? Enter\nwait 1\n";
    script +=
        "key Escape\nexpect PopupExit visible\nkey Tab\nkey Enter\nexpect PopupExit hidden\n"
        // The table's first row: the hand history, the items, then the door out.
        "key Tab\nkey Tab\nkey Tab\nkey Enter\n";
    for (int i = 0; i < 40; ++i) script += "key? c\nkey? Enter\nwait 1\n";
    script += "expect Loby/MyMoney visible\n";
    Scratch t;
    const fs::path log = t.path("visit.jsonl");
    ASSERT_EQ(runProgram({"--headless", "--offline", "--seed", "29", "--data-dir", t.dataDir(), "--lang", "en",
                          "--scene", "LobyScene", "--now", "2025-01-31 10:00:00", "--log", log.string(), "--script",
                          writeScript(t, "keys.txt", script).string()}),
              0);
    int hands = 0, ownActions = 0;
    std::istringstream lines(readFile(log));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "hand_end") ++hands;
        if (j["ev"] == "action" && j["seat"] == 0) ++ownActions;
    }
    EXPECT_GE(hands, 10);
    EXPECT_GE(ownActions, 10);  // the player's own bets went in by key
    const fs::path out = t.path("print.json");
    ASSERT_EQ(runProgram({"--print-save", "--data-dir", t.dataDir()}, out), 0);
    EXPECT_EQ(nlohmann::json::parse(readFile(out))["AD_TIME"]["adTime1"], "four-colour");
}

TEST(Program, PrintSaveShowsTheFourRecordsWrittenOnTheDayOfNowAndWritesNothing) {
    Scratch t;
    fs::path dir = t.dataDir();
    fs::path out = t.path("print.json");
    // A folder without a saved game prints empty records and is not created.
    ASSERT_EQ(runProgram({"--print-save", "--data-dir", dir.string()}, out), 0);
    auto empty = nlohmann::json::parse(readFile(out));
    EXPECT_EQ(empty, nlohmann::json::parse(
                         R"({"SET_UP": null, "GAME": null, "AD_TIME": null, "EVENT_LOG": null, "PROFILE": null})"));
    EXPECT_FALSE(fs::exists(dir));

    fs::path script = writeScript(t, "wait.txt", "wait 1\n");
    ASSERT_EQ(runProgram({"--headless", "--data-dir", dir.string(), "--now", "2031-05-06 23:59:30", "--script",
                          script.string()}),
              0);
    ASSERT_EQ(runProgram({"--print-save", "--data-dir", dir.string()}, out), 0);
    auto saved = nlohmann::json::parse(readFile(out));
    EXPECT_EQ(saved["GAME"]["gameMoney"], "1000000000");
    EXPECT_EQ(saved["EVENT_LOG"]["installDate"], "310506");
    EXPECT_TRUE(saved["SET_UP"].is_object());
    EXPECT_TRUE(saved["AD_TIME"].is_object());
    // The sign-in profile made by the run: its identifier and name, never its secret.
    ASSERT_TRUE(saved["PROFILE"].is_object());
    EXPECT_EQ(saved["PROFILE"]["userId"].get<std::string>().size(), 16u);
    EXPECT_TRUE(saved["PROFILE"].contains("userName"));
    EXPECT_FALSE(saved["PROFILE"].contains("secret"));
    const std::string secret = nlohmann::json::parse(readFile(dir / "profile.json"))["secret"];
    EXPECT_EQ(readFile(out).find(secret), std::string::npos);
    // Printing again changes nothing in the file.
    auto before = fs::last_write_time(dir / "velmora_save.db");
    ASSERT_EQ(runProgram({"--print-save", "--data-dir", dir.string()}, out), 0);
    EXPECT_EQ(fs::last_write_time(dir / "velmora_save.db"), before);
}

// Every hand at the table lands in the data folder's history, and the history plays again through
// the rules to the same results without touching the saved game: a replay changes no byte of the
// data folder, a log that the rules contradict ends with 1, and a file without hands with 2.
TEST(Program, TheHandHistoryIsKeptAndReplaysToItsResultsWithoutTouchingTheSave) {
    Scratch t;
    const fs::path dir = t.dataDir();
    ASSERT_EQ(runProgram({"--headless", "--data-dir", dir.string(), "--offline", "--room", "0", "--hands", "12",
                          "--autoplay", "ai", "--items", "random", "--seed", "3"}),
              0);
    const fs::path history = dir / "history" / "hands-000001.jsonl";
    ASSERT_TRUE(fs::exists(history));
    std::vector<std::pair<fs::path, std::string>> before;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) before.emplace_back(e.path(), readFile(e.path()));

    const fs::path derived = t.path("derived.jsonl");
    ASSERT_EQ(
        runProgram({"--headless", "--data-dir", dir.string(), "--replay", history.string(), "--log", derived.string()}),
        0);
    auto results = [](const std::string& text) {
        std::vector<nlohmann::json> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["ev"] != "result") continue;
            out.push_back({j["winners"], j["pot"], j["payout"], j["money"]});
        }
        return out;
    };
    const auto original = results(readFile(history));
    EXPECT_EQ(original.size(), 12u);
    EXPECT_EQ(results(readFile(derived)), original);
    for (const auto& [path, text] : before) EXPECT_EQ(readFile(path), text) << path;

    std::string tampered = readFile(history);
    const auto payout = tampered.find("\"payout\":[\"");
    ASSERT_NE(payout, std::string::npos);
    tampered.insert(payout + 11, "1");  // someone is paid more than the pot
    std::ofstream(t.path("tampered.jsonl"), std::ios::binary) << tampered;
    EXPECT_EQ(runProgram({"--headless", "--replay", t.path("tampered.jsonl").string()}), 1);
    EXPECT_EQ(runProgram({"--headless", "--replay", t.path("missing.jsonl").string()}), 2);
    EXPECT_EQ(runProgram({"--headless", "--replay", history.string(), "--hand", "99"}), 2);
    EXPECT_EQ(runProgram({"--replay", t.path("missing.jsonl").string()}), 2);
}

// A script drives the history and the replay through the real input path: the panel from the lobby, a
// row's replay and every control, leave back to the lobby; then at the table, where a row waits for
// the hand to end, and the replay's leave comes back to the table. The saved game is the same after.
TEST(Program, AScriptOpensTheHistoryFromTheLobbyAndTheTableAndDrivesEveryReplayControl) {
    Scratch t;
    const fs::path dir = t.dataDir();
    ASSERT_EQ(runProgram({"--headless", "--data-dir", dir.string(), "--offline", "--room", "0", "--hands", "4",
                          "--autoplay", "ai", "--items", "random", "--seed", "5"}),
              0);
    const fs::path history = dir / "history" / "hands-000001.jsonl";
    const std::string historyBefore = readFile(history);
    const std::string controls =
        "expect ReplayUI visible\n"
        "touch bt_replay_pause\nwait 3\nexpect bt_replay_pause text Play\n"
        "touch bt_replay_step\nwait 3\ntouch bt_replay_back\nwait 1\n"
        "touch bt_speed_0_5\ntouch bt_speed_2\ntouch bt_speed_4\ntouch bt_speed_1\n"
        "touch ShowAll\ntouch ShowAll\n"
        "touch bt_replay_pause\nexpect bt_replay_pause text Pause\nwait 5\n";

    // The replay of the command line, with its controls; leaving it ends the game.
    const fs::path before = t.path("before.json"), after = t.path("after.json");
    ASSERT_EQ(runProgram({"--print-save", "--data-dir", dir.string()}, before), 0);
    EXPECT_EQ(
        runProgram({"--headless", "--data-dir", dir.string(), "--offline", "--lang", "en", "--replay", history.string(),
                    "--script", writeScript(t, "watch.txt", controls + "touch bt_replay_leave\n").string()}),
        0);
    ASSERT_EQ(runProgram({"--print-save", "--data-dir", dir.string()}, after), 0);
    EXPECT_EQ(readFile(after), readFile(before));
    EXPECT_EQ(readFile(history), historyBefore) << "a replay adds nothing to the history";

    // From the lobby: the panel, a row's replay, and back to the lobby.
    EXPECT_EQ(runProgram({"--headless", "--data-dir", dir.string(), "--offline", "--lang", "en", "--scene", "LobyScene",
                          "--script",
                          writeScript(t, "lobby.txt",
                                      "wait 3\ntouch? DayGiftItem/bt_ok\nwait 1\ntouch HandHistory\n"
                                      "expect PopupHandHistory visible\nexpect HistoryRow3 visible\n"
                                      "touch HistoryRow0\n" +
                                          controls + "touch bt_replay_leave\nexpect Loby/MyMoney visible\n")
                              .string()}),
              0);

    // At the table: during a hand a row says to wait; once the hand is over it opens the replay, and
    // leaving the replay comes back to the table.
    std::string table =
        "wait 3\ntouch HandHistory\nexpect PopupHandHistory visible\ntouch HistoryRow0\n"
        "expect ReplayUI hidden\nexpect PopupHandHistory/note text A replay can start once this hand is over\n"
        "touch PopupHandHistory/bt_exit\n";
    for (int i = 0; i < 40; ++i) table += "key? d\nwait 1\n";
    table += "expect Next visible\ntouch HandHistory\ntouch HistoryRow0\n" + controls +
             "touch bt_replay_leave\nwait 3\nexpect HandHistory visible\nexpect ReplayUI hidden\n";
    EXPECT_EQ(runProgram({"--headless", "--data-dir", dir.string(), "--offline", "--lang", "en", "--room", "0",
                          "--script", writeScript(t, "table.txt", table).string()}),
              0);
}

}  // namespace
