/*
 * Builds the ordered deck, shuffles it and appends cards to a stack or a vector.
 */
#include "core/card_list.hpp"

#include "core/whatoo_utility.hpp"

namespace velmora {

std::vector<Card> orderedCardList() {
    std::vector<Card> list;
    list.reserve(PokerInfo::TRUMP_COUNT);
    for (int number = 1; number <= PokerInfo::ONE_DESIGN_COUNT; ++number) {
        for (PAE_TYPE suit : {PAE_TYPE::CLOVER, PAE_TYPE::HEART, PAE_TYPE::DIAMOND, PAE_TYPE::SPADE}) {
            list.emplace_back(number, suit);
        }
    }
    return list;
}

void initCardList(std::vector<Card>& cardList) {
    // Assignment replaces the old contents, so a repeated call starts again from the full ordered
    // deck.
    cardList = orderedCardList();
    WhaTooUtility::Shuffle(cardList);
}

void fill_to(const std::vector<Card>& cards, std::stack<Card>& target) {
    for (const Card& c : cards) target.push(c);
}

void fill_to(const std::vector<Card>& cards, std::vector<Card>& target) {
    // Existing cards stay below the new ones; `cards` and `target` must be different vectors.
    target.insert(target.end(), cards.begin(), cards.end());
}

}  // namespace velmora
