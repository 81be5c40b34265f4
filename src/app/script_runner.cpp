/*
 * Turns a plain-text script into a list of commands and plays it against the running engine. The
 * text is parsed whole first, so a bad line yields an error in place of a script.
 * ScriptRunner::start hands the commands to a coroutine that lets the scene settle, runs one
 * command and repeats; an empty string from a command means success, and the first other answer
 * ends the run with status 1. Progress lives in file-level variables that the static getters read,
 * so they describe one run at a time and start resets them.
 */
#include "app/script_runner.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"

namespace velmora {

namespace {

constexpr std::string_view kLoadingScene = "LoadingScene";

// A carriage return is dropped only at the end, which lets lines ending in CRLF parse. The result
// is a view into the caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The first word and the rest of the line after it (both trimmed).
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    // Trimming first guarantees a word before the blank found below and text after it. "expect
    // Money text 5 000" gives "expect" and "Money text 5 000"; a single word gives an empty rest.
    s = trim(s);
    std::size_t sp = s.find_first_of(" \t");
    if (sp == std::string_view::npos) return {s, {}};
    return {s.substr(0, sp), trim(s.substr(sp + 1))};
}

bool parseSeconds(std::string_view s, double& out) {
    // Plain decimal text only ("1.5"): no sign, no spaces, no hexadecimal. strtod on a copy, since
    // not every standard library has from_chars for doubles (the browser build's has not).
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.')) return false;
    // The exponent form passes, so "1e3" is 1000 seconds. Admitting + and - for it also lets "1-2"
    // through, which the end check below refuses because strtod stops at the minus.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    const std::string text(s);
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it, so an old value would fail a good
    // number.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0 && out <= 86400;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Objects named `name`, or whose path ends with it at a name boundary, in the scene and among the
// persistent objects, depth first.
void collect(Node& n, std::string_view name, bool isPath, std::vector<Node*>& out) {
    if (n.destroyed()) return;
    if (isPath) {
        if (endsWith(name, n.name())) {
            std::string p = n.path();
            // Unless the match is the entire path, a slash must stand before it: "B/Ok" fits
            // "A/B/Ok" but not "A/BB/Ok", where a B precedes the match.
            if (endsWith(p, name) && (p.size() == name.size() || p[p.size() - name.size() - 1] == '/'))
                out.push_back(&n);
        }
    } else if (n.name() == name) {
        out.push_back(&n);
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), name, isPath, out);
}

std::vector<Node*> objectsNamed(Engine& engine, std::string_view name) {
    std::vector<Node*> found;
    const bool isPath = name.find('/') != std::string_view::npos;
    // The scene is searched before the persistent objects, so the callers that take the first
    // match prefer the scene's. Without a scene only the persistent ones count.
    if (Scene* s = engine.scene()) collect(s->root(), name, isPath, found);
    collect(engine.persistentRoot(), name, isPath, found);
    return found;
}

Node* firstShown(const std::vector<Node*>& nodes) {
    for (Node* n : nodes)
        if (n->activeInHierarchy()) return n;
    return nullptr;
}

// The object's own text, or the first text below it (a button's label, a money box's figure).
TextBase* textOf(Node& n) { return n.getComponentInChildren<TextBase>(true); }

std::string inQuotes(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q.push_back('\'');
    q.append(s);
    q.push_back('\'');
    return q;
}

struct RunState {
    Script script;
    std::string name;
    std::function<void(const std::string&)> report;
};

std::string g_failure;
bool g_finished = false;
int g_nextLine = 0;

// Runs one command; returns the failure message, empty on success.
std::string runCommand(Engine& engine, const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Touch:
        case K::TouchIfShown: {
            // The question mark forgives only an absent or hidden object. A shown one gets the
            // same touch as the plain command, so being covered or disabled still fails.
            if (c.kind == K::TouchIfShown && !firstShown(objectsNamed(engine, c.name))) return {};
            TouchResult r = engine.touch(c.name);
            if (r == TouchResult::Clicked) return {};
            std::string what = "touch " + inQuotes(c.name) + ": ";
            switch (r) {
                case TouchResult::NotFound:
                    return what + "there is no object of that name in scene " + inQuotes(engine.sceneName());
                case TouchResult::Hidden: return what + "the object is not shown";
                case TouchResult::Disabled: return what + "the object is disabled";
                case TouchResult::Blocked: return what + "something else lies on top of it";
                case TouchResult::NoTarget: return what + "the object does not take touches";
                case TouchResult::Clicked: break;
            }
            return what + toString(r);
        }
        case K::Hold: {
            const TouchResult r = engine.hold(c.name);
            if (r == TouchResult::Clicked) return {};
            if (r == TouchResult::NotFound)
                return "hold " + inQuotes(c.name) + ": there is no object of that name in scene " +
                       inQuotes(engine.sceneName());
            return "hold " + inQuotes(c.name) + ": the object is not shown";
        }
        case K::Back: engine.pressBack(); return {};
        case K::Key:
        case K::KeyIfAnswered:
            // The press stands first in the condition so that it happens for both kinds; only the
            // plain key turns an unanswered press into a failure.
            if (!engine.pressKey(c.name) && c.kind == K::Key)
                return "key " + inQuotes(c.name) + ": nothing on screen answers it";
            return {};
        case K::Close: engine.pressClose(); return {};
        case K::Wait: return {};  // the sequence waits
        case K::Screenshot:
            if (!engine.saveScreenshot(c.name)) return "screenshot " + inQuotes(c.name) + ": could not be written";
            return {};
        case K::ExpectVisible:
        case K::ExpectHidden:
        case K::ExpectText: {
            auto found = objectsNamed(engine, c.name);
            std::string what = "expect " + inQuotes(c.name) + ": ";
            // Expecting hidden fails too when nothing has the name, so a misspelt name cannot pass
            // as hidden.
            if (found.empty()) return what + "there is no object of that name in scene " + inQuotes(engine.sceneName());
            Node* shown = firstShown(found);
            if (c.kind == K::ExpectVisible) return shown ? std::string{} : what + "visible expected, found hidden";
            if (c.kind == K::ExpectHidden) return shown ? what + "hidden expected, found visible" : std::string{};
            // A shown object is preferred, but with none shown the first match is compared all the
            // same, so the text of a hidden object can pass.
            Node* n = shown ? shown : found.front();
            TextBase* t = textOf(*n);
            if (!t) return what + "the object has no text";
            if (t->text() != c.text)
                return what + "text " + inQuotes(c.text) + " expected, found " + inQuotes(t->text()) +
                       (shown ? "" : " (the object is hidden)");
            return {};
        }
    }
    return "unknown command";
}

