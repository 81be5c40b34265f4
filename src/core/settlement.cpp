// The showdown: the ranking of the seats' hands (with exact ties and places) and the settlement of
// the pot by main and side pots, so that a seat wins from every other seat at most what it put in
// itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/tables/text_format.hpp"

#include "core/jokbo.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"

namespace velmora {

namespace {

constexpr int NO_PLACE = 99;  // a seat without a hand: empty or folded

// Compares two stored hands of one class card by card by sortNumber, over the shorter of the two.
// Negative when a is lower, positive when a is higher, 0 when they are equal.
int compareHandCards(const CardList& a, const CardList& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = a[i]->card.sortNumber;
        const int y = b[i]->card.sortNumber;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Stores a seat's best five objects as its evaluated cards, in the list's own storage when it
// already holds five (five pointers copied one by one, with no library call).
[[gnu::always_inline]] inline void storeBestFive(PlayerData& s, const std::array<CardPicture*, 5>& five) {
    if (s.myJokBoCard.size() != five.size()) s.myJokBoCard.resize(five.size());
    CardPicture** stored = s.myJokBoCard.data();
    for (std::size_t k = 0; k < five.size(); ++k) stored[k] = five[k];
}

// Seven values in order (descending or ascending) by a sorting network of sixteen exchanges, each a
// compare and two selects, with no branch on the values.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 16> kSevenSort{{{0, 6},
                                                                            {2, 3},
                                                                            {4, 5},
                                                                            {0, 2},
                                                                            {1, 4},
                                                                            {3, 6},
                                                                            {0, 1},
                                                                            {2, 5},
                                                                            {3, 4},
                                                                            {1, 2},
                                                                            {4, 6},
                                                                            {2, 3},
                                                                            {4, 5},
                                                                            {1, 2},
                                                                            {3, 4},
                                                                            {5, 6}}};

template <bool Descending>
constexpr void sortSeven(std::array<std::uint64_t, 7>& v) {
#pragma GCC unroll 16
    for (const auto& [a, b] : kSevenSort) {
        const bool keep = Descending ? v[a] > v[b] : v[a] < v[b];
        const std::uint64_t first = keep ? v[a] : v[b];
        const std::uint64_t second = keep ? v[b] : v[a];
        v[a] = first;
        v[b] = second;
    }
}
constexpr void sortDescending(std::array<std::uint64_t, 7>& v) { sortSeven<true>(v); }
constexpr void sortAscending(std::array<std::uint64_t, 7>& v) { sortSeven<false>(v); }

// The network sorts every input of zeros and ones, so it sorts every input.
constexpr bool sortsEveryZeroOneInput() {
    for (unsigned bits = 0; bits < 128; ++bits) {
        std::array<std::uint64_t, 7> v{};
        for (unsigned i = 0; i < 7; ++i) v[i] = (bits >> i) & 1u;
        std::array<std::uint64_t, 7> up = v;
        sortDescending(v);
        sortAscending(up);
        for (unsigned i = 0; i + 1 < 7; ++i)
            if (v[i] < v[i + 1] || up[i] > up[i + 1]) return false;
    }
    return true;
}
static_assert(sortsEveryZeroOneInput());

// Whether two seats in the hand (key not 0) hold the same key, from the 21 pairs of seats compared
// side by side, so that the ranking knows which way it goes before it sorts anything.
inline bool twoSeatsShareAKey(const std::array<JokboKey, 7>& keys) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys.data()));      // seats 0-3
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys.data() + 3));  // seats 3-6
    const __m128i zero = _mm_setzero_si128();
    // Seat 3 is in both halves; the one compare that would set it against itself leaves it out.
    const __m128i notSeat3 = _mm_setr_epi32(-1, -1, -1, 0);
    __m128i withA = _mm_or_si128(_mm_cmpeq_epi32(a, _mm_shuffle_epi32(a, 0x39)),
                                 _mm_cmpeq_epi32(a, _mm_shuffle_epi32(a, 0x4E)));
    withA = _mm_or_si128(withA, _mm_cmpeq_epi32(a, b));
    withA = _mm_or_si128(withA, _mm_and_si128(notSeat3, _mm_cmpeq_epi32(a, _mm_shuffle_epi32(b, 0x39))));
    withA = _mm_or_si128(withA, _mm_cmpeq_epi32(a, _mm_shuffle_epi32(b, 0x4E)));
    withA = _mm_or_si128(withA, _mm_cmpeq_epi32(a, _mm_shuffle_epi32(b, 0x93)));
    const __m128i withB = _mm_or_si128(_mm_cmpeq_epi32(b, _mm_shuffle_epi32(b, 0x39)),
                                       _mm_cmpeq_epi32(b, _mm_shuffle_epi32(b, 0x4E)));
    const __m128i shared = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi32(a, zero), withA),
                                        _mm_andnot_si128(_mm_cmpeq_epi32(b, zero), withB));
    return _mm_movemask_epi8(shared) != 0;
