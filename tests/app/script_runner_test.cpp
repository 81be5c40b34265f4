// Scripted play: the script's language, and a run over a small scene through the real input path.
#include "app/script_runner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/loading.hpp"
#include "engine/registry.hpp"
#include "engine/testing.hpp"
#include "engine/ui.hpp"
#include "fx/fx_components.hpp"

namespace velmora {
namespace {

// "Open" shows "Panel"; the panel's "bt_ok" hides it again; "Off" is a button that cannot be pressed;
// "Go" goes to the scene "Next" through the loading scene. The controller counts back keys.
constexpr const char* kLayout = R"({"nodes": [
  {"name": "Main Camera", "pos": [0, 0, -10], "Camera": {}},
  {"name": "Canvas", "Canvas": {}, "children": [
    {"name": "Open", "pos": [-600, 300], "size": [200, 100], "Image": {}, "Button": {}},
    {"name": "Off", "pos": [-300, 300], "size": [200, 100], "Image": {}, "Button": {}},
    {"name": "Go", "pos": [0, 300], "size": [200, 100], "Image": {}, "Button": {}},
    {"name": "Quit", "pos": [300, 300], "size": [200, 100], "Image": {}, "Button": {}},
    {"name": "Panel", "active": false, "children": [
      {"name": "dim", "size": [1920, 1080], "Image": {"color": "#00000080"}},
      {"name": "Label", "pos": [0, 100], "size": [400, 60], "Text": {"text": "hello"}},
      {"name": "bt_ok", "pos": [0, -200], "size": [300, 110], "Image": {}, "Button": {},
       "children": [{"name": "label", "Text": {"text": "OK"}}]}]}]}]})";

// The second scene holds one visible object, "Arrived", and no Panel. A script that sees "Arrived"
// has therefore really left the first scene.
constexpr const char* kNextLayout = R"({"nodes": [
  {"name": "Main Camera", "pos": [0, 0, -10], "Camera": {}},
  {"name": "Canvas", "Canvas": {}, "children": [{"name": "Arrived", "size": [100, 100], "Image": {}}]}]})";

// Sits on the scene's root and asks the input once per update, so two back presses that fell into
// the same frame would count as one. The tests that expect exactly 2 thus also show that every
// scripted press gets a frame of its own.
class BackCounter : public Component {
public:
    int backs = 0;
    void update(float) override {
        if (engine().input().backPressed()) ++backs;
    }
};

// The scene's callbacks capture this object's address, so a Fixture must stay where it was built.
// Each script gets a new one, because a run leaves the panel, the focus and the scene changed.
struct Fixture {
    TestEngine t;
    BackCounter* counter = nullptr;
    std::vector<std::string> reports;

    Fixture() {
        registerFxComponents();
        // The asset's file name and the layout name in the definition below belong together:
        // "__script_next" is looked up as "layouts/__script_next.json". Both are in place before
        // any script can press "Go".
        t->assets().putJson("layouts/__script_next.json", Json::parse(kNextLayout));
        SceneRegistry::instance().add(SceneDefinition{"Next", "__script_next", {}});
        Scene& s = t.loadLayout(kLayout, [this](Scene& scene) {
            counter = &scene.root().addComponent<BackCounter>();
            Node& root = scene.root();
            // The layout starts the panel inactive, so this relies on findDeep reaching inactive
            // nodes too. The handlers keep the pointer and use it only while this scene is up.
            Node* panel = root.findDeep("Panel");
            root.findComponent<Button>("Open")->onClick([panel] { panel->setActive(true); });
            // Registered in lower case; the scripts below press it both as "o" and as "O".
            root.findComponent<Button>("Open")->shortcutKeys = {"o"};
            root.findComponent<Button>("bt_ok")->onClick([panel] { panel->setActive(false); });
            root.findComponent<Button>("Off")->setInteractable(false);
            root.findComponent<Button>("Go")->onClick([] { SceneLoading::loadThrough("Next"); });
            root.findComponent<Button>("Quit")->onClick([this] { t->quit(0); });
        });
        (void)s;
    }

    // Runs the script to its end; the engine's exit status.
    int run(const std::string& text) {
        auto parsed = parseScript(text);
        EXPECT_TRUE(std::holds_alternative<Script>(parsed)) << text;
        // A function that returns int cannot use ASSERT, so it leaves by hand here. The -1 differs
        // from the 0 of a clean run and the 1 of a failed command, so no caller takes a refused
        // script for either.
        if (!std::holds_alternative<Script>(parsed)) return -1;
        // "test" is the name that heads every failure line, as in "test:1: ...". The script is
        // handed over before the engine runs, since run() returns only when the game has ended.
        ScriptRunner::start(t.engine(), std::get<Script>(parsed), "test",
                            [this](const std::string& line) { reports.push_back(line); });
        return t->run();
    }
    // Reads the panel's own flag in the current scene. It may be asked only while the first scene
    // is up: "Next" has no Panel, and findDeep gives null for a name it does not find.
    bool panelShown() { return t->scene()->root().findDeep("Panel")->activeSelf(); }
};

