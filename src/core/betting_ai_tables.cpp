// The opponents' decision tables and the pocket level chart, as data.
//
// Each table is read top to bottom and the first matching row decides. A row lists the hand
// classes it covers, the facts it needs (when) or excludes (unless), the level range and the top
// pocket card classes; its picks carry integer weights over their sum, so `.pick(ALL_IN, 1)
// .pick(HALF, 4)` is ALL_IN 1/5, HALF 4/5. Odds given as "x, else y" are written out as one set of
// weights with the same probabilities (a comment keeps the nested form).
#include <algorithm>
#include <array>

#include "core/betting_ai.hpp"

namespace velmora::ai {
namespace {

using enum PokerInfo::BETTING_TYPE;

template <std::size_t... N>
constexpr auto concat(const std::array<Row, N>&... parts) {
    std::array<Row, (N + ...)> out{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(i)), i += N), ...);
    return out;
}

constexpr auto FOUR = on(C_FOUR);
constexpr auto HIGH = on(C_HIGH);
constexpr auto ONE = on(C_ONE);
constexpr auto TWO = on(C_TWO);
constexpr auto THREE = on(C_THREE);
constexpr auto FULL = on(C_FULL);
constexpr auto FLUSH = on(C_FLUSH);
constexpr auto STRAIGHT = on(C_STRAIGHT);
constexpr auto MADE = on(C_STRAIGHT | C_FLUSH);  // straight, mountain or flush
constexpr auto EVERY = on(C_ANY);

// ---------------------------------------------------------------------------------------------
// First bet: nobody has bet in this race.

constexpr auto FIRST_5 = std::to_array<Row>({
    FOUR.pick(ALL_IN, 1).pick(HALF, 3),
    HIGH.lv(TOP).pick(QUARTER, 1).d(BBING, 2),
    HIGH.lv(MID).d(BBING),
    HIGH.lv(LOW).d(CHECK),
    ONE.when(PLAYS).lv(TOP).pick(ALL_IN, 1).pick(HALF, 2).pick(QUARTER, 4),
    ONE.when(PLAYS).lv(MID).pick(QUARTER, 1).d(BBING, 2),
    ONE.when(PLAYS).lv(LOW).d(CHECK, 2).d(BBING, 1),
    ONE.lv(TOP).pick(QUARTER, 1).d(BBING, 2),
    ONE.lv(MID).d(BBING),
    ONE.lv(LOW).d(CHECK),
    TWO.when(INVOLVED).lv(TOP).pick(ALL_IN, 2).pick(HALF, 5).pick(QUARTER, 5),
    TWO.when(INVOLVED).lv(MID).pick(HALF, 1).pick(QUARTER, 1),
    TWO.when(INVOLVED).lv(LOW).pick(BBING, 2).pick(QUARTER, 1),
    TWO.lv(TOP).pick(HALF, 1).pick(QUARTER, 1),
    TWO.lv(MID).pick(BBING, 2).pick(QUARTER, 1),
    TWO.lv(LOW).pick(BBING),
    THREE.when(PLAYS).pick(ALL_IN, 3).pick(HALF, 10).pick(QUARTER, 5),
    THREE.lv(TOP).pick(HALF),
    THREE.lv(MID).pick(HALF, 1).pick(QUARTER, 1),
    THREE.lv(LOW).pick(BBING, 2).pick(QUARTER, 1),
    FULL.when(PLAYS).pick(ALL_IN, 1).pick(HALF, 3),
    FULL.lv(TOP).pick(ALL_IN, 1).pick(HALF, 4),
    FULL.lv(MID).pick(HALF, 1).pick(QUARTER, 1),
    FULL.lv(LOW).pick(HALF, 1).pick(QUARTER, 2),
    MADE.top(T_ACE).pick(ALL_IN, 1).pick(HALF, 4),
    MADE.top(T_QK).pick(HALF),
    MADE.top(T_TJ).pick(QUARTER),
    MADE.top(T_LOW).pick(BBING, 2).pick(QUARTER, 1),
});