#else
    bool shared = false;
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) shared |= keys[i] != 0 && keys[i] == keys[j];
    return shared;
#endif
}

// Selects over the values of the selection pass (key << 3 | seat) without a branch: written as
// plain selects, the compiler makes branches of them, which guess wrong on the hands' keys.
// `right` where its key is above `left`'s, else `left`.
[[gnu::always_inline]] inline std::uint64_t higherKey(std::uint64_t left, std::uint64_t right) {
#if defined(__x86_64__) && defined(__GNUC__)
    asm("cmp %[l], %[r]\n\tcmova %[right], %[left]"
        : [left] "+r"(left)
        : [right] "r"(right), [l] "r"(left | 7u), [r] "r"(right | 7u)
        : "cc");
    return left;
#else
    return (right | 7u) > (left | 7u) ? right : left;
#endif
}
// `to` where `v` is `from`, else `v`.
[[gnu::always_inline]] inline std::uint64_t swapped(std::uint64_t v, std::uint64_t from, std::uint64_t to) {
#if defined(__x86_64__) && defined(__GNUC__)
    asm("cmp %[from], %[v]\n\tcmove %[to], %[v]" : [v] "+r"(v) : [from] "r"(from), [to] "r"(to) : "cc");
    return v;
#else
    return v == from ? to : v;
#endif
}

// The first of the highest keys among v[From..To), for values key << 3 | seat: the halves' firsts,
// the right one only where its key is higher, so that the wait is the halves' depth, not the count.
template <std::size_t From, std::size_t To>
[[gnu::always_inline]] inline std::uint64_t firstHighest(const std::array<std::uint64_t, 7>& v) {
    if constexpr (To - From == 1) {
        return v[From];
    } else {
        constexpr std::size_t mid = From + (To - From) / 2;
        const std::uint64_t left = firstHighest<From, mid>(v);
        const std::uint64_t right = firstHighest<mid, To>(v);
        return higherKey(left, right);
    }
}
// Place P of the selection pass: it takes the first of the highest keys from P on and hands its own
// value to that place. The values are all different (each holds its seat), so the place is found
// by its value.
template <std::size_t P>
[[gnu::always_inline]] inline void selectPlace(std::array<std::uint64_t, 7>& v) {
    const std::uint64_t best = firstHighest<P, 7>(v);
    const std::uint64_t here = v[P];
    v[P] = best;
#pragma GCC unroll 8
    for (std::size_t q = P + 1; q < 7; ++q) v[q] = swapped(v[q], best, here);
}
template <std::size_t... P>
[[gnu::always_inline]] inline void selectionPass(std::array<std::uint64_t, 7>& v, std::index_sequence<P...>) {
    (selectPlace<P>(v), ...);
}

[[maybe_unused]] const std::string& separatorLine() {
    static const std::string line(99, '=');
    return line;
}

}  // namespace

