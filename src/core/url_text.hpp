#pragma once
// Text made safe for one value of an address's query: every byte but the unreserved characters
// (letters, digits, '-', '.', '_', '~') is percent-encoded, so the value can never end the value or
// start another. The game's links and the server's pages build their addresses with it.
#include <string>
#include <string_view>

namespace velmora {

inline std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace velmora
