/*
 * Adds, splits and orders money held as decimal text without ever rounding it. Sums go through a
 * big integer, while splitting and rank keys only cut and pad strings. Only addDecimal checks its
 * digits itself; the splitting and key functions expect text that has passed isDecimalDigits.
 */
#include "money_text.hpp"

#include <algorithm>
#include <stdexcept>

#include <boost/multiprecision/cpp_int.hpp>

namespace velmora::server {
namespace {

using Big = boost::multiprecision::cpp_int;

// "007" becomes "7"; empty text and "000" both become "0".
std::string stripZeros(std::string_view digits) {
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return "0";
    return std::string(digits.substr(first));
}

std::string padLeft(std::string_view digits, std::size_t width) {
    std::string s = stripZeros(digits);
    // Keys compare as numbers only while their widths are equal, so a 41-digit score is refused
    // rather than given a longer key.
    if (s.size() > width) throw std::invalid_argument("score too large for the rank key");
    return std::string(width - s.size(), '0') + s;
}

}  // namespace

bool isDecimalDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string scoreFromParts(std::uint64_t score0, std::uint64_t score1) {
    Big v = Big(score0) * Big("10000000000000000000") + Big(score1);
    return v.str();
}

std::pair<std::string, std::string> scoreParts(std::string_view digits) {
    std::string s = stripZeros(digits);
    if (s.size() <= 19) return {"0", s};
    // "10000000000000000005" has 20 digits and gives "1" and "5".
    return {s.substr(0, s.size() - 19), stripZeros(std::string_view(s).substr(s.size() - 19))};
}

std::string addDecimal(std::string_view a, std::string_view b) {
    if (!isDecimalDigits(a) || !isDecimalDigits(b)) throw std::invalid_argument("not a decimal money text");
    Big v = Big(std::string(a)) + Big(std::string(b));
    return v.str();
}

std::string rankKey(std::string_view scoreDigits, std::uint64_t seq) {
    // 10^20 - 1 does not fit 64 bits; a sequence number does, so the inverted part is the
    // 20-digit text of (10^20 - 1 - seq), computed digit by digit as 9s minus the padded seq.
    std::string seqText = std::to_string(seq);
    // A 64-bit number has at most 20 digits, so this subtraction cannot wrap. Sequence 5 ends up
    // as nineteen 9s and a 4.
    std::string padded = std::string(SEQ_KEY_DIGITS - seqText.size(), '0') + seqText;
    for (char& c : padded) c = static_cast<char>('9' - (c - '0'));
    return padLeft(scoreDigits, SCORE_KEY_DIGITS) + padded;
}

std::string rankKeyLast(std::string_view scoreDigits) {
    // Even the largest 64-bit sequence number inverts to more than zero, so zeros sort below every
    // real key.
    return padLeft(scoreDigits, SCORE_KEY_DIGITS) + std::string(SEQ_KEY_DIGITS, '0');
}

std::string scoreOfRankKey(std::string_view key) {
    return stripZeros(key.substr(0, std::min(key.size(), SCORE_KEY_DIGITS)));
}

}  // namespace velmora::server
