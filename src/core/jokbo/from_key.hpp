#pragma once
// The ladder's lists written from a hand's key: which cards lead, follow and trail is read off the
// key's class and five ranks, so a list needs only the key, the flush suit and the bit word, and
// the showdown's best five are found place by place without the rest of the list. Only the
// evaluator's own files include this.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/jokbo/keys.hpp"

namespace velmora::jokbo_impl {

// How each class picks its leading cards from the key (see listFromKey).
constexpr std::uint32_t kLeadFirst = 1, kLeadThird = 2, kLeadRun = 4, kLeadAll = 8, kLeadSuit = 16, kLeadTop = 32,
                        kFollowFourth = 64;
constexpr std::array<std::uint32_t, 16> kLeadOf = [] {
    std::array<std::uint32_t, 16> t{};
    auto at = [&t](JOKBO_TYPE type) -> std::uint32_t& { return t[static_cast<std::size_t>(type)]; };
    at(JOKBO_TYPE::ONEPAIR) = kLeadFirst;
    at(JOKBO_TYPE::TWOPAIR) = kLeadFirst | kLeadThird;
    at(JOKBO_TYPE::THREEKIND) = kLeadFirst;
    at(JOKBO_TYPE::STRAIGHT) = kLeadRun | kLeadTop;
    at(JOKBO_TYPE::MOUNTAIN) = kLeadRun | kLeadTop;
    at(JOKBO_TYPE::FLUSH) = kLeadAll | kLeadSuit;
    at(JOKBO_TYPE::FULLHOUSE) = kLeadFirst | kFollowFourth;
    at(JOKBO_TYPE::FOURCARD) = kLeadFirst;
    at(JOKBO_TYPE::STRAIGHTFLUSH) = kLeadRun | kLeadSuit;
    at(JOKBO_TYPE::RSTRAIGHTFLUSH) = kLeadRun | kLeadSuit;
    return t;
}();

// The rank nibbles of a key's sortNumber (2..14) in the ladder's word; none for 0 (a place a hand
// of fewer than five cards leaves empty).
constexpr std::uint64_t nibbleOfSort(int sortNumber) { return (std::uint64_t{0xF} << (4 * sortNumber)) >> 8; }

// The three bands of a hand's evaluated list, from its key, the suit of its flush (when the key is
// one) and its bit word: the leading cards, the following ones (a full house's pair or lower set),
// then the rest, each band from its highest card down, which is the order the ladder writes. Which
// cards lead is read off the key's five ranks: the ranks at places 0 and 2 (the groups), the run's
// five ranks, or every card of the flush's suit; of those only the suit's (a flush of either kind)
// or only the first of each rank (a straight).
struct KeyBands {
    std::uint64_t lead;
    std::uint64_t second;
    std::uint64_t wheelAce;  // the ace of A-2-3-4-5 (also leading), which comes after the 5; else 0
};
inline KeyBands bandsOfKey(JokboKey key, unsigned flushSuit, std::uint64_t all) {
    const JOKBO_TYPE type = JokBoLadder::keyClass(key);
    const std::uint32_t how = kLeadOf[static_cast<std::size_t>(type) & 15u];
    auto when = [how](std::uint32_t flag) { return std::uint64_t{0} - static_cast<std::uint64_t>((how & flag) != 0); };
    const std::uint64_t n0 = nibbleOfSort(JokBoLadder::keyRank(key, 0));
    const std::uint64_t n2 = nibbleOfSort(JokBoLadder::keyRank(key, 2));
    const std::uint64_t n3 = nibbleOfSort(JokBoLadder::keyRank(key, 3));
    const std::uint64_t run = n0 | nibbleOfSort(JokBoLadder::keyRank(key, 1)) | n2 | n3 |
                              nibbleOfSort(JokBoLadder::keyRank(key, 4));
    std::uint64_t lead = all &
                         ((n0 & when(kLeadFirst)) | (n2 & when(kLeadThird)) | (run & when(kLeadRun)) | when(kLeadAll));
    lead &= suitBits(flushSuit) | ~when(kLeadSuit);
    const std::uint64_t top = when(kLeadTop);
    lead = (topBitPerNibble(lead) & top) | (lead & ~top);
    const std::uint64_t second = all & n3 & when(kFollowFourth);
    const bool wheel = (how & kLeadRun) != 0 && JokBoLadder::keyRank(key, 0) == 5;
    return KeyBands{lead, second, wheel ? lead & kAceNibble : 0};
}

// The evaluated list of n distinct cards (n <= 7) from their key, the suit of their flush (when the
// key is one) and their bit word (see bandsOfKey), with the cards' objects by their bits. It is
// written in two passes without a branch on the cards: first the cards by rank (from the lowest bit
// up, so from the end of the sorted order), each marked in one of three bands of a word by its
// sorted place (leading cards in the lowest band, following ones in the next, the rest above); then
// the marks from the lowest up are the list. The wheel's ace is marked at place 7 of its band, after
// 5-4-3-2.
template <std::size_t N, class Elem, class Map>
[[gnu::always_inline]] inline void listFromKey(JokboKey key, unsigned flushSuit, std::uint64_t all, const Map& byBit,
                                               Elem* out) {
    constexpr std::size_t n = N;  // fixed, so that both passes unroll with no branch at their ends
    const KeyBands b = bandsOfKey(key, flushSuit, all);
    const std::uint64_t lead = b.lead, second = b.second, wheelAce = b.wheelAce;
    RawSlots<Elem, 8> sorted;
    std::uint64_t bands = 0;
    std::uint64_t left = all;
    for (std::size_t k = n; k-- > 0;) {
        const unsigned bit = lowestBitIndex(left);
        left &= left - 1;
        sorted.set(static_cast<unsigned>(k), byBit[bit]);
        const auto inLead = static_cast<unsigned>((lead >> bit) & 1u);
        const auto inSecond = static_cast<unsigned>((second >> bit) & 1u);
        const auto isWheelAce = static_cast<unsigned>((wheelAce >> bit) & 1u);
        const unsigned band = 2u - 2u * inLead - inSecond;
        const unsigned place = static_cast<unsigned>(k) | (7u * isWheelAce);
        bands |= std::uint64_t{1} << (8u * band + place);
    }
    if (wheelAce != 0) sorted.set(7, byBit[lowestBitIndex(wheelAce)]);  // place 7 is no sorted place (n <= 7)
    for (std::size_t k = 0; k < n; ++k) {
        sorted.copyTo(lowestBitIndex(bands) & 7u, out + k);
        bands &= bands - 1;
    }
}

// A hand of five to seven card objects on its way to its key and its best five.
struct FiveScan {
    CardPicture* byBit[64];  // the objects by their bit of the word; only this hand's bits are read
    KeyScan scan;
    std::uint64_t counts = 0;
    bool taken = false;
};

// Sums the cards; false for what the shortcut does not take (too few or too many cards, a card
// twice, something that is no card).
inline bool scanFive(std::span<CardPicture* const> cardList, FiveScan& f) {
    const std::size_t n = cardList.size();
    if (n < 5 || n > 7) return false;
    // The sum is kept in a local: held in the structure beside byBit, every card's add would go
    // through memory after the store before it.
    KeyScan scan;
    for (std::size_t i = 0; i < n; ++i) {
        // Something that is no card has code NO_CODE, an unused bit.
        const Card& card = cardList[i]->card;
        scan.add(card);
        f.byBit[card.code & 63] = cardList[i];
    }
    f.scan = scan;
    f.counts = rankCounts(scan.all());
    return distinctHand(f.counts, n);
}

// How many places before each of the five places of a key hold the same rank, two bits per place,
// by class: a pair's second card is the second of its rank, a set's third the third, and so on.
// Only the group classes repeat a rank.
constexpr std::array<std::uint16_t, 16> kRepeatsOf = [] {
    std::array<std::uint16_t, 16> t{};
    auto pack = [](std::initializer_list<unsigned> repeats) {
        std::uint16_t v = 0;
        unsigned place = 0;
        for (unsigned r : repeats) v = static_cast<std::uint16_t>(v | (r << (2 * place++)));
        return v;
    };
    t[static_cast<std::size_t>(JOKBO_TYPE::ONEPAIR)] = pack({0, 1, 0, 0, 0});
    t[static_cast<std::size_t>(JOKBO_TYPE::TWOPAIR)] = pack({0, 1, 0, 1, 0});
    t[static_cast<std::size_t>(JOKBO_TYPE::THREEKIND)] = pack({0, 1, 2, 0, 0});
    t[static_cast<std::size_t>(JOKBO_TYPE::FULLHOUSE)] = pack({0, 1, 2, 0, 1});
    t[static_cast<std::size_t>(JOKBO_TYPE::FOURCARD)] = pack({0, 1, 2, 3, 0});
    return t;
}();

// The bit (0..3) of the k-th highest set bit of a nibble (k = 0..3), by nibble * 4 + k.
constexpr std::array<std::uint8_t, 64> kNthHighestBit = [] {
    std::array<std::uint8_t, 64> t{};
    for (unsigned nibble = 0; nibble < 16; ++nibble) {
        unsigned k = 0;
        for (int bit = 3; bit >= 0; --bit) {
            if ((nibble >> bit) & 1u) t[nibble * 4 + k++] = static_cast<std::uint8_t>(bit);
        }
    }
    return t;
}();

// The cards a hand's five are taken from: with five cards or more of one suit (with seven cards or
// fewer, a flush of either kind) only that suit's, else all of them.
inline std::uint64_t cardsOfFive(const KeyScan& scan, unsigned flushSuit) {
    return scan.all() & (scan.flushFlags() != 0 ? suitBits(flushSuit) : kCardBitsMask);
}

// The key names the rank of each of the five places; of that rank's cards (`cards`, see
// cardsOfFive) the list takes them in suit order, the highest bits of the rank's nibble first.
// A place's card is the n-th highest bit of its rank's nibble, n the places before it with the
// same rank, so the five places are found independently of each other.
inline void placeFive(CardPicture* const* byBit, std::uint64_t cards, JokboKey key, CardPicture** five) {
    const JOKBO_TYPE type = JokBoLadder::keyClass(key);
    const unsigned repeats = kRepeatsOf[static_cast<std::size_t>(type) & 15u];
    for (int p = 0; p < 5; ++p) {
        const unsigned shift = 4u * static_cast<unsigned>(JokBoLadder::keyRank(key, p) - 2);
        const auto nibble = static_cast<unsigned>((cards >> shift) & 0xF);
        const unsigned nth = (repeats >> (2 * p)) & 3u;
        five[p] = byBit[shift + kNthHighestBit[nibble * 4 + nth]];
    }
}

// The seats of one table whose lists are their two pocket cards followed by the same community
// card objects, summed with the community cards read once: each seat's sum and rank counts, and
// one map from card code to object for the whole table (the community cards once, then each seat's
// own cards). False for seats that are not like that (lists of different lengths or other community
// objects, fewer than `fewest` or more than seven cards, a card twice in a hand, something that is
// no card, one code shown by two different objects, which no deal makes).
struct SeatsOverBoard {
    CardPicture* byBit[64];  // only the slots of the seats' cards are ever read
    std::uint64_t sums[7];
    std::uint64_t counts[7];
    std::size_t cards = 0;  // in every seat's hand