// The flush rows of the sixth card's first bet, without the last one (the river differs there).
constexpr auto FIRST_FLUSH_HEAD = std::to_array<Row>({
    FLUSH.when(FLUSH_POCKET).top(T_ACE).pick(ALL_IN, 1).pick(HALF, 2),
    FLUSH.when(FLUSH_POCKET).top(T_QK).pick(HALF),
    FLUSH.when(FLUSH_POCKET).top(T_TJ).pick(QUARTER),
    FLUSH.when(SUITED).pick(HALF, 1).pick(QUARTER, 2),
});

constexpr auto FIRST_6 = concat(std::to_array<Row>({
                                    FOUR.pick(ALL_IN, 1).pick(HALF, 2),
                                    HIGH.lv(TOP).pick(BBING),
                                    HIGH.lv(MID).pick(CHECK, 2).pick(BBING, 1),
                                    HIGH.lv(LOW).pick(CHECK),
                                    ONE.when(PLAYS).lv(TOP).pick(ALL_IN, 3).pick(BBING, 10).pick(QUARTER, 5),
                                    ONE.when(PLAYS).lv(MID).pick(CHECK, 2).pick(BBING, 1),
                                    ONE.when(PLAYS).lv(LOW).pick(CHECK),
                                    ONE.lv(TOP).pick(BBING, 2).pick(QUARTER, 1),
                                    ONE.lv(LOW_MID).pick(CHECK),
                                    TWO.when(INVOLVED).lv(TOP).pick(ALL_IN, 2).pick(HALF, 5).pick(QUARTER, 5),
                                    TWO.when(INVOLVED).lv(MID).pick(HALF, 1).pick(BBING, 1).pick(QUARTER, 1),
                                    TWO.when(INVOLVED).lv(LOW).pick(CHECK, 2).pick(BBING, 1),
                                    TWO.pick(CHECK),
                                    THREE.when(PLAYS).pick(ALL_IN, 3).pick(HALF, 10).pick(QUARTER, 5),
                                    THREE.lv(TOP).pick(BBING, 1).pick(QUARTER, 1),
                                    THREE.lv(MID).pick(CHECK, 1).pick(BBING, 1),
                                    THREE.lv(LOW).pick(CHECK),
                                }),
                                FIRST_FLUSH_HEAD,
                                std::to_array<Row>({
                                    FLUSH.pick(BBING, 2).pick(QUARTER, 1),
                                    FULL.when(PLAYS).pick(ALL_IN, 1).pick(HALF, 2),
                                    FULL.lv(TOP).pick(ALL_IN, 1).pick(HALF, 2),
                                    FULL.lv(MID).pick(HALF, 1).pick(QUARTER, 1),
                                    FULL.lv(LOW).pick(BBING, 2).pick(QUARTER, 1),
                                    STRAIGHT.top(T_ACE).pick(ALL_IN, 1).pick(HALF, 3),
                                    STRAIGHT.top(T_QK).pick(HALF),
                                    STRAIGHT.top(T_TJ).pick(QUARTER),
                                    STRAIGHT.top(T_LOW).pick(BBING, 2).pick(QUARTER, 1),
                                }));

