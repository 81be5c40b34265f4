/*
 * Converts between decimal money texts, the two-number score and the fixed-width rank key. Leading
 * zeros are stripped before a text is parsed or padded, so they do not count towards a width.
 * rankKey and rankKeyLast build the same 60-character layout, and scoreOfRankKey reads the score
 * back from its first 40 characters.
 */
#include "money_text.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/money.hpp"
#include "protocol/score.hpp"

namespace velmora::server {
namespace {

std::string stripZeros(std::string_view digits) {
    std::size_t first = digits.find_first_not_of('0');
    // An empty text ends here too, and gives "0" just as "000" does.
    if (first == std::string_view::npos) return "0";
    return std::string(digits.substr(first));
}

std::string padLeft(std::string_view digits, std::size_t width) {
    std::string s = stripZeros(digits);
    // Without this check the unsigned subtraction below would wrap round to a huge length.
    if (s.size() > width) throw std::invalid_argument("score too large for the rank key");
    return std::string(width - s.size(), '0') + s;
}

}  // namespace

bool isDecimalDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string scoreFromParts(std::uint64_t score0, std::uint64_t score1) {
    return scoreMoney(Money(Money::Int(score0)), Money(Money::Int(score1))).str();
}

std::pair<std::string, std::string> scoreParts(std::string_view digits) {
    const auto money = isDecimalDigits(digits) ? Money::parse(stripZeros(digits)) : std::nullopt;
    if (!money) return {"0", "0"};
    const auto [score0, score1] = velmora::scoreParts(*money);
    return {score0.str(), score1.str()};
}

std::string addDecimal(std::string_view a, std::string_view b) {
    const auto x = isDecimalDigits(a) ? Money::parse(stripZeros(a)) : std::nullopt;
    const auto y = isDecimalDigits(b) ? Money::parse(stripZeros(b)) : std::nullopt;
    if (!x || !y) throw std::invalid_argument("not a decimal money text");
    return (*x + *y).str();
}

std::string rankKey(std::string_view scoreDigits, std::uint64_t seq) {
    // 10^20 - 1 does not fit 64 bits; a sequence number does, so the inverted part is the
    // 20-digit text of (10^20 - 1 - seq), computed digit by digit as 9s minus the padded seq.
    std::string seqText = std::to_string(seq);
    // A 64-bit number has at most 20 digits, so this subtraction cannot go below zero. Sequence 7
    // ends in 07 here and in 92 once inverted, so a later sequence gives a smaller key.
    std::string padded = std::string(SEQ_KEY_DIGITS - seqText.size(), '0') + seqText;
    for (char& c : padded) c = static_cast<char>('9' - (c - '0'));
    return padLeft(scoreDigits, SCORE_KEY_DIGITS) + padded;
}

std::string rankKeyLast(std::string_view scoreDigits) {
    // A real key would need sequence 10^20 - 1 to end in all zeros, which 64 bits cannot hold.
    return padLeft(scoreDigits, SCORE_KEY_DIGITS) + std::string(SEQ_KEY_DIGITS, '0');
}

std::string scoreOfRankKey(std::string_view key) {
    return stripZeros(key.substr(0, std::min(key.size(), SCORE_KEY_DIGITS)));
}

}  // namespace velmora::server
