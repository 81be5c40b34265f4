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
            if (r >= 1)
                w[static_cast<std::size_t>(top)] = static_cast<std::uint16_t>(w[static_cast<std::size_t>(top)] |
                                                                              (1u << r));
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
    for (unsigned b = 0; b < 256; ++b)
        t[b] = static_cast<std::uint8_t>((b & 1u) + (b >> 1 & 1u) + (b >> 2 & 1u) + (b >> 3 & 1u) + (b >> 4 & 1u) +
                                         (b >> 5 & 1u) + (b >> 6 & 1u) + (b >> 7));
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

namespace {

// The counts card by card: for lists the nibble counts below cannot hold (a rank five times or
// more, which only repeated cards make, or more than fifteen cards).
CardCounts countCardsOneByOne(std::span<const Card> cards) {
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

// Per card code: one count in its rank's nibble (rank * 4 is the code without its suit bits) and
// one in its suit's byte; nothing for NO_CODE, which every card that is no playing card has.
struct CountOfCard {
    std::uint64_t rank;
    std::uint32_t suit;
};
constexpr std::array<CountOfCard, 64> COUNT_OF_CODE = [] {
    std::array<CountOfCard, 64> t{};
    for (unsigned code = 0; code < 52; ++code) {
        t[code].rank = std::uint64_t{1} << (code & ~3u);
        t[code].suit = std::uint32_t{1} << (8 * (3 - (code & 3u)));
    }
    return t;
}();

constexpr std::uint64_t NIBBLE_ONES = 0x1111111111111111ull;

// The largest nibble of `x` when none is above four.
constexpr int largestNibble(std::uint64_t x) {
    int m = (x & NIBBLE_ONES) != 0 ? 1 : 0;
    m = (x & (NIBBLE_ONES << 1)) != 0 ? 2 : m;
    m = (x & (x >> 1) & NIBBLE_ONES) != 0 ? 3 : m;
    return (x & (NIBBLE_ONES << 2)) != 0 ? 4 : m;
}

}  // namespace

// Ranks present, moved so that nibble n stands for number n (the ace at 1 and at 14), give every
// straight window at once: nibble t of the sum of that word moved up by one to four nibbles counts
// the ranks t-4..t-1.
std::array<int, 3> countsOfTally(const HandTally& tally) {
    if (tally.suits == 0) return {0, 0, 0};  // no card
    const std::uint64_t ranks = tally.ranks;
    const auto suitCount = [&tally](unsigned s) { return static_cast<int>((tally.suits >> (8 * s)) & 0xFFu); };
    const std::uint64_t present = (ranks | (ranks >> 1) | (ranks >> 2)) & NIBBLE_ONES;  // nibble r: rank r held
    const std::uint64_t byNumber = (present << 8) | ((present >> 44) & 0x10u);          // the ace at 1 and 14
    const std::uint64_t windows = (byNumber << 4) + (byNumber << 8) + (byNumber << 12) + (byNumber << 16);
    return {largestNibble(ranks), std::max(std::max(suitCount(0), suitCount(1)), std::max(suitCount(2), suitCount(3))),
            // each held rank ends a window (its sortNumber: the ace as fourteen)
            largestNibble(windows & ((present << 8) * 0xF)) + 1};
}

// The same counts from one sum over the cards: the cards of each rank in its nibble (rank 0..12 for
// 2..A) and of each suit in its byte.
CardCounts countCards(std::span<const Card> cards) {
    if (cards.size() > 15) return countCardsOneByOne(cards);
    std::uint64_t ranks = 0;
    std::uint32_t suits = 0;
    for (const Card& c : cards) {
        const CountOfCard& v = COUNT_OF_CODE[c.code & 63u];
        ranks += v.rank;
        suits += v.suit;
    }
    CardCounts out;
    if (suits == 0) return out;  // no playing card at all
    if ((((ranks & (NIBBLE_ONES * 7)) + NIBBLE_ONES * 3) | ranks) & (NIBBLE_ONES << 3))
        return countCardsOneByOne(cards);

    out.counts = countsOfTally(HandTally{ranks, suits});
    // The first card whose rank is as frequent as any; a no-card reads nibble 15, which is empty.
    unsigned reaching = 0;
    for (std::size_t i = 0; i < cards.size(); ++i)
        reaching |= static_cast<unsigned>(static_cast<int>((ranks >> (cards[i].code & 60u)) & 0xFu) == out.counts[0])
                    << i;
    out.sameNumberIndex = std::countr_zero(reaching);
    return out;
}

}  // namespace velmora
