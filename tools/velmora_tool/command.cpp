/*
 * Keeps the table that sub-commands add themselves to, and turns command-line and JSON text into
 * checked numbers and amounts. Input that fails a check leaves by a thrown UsageError, whose echo
 * of the offending text goes through oneLine.
 */
#include <charconv>

#include "command.hpp"

namespace velmora::tool {

std::map<std::string, CommandInfo>& commands() {
    // Built on the first call, so registering objects in other source files can use it during
    // static initialization, whatever order they run in.
    static std::map<std::string, CommandInfo> table;
    return table;
}

std::string oneLine(std::string_view text, std::size_t most) {
    std::string out(text.substr(0, most));
    for (char& c : out) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be blanked too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    if (text.size() > most) out += "...";
    return out;
}

std::int64_t wholeNumber(std::string_view text, std::int64_t lo, std::int64_t hi, const std::string& what) {
    const std::string range = " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    const bool digitsOnly = !text.empty() &&
                            text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string_view::npos &&
                            text != "-";
    std::int64_t v = 0;
    // On overflow v stays 0, which may lie within lo to hi, so ec has to be tested as well as the
    // range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (!digitsOnly || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        throw UsageError{what + range + ", got '" + oneLine(text, 40) + "'"};
    return v;
}

Money amountOf(const nlohmann::json& value, const std::string& what, bool numbersToo) {
    const std::string wanted = numbersToo ? " must be a whole amount, 0 or more (decimal text or an integer)"
                                          : " must be decimal text of an amount, 0 or more, e.g. \"1000\"";
    if (numbersToo && value.is_number_unsigned()) return Money(Money::Int(value.get<std::uint64_t>()));
    // The parser stores non-negative integers as unsigned, so -5 ends here, while 1.5 falls
    // through to the string test and is refused there.
    if (numbersToo && value.is_number_integer())
        throw UsageError{what + " is not a non-negative amount: " + std::to_string(value.get<std::int64_t>())};
    if (!value.is_string()) throw UsageError{what + wanted};
    const std::string& text = value.get_ref<const std::string&>();
    const Money::Parsed p = Money::parseChecked(text);
    if (!p.money) throw UsageError{what + " is " + p.error + ": '" + oneLine(text, 40) + "'"};
    if (p.money->sign() < 0)
        throw UsageError{what + " is not a non-negative decimal amount: '" + oneLine(text, 40) + "'"};
    return *p.money;
}

}  // namespace velmora::tool
