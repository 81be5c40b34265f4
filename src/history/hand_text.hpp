#pragma once
// A logged hand as plain text, in the layout players know from hand-history files: a header with the
// room, the stake and ante and the time; the seats with their money; the actions street by street
// with their amounts and the board as it was dealt; the showdown with each shown hand and its class;
// the pot and who won what. Korean ("ko") or English (anything else). Amounts are exact: Korean
// myriad units ("120만 7500냥") or digits in groups of three ("1,207,500").
#include <string>
#include <string_view>

#include "history/hand_record.hpp"

namespace velmora {

std::string handAsText(const HandRecord& hand, std::string_view lang);

// An exact amount in the language's form (see above).
std::string exactMoneyText(const Money& money, std::string_view lang);

// The player's hand at the end, in the table's words ("K,5 Two Pair"); "" when its cards were not
// opened (it folded, or everyone else did).
std::string playerJokBoName(const HandRecord& hand, std::string_view lang);

// Cards with their suit signs, as a list row shows them: "A♠ 10♥".
std::string cardsWithSuits(const std::vector<Card>& cards);

}  // namespace velmora
