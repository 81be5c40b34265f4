#pragma once
// The hand's 52-card list: built in rank and suit order and shuffled, then pushed onto the stack
// from which the table builds its deck.
#include <stack>
#include <vector>

#include "core/card.hpp"

namespace velmora {

// Empties `cardList`, fills it with the 52 cards (ranks 1..13 ascending, each in the suit order
// CLOVER, HEART, DIAMOND, SPADE) and shuffles it with WhaTooUtility::Shuffle.
void initCardList(std::vector<Card>& cardList);

// The 52 cards in building order, unshuffled.
std::vector<Card> orderedCardList();

// Pushes every card of `cards` onto `target` in list order: the first card ends at the bottom of
// the stack, the last on top.
void fill_to(const std::vector<Card>& cards, std::stack<Card>& target);
void fill_to(const std::vector<Card>& cards, std::vector<Card>& target);  // a vector used as a stack

}  // namespace velmora