// Waits until the frame after the previous step and any change of scene through the loading scene.
Task settle(Engine* engine) {
    // The frame comes first so that what the last command set off can take effect; a test made at
    // once could still see the old scene's name.
    co_await nextFrame();
    co_await until([engine] { return engine->sceneName() != kLoadingScene; });
}

Task runScript(Engine* engine, std::shared_ptr<RunState> state) {
    co_await settle(engine);
    for (const ScriptCommand& c : state->script) {
        logDebug("script {}:{}", state->name, c.line);
        // Recorded before the command runs, so stoppedAtLine names this command if it ends the
        // game.
        g_nextLine = c.line;
        std::string failure = runCommand(*engine, c);
        if (!failure.empty()) {
            g_failure = state->name + ":" + std::to_string(c.line) + ": " + failure;
            g_finished = true;
            state->report(g_failure);
            engine->quit(1);
            co_return;
        }
        // The last command has run: the script is complete even when that command ends the game.
        if (&c == &state->script.back()) g_finished = true;
        // The pause happens here because runCommand is a plain function and cannot suspend.
        if (c.kind == ScriptCommand::Kind::Wait) co_await wait(c.seconds);
        // A command may have ended the game. Returning here skips the quit(0) below, which would
        // otherwise report success on top of that ending.
        if (engine->quitting()) co_return;
        co_await settle(engine);
    }
    g_finished = true;
    engine->quit(0);
}

}  // namespace