constexpr auto FIRST_7 = concat(
    std::to_array<Row>({
        FOUR.pick(ALL_IN, 1).pick(HALF, 1),
        // A check; when neither P nor Q holds, with 1/5 the river bluff instead.
        HIGH.unless(P | Q).pick(CHECK).withBluff(),
        HIGH.pick(CHECK),
        // One pair: the base stands; when neither P nor Q holds the river bluff may replace it.
        ONE.when(PLAYS).lv(TOP).unless(P | Q).pick(ALL_IN, 2).pick(CHECK, 9).pick(BBING, 9).withBluff(),
        ONE.when(PLAYS).lv(TOP).pick(ALL_IN, 2).pick(CHECK, 9).pick(BBING, 9),
        ONE.when(PLAYS).lv(MID).unless(P | Q).pick(CHECK, 2).pick(BBING, 1).withBluff(),
        ONE.when(PLAYS).lv(MID).pick(CHECK, 2).pick(BBING, 1),
        ONE.unless(P | Q).pick(CHECK).withBluff(),
        ONE.pick(CHECK),
        TWO.when(INVOLVED).lv(TOP).pick(ALL_IN, 1).pick(HALF, 9),
        TWO.when(INVOLVED).lv(MID).pick(BBING, 1).pick(QUARTER, 1),
        TWO.when(INVOLVED).lv(LOW).pick(CHECK, 2).pick(BBING, 1),
        TWO.pick(CHECK),
        THREE.when(PLAYS).pick(HALF, 1).pick(QUARTER, 1),
        THREE.pick(CHECK),
    }),
    FIRST_FLUSH_HEAD,
    std::to_array<Row>({
        FLUSH.pick(QUARTER, 2).pick(BBING, 1),
        FULL.when(PLAYS).pick(ALL_IN, 1).pick(HALF, 1),
        FULL.lv(TOP).pick(ALL_IN, 1).pick(HALF, 2),
        FULL.lv(MID).pick(HALF, 1).pick(QUARTER, 1),
        FULL.lv(LOW).pick(BBING),
        STRAIGHT.top(T_ACE).pick(ALL_IN, 1).pick(HALF, 2),
        STRAIGHT.top(T_QK).pick(HALF),
        STRAIGHT.top(T_TJ).pick(QUARTER),
        STRAIGHT.top(T_LOW).pick(QUARTER, 2).pick(BBING, 1),
    }));

// ---------------------------------------------------------------------------------------------
// Answer: somebody has bet in this race (the pocket race included, which the blinds open).

// The pocket race, by level. `fold(p, q)`: facing an all-in the chosen kind stands with p/q.
constexpr auto ANSWER_2 = std::to_array<Row>({
    EVERY.level(1).when(P).pick(CALL, 1).pick(DDADANG, 1).fold(0, 1),
    EVERY.level(1).pick(CALL).fold(0, 1),

    EVERY.level(2).when(P).pick(QUARTER, 1).pick(DDADANG, 3).pick(CALL, 2).fold(1, 3),
    EVERY.level(2).pick(CALL).fold(1, 3),

    EVERY.level(3).when(P).pick(DDADANG, 5).pick(HALF, 1).fold(1, 3),
    EVERY.level(3).when(Q).pick(DDADANG, 1).pick(CALL, 4).fold(1, 3),
    EVERY.level(3).pick(CALL).fold(1, 3),

    EVERY.level(4).when(P).pick(HALF, 1).pick(QUARTER, 3).pick(DDADANG, 3).fold(1, 3),
    // with 1/4: QUARTER 1/2, DDADANG 1/2; else CALL
    EVERY.level(4).when(Q).pick(QUARTER, 1).pick(DDADANG, 1).pick(CALL, 6).fold(1, 3),
    EVERY.level(4).pick(CALL).fold(1, 3),

    EVERY.level(5).when(P).pick(HALF, 1).pick(QUARTER, 3).pick(DDADANG, 2).fold(1, 2),
    // CALL 2/3, else HALF 1/7, QUARTER 2/7, DDADANG 4/7
    EVERY.level(5).when(Q).pick(CALL, 14).pick(HALF, 1).pick(QUARTER, 2).pick(DDADANG, 4).fold(1, 2),
    EVERY.level(5).pick(CALL).fold(1, 2),

    EVERY.level(6).when(P).pick(ALL_IN, 1).pick(HALF, 7).pick(QUARTER, 7).fold(1, 2),
    // CALL 2/3, else HALF 1/6, QUARTER 1/3, DDADANG 1/2
    EVERY.level(6).when(Q).pick(CALL, 12).pick(HALF, 1).pick(QUARTER, 2).pick(DDADANG, 3).fold(1, 2),
    EVERY.level(6).pick(CALL).fold(1, 2),

    EVERY.level(7).when(P).pick(ALL_IN, 1).pick(HALF, 4).pick(QUARTER, 5).fold(2, 3),
    // CALL 1/2, else HALF 1/5, QUARTER 2/5, DDADANG 2/5
    EVERY.level(7).when(Q).pick(CALL, 5).pick(HALF, 1).pick(QUARTER, 2).pick(DDADANG, 2).fold(2, 3),
    EVERY.level(7).pick(CALL).fold(2, 3),

    EVERY.level(8).when(P).pick(ALL_IN, 1).pick(HALF, 7).fold(3, 4),
    EVERY.level(8).when(RC_GE3).pick(CALL).fold(3, 4),
    // CALL 1/2, else HALF 1/5, QUARTER 2/5, DDADANG 2/5
    EVERY.level(8).pick(CALL, 5).pick(HALF, 1).pick(QUARTER, 2).pick(DDADANG, 2).fold(3, 4),

    // level 9 never folds to an all-in
    EVERY.level(9).when(P).pick(ALL_IN, 1).pick(HALF, 4),
    EVERY.level(9).when(RC_GE3).pick(CALL),
    // CALL 1/2, else ALL_IN 1/6, HALF 1/6, QUARTER 1/3, DDADANG 1/3
    EVERY.level(9).pick(CALL, 6).pick(ALL_IN, 1).pick(HALF, 1).pick(QUARTER, 2).pick(DDADANG, 2),
});