const std::vector<int>& JokBo::getWinner() {
    winners_.clear();
    if (pokerManager_ == nullptr) return winners_;
    PokerManager& pm = *pokerManager_;
    // Seats with five cards or more are ranked by their keys, which compare exactly as their
    // stored five cards; a seat with fewer keeps the cards of its last evaluation, so then the
    // ranking compares those.
    std::array<JokboKey, PokerInfo::PLAYER_COUNT> keys{};
    bool byKeys = true;
    // Every live seat's hand at once: key and best five straight from the key where it can, the
    // community cards read once when the seats share them (as every dealt hand does).
    std::array<const CardList*, PokerInfo::PLAYER_COUNT> lists{};
    std::array<std::uint8_t, PokerInfo::PLAYER_COUNT> seatOf{};
    const std::size_t live = liveSeatLists(lists, seatOf);
    std::array<JokboKey, PokerInfo::PLAYER_COUNT> liveKeys;
    // The best fives go straight into the seats' stored lists where these hold five cards or more
    // (the river's evaluation holds seven), which are then cut to five; the others' go through a
    // spare place.
    std::array<std::array<CardPicture*, 5>, PokerInfo::PLAYER_COUNT> fives;
    std::array<CardPicture**, PokerInfo::PLAYER_COUNT> fiveOf{};
    for (std::size_t i = 0; i < live; ++i) {
        CardList& stored = pm.player[seatOf[i]].myJokBoCard;
        fiveOf[i] = stored.size() >= 5 ? stored.data() : fives[i].data();
    }
    if (live > 0 && keysAndBestFivesOverBoard(std::span<const CardList* const>(lists.data(), live), liveKeys.data(),
                                              fiveOf.data())) {
        for (std::size_t i = 0; i < live; ++i) {
            PlayerData& s = pm.player[seatOf[i]];
            keys[seatOf[i]] = liveKeys[i];
            s.myJokBo = keyClass(liveKeys[i]);
            if (fiveOf[i] == fives[i].data())
                storeBestFive(s, fives[i]);
            else
                s.myJokBoCard.resize(5);  // only ever shorter: no allocation
        }
    } else {
        std::array<HandOfFive, PokerInfo::PLAYER_COUNT> hands;
        for (std::size_t i = 0; i < live; ++i) {
            HandOfFive& h = hands[i];
            for (CardPicture* c : *lists[i]) {
                if (c != nullptr && h.count < h.cards.size()) h.cards[h.count++] = c;
            }
        }
        keysAndBestFives(std::span<HandOfFive>(hands.data(), live));
        for (std::size_t i = 0; i < live; ++i) {
            const HandOfFive& h = hands[i];
            PlayerData& s = pm.player[seatOf[i]];
            if (h.taken) {
                keys[seatOf[i]] = h.key;
                s.myJokBo = keyClass(h.key);
                storeBestFive(s, h.five);
                continue;
            }
            JokboCheckValue value;
            keys[seatOf[i]] = evaluateWithKey(std::span<CardPicture* const>(h.cards.data(), h.count), value);
            s.myJokBo = value.jokBo;
            if (h.count >= 5)
                s.myJokBoCard.assign(value.jokBoCardList.begin(), value.jokBoCardList.begin() + 5);
            else
                byKeys = false;
        }
    }
    pm.rankingAnteMoney = pm.bet.getAnteMoney();
    if (byKeys)
        setJokBoRankingByKeys(keys);
    else
        setJokBoRanking();

    winners_.reserve(jokboRankingList.size());  // room for every seat, so that it is made only once
    for (const JokboRankingValue& e : jokboRankingList) {
        if (e.ranking == 0) winners_.push_back(e.who);
    }
    return winners_;
}