std::variant<Script, ScriptError> parseScript(std::string_view text) {
    using K = ScriptCommand::Kind;
    Script script;
    int lineNo = 0;
    std::size_t pos = 0;
    // With <=, a text ending in a newline yields one last empty line, which is skipped; pos then
    // becomes size + 1 and the loop ends. A last line without a newline is read as well.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        auto [word, rest] = splitWord(line);
        ScriptCommand c;
        c.line = lineNo;
        // Each use returns at once, so the first faulty line ends parsing and no partial script
        // comes back. Skipped lines are counted too.
        auto bad = [&](std::string message) { return ScriptError{lineNo, std::move(message)}; };
        if (word == "touch" || word == "touch?") {
            if (rest.empty()) return bad(std::string(word) + " needs an object name");
            c.kind = word == "touch" ? K::Touch : K::TouchIfShown;
            // The name is the whole rest of the line, so it may contain spaces, and a # in it is
            // part of the name.
            c.name = rest;
        } else if (word == "hold") {
            if (rest.empty()) return bad("hold needs an object name");
            c.kind = K::Hold;
            c.name = rest;
        } else if (word == "back") {
            if (!rest.empty()) return bad("back takes nothing after it");
            c.kind = K::Back;
        } else if (word == "key" || word == "key?") {
            std::string key(rest);
            for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (!Input::isKeyName(key))
                return bad(std::string(word) + " needs Enter, Escape, Tab, Shift+Tab, a digit or a letter, found " +
                           inQuotes(rest));
            c.kind = word == "key" ? K::Key : K::KeyIfAnswered;
            c.name = key;
        } else if (word == "close") {
            if (!rest.empty()) return bad("close takes nothing after it");
            c.kind = K::Close;
        } else if (word == "wait") {
            if (!parseSeconds(rest, c.seconds))
                return bad("wait needs seconds from 0 to 86400, found " + inQuotes(rest));
            c.kind = K::Wait;
        } else if (word == "screenshot") {
            if (rest.empty()) return bad("screenshot needs a file name");
            c.kind = K::Screenshot;
            c.name = rest;
        } else if (word == "expect") {
            // "expect Money text 5 000" gives the name "Money", the check "text" and the value "5
            // 000". The name thus ends at the first blank, unlike the one after touch.
            auto [name, what] = splitWord(rest);
            auto [check, value] = splitWord(what);
            if (name.empty()) return bad("expect needs an object name");
            c.name = name;
            if (check == "visible" && value.empty()) {
                c.kind = K::ExpectVisible;
            } else if (check == "hidden" && value.empty()) {
                c.kind = K::ExpectHidden;
            } else if (check == "text") {
                c.kind = K::ExpectText;
                c.text = value;
            } else {
                return bad("expect NAME takes visible, hidden or text TEXT");
            }
        } else {
            return bad("unknown command " + inQuotes(word) +
                       " (the commands are touch, touch?, hold, back, key, key?, close, wait, screenshot and expect)");
        }
        script.push_back(std::move(c));
    }
    return script;
}

std::variant<Script, ScriptError> loadScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return ScriptError{0, "cannot be read"};
    // An empty file is no error: it gives an empty text and so a script without commands.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return ScriptError{0, "cannot be read"};
    return parseScript(text.str());
}

void ScriptRunner::start(Engine& engine, Script script, std::string scriptName,
                         std::function<void(const std::string&)> report) {
    g_failure.clear();
    // Has to be read before script is moved from below; an empty script counts as finished at
    // once.
    g_finished = script.empty();
    g_nextLine = 0;
    auto state = std::make_shared<RunState>();
    state->script = std::move(script);
    state->name = std::move(scriptName);
    // The coroutine calls report without testing it, so an empty function is replaced here.
    state->report = report ? std::move(report)
                           : [](const std::string& line) { std::fprintf(stderr, "velmora: %s\n", line.c_str()); };
    engine.startTask(runScript(&engine, std::move(state)));
}

// Refers to the shared string itself, so the next start clears what the caller holds.
const std::string& ScriptRunner::failure() { return g_failure; }
int ScriptRunner::stoppedAtLine() { return g_nextLine; }
bool ScriptRunner::finished() { return g_finished; }

}  // namespace velmora