constexpr auto ANSWER_5 = std::to_array<Row>({
    FOUR.pick(ALL_IN, 1).pick(HALF, 2),
    // Nobody all-in: R when P holds or the race count is 0, otherwise CALL; R is QUARTER on a
    // strong draw, else CALL on a three-card draw or a level above 5, else DIE.
    HIGH.unless(ALLIN).when(P_OR_RC0 | STRONG).pick(QUARTER),
    HIGH.unless(ALLIN).when(P_OR_RC0 | DRAW3).pick(CALL),
    HIGH.unless(ALLIN).when(P_OR_RC0).lv(MID_TOP).pick(CALL),
    HIGH.unless(ALLIN).when(P_OR_RC0).pick(DIE),
    HIGH.unless(ALLIN).pick(CALL),
    // Someone all-in: only a strong draw calls.
    HIGH.when(STRONG).pick(CALL),
    HIGH.pick(DIE),
    ONE.when(PLAYS).lv(TOP).pick(ALL_IN, 1).pick(HALF, 3).pick(QUARTER, 3),
    ONE.when(PLAYS).lv(MID).pick(HALF).pick(QUARTER).pick(DDADANG).pick(CALL),
    ONE.when(PLAYS | ALLIN).lv(LOW).unless(STRONG).pick(DIE),
    ONE.when(PLAYS).lv(LOW).pick(CALL),
    // the pocket does not play from here on
    ONE.when(ALLIN).unless(STRONG).pick(DIE),
    ONE.lv(TOP).pick(CALL, 2).pick(QUARTER, 1),
    ONE.pick(CALL),
    TWO.unless(INVOLVED).when(ALLIN).pick(DIE),
    TWO.unless(INVOLVED).lv(TOP).pick(HALF, 1).pick(QUARTER, 1),
    TWO.unless(INVOLVED).lv(MID).pick(CALL, 2).pick(QUARTER, 1),
    TWO.unless(INVOLVED).lv(LOW).pick(CALL),
    TWO.lv(TOP).pick(ALL_IN, 1).pick(HALF, 2).pick(QUARTER, 1),
    TWO.lv(MID).pick(HALF, 1).pick(QUARTER, 1),
    TWO.lv(LOW).pick(CALL, 2).pick(QUARTER, 1),
    THREE.when(PLAYS).pick(ALL_IN, 3).pick(HALF, 10).pick(QUARTER, 5),
    THREE.when(P_OR_Q).lv(TOP).pick(HALF),
    THREE.when(P_OR_Q).lv(MID).pick(HALF, 1).pick(QUARTER, 1),
    THREE.pick(CALL),
    FULL.when(PLAYS).pick(ALL_IN, 1).pick(HALF, 2),
    FULL.when(P_OR_Q).lv(TOP).pick(ALL_IN, 1).pick(HALF, 2),
    FULL.when(P_OR_Q).lv(MID).pick(HALF, 1).pick(QUARTER, 1),
    FULL.when(P_OR_Q).lv(LOW).pick(HALF, 1).pick(QUARTER, 2),
    FULL.pick(CALL, 2).pick(DDADANG, 1),
    FLUSH.when(P_OR_Q).top(T_ACE).pick(ALL_IN, 1).pick(HALF, 2),
    STRAIGHT.when(P_OR_Q).top(T_ACE).pick(ALL_IN, 1).pick(HALF, 3),
    MADE.when(P_OR_Q).top(T_QK).pick(HALF),
    MADE.when(P_OR_Q).top(T_TJ).pick(QUARTER),
    MADE.when(P_OR_Q).top(T_LOW).pick(QUARTER, 1).pick(DDADANG, 2),
    MADE.pick(CALL),
});

