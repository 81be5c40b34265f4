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
    for (int top = 1; top <= 14; ++top)
        for (int r = top - 4; r < top; ++r)
            if (r >= 1) w[static_cast<std::size_t>(top)] = static_cast<std::uint16_t>(w[static_cast<std::size_t>(top)] | (1u << r));
    return w;
}();

std::uint16_t straightWindow(Card c) {
    const int top = c.sortNumber > 5 ? c.sortNumber : c.number;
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
int bitCount(std::uint16_t x) { return BYTE_BITS[x & 0xFFu] + BYTE_BITS[x >> 8]; }

std::vector<Card> valuesOf(const CardList& list) {
    std::vector<Card> out;
    out.reserve(list.size());
    for (const CardPicture* p : list)
        if (p != nullptr) out.push_back(p->card);
    return out;
}

}  // namespace

std::uint16_t rankMask(std::span<const Card> cards) {
    std::uint16_t mask = 0;
    for (const Card& c : cards) {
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
    std::array<std::uint8_t, 14> byNumber{};
    std::array<std::uint8_t, 4> bySuit{};
    std::uint16_t mask = 0;  // rankMask
    std::uint16_t tops = 0;  // a bit per rank a straight window ends at
    bool any = false;
    for (const Card& c : cards) {
        if (!c.isValid()) continue;
        any = true;
        ++byNumber[c.number];
        ++bySuit[static_cast<std::size_t>(c.pae_type)];
        mask = static_cast<std::uint16_t>(mask | (1u << c.number) | (c.number == 1 ? 1u << 14 : 0u));
        const int top = c.sortNumber > 5 ? c.sortNumber : c.number;
        if (top >= 1 && top <= 14) tops = static_cast<std::uint16_t>(tops | (1u << top));
    }
    if (!any) return out;

    // Every card that occurs as often as any number does counts the same; the first of them in
    // list order is the one reported.
    int most = 0;
    for (std::uint8_t n : byNumber) most = std::max(most, static_cast<int>(n));
    out.counts[0] = most;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].isValid() && byNumber[cards[i].number] == most) {
            out.sameNumberIndex = static_cast<int>(i);
            break;
        }
    }
    out.counts[1] = std::max(std::max(bySuit[0], bySuit[1]), std::max(bySuit[2], bySuit[3]));

    // The window of a straight ending at rank t is the four ranks below it: bits t-4..t-1 of the
    // mask, which are bits t..t+3 of the mask moved up by four (bit 0 is never set, and a window
    // that reaches below it reads zeros there). A card whose rank ends no window still counts one.
    int run = 0;
    const std::uint32_t shifted = static_cast<std::uint32_t>(mask) << 4;
    for (std::uint16_t t = tops; t != 0; t = static_cast<std::uint16_t>(t & (t - 1))) {
        const int top = std::countr_zero(t);
        run = std::max(run, bitCount(static_cast<std::uint16_t>((shifted >> top) & 0xFu)));
    }
    out.counts[2] = run + 1;
    return out;
}

}  // namespace velmora