TEST(ScriptRunner, PlaysTouchesBackAndExpectationsThroughTheRealInput) {
    Fixture f;
    EXPECT_EQ(f.run("expect Panel hidden\n"
                    "touch Open\n"
                    "expect Panel visible\n"
                    "expect Panel/Label text hello\n"
                    "expect Panel/bt_ok text OK\n"  // a button's text is its label's
                    "touch? Missing\n"              // absent: nothing happens
                    "touch Panel/bt_ok\n"
                    "touch? bt_ok\n"  // hidden now: nothing happens
                    "expect Panel hidden\n"
                    "back\n"
                    "back\n"),
              0);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(f.reports.empty()) << f.reports.front();
    EXPECT_EQ(f.counter->backs, 2);
    EXPECT_TRUE(ScriptRunner::finished());
    EXPECT_EQ(ScriptRunner::failure(), "");
}

TEST(ScriptRunner, AFailedCommandEndsTheRunWithItsLineAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* failure;  // the whole report line
    };
    const Case cases[] = {
        {"touch Missing\ntouch Open", "test:1: touch 'Missing': there is no object of that name in scene 'TestScene'"},
        {"# comment\n\ntouch bt_ok\ntouch Open", "test:3: touch 'bt_ok': the object is not shown"},
        {"touch Off\ntouch Open", "test:1: touch 'Off': the object is disabled"},
        // The panel's dim covers the buttons below it.
        {"touch Open\ntouch Go", "test:2: touch 'Go': something else lies on top of it"},
        {"expect Panel visible\ntouch Open", "test:1: expect 'Panel': visible expected, found hidden"},
        {"expect Label text bye\ntouch Open",
         "test:1: expect 'Label': text 'bye' expected, found 'hello' (the object is hidden)"},
        {"expect Nothing hidden\ntouch Open",
         "test:1: expect 'Nothing': there is no object of that name in scene 'TestScene'"},
        {"expect Off text x\ntouch Open", "test:1: expect 'Off': the object has no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Fixture f;
        // rfind from position 0 can match only at the start, so this is a prefix test: true for
        // "touch Open\ntouch Go", false for "touch Missing\ntouch Open", where "touch Open" comes
        // after the failing line.
        const bool openFirst = std::string(c.script).rfind("touch Open\n", 0) == 0;
        EXPECT_EQ(f.run(c.script), 1);
        ASSERT_EQ(f.reports.size(), 1u);
        EXPECT_EQ(f.reports[0], c.failure);
        EXPECT_EQ(ScriptRunner::failure(), c.failure);
        // Nothing after the failed line runs: only a script that opened the panel first has it open.
        EXPECT_EQ(f.panelShown(), openFirst);
    }
}

