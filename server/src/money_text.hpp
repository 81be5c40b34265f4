#pragma once
// Money as the game sends it: decimal text of any length, and the ranking's two-number score
// (score0 * 10^19 + score1). The ranking orders players by a fixed-width text key so that both
// storage engines compare scores exactly with a plain text index.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::server {

// True for one or more ASCII digits and nothing else (no sign, no blanks).
bool isDecimalDigits(std::string_view text);

// The decimal text of score0 * 10^19 + score1, without leading zeros ("0" for zero).
std::string scoreFromParts(std::uint64_t score0, std::uint64_t score1);

// Splits a decimal money text into score0 (all but the last 19 digits, "0" when shorter) and score1
// (the last 19 digits), both without leading zeros; "0" and "0" for a text that is not digits.
std::pair<std::string, std::string> scoreParts(std::string_view digits);

// Sum of two decimal texts.
std::string addDecimal(std::string_view a, std::string_view b);

// Width of the score part of a rank key: more than enough for the largest score the two numbers
// can carry (about 1.8 * 10^38).
inline constexpr std::size_t SCORE_KEY_DIGITS = 40;
inline constexpr std::size_t SEQ_KEY_DIGITS = 20;

// The rank key: the score zero-padded to 40 digits, then (10^20 - 1 - seq) zero-padded to 20 digits.
// A larger key ranks higher: more money first, and for equal money the one that reached it first
// (the smaller sequence number). Every key is unique because sequence numbers are.
std::string rankKey(std::string_view scoreDigits, std::uint64_t seq);
// A key below every real key of this score: where a score not yet reached by anyone would stand.
std::string rankKeyLast(std::string_view scoreDigits);
// The score of a rank key, without leading zeros.
std::string scoreOfRankKey(std::string_view key);

}  // namespace velmora::server
