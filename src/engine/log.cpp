/*
 * Sends messages to stderr and, while capturing, to a list in memory. One shared state holds the
 * filters, the captured lines and the keys already reported, and each function of the log works on
 * it.
 */
#include "engine/log.hpp"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace velmora {
namespace {
struct LogState {
    bool quiet = false;
    bool capturing = false;
    LogLevel minimum = LogLevel::Info;
    std::vector<std::string> lines;
    std::unordered_set<std::string> onceKeys;
};
// Built on first use, so logging also works during static initialization elsewhere. The
// environment is read only then; setMinimumLevel can override it later.
LogState& state() {
    static LogState s = [] {
        LogState st;
        // VELMORA_LOG=debug shows the engine's debug lines (touch routing, scene loads).
        if (const char* v = std::getenv("VELMORA_LOG"); v && std::string_view(v) == "debug")
            st.minimum = LogLevel::Debug;
        return st;
    }();
    return s;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    // Capturing comes before the filters, so tests also see lines that are too minor for stderr or
    // silenced by quiet.
    if (s.capturing) s.lines.emplace_back(message);
    if (level < s.minimum || s.quiet) return;
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void Log::once(LogLevel level, std::string_view key, std::string_view message) {
    // The key is spent even if write then filters the message out, and it is shared by all levels.
    if (!state().onceKeys.emplace(key).second) return;
    write(level, message);
}

void Log::startCapture() {
    state().capturing = true;
    state().lines.clear();
}
// Returns a copy, which stays valid after stopCapture clears the lines.
std::vector<std::string> Log::captured() { return state().lines; }
void Log::stopCapture() {
    state().capturing = false;
    state().lines.clear();
}
bool Log::capturedContains(std::string_view needle) {
    for (const auto& l : state().lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}
void Log::setQuiet(bool quiet) { state().quiet = quiet; }
void Log::setMinimumLevel(LogLevel level) { state().minimum = level; }
void Log::clearOnce() { state().onceKeys.clear(); }

}  // namespace velmora
