#pragma once
// Small helpers shared by the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops the run with a message: libFuzzer keeps the input that broke the promise.
[[noreturn]] inline void broken(const char* promise, std::string_view detail = {}) {
    std::fprintf(stderr, "broken promise: %s %.*s\n", promise,
                 static_cast<int>(detail.size() > 300 ? 300 : detail.size()), detail.data());
    std::abort();
}

}  // namespace velmora::fuzz
