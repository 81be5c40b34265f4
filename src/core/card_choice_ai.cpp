/*
 * Counts how well cards fit together by number, by suit and by straight run. Straight runs work on
 * bit masks: rankMask turns a list into one bit per rank, a precomputed window selects the four
 * ranks below a card, and the bits left after the AND are counted. The pointer versions copy the
 * card values out and hand them to the static counts, while countCards tallies a whole list at
 * once and keeps the largest figure of each kind.
 */
#include "core/card_choice_ai.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace velmora {

namespace {

// The ranks just below `c` that a straight ending at `c` may use, as a rankMask window. Above the
// five the ace counts high (bit 14); from the five down it counts low (bit 1).
constexpr std::array<std::uint16_t, 15> STRAIGHT_WINDOWS = [] {
    std::array<std::uint16_t, 15> w{};
    // For top 9 the window is bits 5 to 8. For top 3, r starts at -1, and the r >= 1 test drops -1
    // and 0, which also keeps the shift count from going negative. Entries 0 and 1 stay empty.
    for (int top = 1; top <= 14; ++top)
        for (int r = top - 4; r < top; ++r)
            if (r >= 1) w[static_cast<std::size_t>(top)] = static_cast<std::uint16_t>(w[static_cast<std::size_t>(top)] | (1u << r));
    return w;
}();

std::uint16_t straightWindow(Card c) {
    const int top = c.sortNumber > 5 ? c.sortNumber : c.number;
    // A default card has number 0 and gets an empty window, so its run is just the 1 added by the
    // caller.
    return top >= 1 && top <= 14 ? STRAIGHT_WINDOWS[static_cast<std::size_t>(top)] : 0;
}

// Set bits of a 16-bit mask by table (a portable build has no population-count instruction, and
// the library call would cost more than the count).
constexpr std::array<std::uint8_t, 256> BYTE_BITS = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<std::uint8_t>((b & 1u) + (b >> 1 & 1u) + (b >> 2 & 1u) + (b >> 3 & 1u) +
                                                                      (b >> 4 & 1u) + (b >> 5 & 1u) + (b >> 6 & 1u) + (b >> 7));
    return t;
}();
// The low and high bytes are looked up separately, so both indexes stay within the table's 256
// entries.
int bitCount(std::uint16_t x) { return BYTE_BITS[x & 0xFFu] + BYTE_BITS[x >> 8]; }

std::vector<Card> valuesOf(const CardList& list) {
    std::vector<Card> out;
    out.reserve(list.size());
    // Dropping nulls closes the gaps, so a position in the result need not match the position in
    // `list`.
    for (const CardPicture* p : list)
        if (p != nullptr) out.push_back(p->card);
    return out;
}

}  // namespace

std::uint16_t rankMask(std::span<const Card> cards) {
    std::uint16_t mask = 0;
    for (const Card& c : cards) {
        // Skipping cards that are not real keeps bit 0 clear and the shift within the mask.
        if (!c.isValid()) continue;
        mask = static_cast<std::uint16_t>(mask | (1u << c.number));
        if (c.number == 1) mask = static_cast<std::uint16_t>(mask | (1u << 14));
    }
    return mask;
}

int CardChoiceAI::matchingNumber(std::span<const Card> cards, Card selCard) {
    int n = 0;
    for (const Card& c : cards) n += c.number == selCard.number ? 1 : 0;
    return n;
}

int CardChoiceAI::matchingType(std::span<const Card> cards, Card selCard) {
    int n = 0;
    for (const Card& c : cards) n += c.pae_type == selCard.pae_type ? 1 : 0;
    return n;
}

int CardChoiceAI::matchingStraight(std::span<const Card> cards, Card selCard) {
    // Gaps do not end the run and repeated ranks count once: a 9 against 5, 6, 6, 8 leaves three
    // bits and gives 4. The result lies between 1 and 5.
    return bitCount(static_cast<std::uint16_t>(rankMask(cards) & straightWindow(selCard))) + 1;
}

int CardChoiceAI::findMatchingNumberCard(const CardList& cardList, const CardPicture* selCard) const {
    if (selCard == nullptr) return 0;
    const auto cards = valuesOf(cardList);
    return matchingNumber(cards, selCard->card);
}

int CardChoiceAI::findMatchingTypeCard(const CardList& cardList, const CardPicture* selCard) const {
    if (selCard == nullptr) return 0;
    const auto cards = valuesOf(cardList);
    return matchingType(cards, selCard->card);
}

int CardChoiceAI::findMatchingStraightCard(const CardList& cardList, const CardPicture* selCard) const {
    if (selCard == nullptr) return 0;
    const auto cards = valuesOf(cardList);
    return matchingStraight(cards, selCard->card);
}

CardCounts countCards(std::span<const Card> cards) {
    CardCounts out;
    if (cards.empty()) return out;
    // The mask and both tallies cover the whole list before the second loop, which then needs only
    // lookups per card.
    const std::uint16_t mask = rankMask(cards);
    std::array<int, 14> byNumber{};
    std::array<int, 4> bySuit{};
    for (const Card& c : cards) {
        // This check also guards the array indexes: numbers up to 13 fit the 14 slots, suits 0 to
        // 3 the other four.
        if (!c.isValid()) continue;
        ++byNumber[c.number];
        ++bySuit[static_cast<std::size_t>(c.pae_type)];
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        if (!c.isValid()) continue;
        const int same = byNumber[c.number];
        // The strict comparison keeps the earliest card on a tie: for 7, K, K, 7 the index stays
        // 0.
        if (same > out.counts[0]) {
            out.counts[0] = same;
            out.sameNumberIndex = static_cast<int>(i);
        }
        out.counts[1] = std::max(out.counts[1], bySuit[static_cast<std::size_t>(c.pae_type)]);
        const int run = bitCount(static_cast<std::uint16_t>(mask & straightWindow(c))) + 1;
        out.counts[2] = std::max(out.counts[2], run);
    }
    return out;
}

}  // namespace velmora
