#pragma once
// The opponents' betting decision. A computer seat's action rests on the strength level of its two
// pocket cards, the class of its current hand and which of its cards make it, how close it is to a
// flush or a straight, the stage of the hand, what it has done itself so far, and whether anyone is
// all-in or has raised hard. Almost every decision is drawn from fixed odds (Utility::getRandom),
// so opponents vary their play; the odds live in the decision tables below as plain data.
#include <array>
#include <cstdint>
#include <span>

#include "core/card.hpp"
#include "core/jokbo.hpp"
#include "core/poker_info.hpp"

namespace velmora {

class PokerManager;

namespace ai {

// Facts about the deciding seat, one bit each. The first group is read off the seat; the second is
// derived from those and the race count when the decision is made.
enum Fact : std::uint32_t {
    PLAYS = 1u << 0,         // a pocket card has the number of the hand's same-number card
    INVOLVED = 1u << 1,      // two pair: the pocket plays or is itself a pair
    FLUSH_POCKET = 1u << 2,  // a pocket card has the flush suit
    SUITED = 1u << 3,        // both pocket cards share a suit
    STRONG = 1u << 4,        // strong draw: four of a suit or a straight window of four or more
    DRAW3 = 1u << 5,         // three of a suit or a straight window of three
    P = 1u << 6,             // the seat's highest action of the hand is below BBING
    ALLIN = 1u << 7,         // some seat's latest action in this race is ALL_IN
    HARD = 1u << 8,          // some seat's latest action in this race is DDADANG or higher
    // derived
    Q = 1u << 9,  // the seat's race count for this stage is below 2
    P_OR_Q = 1u << 10,
    P_OR_RC0 = 1u << 11,  // P, or the race count is 0
    RC_GE3 = 1u << 12,    // the race count is 3 or more
    ALLIN_OR_HARD = 1u << 13,
};

// The higher pocket card by sortNumber, in four classes.
enum class TopCard : std::uint8_t { ACE = 0, QUEEN_KING = 1, TEN_JACK = 2, NINE_OR_LOWER = 3 };
TopCard topCardClass(int sortNumber);

// Everything a decision table looks at.
struct Situation {
    JOKBO_TYPE jokbo = JOKBO_TYPE::EMPTY;  // STRAIGHTFLUSH and RSTRAIGHTFLUSH already read as FOURCARD
    int level = 1;                         // pocket level 1..9
    TopCard top = TopCard::NINE_OR_LOWER;
    int raceCount = 0;        // the seat's race count for this stage
    std::uint32_t facts = 0;  // Fact bits of the first group; derived ones are added
};
// The facts with the derived bits added.
std::uint32_t withDerivedFacts(std::uint32_t facts, int raceCount);

// One outcome of a cell: an action with a weight. DRAW marks D(x): QUARTER on a strong draw,
// BBING on a three-card draw, x otherwise. N is CALL without a hard raise, DIE with one.
struct Pick {
    enum Code : std::uint8_t { KIND = 0, DRAW = 1, N = 2 };
    BETTING_TYPE kind = BETTING_TYPE::EMPTY;
    std::uint8_t code = KIND;
    std::uint8_t weight = 0;
};

// Pocket level ranges used by the tables: low 1-5, mid 6-8, top 9.
struct Levels {
    std::uint8_t lo, hi;
};
inline constexpr Levels LOW{1, 5}, MID{6, 8}, TOP{9, 9}, ANY_LEVEL{1, 9}, LOW_MID{1, 8}, MID_TOP{6, 9};

// Top pocket card masks.
inline constexpr std::uint8_t T_ACE = 1u << 0, T_QK = 1u << 1, T_TJ = 1u << 2, T_LOW = 1u << 3, T_ANY = 0x0F;

// Hand class masks (a bit per JOKBO_TYPE value).
constexpr std::uint16_t cls(JOKBO_TYPE t) { return static_cast<std::uint16_t>(1u << static_cast<int>(t)); }
inline constexpr std::uint16_t C_HIGH = cls(JOKBO_TYPE::HIGHCARD), C_ONE = cls(JOKBO_TYPE::ONEPAIR),
                               C_TWO = cls(JOKBO_TYPE::TWOPAIR), C_THREE = cls(JOKBO_TYPE::THREEKIND),
                               C_STRAIGHT = cls(JOKBO_TYPE::STRAIGHT) | cls(JOKBO_TYPE::MOUNTAIN),
                               C_FLUSH = cls(JOKBO_TYPE::FLUSH), C_FULL = cls(JOKBO_TYPE::FULLHOUSE),
                               C_FOUR = cls(JOKBO_TYPE::FOURCARD),
                               C_ANY = C_HIGH | C_ONE | C_TWO | C_THREE | C_STRAIGHT | C_FLUSH | C_FULL | C_FOUR;

// One row of a decision table. A row matches when the hand class is in `classes`, every fact of
// `need` holds, none of `needNot` holds, the level lies in [levelLo, levelHi] and the top pocket
// card's class is in `tops`. Its picks are drawn by weight (one draw of the weights' sum). Then, with
// `bluff`, the river bluff: with probability 1/5 the result becomes ALL_IN 1/5, HALF 4/5. Then, when
// `keepDen` is set and someone is all-in, the result stands with probability keepNum/keepDen and
// becomes DIE otherwise.
struct Row {
    std::uint16_t classes = 0;
    std::uint32_t need = 0;
    std::uint32_t needNot = 0;
    std::uint8_t levelLo = 1, levelHi = 9;
    std::uint8_t tops = T_ANY;
    std::uint8_t nPicks = 0;
    std::array<Pick, 5> picks{};
    std::uint8_t keepNum = 0, keepDen = 0;
    bool bluff = false;

