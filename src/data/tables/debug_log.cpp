/*
 * Routes each debug line through one atomic function pointer. The setter turns null into the
 * standard error writer, so debugLogWrite can call the pointer without a check.
 */
#include "data/tables/debug_log.hpp"

#include <atomic>
#include <cstdio>

namespace velmora {

namespace {

void writeToStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

std::atomic<DebugLogSink> g_sink{&writeToStderr};

}  // namespace

void setDebugLogSink(DebugLogSink sink) noexcept {
    g_sink.store(sink != nullptr ? sink : &writeToStderr, std::memory_order_relaxed);
}

void debugLogWrite(std::string_view line) { g_sink.load(std::memory_order_relaxed)(line); }

}  // namespace velmora
