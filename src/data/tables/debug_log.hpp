#pragma once
// The game's diagnostic lines.
//
//   DEBUG_LOG(text);      // text: anything convertible to std::string_view
//
// With VELMORA_DEBUG_LOG defined (debug builds) each line goes to the debug-log sink: standard
// error by default, or whatever the engine installs with setDebugLogSink. Without it the macro
// compiles to nothing: the argument is still type-checked but never evaluated, so building the
// text of a line (textFormat, to_string, ...) costs nothing in a release build.
#include <string_view>

namespace velmora {

using DebugLogSink = void (*)(std::string_view line);

// Installs the sink for debug lines; nullptr restores the default (one line on standard error).
void setDebugLogSink(DebugLogSink sink) noexcept;

// Writes one line to the current sink. Use the DEBUG_LOG macro instead, so release builds drop it.
void debugLogWrite(std::string_view line);

}  // namespace velmora

#if defined(VELMORA_DEBUG_LOG)
#define DEBUG_LOG(text) ::velmora::debugLogWrite(text)
#else
#define DEBUG_LOG(text)                     \
    do {                                    \
        if constexpr (false) {              \
            ::velmora::debugLogWrite(text); \
        }                                   \
    } while (0)
#endif