    constexpr Row lv(Levels l) const {
        Row r = *this;
        r.levelLo = l.lo;
        r.levelHi = l.hi;
        return r;
    }
    constexpr Row level(int l) const { return lv(Levels{static_cast<std::uint8_t>(l), static_cast<std::uint8_t>(l)}); }
    constexpr Row when(std::uint32_t f) const {
        Row r = *this;
        r.need |= f;
        return r;
    }
    constexpr Row unless(std::uint32_t f) const {
        Row r = *this;
        r.needNot |= f;
        return r;
    }
    constexpr Row top(std::uint8_t mask) const {
        Row r = *this;
        r.tops = mask;
        return r;
    }
    constexpr Row add(BETTING_TYPE k, int w, std::uint8_t code) const {
        Row r = *this;
        r.picks[r.nPicks++] = Pick{k, code, static_cast<std::uint8_t>(w)};
        return r;
    }
    constexpr Row pick(BETTING_TYPE k, int w = 1) const { return add(k, w, Pick::KIND); }
    constexpr Row d(BETTING_TYPE k, int w = 1) const { return add(k, w, Pick::DRAW); }
    constexpr Row n(int w = 1) const { return add(BETTING_TYPE::EMPTY, w, Pick::N); }
    constexpr Row fold(int keep, int of) const {
        Row r = *this;
        r.keepNum = static_cast<std::uint8_t>(keep);
        r.keepDen = static_cast<std::uint8_t>(of);
        return r;
    }
    constexpr Row withBluff() const {
        Row r = *this;
        r.bluff = true;
        return r;
    }
    constexpr int total() const {
        int t = 0;
        for (int i = 0; i < nPicks; ++i) t += picks[static_cast<std::size_t>(i)].weight;
        return t;
    }
    bool matches(const Situation& s, std::uint32_t facts) const;
};
constexpr Row on(std::uint16_t classes) {
    Row r;
    r.classes = classes;
    return r;
}

// Which rows of a table (at most 64) match a situation, a bit per row, without reading the rows:
// the rows that take each class, each level and each top card class, and for each nibble of the
// facts the rows each of its values rules out (a fact a row needs is missing, or one it excludes
// is there). The first matching row is the lowest bit.
struct RowIndex {
    static constexpr std::size_t MAX_ROWS = 64;
    std::array<std::uint64_t, 16> byClass{};
    std::array<std::uint64_t, 10> byLevel{};  // levels 0..9
    std::array<std::uint64_t, 4> byTop{};
    std::array<std::array<std::uint64_t, 16>, 4> ruledOut{};  // [nibble of the facts][its value]

