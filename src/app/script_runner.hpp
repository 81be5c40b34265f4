#pragma once
// Scripted play: a plain-text script drives whatever scene is running through the real input path, one
// command a line, for end-to-end tests and for anyone checking a flow by hand.
//
//   touch NAME                    touch the middle of the topmost shown object NAME (or a path ending
//                                 "Parent/Child"); fails when there is none, it is covered or disabled
//   touch? NAME                   the same, but only when NAME is shown; otherwise nothing
//   hold NAME                     a secondary press (a right click) on the middle of NAME
//   back                          the back key
//   key NAME                      a key, as from the keyboard: Enter, Escape, Tab, Shift+Tab, a digit or
//                                 a letter (any case); fails when nothing on screen answers it (no
//                                 button to move to, to press, or with that shortcut)
//   key? NAME                     the same, but nothing happens when nothing answers it
//   wait SECONDS                  virtual seconds headless, real ones in a window
//   screenshot FILE               writes the current frame as PNG
//   expect NAME visible           NAME exists and is shown
//   expect NAME hidden            NAME exists and is not shown
//   expect NAME text TEXT         the text of NAME (its own, or the first text below it) is TEXT exactly
//
// Empty lines and lines starting with '#' are skipped. Each command runs once the scene has settled:
// after the frame that follows the previous command, and after any change of scene through the
// loading scene has arrived at its target. The run ends with status 0 when the script ran to its end
// (also when its last command ends the game), 1 when a command failed or the game ended before the
// script's end (the line number and what was found go to stderr), 2 for a script that cannot be read
// or parsed (reported before anything runs).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

class Engine;

struct ScriptCommand {
    enum class Kind {
        Touch,
        TouchIfShown,
        Hold,
        Back,
        Key,
        KeyIfAnswered,
        Close,
        Wait,
        Screenshot,
        ExpectVisible,
        ExpectHidden,
        ExpectText
    };
    Kind kind = Kind::Back;
    int line = 0;
    std::string name;    // the object (touch, expect), the file (screenshot) or the key (key, lower case)
    std::string text;    // expect ... text TEXT
    double seconds = 0;  // wait
};

struct ScriptError {
    int line = 0;  // 0: the file itself
    std::string message;
};

using Script = std::vector<ScriptCommand>;

std::variant<Script, ScriptError> parseScript(std::string_view text);
std::variant<Script, ScriptError> loadScript(const std::filesystem::path& file);

// Runs a script on the engine, one command after the other, on a sequence that belongs to no scene (it
// goes on across scene changes). When it has run to its end or a command failed it quits the engine
// with status 0 or 1. `report` receives each failure line (stderr by default).
class ScriptRunner {
public:
    static void start(Engine& engine, Script script, std::string scriptName = "script",
                      std::function<void(const std::string&)> report = {});
    // The failure of the last run, empty when it succeeded or is still going.
    static const std::string& failure();
    // The run has reached its end (its last command has run, or a command failed). A game that ends
    // before that (a quit, a time limit) leaves the script unfinished.
    static bool finished();
    // The line of the command running or about to run when the game ended.
    static int stoppedAtLine();
};

}  // namespace velmora
