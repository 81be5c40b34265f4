/*
 * Expands a pattern in one left-to-right pass over arguments already turned into text; that text
 * is appended as it is, so braces inside an argument are not expanded again.
 */
#include "data/tables/text_format.hpp"

namespace velmora::detail {

std::string textFormatImpl(std::string_view pattern, const std::string* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16 * count);
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            std::size_t close = pattern.find('}', i);
            if (close == std::string_view::npos) {  // an unclosed brace is kept as text
                out.append(pattern.substr(i));
                break;
            }
            std::string_view field = pattern.substr(i + 1, close - i - 1);
            // Numbered fields leave next alone: with the arguments a and b, "{1}{}{}" gives "bab".
            std::size_t index = next;
            bool numbered = !field.empty();
            if (numbered) {
                index = 0;
                for (char d : field) {
                    if (d < '0' || d > '9') {
                        numbered = false;
                        break;
                    }
                    index = index * 10 + static_cast<std::size_t>(d - '0');
                }
            }
            if (!field.empty() && !numbered) {  // not a field: keep the text as it stands
                out.append(pattern.substr(i, close - i + 1));
            } else {
                // An index past the last argument adds nothing to the output, yet an empty field
                // still moves next on.
                if (index < count) out += args[index];
                if (!numbered) ++next;
            }
            // Lands on the closing brace; the loop's own ++i then steps past it.
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace velmora::detail