// The flush and full house rows of the sixth card's answer; the river answer uses them too.
constexpr auto ANSWER_FLUSH_FULL = std::to_array<Row>({
    FLUSH.when(FLUSH_POCKET | P_OR_Q).top(T_ACE).pick(ALL_IN, 1).pick(HALF, 2),
    FLUSH.when(FLUSH_POCKET | P_OR_Q).top(T_QK).pick(HALF),
    FLUSH.when(FLUSH_POCKET | P_OR_Q).top(T_TJ).pick(QUARTER),
    FLUSH.when(FLUSH_POCKET).top(T_ACE | T_QK | T_TJ).pick(CALL),  // the same without P or Q
    FLUSH.when(SUITED | P_OR_Q).pick(HALF, 1).pick(QUARTER, 2),
    FLUSH.pick(CALL),
    FULL.when(PLAYS).pick(ALL_IN, 1).pick(HALF, 2),
    FULL.when(P_OR_Q).lv(TOP).pick(ALL_IN, 1).pick(HALF, 2),
    FULL.when(P_OR_Q).lv(MID).pick(HALF, 1).pick(QUARTER, 1).pick(DDADANG, 2).pick(CALL, 2),
    FULL.pick(CALL),
});

constexpr auto ANSWER_6 = concat(
    std::to_array<Row>({
        FOUR.pick(ALL_IN, 1).pick(HALF, 2),
        HIGH.unless(ALLIN).when(STRONG).pick(CALL, 2).pick(DIE, 1),
        HIGH.unless(ALLIN).lv(LOW).pick(DIE),
        HIGH.unless(ALLIN).pick(DIE, 1).pick(CALL, 1),
        HIGH.when(STRONG).pick(DIE, 2).pick(CALL, 1),
        HIGH.pick(DIE),
        ONE.when(PLAYS).lv(TOP).pick(ALL_IN, 1).pick(HALF, 3).pick(QUARTER, 3).pick(CALL, 3),
        ONE.when(PLAYS).lv(MID).pick(HALF, 3).pick(CALL, 4).pick(QUARTER, 2),
        ONE.when(PLAYS).lv(LOW).pick(CALL),
        // The pocket does not play. Nobody all-in, top: CALL 1/3; otherwise a strong draw calls
        // 2/3 and folds 1/3, and without one the seat folds.
        ONE.unless(ALLIN).lv(TOP).when(STRONG).pick(CALL, 7).pick(DIE, 2),
        ONE.unless(ALLIN).lv(TOP).pick(CALL, 1).pick(DIE, 2),
        ONE.unless(ALLIN).when(STRONG).pick(CALL, 2).pick(DIE, 1),
        ONE.unless(ALLIN).pick(DIE),
        ONE.when(STRONG).pick(DIE, 2).pick(CALL, 1),
        ONE.pick(DIE),
        TWO.unless(INVOLVED | ALLIN).lv(TOP).pick(CALL, 1).pick(QUARTER, 1),
        TWO.unless(INVOLVED | ALLIN).lv(MID).pick(CALL, 2).pick(QUARTER, 1),
        TWO.unless(INVOLVED | ALLIN).lv(LOW).pick(CALL),
        TWO.unless(INVOLVED).when(STRONG).pick(DIE, 1).pick(CALL, 1),
        TWO.unless(INVOLVED).pick(DIE),
        TWO.lv(TOP).pick(ALL_IN, 5).pick(HALF, 9).pick(QUARTER, 18).pick(CALL, 18),
        TWO.lv(MID).pick(HALF, 2).pick(CALL, 1).pick(QUARTER, 1),
        TWO.lv(LOW).pick(CALL),
        THREE.when(PLAYS).pick(ALL_IN, 3).pick(HALF, 8).pick(QUARTER, 4),
        THREE.when(P_OR_Q).lv(TOP).pick(HALF, 1).pick(QUARTER, 1).pick(CALL, 3),
        THREE.when(P_OR_Q).lv(MID).pick(CALL, 1).pick(QUARTER, 1),
        THREE.pick(CALL),
        STRAIGHT.when(P_OR_Q).top(T_ACE).pick(ALL_IN, 1).pick(HALF, 3),
        STRAIGHT.when(P_OR_Q).top(T_QK).pick(HALF),
        STRAIGHT.when(P_OR_Q).top(T_TJ).pick(QUARTER),
        STRAIGHT.when(P_OR_Q).top(T_LOW).pick(QUARTER, 1).pick(DDADANG, 1).pick(CALL, 3),
        STRAIGHT.pick(CALL),
    }),
    ANSWER_FLUSH_FULL);