namespace {

// The ranking steps over the seats, given each seat's class (EMPTY for a seat out of the hand),
// a comparison of two seats' hands of one class (negative, 0, positive) and whether two hands of
// one class are equal. Writes the ranking list.
template <class Compare, class Equal>
void rankSeats(PokerManager& pm, const std::array<JOKBO_TYPE, PokerInfo::PLAYER_COUNT>& jokBoOf, Compare compare,
               Equal equal, std::vector<JokboRankingValue>& list) {
    constexpr std::size_t N = PokerInfo::PLAYER_COUNT;
    auto totalOf = [&pm](std::uint8_t who) -> const Money& { return pm.player[who].totalBettingMoney; };
    // The bets as 64-bit numbers when they all fit (every room but the VIP room's top stakes).
    std::array<std::int64_t, N> small{};
    bool allSmall = true;
    for (std::size_t who = 0; who < N && allSmall; ++who) {
        allSmall = totalOf(static_cast<std::uint8_t>(who)).fitsInt64();
        if (allSmall) small[who] = totalOf(static_cast<std::uint8_t>(who)).toInt64Clamped();
    }
    std::array<std::uint8_t, N> order{};
    for (std::size_t i = 0; i < N; ++i) order[i] = static_cast<std::uint8_t>(i);

    // First ordering: class descending, then the hand's total bet ascending; stable (insertion sort).
    auto before = [&](std::uint8_t a, std::uint8_t b) {
        if (jokBoOf[a] != jokBoOf[b]) return static_cast<int>(jokBoOf[a]) > static_cast<int>(jokBoOf[b]);
        return allSmall ? small[a] < small[b] : totalOf(a) < totalOf(b);
    };
    for (std::size_t i = 1; i < N; ++i) {
        for (std::size_t j = i; j > 0 && before(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    }
    DEBUG_LOG("====================================== 1차 정렬 후 =================================================");
    for (std::uint8_t who : order) {
        DEBUG_LOG(textFormat("{} 족보 : {}, 배팅금액 : {}", who, toString(jokBoOf[who]), totalOf(who).str()));
    }
    DEBUG_LOG(separatorLine());

    // Second ordering: within a class, by the hand's cards (a selection pass).
    for (std::size_t p = 0; p + 1 < N; ++p) {
        std::size_t candidate = p;
        for (std::size_t q = p + 1; q < N; ++q) {
            const JOKBO_TYPE c = jokBoOf[order[candidate]];
            if (c == JOKBO_TYPE::EMPTY || c != jokBoOf[order[q]]) continue;
            if (compare(order[q], order[candidate]) > 0) candidate = q;
        }
        if (candidate != p) {
            DEBUG_LOG(textFormat("%%%%%%%%%% 순서 변경 : {}가 높다.", order[candidate]));
            std::swap(order[p], order[candidate]);
        }
    }
    DEBUG_LOG("====================================== 2차 정렬 후 =================================================");
    for (std::uint8_t who : order) {
        DEBUG_LOG(textFormat("{} 족보 : {}, 배팅금액 : {}", who, toString(jokBoOf[who]), totalOf(who).str()));
    }
    DEBUG_LOG(separatorLine());

    // Places: equal hands share one place; places follow each other without gaps. With no hand at
    // the table at all (every seat empty or folded) nobody is placed.
    std::array<int, N> ranking{};
    ranking.fill(NO_PLACE);
    if (jokBoOf[order[0]] != JOKBO_TYPE::EMPTY) {
        int last = 0;
        ranking[0] = 0;
        for (std::size_t i = 1; i < N; ++i) {
            const std::uint8_t who = order[i], prev = order[i - 1];
            if (jokBoOf[who] == JOKBO_TYPE::EMPTY) continue;
            const bool tie = jokBoOf[prev] == jokBoOf[who] && equal(prev, who);
            ranking[i] = tie ? ranking[i - 1] : ++last;
        }
    }

    list.resize(N);
    for (std::size_t i = 0; i < N; ++i) {
        JokboRankingValue& e = list[i];
        e.who = order[i];
        e.ranking = ranking[i];
        e.playerTotalBettingMoney = totalOf(order[i]);
        e.jokBo = jokBoOf[order[i]];
    }
    DEBUG_LOG("====================================== 최종 리스트 =================================================");
    for (const auto& e : list) {
        DEBUG_LOG(textFormat("{} 랭킹 : {}, 배팅금액 : {}", e.who, e.ranking, e.playerTotalBettingMoney.str()));
    }
    DEBUG_LOG(separatorLine());
}

std::array<JOKBO_TYPE, PokerInfo::PLAYER_COUNT> classesInHand(const PokerManager& pm) {
    std::array<JOKBO_TYPE, PokerInfo::PLAYER_COUNT> jokBoOf{};
    for (std::size_t who = 0; who < jokBoOf.size(); ++who) {
        const PlayerData& s = pm.player[who];
        jokBoOf[who] = s.exist && s.state != PLAY_STATUS::PLAYER_DIE ? s.myJokBo : JOKBO_TYPE::EMPTY;
    }
    return jokBoOf;
}

}  // namespace

void JokBo::setJokBoRanking() {
    if (pokerManager_ == nullptr) {
        jokboRankingList.clear();
        return;
    }
    PokerManager& pm = *pokerManager_;
    auto cardsOf = [&pm](std::uint8_t who) -> const CardList& { return pm.player[who].myJokBoCard; };
    rankSeats(
        pm, classesInHand(pm), [&](std::uint8_t a, std::uint8_t b) { return compareHandCards(cardsOf(a), cardsOf(b)); },
        [&](std::uint8_t a, std::uint8_t b) {
            return cardsOf(a).size() == cardsOf(b).size() && compareHandCards(cardsOf(a), cardsOf(b)) == 0;
        },
        jokboRankingList);
}

void JokBo::setJokBoRankingByKeys(const std::array<JokboKey, 7>& keys) {
    PokerManager& pm = *pokerManager_;
    constexpr std::size_t N = PokerInfo::PLAYER_COUNT;
    // A seat's class is its key's (a seat out of the hand has key 0, class EMPTY).
    std::array<JOKBO_TYPE, N> jokBoOf{};
    for (std::size_t who = 0; who < N; ++who) jokBoOf[who] = keyClass(keys[who]);
    // The first ordering's sort value of each seat when every bet is below 2^56: class descending,
    // then the bet ascending, then the seat number (what keeps the ordering stable), in one number.
    constexpr std::int64_t kBetLimit = std::int64_t{1} << 56;
    std::array<std::uint64_t, N> sortValue{};
    bool plain = true;
    for (std::size_t who = 0; who < N; ++who) {
        const Money& total = pm.player[who].totalBettingMoney;
        const std::int64_t bet = total.toInt64Clamped();
        plain = plain && total.fitsInt64() && bet >= 0 && bet < kBetLimit;
        sortValue[who] = (std::uint64_t{15} - static_cast<std::uint64_t>(jokBoOf[who])) << 59 |
                         static_cast<std::uint64_t>(bet) << 3 | who;
    }
    if (plain) {
        // The same steps as rankSeats over plain numbers, without a branch on the hands; each place
        // of the list holds the seat's key and number in one value, key << 3 | seat. First every
        // seat by key, highest first, which is the list when no two seats in the hand hold the
        // same key (most showdowns): the selection pass of the other branch leaves those seats in
        // descending key order whatever order it starts from, and it never moves a seat out of the
        // hand (key 0, the last block, kept in the first ordering).
        std::array<std::uint64_t, N> v{};
        for (std::size_t i = 0; i < N; ++i) v[i] = std::uint64_t{keys[i]} << 3 | i;
        if (!twoSeatsShareAKey(keys)) {
            sortDescending(v);
            // The seats out of the hand in the first ordering's order: bet ascending, then seat.
            std::size_t inHand = 0;
            for (std::size_t i = 0; i < N; ++i) inHand += static_cast<std::size_t>(keys[i] != 0);
            for (std::size_t i = inHand + 1; i < N; ++i) {
                for (std::size_t j = i; j > inHand && sortValue[v[j] & 7u] < sortValue[v[j - 1] & 7u]; --j)
                    std::swap(v[j], v[j - 1]);
            }
        } else {
            // First ordering: the sort values ascending (all different, as each holds its seat).
            std::array<std::uint64_t, N> first = sortValue;
            sortAscending(first);
            for (std::size_t p = 0; p < N; ++p) {
                const std::size_t who = first[p] & 7u;
                v[p] = std::uint64_t{keys[who]} << 3 | who;
            }
            // Second ordering, the selection pass by key: each place in turn takes the first of the
            // highest keys from there on, swapping with it. The classes run in descending blocks
            // and the key's top bits are the class, so a higher key further on is always of the
            // same class. Written out for the seven places so that the values stay in registers.
            selectionPass(v, std::make_index_sequence<N - 1>{});
        }
        // Places: equal keys share one and a seat out of the hand gets none. The keys now run in
        // descending order, so a new place starts wherever the key changes.
        std::array<int, N> ranking{};
        int last = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint64_t key = v[i] >> 3;
            const std::uint64_t before = i == 0 ? key : v[i - 1] >> 3;
            last += static_cast<int>(key != before);
            ranking[i] = key != 0 ? last : NO_PLACE;
        }
        if (jokboRankingList.size() != N) jokboRankingList.resize(N);
        for (std::size_t i = 0; i < N; ++i) {
            JokboRankingValue& e = jokboRankingList[i];
            const auto who = static_cast<std::uint8_t>(v[i] & 7u);
            e.who = who;
            e.ranking = ranking[i];
            e.playerTotalBettingMoney = pm.player[who].totalBettingMoney;
            e.jokBo = jokBoOf[who];
            DEBUG_LOG(textFormat("{} 랭킹 : {}, 배팅금액 : {}", e.who, e.ranking, e.playerTotalBettingMoney.str()));
        }
        return;
    }
    rankSeats(
        pm, classesInHand(pm),
        [&](std::uint8_t a, std::uint8_t b) { return keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0); },
        [&](std::uint8_t a, std::uint8_t b) { return keys[a] == keys[b]; }, jokboRankingList);
}

