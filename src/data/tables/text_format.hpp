#pragma once
// textFormat: the small text formatting of the debug lines and analytics texts, so that the rules
// engine needs nothing beyond the standard library. "{}" takes the next argument, "{N}" argument N;
// "{{" and "}}" are literal braces. Arguments are written with operator<<, bools as true/false.
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora {

namespace detail {
template <class T>
std::string formatArg(const T& v) {
    std::ostringstream os;
    // Seat numbers and counts are often 8-bit integers: write them as numbers, not as characters.
    if constexpr (std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>)
        os << static_cast<int>(v);
    else
        os << std::boolalpha << v;
    return os.str();
}
std::string textFormatImpl(std::string_view pattern, const std::string* args, std::size_t count);
}  // namespace detail

template <class... Args>
std::string textFormat(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return detail::textFormatImpl(pattern, nullptr, 0);
    } else {
        const std::string texts[] = {detail::formatArg(args)...};
        return detail::textFormatImpl(pattern, texts, sizeof...(Args));
    }
}

}  // namespace velmora