    // The rows matching `s` with `facts` (the facts with their derived bits).
    std::uint64_t matching(const Situation& s, std::uint32_t facts) const {
        const auto c = static_cast<unsigned>(s.jokbo);
        const auto level = static_cast<unsigned>(s.level);
        const std::uint64_t out = ruledOut[0][facts & 0xFu] | ruledOut[1][(facts >> 4) & 0xFu] |
                                  ruledOut[2][(facts >> 8) & 0xFu] | ruledOut[3][(facts >> 12) & 0xFu];
        const auto top = static_cast<unsigned>(s.top);
        const std::uint64_t in = (c < byClass.size() ? byClass[c] : 0) & (level < byLevel.size() ? byLevel[level] : 0) &
                                 (top < byTop.size() ? byTop[top] : 0);
        return in & ~out;
    }
};
// The index of a table's rows (every fact a row names must lie in the four nibbles indexed).
constexpr RowIndex indexRows(std::span<const Row> rows) {
    RowIndex x;
    for (std::size_t i = 0; i < rows.size() && i < RowIndex::MAX_ROWS; ++i) {
        const Row& r = rows[i];
        const std::uint64_t bit = std::uint64_t{1} << i;
        for (unsigned c = 0; c < x.byClass.size(); ++c)
            if ((r.classes >> c) & 1u) x.byClass[c] |= bit;
        for (unsigned l = 0; l < x.byLevel.size(); ++l)
            if (l >= r.levelLo && l <= r.levelHi) x.byLevel[l] |= bit;
        for (unsigned t = 0; t < x.byTop.size(); ++t)
            if ((r.tops >> t) & 1u) x.byTop[t] |= bit;
        for (unsigned k = 0; k < x.ruledOut.size(); ++k) {
            const unsigned need = (r.need >> (4 * k)) & 0xFu, needNot = (r.needNot >> (4 * k)) & 0xFu;
            for (unsigned v = 0; v < 16; ++v)
                if ((need & ~v) != 0 || (needNot & v) != 0) x.ruledOut[k][v] |= bit;
        }
    }
    return x;
}

// A decision table: its rows, read top to bottom, and the index that finds the first matching row
// at once (null for a table without one, which is read row by row).
struct DecisionTable {
    std::span<const Row> rows;
    const RowIndex* index = nullptr;
    operator std::span<const Row>() const { return rows; }  // NOLINT: a table is its rows
};

// The decision tables: the first bet (nobody has bet in the race; stages 5, 6, 7) and the answer
// (somebody has bet; stages 2, 5, 6, 7). Stages other than these read the nearest table (below 5:
// the first bet of stage 5, the answer of stage 2; above 7: stage 7).
DecisionTable firstBetTable(int stage);
DecisionTable answerTable(int stage);

// The first matching row of `table`, or null: row by row, and by the table's index.
const Row* findRow(std::span<const Row> table, const Situation& s);
const Row* findRow(const DecisionTable& table, const Situation& s);

// Why a seat took its decision: what the seat read off its cards and the table, the row that
// matched and how the draws over its weights fell. Writing one costs a few stores and no draw,
// so a decision with its reason is the same decision as one without.
struct Reason {
    enum class Path : std::uint8_t {
        NONE,               // no decision recorded yet
        TABLE,              // drawn from a row of a decision table
        NO_ROW,             // no row matched: the seat folds
        ALL_IN_SEAT,        // the seat is all-in already: it checks or calls without a choice
        NOTHING_TO_ANSWER,  // its bet already matches the call (or its race is over): it folds
    };
    enum class Draw : std::uint8_t { NONE, THREE, STRONG };  // DRAW3, STRONG