namespace {

[[maybe_unused]] std::string amountText(std::int64_t v) { return std::to_string(v); }
[[maybe_unused]] std::string amountText(const Money& v) { return v.str(); }

// The pots of a ranking, over 64-bit amounts when everything fits and over Money otherwise.
// `stake` holds the entries' remaining stakes in list order and is used up.
template <class Amount>
std::array<Amount, 7> settlePots(const std::vector<JokboRankingValue>& list, std::array<Amount, 7>& stake,
                                 const Amount& ante) {
    std::array<Amount, 7> result{};
    const std::size_t n = std::min<std::size_t>(list.size(), 7);
    const Amount zero{};
    bool antePaid = !(ante > zero);

    auto share = [&result](std::span<const std::uint8_t> winners, const Amount& pot) {
        if (winners.empty()) return;
        const Amount each = pot / Amount(static_cast<std::int64_t>(winners.size()));
        for (std::uint8_t who : winners) {
            result[who] += each;
            DEBUG_LOG(textFormat(">>>>>>>>>>> {} 에게 돌아가는 돈 :  {}", who, amountText(each)));
        }
    };

    // One pot per round: the best place still holding a stake takes the stakes of every seat up to
    // the smallest stake in that place; what is left over goes round again.
    while (true) {
        int place = -1;
        for (std::size_t i = 0; i < n; ++i) {
            if (stake[i] > zero && (place < 0 || list[i].ranking < place)) place = list[i].ranking;
        }
        if (place < 0) break;  // nothing left at stake

        std::array<std::uint8_t, 7> winners{};
        std::size_t winnerCount = 0;
        std::size_t level = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (!(stake[i] > zero) || list[i].ranking != place) continue;
            winners[winnerCount++] = list[i].who;
            if (level == n || stake[i] < stake[level]) level = i;
        }
        const Amount a = stake[level];

        Amount pot{};
        bool left = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (stake[i] > a) {
                pot += a;
                stake[i] -= a;
                left = true;
            } else if (stake[i] > zero) {
                pot += stake[i];
                stake[i] = zero;
            }
        }
        // The antes of the hand belong to the first pot, when a hand wins it (a pot whose only
        // contenders folded just gives their stakes back).
        if (!antePaid && place != NO_PLACE) {
            pot += ante;
            antePaid = true;
        }
        share(std::span<const std::uint8_t>(winners.data(), winnerCount), pot);
        if (!left) break;
    }

    // No pot was won by a hand (the seats still in the hand had nothing at stake): the antes go to
    // the best hands.
    if (!antePaid) {
        std::array<std::uint8_t, 7> best{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (list[i].ranking == 0 && list[i].jokBo != JOKBO_TYPE::EMPTY) best[count++] = list[i].who;
        }
        share(std::span<const std::uint8_t>(best.data(), count), ante);
    }
    return result;
}

}  // namespace