constexpr auto ANSWER_7 = concat(
    std::to_array<Row>({
        FOUR.pick(ALL_IN, 1).pick(HALF, 2),
        // N: CALL without a hard raise, DIE with one; withBluff: the river bluff.
        HIGH.when(P_OR_Q).n(),
        HIGH.when(ALLIN).n(),
        HIGH.n().withBluff(),
        ONE.when(ALLIN_OR_HARD).pick(DIE),
        ONE.when(P_OR_Q).pick(CALL),
        ONE.pick(CALL).withBluff(),
        TWO.when(INVOLVED | ALLIN).lv(LOW).pick(DIE),
        TWO.when(INVOLVED | ALLIN).pick(DIE, 1).pick(CALL, 1),
        TWO.when(INVOLVED | P_OR_Q).lv(TOP).pick(HALF, 1).pick(QUARTER, 2).pick(DDADANG, 1).pick(CALL, 1),
        TWO.when(INVOLVED | P_OR_Q).lv(MID).pick(QUARTER, 1).pick(CALL, 1).pick(DDADANG, 1),
        TWO.when(INVOLVED | P_OR_Q).lv(LOW).pick(CALL),
        TWO.when(INVOLVED).pick(CALL).withBluff(),
        TWO.when(P_OR_Q).n(),
        TWO.n().withBluff(),
        THREE.when(PLAYS).pick(ALL_IN, 3).pick(HALF, 10).pick(QUARTER, 5),
        THREE.n(),
        STRAIGHT.when(P_OR_Q).top(T_ACE).pick(ALL_IN, 1).pick(HALF, 3),
        STRAIGHT.when(P_OR_Q).top(T_QK).pick(CALL, 2).pick(HALF, 1),
        STRAIGHT.when(P_OR_Q).top(T_TJ).pick(CALL, 2).pick(DDADANG, 1),
        STRAIGHT.pick(CALL),
    }),
    ANSWER_FLUSH_FULL);

template <std::size_t N>
constexpr bool wellFormed(const std::array<Row, N>& table) {
    for (const Row& r : table) {
        if (r.classes == 0 || r.nPicks == 0 || r.total() <= 0) return false;
        if (r.keepDen != 0 && r.keepNum > r.keepDen) return false;
    }
    return true;
}
static_assert(wellFormed(FIRST_5) && wellFormed(FIRST_6) && wellFormed(FIRST_7));
static_assert(wellFormed(ANSWER_2) && wellFormed(ANSWER_5) && wellFormed(ANSWER_6) && wellFormed(ANSWER_7));