TEST(ScriptRunner, KeysMoveAFocusMarkPressTheFocusedOrDefaultButtonAndTheirShortcuts) {
    struct Case {
        const char* script;
        const char* why;
    };
    // The buttons that take the focus are Open, Go and Quit, in that order. Going backwards with
    // no focus starts at the end, so three Shift+Tab give Quit, Go, Open, and Enter then opens the
    // panel. In the last case the second "o" finds Open covered and is passed over, the first
    // Enter presses OK, and the second finds no button to press.
    const Case cases[] = {
        // "Off" cannot be pressed, so the first Tab lands on "Open", the first button that can.
        {"key Tab\nexpect Open/KeyFocusMark visible\nkey Enter\nexpect Panel visible", "Tab then Enter"},
        {"key Tab\nkey Tab\nexpect Go/KeyFocusMark visible\nkey Shift+Tab\n"
         "key Enter\nexpect Panel visible",
         "Shift+Tab goes back"},
        {"key shift+tab\nkey SHIFT+TAB\nkey Shift+Tab\nkey enter\nexpect Panel visible", "Shift+Tab wraps round"},
        // The panel's dim covers the buttons below: Tab stays on the panel, whose OK is also the default.
        {"key o\nexpect Panel visible\nkey Tab\nkey Tab\nexpect bt_ok/KeyFocusMark visible\nkey Enter\n"
         "expect Panel hidden",
         "Tab inside a pop-up"},
        {"key O\nkey Enter\nexpect Panel hidden", "Enter presses the pop-up's OK"},
        {"key o\nkey? o\nkey? Enter\nexpect Panel hidden\nkey? Enter\nkey? x\nkey Escape", "key? only when answered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Fixture f;
        // The status can be wrong with no report at all, as when the script does not parse, so the
        // list is checked before its first entry is read.
        EXPECT_EQ(f.run(c.script), 0) << (f.reports.empty() ? "" : f.reports[0]);
    }
    {
        // A focus left on a button that a pop-up then covers goes away with its mark; Enter finds the
        // pop-up's OK instead of pressing the covered button.
        Fixture f;
        // The wait keeps the game running a little after the panel opens, so that the focus is
        // checked again before the script ends.
        EXPECT_EQ(f.run("key Tab\nkey o\nwait 0.1\n"), 0);
        EXPECT_EQ(f.t->input().keyFocus(), nullptr);
        // The mark is gone from the tree, not merely hidden: findDeep would still find an inactive
        // node.
        EXPECT_EQ(f.t->scene()->root().findDeep("KeyFocusMark"), nullptr);
    }
    Fixture f;
    EXPECT_EQ(f.run("key Escape\nkey Escape\n"), 0);
    EXPECT_EQ(f.counter->backs, 2);  // Escape is the back key
}

// Unlike "key?", a plain "key" must be answered. The report gives the key in lower case, so "key
// Enter" is named 'enter'.
TEST(ScriptRunner, AKeyThatNothingAnswersFailsWithItsLine) {
    const struct {
        const char* script;
        const char* failure;
    } cases[] = {
        {"key Enter", "test:1: key 'enter': nothing on screen answers it"},  // no focus, no default button
        {"key x", "test:1: key 'x': nothing on screen answers it"},
        {"key o\nkey o", "test:2: key 'o': nothing on screen answers it"},  // the panel covers "Open"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Fixture f;
        EXPECT_EQ(f.run(c.script), 1);
        ASSERT_EQ(f.reports.size(), 1u);
        EXPECT_EQ(f.reports[0], c.failure);
    }
}

TEST(ScriptRunner, WaitsInVirtualSecondsAndFollowsAChangeOfSceneToItsTarget) {
    Fixture f;
    // There is no wait between the touch and the expectation, although the loading scene comes in
    // between: the runner holds the next command until the target scene is there.
    EXPECT_EQ(f.run("wait 30\ntouch Go\nexpect Arrived visible\n"), 0) << (f.reports.empty() ? "" : f.reports[0]);
    EXPECT_EQ(f.t->sceneName(), "Next");
    EXPECT_GE(f.t->time(), 30.0 + SceneLoading::kDelay);
    // Stepping through 30 seconds in under 200 frames would take more than 0.15 seconds a frame.
    EXPECT_LT(f.t->frameCount(), 200u);  // the wait is jumped over, not stepped through
}

TEST(ScriptRunner, AGameThatEndsBeforeTheLastCommandLeavesTheScriptUnfinished) {
    {
        Fixture f;
        EXPECT_EQ(f.run("wait 1\ntouch Quit\n"), 0);  // the last command may end the game
        EXPECT_TRUE(ScriptRunner::finished());
    }
    Fixture f;
    // The status is 0 here as well, because the button itself quits with 0. Only finished() tells
    // a script that was cut short from one that was played to its end.
    EXPECT_EQ(f.run("touch Quit\ntouch Open\n"), 0);
    EXPECT_FALSE(ScriptRunner::finished());
    // This is the line of the last command that ran, the touch on Quit, not of the one that was
    // never reached.
    EXPECT_EQ(ScriptRunner::stoppedAtLine(), 1);
    EXPECT_FALSE(f.panelShown());
}

TEST(ScriptRunner, ABadScriptIsRefusedWithTheLineOfTheFault) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"tap Open", 1},
        {"wait soon", 1},
        {"wait -1", 1},
        {"wait", 1},
        {"wait 90000", 1},
        {"touch", 1},
        {"touch?   ", 1},
        {"back now", 1},
        {"screenshot", 1},
        {"expect Open shown", 1},
        {"expect Open", 1},
        {"expect", 1},
        {"expect Open visible x", 1},
        {"key", 1},
        {"key F1", 1},
        {"key? ", 1},
        {"key Tab Tab", 1},
        {"key 12", 1},
        {"# note\n\ntouch Open\nexpect Open hidden please", 4},
    };
    for (const Case& c : cases) {
        auto parsed = parseScript(c.script);
        // ASSERT, because std::get throws when the variant holds a Script instead.
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.script;
        EXPECT_EQ(std::get<ScriptError>(parsed).line, c.line) << c.script;
        EXPECT_FALSE(std::get<ScriptError>(parsed).message.empty()) << c.script;
    }
}

// A touch takes the rest of the line as the name, spaces included, while an expect ends the name
// at its keyword. A carriage return left in place would make the first name "Main Camera\r".
TEST(ScriptRunner, ReadsNamesWithSpacesTextsWithSpacesAndWindowsLineEnds) {
    auto parsed = parseScript("touch Main Camera\r\nexpect MyMoney text 10억 냥\r\nwait 0.5\r\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    const Script& s = std::get<Script>(parsed);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].name, "Main Camera");
    EXPECT_EQ(s[1].name, "MyMoney");
    EXPECT_EQ(s[1].text, "10억 냥");
    EXPECT_EQ(s[1].line, 2);
    EXPECT_EQ(s[2].seconds, 0.5);
}

TEST(ScriptRunner, AScriptFileThatCannotBeReadIsAnError) {
    auto loaded = loadScript("/nonexistent/velmora/script.txt");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded));
    // Script lines count from 1, so 0 stands for a fault that belongs to no line.
    EXPECT_EQ(std::get<ScriptError>(loaded).line, 0);
}

}  // namespace
}  // namespace velmora