std::array<Money, 7> JokBo::resultMoneyProcessNew() {
    auto& list = jokboRankingList;
    Money ante;
    if (pokerManager_ != nullptr) ante = std::exchange(pokerManager_->rankingAnteMoney, Money());
    const std::size_t n = std::min<std::size_t>(list.size(), 7);

    // Amounts of the ordinary rooms fit in 64 bits with room to add them all up; the VIP room's may not.
    constexpr std::int64_t FAST_LIMIT = std::int64_t{1} << 59;
    bool fast = ante.fitsInt64() && ante.toInt64Clamped() < FAST_LIMIT;
    for (std::size_t i = 0; i < n && fast; ++i) {
        const Money& m = list[i].playerTotalBettingMoney;
        fast = m.fitsInt64() && m.toInt64Clamped() < FAST_LIMIT;
    }

    std::array<Money, 7> result{};
    if (fast) {
        std::array<std::int64_t, 7> stake{};
        for (std::size_t i = 0; i < n; ++i) stake[i] = list[i].playerTotalBettingMoney.toInt64Clamped();
        const auto paid = settlePots<std::int64_t>(list, stake, ante.toInt64Clamped());
        for (std::size_t i = 0; i < 7; ++i) result[i] = Money(paid[i]);
    } else {
        std::array<Money, 7> stake{};
        for (std::size_t i = 0; i < n; ++i) stake[i] = list[i].playerTotalBettingMoney;
        result = settlePots<Money>(list, stake, ante);
    }
    // The stakes are used up: settling the same ranking again pays nothing.
    for (std::size_t i = 0; i < n; ++i) list[i].playerTotalBettingMoney = Money();
    return result;
}

}  // namespace velmora