    Path path = Path::NONE;
    bool answer = false;                   // the answer table (somebody has bet) rather than the first bet
    std::uint8_t stage = 0;                // the seat's stage (2 pocket, 5, 6, 7)
    std::uint8_t level = 0;                // pocket level 1..9
    JOKBO_TYPE jokbo = JOKBO_TYPE::EMPTY;  // the class the tables read
    std::uint8_t rank = 0;  // sortNumber of the hand's leading card (the pair's, the run's top), 0 for none
    Draw draw = Draw::NONE;
    std::uint8_t row = 0;                       // the matching row's place in its table, from 0
    std::uint8_t pickWeight = 0;                // the chosen pick's weight ...
    std::uint8_t total = 0;                     // ... out of the row's weights
    std::int16_t roll = -1;                     // the draw over the weights, 0..total-1; -1 for a row of one pick
    bool bluffed = false;                       // the river bluff replaced the pick
    bool foldedToAllIn = false;                 // facing an all-in, the chosen kind did not stand and the seat folds
    BETTING_TYPE picked = BETTING_TYPE::EMPTY;  // the row's pick, before the bluff and the all-in rule
    BETTING_TYPE kind = BETTING_TYPE::EMPTY;    // the decision
    std::uint32_t facts = 0;                    // the Fact bits with the derived ones
};

// Draws a decision from a table (EMPTY when no row matches). With `why`, also writes how it was
// taken (path, row, weights and draws; the caller fills in what the seat read).
BETTING_TYPE decide(const DecisionTable& table, const Situation& s, Reason* why = nullptr);

// The level of two pocket cards, 1 to 9; the same for either order.
int pocketLevel(Card card1, Card card2);

}  // namespace ai

class BettingAI {
public:
    explicit BettingAI(PokerManager* pokerManager = nullptr) : pokerManager(pokerManager) {}

    PokerManager* pokerManager;  // back-reference, not owned
    bool isFirstRace = true;     // nobody has bet yet in the current race

    void init() { isFirstRace = true; }
    bool getFirstRace() const { return isFirstRace; }
    void setFirstRace(bool first) { isFirstRace = first; }

    // The seat's action for its turn; never EMPTY.
    BETTING_TYPE getAI(int who);
    BETTING_TYPE bettingChoiceAI(int who);

    // The seat's pocket level, computed once per hand and kept in the seat record.
    int getPoketLevel(int who);
    // The pocket level of two cards (also used by the dealer's arrangement).
    static int getPoketLevel(Card card1, Card card2) { return ai::pocketLevel(card1, card2); }
    static int getPoketLevel(const CardPicture* card1, const CardPicture* card2);

    // What bettingChoiceAI reads off the table for seat `who` (exposed for tests and tools).
    struct Inputs {
        PLAY_STATUS state = PLAY_STATUS::PLAYER_LIVE;
        RACE_TYPE raceState = RACE_TYPE::NOTBET;
        BETTING_TYPE before = BETTING_TYPE::EMPTY;
        int stage = 2;
        ai::Situation situation;
        std::array<int, 3> counts{0, 0, 0};
        std::uint8_t rank = 0;  // sortNumber of the hand's leading card, 0 for none (for the reason)
    };
    Inputs gatherInputs(int who);
    // The decision by race state for gathered inputs (EMPTY already replaced by DIE); with `why`,
    // also its reason.
    BETTING_TYPE decideFor(const Inputs& in, ai::Reason* why = nullptr) const;

    // The reason of the seat's last decision (path NONE before its first one).
    const ai::Reason& lastReason(int who) const;

private:
    // What a seat's cards say about its hand, kept from one of its decisions to the next: a seat's
    // cards change only when a card is dealt or exchanged, while it decides several times a race.
    // The reading is taken again whenever the cards differ from the ones it was read from.
    struct HandReadingCache {
        std::array<Card, JOKBO_MAX_CARDS> held{};  // the valid cards of the seat's list, in list order
        std::array<Card, 2> pocket{};
        std::uint8_t nHeld = 0xFF;  // no reading yet
        std::uint8_t nPocket = 0;
        JOKBO_TYPE jokbo = JOKBO_TYPE::EMPTY;
        ai::TopCard top = ai::TopCard::NINE_OR_LOWER;
        std::array<int, 3> counts{0, 0, 0};
        std::uint32_t facts = 0;  // the facts read off the cards alone
        std::uint8_t rank = 0;    // the sortNumber of the hand's leading card (0 for none)
    };
    const HandReadingCache& readSeatHand(int who);
    std::array<HandReadingCache, PokerInfo::PLAYER_COUNT> handReadings_{};
    std::array<ai::Reason, PokerInfo::PLAYER_COUNT> reasons_{};
};

}  // namespace velmora
