#pragma once
// The engine's log: one line per message on stderr, with an in-memory capture that tests can read.
// `once` keys keep a repeated problem (a missing sprite drawn every frame) to a single line.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    static void write(LogLevel level, std::string_view message);
    // Writes the message only the first time `key` is seen in this run (or since clearOnce()).
    static void once(LogLevel level, std::string_view key, std::string_view message);

    // Lines written since capture started; tests use this to check what the engine reported.
    static void startCapture();
    static std::vector<std::string> captured();
    static void stopCapture();
    static bool capturedContains(std::string_view needle);

    static void setQuiet(bool quiet);  // stderr output off (capture still works)
    static void setMinimumLevel(LogLevel level);
    static void clearOnce();
};

template <class... Args>
void logInfo(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logWarn(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logError(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logDebug(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace velmora