// The rows' facts must lie in the sixteen bits the index reads, and a table in its 64 rows.
template <std::size_t N>
constexpr bool indexable(const std::array<Row, N>& table) {
    for (const Row& r : table)
        if (((r.need | r.needNot) >> 16) != 0) return false;
    return N <= RowIndex::MAX_ROWS;
}
static_assert(indexable(FIRST_5) && indexable(FIRST_6) && indexable(FIRST_7));
static_assert(indexable(ANSWER_2) && indexable(ANSWER_5) && indexable(ANSWER_6) && indexable(ANSWER_7));

constexpr RowIndex FIRST_5_INDEX = indexRows(FIRST_5), FIRST_6_INDEX = indexRows(FIRST_6),
                   FIRST_7_INDEX = indexRows(FIRST_7);
constexpr RowIndex ANSWER_2_INDEX = indexRows(ANSWER_2), ANSWER_5_INDEX = indexRows(ANSWER_5),
                   ANSWER_6_INDEX = indexRows(ANSWER_6), ANSWER_7_INDEX = indexRows(ANSWER_7);

}  // namespace

DecisionTable firstBetTable(int stage) {
    if (stage <= 5) return {FIRST_5, &FIRST_5_INDEX};
    if (stage == 6) return {FIRST_6, &FIRST_6_INDEX};
    return {FIRST_7, &FIRST_7_INDEX};
}

DecisionTable answerTable(int stage) {
    if (stage < 5) return {ANSWER_2, &ANSWER_2_INDEX};
    if (stage == 5) return {ANSWER_5, &ANSWER_5_INDEX};
    if (stage == 6) return {ANSWER_6, &ANSWER_6_INDEX};
    return {ANSWER_7, &ANSWER_7_INDEX};
}

// ---------------------------------------------------------------------------------------------
// Pocket level chart. Rows and columns are ranks from the ace down to the two. Above the diagonal
// (row rank higher than column rank) the cards share a suit; below it they do not; the diagonal
// holds the pairs.
namespace {
constexpr std::array<std::array<std::uint8_t, 13>, 13> POCKET_LEVEL_CHART{{
    //  A  K  Q  J 10  9  8  7  6  5  4  3  2
    {9, 9, 8, 8, 7, 5, 5, 5, 5, 5, 5, 5, 5},  // A
    {8, 9, 8, 7, 6, 4, 3, 3, 3, 3, 3, 3, 3},  // K
    {7, 6, 9, 7, 6, 5, 3, 1, 1, 1, 1, 1, 1},  // Q
    {6, 5, 5, 9, 7, 6, 4, 2, 1, 1, 1, 1, 1},  // J
    {4, 4, 4, 5, 8, 6, 5, 3, 1, 1, 1, 1, 1},  // 10
    {2, 2, 2, 3, 3, 7, 6, 5, 2, 1, 1, 1, 1},  // 9
    {1, 1, 1, 2, 2, 3, 6, 5, 4, 2, 1, 1, 1},  // 8
    {1, 1, 1, 1, 1, 1, 2, 6, 5, 4, 2, 1, 1},  // 7
    {1, 1, 1, 1, 1, 1, 1, 2, 5, 2, 3, 1, 1},  // 6
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 5, 4, 3, 1},  // 5
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 3, 2},  // 4
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 2},  // 3
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4},  // 2
}};
}  // namespace

int pocketLevel(Card card1, Card card2) {
    if (!card1.isValid() || !card2.isValid()) return 1;
    // chart index: the ace (sortNumber 14) is 0, the two is 12
    const int a = 14 - card1.sortNumber;
    const int b = 14 - card2.sortNumber;
    const int high = a < b ? a : b;  // the higher rank has the smaller index
    const int low = a < b ? b : a;
    const bool suited = card1.pae_type == card2.pae_type;
    const int row = suited ? high : low;
    const int col = suited ? low : high;
    return POCKET_LEVEL_CHART[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

}  // namespace velmora::ai
