/*
 * Builds the ordered cards once, at compile time, and fills callers' lists from that table.
 */
#include "core/card_list.hpp"

#include <array>

#include "core/whatoo_utility.hpp"

namespace velmora {

namespace {

constexpr std::array<Card, PokerInfo::TRUMP_COUNT> ORDERED_CARDS = [] {
    std::array<Card, PokerInfo::TRUMP_COUNT> list{};
    std::size_t i = 0;
    // A card lands at (number - 1) * 4 plus its suit's place in the inner list: the heart 2 at 4 +
    // 1 = 5.
    for (int number = 1; number <= PokerInfo::ONE_DESIGN_COUNT; ++number)
        for (PAE_TYPE suit : {PAE_TYPE::CLOVER, PAE_TYPE::HEART, PAE_TYPE::DIAMOND, PAE_TYPE::SPADE})
            list[i++] = Card(number, suit);
    return list;
}();

}  // namespace

std::vector<Card> orderedCardList() { return {ORDERED_CARDS.begin(), ORDERED_CARDS.end()}; }

void initCardList(std::vector<Card>& cardList) {
    // Refilled in place: the list of every hand keeps the storage of the one before.
    cardList.assign(ORDERED_CARDS.begin(), ORDERED_CARDS.end());
    WhaTooUtility::Shuffle(cardList);
}

void fill_to(const std::vector<Card>& cards, std::stack<Card>& target) {
    for (const Card& c : cards) target.push(c);
}

// Appends after what `target` already holds; `cards` must be another vector, since insert may not
// read from the one it grows.
void fill_to(const std::vector<Card>& cards, std::vector<Card>& target) {
    target.insert(target.end(), cards.begin(), cards.end());
}

}  // namespace velmora
