#pragma once
// Card counts that the opponents' betting and the dealer's arrangement read off a list of cards:
// how many share a card's number, how many share its suit, and how long a straight run ends at it.
#include <array>
#include <cstdint>
#include <span>

#include "core/card.hpp"
#include "core/jokbo.hpp"

namespace velmora {

class PokerManager;

class CardChoiceAI {
public:
    explicit CardChoiceAI(PokerManager* pokerManager = nullptr) : pokerManager(pokerManager) {}

    PokerManager* pokerManager;  // back-reference, not owned

    // How many cards of `cardList` have selCard's number (selCard itself counts when it is in the
    // list). Null entries are skipped.
    int findMatchingNumberCard(const CardList& cardList, const CardPicture* selCard) const;
    // How many cards of `cardList` have selCard's suit.
    int findMatchingTypeCard(const CardList& cardList, const CardPicture* selCard) const;
    // The size of the straight window that ends at selCard: one card of each rank of the list is
    // kept, those whose rank lies in the four ranks just below selCard's are counted, plus one for
    // selCard. Above a five the ace counts high (a king looks at 9..Q, an ace at 10..K); from the
    // five down it counts low (a five looks at A, 2, 3, 4).
    int findMatchingStraightCard(const CardList& cardList, const CardPicture* selCard) const;

    // The same counts over plain card values (the AI's fast path).
    static int matchingNumber(std::span<const Card> cards, Card selCard);
    static int matchingType(std::span<const Card> cards, Card selCard);
    static int matchingStraight(std::span<const Card> cards, Card selCard);
};

// The three largest counts over a list: for every card of the list (in list order) the three
// counts above are taken over the whole list. `sameNumberIndex` is the position of the first card
// that reached the largest same-number count (-1 for an empty list).
struct CardCounts {
    std::array<int, 3> counts{0, 0, 0};  // [0] same number, [1] same suit, [2] straight window
    int sameNumberIndex = -1;
};
CardCounts countCards(std::span<const Card> cards);
// The three largest counts of the cards a tally counts, none of them twice (what countCards gives
// for those cards; all zero for none).
std::array<int, 3> countsOfTally(const HandTally& tally);

// A bit per rank present in the list: bit n for number n (the ace at bit 1) and bit 14 for the ace
// as well, so a window of ranks is one mask test.
std::uint16_t rankMask(std::span<const Card> cards);

}  // namespace velmora