    [[gnu::always_inline]] bool scan(std::span<const CardList* const> seats, std::size_t fewest) {
        constexpr std::size_t kOwn = 2;  // the pocket cards, first in every seat's list
        if (seats.empty() || seats.size() > 7) return false;
        const CardList& first = *seats[0];
        const std::size_t n = first.size();
        if (n < fewest || n < kOwn || n > 7) return false;
        for (const CardList* seat : seats) {
            if (seat->size() != n) return false;
            for (std::size_t k = kOwn; k < n; ++k)
                if ((*seat)[k] != first[k]) return false;
        }
        std::uint64_t mapped = 0;  // the codes byBit holds
        KeyScan board;
        for (std::size_t k = kOwn; k < n; ++k) {
            CardPicture* c = first[k];
            if (c == nullptr) return false;
            board.add(c->card);
            byBit[c->card.code & 63] = c;
            mapped |= std::uint64_t{1} << (c->card.code & 63);
        }
        unsigned refused = 0;
        for (std::size_t i = 0; i < seats.size(); ++i) {
            KeyScan scan = board;
            for (std::size_t k = 0; k < kOwn; ++k) {
                CardPicture* c = (*seats[i])[k];
                if (c == nullptr) return false;
                scan.add(c->card);
                const unsigned code = c->card.code & 63u;
                refused |= static_cast<unsigned>(((mapped >> code) & 1u) != 0 && byBit[code] != c);
                byBit[code] = c;
                mapped |= std::uint64_t{1} << code;
            }
            sums[i] = scan.sum;
            counts[i] = rankCounts(scan.all());
            refused |= static_cast<unsigned>(!distinctHand(counts[i], n));
        }
        cards = n;
        return refused == 0;
    }
};

}  // namespace velmora::jokbo_impl
