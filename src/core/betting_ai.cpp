#include "core/betting_ai.hpp"

#include <algorithm>
#include <bit>

#include "data/tables/text_format.hpp"

#include "core/card_choice_ai.hpp"
#include "core/jokbo.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/utility.hpp"

// The facts of a hand below join comparisons with | and & on purpose, so that each is taken without a
// branch; clang would ask for || and && instead.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wbitwise-instead-of-logical"
#endif

namespace velmora {

namespace ai {

TopCard topCardClass(int sortNumber) {
    // ACE 0 from 14, QUEEN_KING 1 from 12, TEN_JACK 2 from 10, NINE_OR_LOWER 3 below: one step down
    // for each bound the card is under.
    return static_cast<TopCard>(static_cast<int>(sortNumber < 14) + static_cast<int>(sortNumber < 12) +
                                static_cast<int>(sortNumber < 10));
}

std::uint32_t withDerivedFacts(std::uint32_t facts, int raceCount) {
    // Each derived fact as a select, without a branch on the seat's facts.
    facts &= ~(Q | P_OR_Q | P_OR_RC0 | RC_GE3 | ALLIN_OR_HARD);
    facts |= raceCount < 2 ? Q : 0u;
    facts |= (facts & (P | Q)) != 0 ? P_OR_Q : 0u;
    facts |= (((facts & P) != 0) | (raceCount == 0)) ? P_OR_RC0 : 0u;
    facts |= raceCount >= 3 ? RC_GE3 : 0u;
    facts |= (facts & (ALLIN | HARD)) != 0 ? ALLIN_OR_HARD : 0u;
    return facts;
}

bool Row::matches(const Situation& s, std::uint32_t facts) const {
    const int c = static_cast<int>(s.jokbo);
    if (c < 0 || c > 15 || (classes & (1u << c)) == 0) return false;
    if ((facts & need) != need || (facts & needNot) != 0) return false;
    if (s.level < levelLo || s.level > levelHi) return false;
    return (tops & (1u << static_cast<unsigned>(s.top))) != 0;
}

namespace {

const Row* firstMatching(std::span<const Row> table, const Situation& s, std::uint32_t facts) {
    for (const Row& row : table)
        if (row.matches(s, facts)) return &row;
    return nullptr;
}

const Row* firstMatching(const DecisionTable& table, const Situation& s, std::uint32_t facts) {
    if (table.index == nullptr) return firstMatching(table.rows, s, facts);
    const std::uint64_t rows = table.index->matching(s, facts);
    return rows == 0 ? nullptr : &table.rows[static_cast<std::size_t>(std::countr_zero(rows))];
}

}  // namespace

const Row* findRow(std::span<const Row> table, const Situation& s) {
    return firstMatching(table, s, withDerivedFacts(s.facts, s.raceCount));
}

const Row* findRow(const DecisionTable& table, const Situation& s) {
    return firstMatching(table, s, withDerivedFacts(s.facts, s.raceCount));
}

namespace {

BETTING_TYPE resolve(const Pick& pick, std::uint32_t facts) {
    switch (pick.code) {
        case Pick::DRAW:
            if (facts & STRONG) return BETTING_TYPE::QUARTER;
            if (facts & DRAW3) return BETTING_TYPE::BBING;
            return pick.kind;
        case Pick::N: return (facts & HARD) ? BETTING_TYPE::DIE : BETTING_TYPE::CALL;
        default: return pick.kind;
    }
}

}  // namespace

BETTING_TYPE decide(const DecisionTable& table, const Situation& s, Reason* why) {
    const std::uint32_t facts = withDerivedFacts(s.facts, s.raceCount);
    const Row* row = firstMatching(table, s, facts);
    if (why != nullptr) {
        why->facts = facts;
        why->path = row == nullptr ? Reason::Path::NO_ROW : Reason::Path::TABLE;
        why->roll = -1;
        why->bluffed = false;
        why->foldedToAllIn = false;
    }
    if (row == nullptr) return BETTING_TYPE::EMPTY;

    // The cell: one draw over the weights (none for a single outcome).
    std::size_t chosen = 0;
    int roll = -1;
    if (row->nPicks > 1) {
        // The pick is how many of the running totals of the picks before the last the draw
        // reaches, counted without a branch per pick.
        const int r = Utility::getRandom(row->total());
        roll = r;
        int upTo = 0;
        for (std::size_t k = 0; k + 1 < row->picks.size(); ++k) {
            upTo += row->picks[k].weight;
            chosen += static_cast<std::size_t>((k + 1 < row->nPicks) & (r >= upTo));
        }
    }
    const BETTING_TYPE picked = resolve(row->picks[chosen], facts);
    BETTING_TYPE kind = picked;

    // The river bluff: with 1/5 the seat shoves or bets half the pot instead (ALL_IN 1/5, HALF 4/5).
    bool bluffed = false;
    if (row->bluff && Utility::getRandom(5) == 0) {
        kind = Utility::getRandom(5) == 0 ? BETTING_TYPE::ALL_IN : BETTING_TYPE::HALF;
        bluffed = true;
    }

    // Facing an all-in the chosen kind stands with keepNum/keepDen, else the seat folds.
    bool folded = false;
    if (row->keepDen != 0 && (facts & ALLIN) && row->keepNum < row->keepDen) {
        if (row->keepNum == 0 || Utility::getRandom(row->keepDen) >= row->keepNum) {
            kind = BETTING_TYPE::DIE;
            folded = true;
        }
    }
    if (why != nullptr) {
        why->row = static_cast<std::uint8_t>(row - table.rows.data());
        why->pickWeight = row->picks[chosen].weight;
        why->total = static_cast<std::uint8_t>(row->total());
        why->roll = static_cast<std::int16_t>(roll);
        why->picked = picked;
        why->bluffed = bluffed;
        why->foldedToAllIn = folded;
        why->kind = kind;
    }
    return kind;
}

}  // namespace ai

// ---------------------------------------------------------------------------------------------

int BettingAI::getPoketLevel(const CardPicture* card1, const CardPicture* card2) {
    if (card1 == nullptr || card2 == nullptr) return 1;
    return ai::pocketLevel(card1->card, card2->card);
}

int BettingAI::getPoketLevel(int who) {
    PokerManager& pm = *pokerManager;
    const int stored = pm.getPlayerPoketCard(who);
    if (stored != 0) return stored;
    const CardList& pocket = pm.getPlayerPoketCardList(who);
    if (pocket.size() < 2 || pocket[0] == nullptr || pocket[1] == nullptr) return 1;  // not dealt yet
    const int level = ai::pocketLevel(pocket[0]->card, pocket[1]->card);
    pm.setPlayerPoketCard(who, level);
    return level;
}

namespace {

// What the betting reads off a hand besides its class: the number of the hand's same-number card
// (the first card of the evaluated list that occurs as often as any number does; 0 for no card)
// and the suit of five cards or more (-1 for none).
struct HandReading {
    int sameNumber = 0;
    int flushSuit = -1;
};

HandReading readHand(JokboKey key, std::span<const Card> cards, int mostOfANumber) {
    HandReading out;
    const JOKBO_TYPE type = JokBo::keyClass(key);
    auto numberOf = [](int sortNumber) { return sortNumber == 14 ? 1 : sortNumber; };
    if (cards.size() <= 7 && type != JOKBO_TYPE::STRAIGHT && type != JOKBO_TYPE::MOUNTAIN &&
        type != JOKBO_TYPE::FLUSH && type != JOKBO_TYPE::STRAIGHTFLUSH && type != JOKBO_TYPE::RSTRAIGHTFLUSH) {
        // The groups lead, the highest first, and without a group the highest card does; seven
        // cards or fewer without a flush class hold no five of a suit.
        const int rank = JokBo::keyRank(key, 0);
        return {rank == 0 ? 0 : numberOf(rank), -1};
    }
    std::array<int, 15> bySort{};  // cards per sortNumber
    std::array<int, 4> bySuit{};
    std::array<std::uint16_t, 4> suitSorts{};  // sortNumbers held in each suit, a bit each
    for (const Card& c : cards) {
        ++bySort[c.sortNumber];
        ++bySuit[static_cast<std::size_t>(c.pae_type)];
        suitSorts[static_cast<std::size_t>(c.pae_type)] |= static_cast<std::uint16_t>(1u << c.sortNumber);
    }
    for (int suit = 0; suit < 4; ++suit)
        if (bySuit[static_cast<std::size_t>(suit)] >= 5) out.flushSuit = suit;
    auto most = [&](int sortNumber) { return bySort[static_cast<std::size_t>(sortNumber)] == mostOfANumber; };

    const bool run = type == JOKBO_TYPE::STRAIGHT || type == JOKBO_TYPE::MOUNTAIN ||
                     type == JOKBO_TYPE::STRAIGHTFLUSH || type == JOKBO_TYPE::RSTRAIGHTFLUSH;
    if (run) {
        // The run leads, from its top card down (the wheel ends with its ace).
        for (int position = 0; position < 5; ++position) {
            const int rank = JokBo::keyRank(key, position);
            if (most(rank)) return {numberOf(rank), out.flushSuit};
        }
    } else if (type == JOKBO_TYPE::FLUSH) {
        // Every card of the suit leads, from the highest down.
        const std::uint16_t suited = suitSorts[static_cast<std::size_t>(out.flushSuit)];
        for (int rank = 14; rank >= 2; --rank)
            if (((suited >> rank) & 1u) != 0 && most(rank)) return {numberOf(rank), out.flushSuit};
    } else {
        // The groups lead, the highest first; without a group the highest card does.
        const int rank = JokBo::keyRank(key, 0);
        return {rank == 0 ? 0 : numberOf(rank), out.flushSuit};
    }
    // No leading card: the highest of the others that occurs as often as any number.
    for (int rank = 14; rank >= 2; --rank)
        if (most(rank)) return {numberOf(rank), out.flushSuit};
    return out;
}

}  // namespace

const BettingAI::HandReadingCache& BettingAI::readSeatHand(int who) {
    const PlayerData& seat = pokerManager->seat(who);
    HandReadingCache& cache = handReadings_[static_cast<std::size_t>(who)];

    // The seat's playing cards (the first nine) and its pocket cards are compared with the kept
    // reading's as they are read, number and suit without a branch, and written over them; only a
    // hand that changed is read again.
    const auto sameCard = [](const Card& a, const Card& b) {
        return (a.number == b.number) & (a.pae_type == b.pae_type);
    };
    std::size_t n = 0;
    bool same = true;
    for (const CardPicture* p : seat.cards) {
        if (p == nullptr || !p->card.isValid()) continue;
        if (n == cache.held.size()) break;
        same &= sameCard(p->card, cache.held[n]);
        cache.held[n++] = p->card;
    }
    std::size_t np = 0;
    for (const CardPicture* p : seat.poketCards) {
        if (p == nullptr) continue;
        if (np == cache.pocket.size()) break;
        same &= sameCard(p->card, cache.pocket[np]);
        cache.pocket[np++] = p->card;
    }
    if (same && cache.nHeld == n && cache.nPocket == np) return cache;
    // The places after the cards read keep no card (the pocket's are read below as no-cards).
    for (std::size_t i = np; i < cache.pocket.size(); ++i) cache.pocket[i] = Card();
    const std::array<Card, JOKBO_MAX_CARDS>& cards = cache.held;
    const std::array<Card, 2>& pocket = cache.pocket;

    // The seat's hand: its class from the comparison key, and the counts over its cards.
    const std::span<const Card> held(cards.data(), n);
    JokboKey key = 0;
    HandTally tally;
    CardCounts counts;
    if (JokBo::jokBoKeyAndTally(held, key, tally)) {
        counts.counts = countsOfTally(tally);
    } else {
        key = JokBo::jokBoKey(held);
        counts = countCards(held);
    }
    const HandReading reading = readHand(key, held, counts.counts[0]);

    JOKBO_TYPE jokbo = JokBo::keyClass(key);
    if (jokbo == JOKBO_TYPE::STRAIGHTFLUSH || jokbo == JOKBO_TYPE::RSTRAIGHTFLUSH) jokbo = JOKBO_TYPE::FOURCARD;

    // The facts of the pocket, each test taken without a branch (an empty place of the pocket is a
    // no-card: number 0, below every card). Hands differ from one reading to the next, so branches
    // on them would be guessed wrong often.
    const bool first = np > 0, second = np > 1;
    const int sameNumber = reading.sameNumber;
    const bool plays = (sameNumber != 0) & ((pocket[0].number == sameNumber) | (pocket[1].number == sameNumber));
    const bool pocketPair = (np == 2) & (pocket[0].number == pocket[1].number);
    const bool involved = (jokbo == JOKBO_TYPE::TWOPAIR) & (plays | pocketPair);
    const int flushSuit = reading.flushSuit;
    const bool flushPocket = (flushSuit >= 0) & ((first & (static_cast<int>(pocket[0].pae_type) == flushSuit)) |
                                                 (second & (static_cast<int>(pocket[1].pae_type) == flushSuit)));
    const bool suited = (np == 2) & (pocket[0].pae_type == pocket[1].pae_type);
    const bool strong = (counts.counts[1] >= 4) | (counts.counts[2] >= 4);
    const bool draw3 = (!strong) & ((counts.counts[1] == 3) | (counts.counts[2] == 3));
    const std::uint32_t facts = (plays ? ai::PLAYS : 0u) | (involved ? ai::INVOLVED : 0u) |
                                (flushPocket ? ai::FLUSH_POCKET : 0u) | (suited ? ai::SUITED : 0u) |
                                (strong ? ai::STRONG : 0u) | (draw3 ? ai::DRAW3 : 0u);
    const int topSort = std::max(static_cast<int>(pocket[0].sortNumber), static_cast<int>(pocket[1].sortNumber));

    cache.nHeld = static_cast<std::uint8_t>(n);
    cache.nPocket = static_cast<std::uint8_t>(np);
    cache.jokbo = jokbo;
    cache.top = ai::topCardClass(topSort);
    cache.counts = counts.counts;
    cache.facts = facts;
    cache.rank = static_cast<std::uint8_t>(JokBo::keyRank(key, 0));
    return cache;
}

BettingAI::Inputs BettingAI::gatherInputs(int who) {
    PokerManager& pm = *pokerManager;
    const PlayerData& me = pm.seat(who);
    Inputs in;
    in.state = me.state;
    in.raceState = pm.raceStateOf(me, PokerManager::raceStage());
    in.before = me.beforeBettingState;
    const int receive = PokerInfo::receive_count;
    in.stage = receive;
    const int level = getPoketLevel(who);
    const int raceCount = receive >= 1 && receive <= PokerInfo::CARD_RECEIVE_COUNT ? me.getRaceData(receive - 1) : 0;
    DEBUG_LOG(textFormat("======== 배팅 AI : 플레이어 - {}, 포켓레벨 - {}, 레이스 횟수 - {}", who, level, raceCount));

    const HandReadingCache& hand = readSeatHand(who);
    in.counts = hand.counts;
    in.rank = hand.rank;
    ai::Situation& s = in.situation;
    s.jokbo = hand.jokbo;
    s.level = level;
    s.raceCount = raceCount;
    s.top = hand.top;

    std::uint32_t facts = hand.facts;
    if (static_cast<int>(in.before) < static_cast<int>(BETTING_TYPE::BBING)) facts |= ai::P;
    // Every occupied seat's latest action, without a branch per seat (the actions vary too much
    // from decision to decision for branches to be guessed right).
    unsigned allIn = 0, hard = 0;
    for (const PlayerData& seat : pm.player) {
        const unsigned occupied = seat.exist ? 1u : 0u;
        const int latest = static_cast<int>(seat.bettingState);
        allIn |= occupied & (latest == static_cast<int>(BETTING_TYPE::ALL_IN) ? 1u : 0u);
        hard |= occupied & (latest >= static_cast<int>(BETTING_TYPE::DDADANG) ? 1u : 0u);
    }
    if (allIn != 0) facts |= ai::ALLIN;
    if (hard != 0) facts |= ai::HARD;
    s.facts = facts;

    DEBUG_LOG(textFormat("배팅자 족보 : {0}\n배팅자 카운트 : {1}, {2}, {3}", toString(s.jokbo), in.counts[0],
                         in.counts[1], in.counts[2]));
    DEBUG_LOG(textFormat("배팅자 상태 : {}", toString(in.state)));
    DEBUG_LOG(textFormat("배팅보스 : {0}, 레이스 상태 : {1}", isFirstRace, toString(in.raceState)));
    return in;
}

BETTING_TYPE BettingAI::decideFor(const Inputs& in, ai::Reason* why) const {
    const bool allInSeat = in.state == PLAY_STATUS::PLAYER_ALL_IN;
    BETTING_TYPE result = BETTING_TYPE::DIE;
    ai::Reason::Path path = ai::Reason::Path::NOTHING_TO_ANSWER;
    bool fromTable = false;
    if (in.raceState == RACE_TYPE::NOTBET) {
        if (allInSeat) {
            result = isFirstRace ? BETTING_TYPE::CHECK : BETTING_TYPE::CALL;
            path = ai::Reason::Path::ALL_IN_SEAT;
        } else {
            result = ai::decide(isFirstRace ? ai::firstBetTable(in.stage) : ai::answerTable(in.stage), in.situation,
                                why);
            fromTable = true;
        }
    } else if (allInSeat) {
        result = isFirstRace ? BETTING_TYPE::CHECK : BETTING_TYPE::CALL;
        path = ai::Reason::Path::ALL_IN_SEAT;
    }
    // A hand that evaluates to nothing folds.
    if (result == BETTING_TYPE::EMPTY) result = BETTING_TYPE::DIE;
    if (why != nullptr) {
        if (!fromTable) {
            *why = ai::Reason{};
            why->path = path;
            why->facts = ai::withDerivedFacts(in.situation.facts, in.situation.raceCount);
        }
        why->answer = !isFirstRace;
        why->stage = static_cast<std::uint8_t>(in.stage);
        why->level = static_cast<std::uint8_t>(in.situation.level);
        why->jokbo = in.situation.jokbo;
        why->rank = in.rank;
        why->draw = (in.situation.facts & ai::STRONG) != 0  ? ai::Reason::Draw::STRONG
                    : (in.situation.facts & ai::DRAW3) != 0 ? ai::Reason::Draw::THREE
                                                            : ai::Reason::Draw::NONE;
        why->kind = result;
    }
    return result;
}

const ai::Reason& BettingAI::lastReason(int who) const {
    static const ai::Reason none{};
    if (who < 0 || who >= PokerInfo::PLAYER_COUNT) return none;
    return reasons_[static_cast<std::size_t>(who)];
}

BETTING_TYPE BettingAI::bettingChoiceAI(int who) {
    const Inputs in = gatherInputs(who);
    ai::Reason* why = who >= 0 && who < PokerInfo::PLAYER_COUNT ? &reasons_[static_cast<std::size_t>(who)] : nullptr;
    const BETTING_TYPE result = decideFor(in, why);
    DEBUG_LOG(textFormat("이전 배팅 : {}", toString(in.before)));
    return result;
}

BETTING_TYPE BettingAI::getAI(int who) { return bettingChoiceAI(who); }

BETTING_TYPE PokerManager::getBettingAI(int who) { return bettingAI.getAI(who); }

}  // namespace velmora
