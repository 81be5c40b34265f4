// Equity: known matchups, the exact count cross-checked against a plain enumeration over the
// ladder's reference steps, the sampled answer against the exact one, the errors, and how the
// house ladder (the mountain between straight and flush) compares with the standard one.
#include "core/equity.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/card_text.hpp"
#include "jokbo_reference.hpp"

namespace velmora {
namespace {

Card c(const char* text) {
    const auto card = parseCardText(text);
    EXPECT_TRUE(card) << text;
    return card.value_or(Card());
}

std::vector<Card> cards(std::initializer_list<const char*> texts) {
    std::vector<Card> out;
    for (const char* t : texts) out.push_back(c(t));
    return out;
}

EquityQuery query(std::vector<std::array<const char*, 2>> hands, std::initializer_list<const char*> board,
                  int opponents = 0) {
    EquityQuery q;
    for (const auto& h : hands) q.hands.push_back({c(h[0]), c(h[1])});
    q.board = cards(board);
    q.opponents = opponents;
    return q;
}

std::string describe(const EquityQuery& q) {
    std::string s;
    for (const auto& h : q.hands) s += cardText(h[0]) + cardText(h[1]) + " ";
    s += "| ";
    for (const Card& b : q.board) s += cardText(b) + " ";
    return s + "+ " + std::to_string(q.opponents) + " unknown";
}

// ---- a plain enumeration: every deal, each hand ranked by the ladder's reference steps ----

using Rank = std::pair<int, std::array<int, 5>>;  // class, then the first five ranks

Rank houseRank(const std::vector<Card>& seven) {
    const reference::Reference r = reference::referenceCheck(seven);
    Rank out{static_cast<int>(r.type), {}};
    for (std::size_t i = 0; i < 5 && i < r.cards.size(); ++i) out.second[i] = r.cards[i].sortNumber;
    return out;
}

// The standard ladder: the best five of seven, a broadway straight just the highest straight.
Rank standardFive(std::array<Card, 5> h) {
    std::array<int, 15> count{};
    bool flush = true;
    for (const Card& x : h) {
        ++count[x.sortNumber];
        flush &= x.pae_type == h[0].pae_type;
    }
    int straightTop = 0;
    for (int top = 14; top >= 5 && straightTop == 0; --top) {
        bool run = true;
        for (int r = top; r > top - 5; --r) run &= count[r == 1 ? 14 : r] == 1;
        if (run) straightTop = top;
    }
    // groups by (count, rank), highest first
    std::vector<std::pair<int, int>> groups;
    for (int r = 14; r >= 2; --r)
        if (count[r] > 0) groups.push_back({count[r], r});
    std::stable_sort(groups.begin(), groups.end(), [](auto a, auto b) { return a.first > b.first; });
    std::array<int, 5> ranks{};
    std::size_t i = 0;
    for (auto [n, r] : groups)
        for (int k = 0; k < n; ++k) ranks[i++] = r;
    int cls;
    if (straightTop && flush)
        cls = 8;
    else if (groups[0].first == 4)
        cls = 7;
    else if (groups[0].first == 3 && groups[1].first == 2)
        cls = 6;
    else if (flush)
        cls = 5;
    else if (straightTop)
        cls = 4;
    else if (groups[0].first == 3)
        cls = 3;
    else if (groups[0].first == 2 && groups[1].first == 2)
        cls = 2;
    else if (groups[0].first == 2)
        cls = 1;
    else
        cls = 0;
    if (straightTop) ranks = {straightTop, 0, 0, 0, 0};
    return {cls, ranks};
}

Rank standardRank(const std::vector<Card>& seven) {
    Rank best{-1, {}};
    for (int skipA = 0; skipA < 7; ++skipA)
        for (int skipB = skipA + 1; skipB < 7; ++skipB) {
            std::array<Card, 5> five{};
            std::size_t n = 0;
            for (int i = 0; i < 7; ++i)
                if (i != skipA && i != skipB) five[n++] = seven[static_cast<std::size_t>(i)];
            best = std::max(best, standardFive(five));
        }
    return best;
}

template <class RankOf>
std::vector<double> plainEquity(const EquityQuery& q, RankOf rankOf) {
    std::vector<Card> rest;
    for (int number = 1; number <= 13; ++number)
        for (int suit = 0; suit < 4; ++suit) {
            const Card x(number, static_cast<PAE_TYPE>(suit));
            bool seen = std::find(q.board.begin(), q.board.end(), x) != q.board.end();
            for (const auto& h : q.hands) seen |= h[0] == x || h[1] == x;
            if (!seen) rest.push_back(x);
        }
    std::vector<double> share(q.hands.size(), 0.0);
    double deals = 0;
    std::vector<Card> board = q.board;
    std::vector<std::array<Card, 2>> hands = q.hands;
    std::vector<bool> used(rest.size(), false);
    auto score = [&] {
        std::vector<Rank> ranks;
        for (const auto& h : hands) {
            std::vector<Card> seven{h[0], h[1]};
            seven.insert(seven.end(), board.begin(), board.end());
            ranks.push_back(rankOf(seven));
        }
        const Rank best = *std::max_element(ranks.begin(), ranks.end());
        const double winners = static_cast<double>(std::count(ranks.begin(), ranks.end(), best));
        for (std::size_t p = 0; p < q.hands.size(); ++p)
            if (ranks[p] == best) share[p] += 1.0 / winners;
        deals += 1;
    };
    auto opponents = [&](auto&& self, int left) -> void {
        if (left == 0) return score();
        for (std::size_t a = 0; a < rest.size(); ++a)
            for (std::size_t b = a + 1; b < rest.size(); ++b) {
                if (used[a] || used[b]) continue;
                used[a] = used[b] = true;
                hands.push_back({rest[a], rest[b]});
                self(self, left - 1);
                hands.pop_back();
                used[a] = used[b] = false;
            }
    };
    auto deal = [&](auto&& self, std::size_t from) -> void {
        if (board.size() == 5) return opponents(opponents, q.opponents);
        for (std::size_t a = from; a < rest.size(); ++a) {
            used[a] = true;
            board.push_back(rest[a]);
            self(self, a + 1);
            board.pop_back();
            used[a] = false;
        }
    };
    deal(deal, 0);
    for (double& s : share) s /= deals;
    return share;
}

// ---- tests ----

TEST(Equity, WellKnownMatchups) {
    struct Case {
        EquityQuery q;
        double want;  // the first hand's share
        double within;
    };
    const std::vector<Case> cases{
        // a pair of aces against a pair of kings all-in before the flop
        {query({{"As", "Ah"}, {"Ks", "Kh"}}, {}), 0.82, 0.01},
        // an ace-king dominates an ace-queen; a small pair against two overcards is about even
        {query({{"Ac", "Kd"}, {"Ah", "Qs"}}, {}), 0.74, 0.015},
        {query({{"Ah", "Kh"}, {"2c", "2d"}}, {}), 0.50, 0.015},
        // a set on the flop against an overpair
        {query({{"7c", "7d"}, {"As", "Ad"}}, {"7h", "2s", "9c"}), 0.91, 0.015},
        // the aces against one hand nobody knows (sampled)
        {query({{"As", "Ah"}}, {}, 1), 0.852, 0.006},
    };
    for (const Case& x : cases) {
        const EquityAnswer a = computeEquity(x.q);
        ASSERT_EQ(a.equity.size(), x.q.hands.size()) << describe(x.q);
        EXPECT_NEAR(a.equity[0], x.want, x.within) << describe(x.q);
        EXPECT_EQ(a.exact, x.q.opponents == 0) << describe(x.q);
    }
    // Exactly: 1,712,304 boards, ties split.
    const EquityAnswer aces = computeEquity(query({{"As", "Ah"}, {"Ks", "Kh"}}, {}));
    EXPECT_NEAR(aces.equity[0] + aces.equity[1], 1.0, 1e-12);
}

TEST(Equity, TheExactCountIsThePlainEnumerationOverTheReferenceLadder) {
    const std::vector<EquityQuery> cases{
        query({{"As", "Ah"}, {"Ks", "Kh"}}, {"2c", "7d", "9h"}),
        // draws to straights, flushes and the mountain against a made pair
        query({{"Tc", "9c"}, {"Ah", "Kd"}, {"Qs", "Qd"}}, {"Jc", "8c", "2h"}),
        // the board plays for both: mostly split pots
        query({{"Ah", "2c"}, {"Ad", "2s"}}, {"Kc", "Qd", "Jh", "3s"}),
        // one hand against a hand nobody knows, on the turn and on the river
        query({{"7h", "7d"}}, {"8s", "9s", "Ts", "2c"}, 1),
        query({{"As", "Ks"}, {"5d", "4d"}}, {"Qs", "Js", "3d", "2d", "9h"}, 1),
    };
    for (const EquityQuery& q : cases) {
        const EquityAnswer a = computeEquity(q);
        ASSERT_TRUE(a.exact) << describe(q);
        EXPECT_EQ(a.samples, 0);
        EXPECT_TRUE(a.interval.empty());
        const std::vector<double> plain = plainEquity(q, houseRank);
        for (std::size_t p = 0; p < plain.size(); ++p)
            EXPECT_NEAR(a.equity[p], plain[p], 1e-12) << describe(q) << " hand " << p;
    }
}

// The 95 % intervals of many sampled answers (their own seeds) hold the exact figure about 95 times
// in 100, and the samples are unbiased: their mean over all runs lies close to the exact figure.
TEST(Equity, SampledAnswersCoverTheExactOneAsTheirIntervalsSay) {
    EquityQuery q = query({{"Tc", "9c"}, {"Ah", "Kd"}, {"Qs", "Qd"}}, {"Jc"});
    const EquityAnswer exact = computeEquity(q);
    ASSERT_TRUE(exact.exact);
    q.exactLimit = 0;
    q.samples = 4000;
    constexpr int kRuns = 80;
    int covered = 0;
    std::array<double, 3> meanOfRuns{};
    for (int run = 0; run < kRuns; ++run) {
        q.seed = static_cast<std::uint64_t>(run) + 1;
        const EquityAnswer sampled = computeEquity(q);
        ASSERT_FALSE(sampled.exact);
        ASSERT_EQ(sampled.samples, 4000);
        ASSERT_EQ(sampled.interval.size(), 3u);
        for (std::size_t p = 0; p < 3; ++p) {
            covered += sampled.interval[p][0] <= exact.equity[p] && exact.equity[p] <= sampled.interval[p][1];
            EXPECT_LT(sampled.interval[p][1] - sampled.interval[p][0], 0.035);  // about 3 points at 4000
            meanOfRuns[p] += sampled.equity[p] / kRuns;
        }
    }
    const double coverage = covered / (3.0 * kRuns);
    EXPECT_GT(coverage, 0.88);
    EXPECT_LT(coverage, 0.995);
    for (std::size_t p = 0; p < 3; ++p) EXPECT_NEAR(meanOfRuns[p], exact.equity[p], 0.004) << "hand " << p;
    // The sampling has its own generator: the same seed, the same answer.
    EXPECT_EQ(computeEquity(q).equity, computeEquity(q).equity);
}

TEST(Equity, ExactWhenCheapSampledOtherwise) {
    EXPECT_EQ(exactEvaluations(query({{"As", "Ah"}, {"Ks", "Kh"}}, {})), 2 * 1'712'304);
    EXPECT_EQ(exactEvaluations(query({{"As", "Ah"}}, {"2c", "7d", "9h"}, 1)), 2 * 1081 * 990);
    EXPECT_TRUE(computeEquity(query({{"As", "Ah"}}, {"2c", "7d", "9h"}, 1)).exact);
    EXPECT_FALSE(computeEquity(query({{"As", "Ah"}}, {"2c", "7d", "9h"}, 2)).exact);
    // A finished board with one known hand alone: it takes the whole pot.
    const EquityAnswer alone = computeEquity(query({{"2c", "3d"}}, {"As", "Kh", "9s", "8d", "7c"}));
    EXPECT_EQ(alone.equity, std::vector<double>{1.0});
}

TEST(Equity, ProblemsAreNamed) {
    struct Case {
        EquityQuery q;
        std::string mentions;
    };
    EquityQuery none;
    EquityQuery ten = query({{"As", "Ah"}}, {});
    ten.hands[0][1] = Card(0, PAE_TYPE::HEART);
    EquityQuery crowd = query({{"As", "Ah"}}, {}, 23);
    EquityQuery negative = query({{"As", "Ah"}}, {}, -1);
    EquityQuery six = query({{"As", "Ah"}}, {"2c", "3c", "4c", "5c", "6c", "7c"});
    const std::vector<Case> cases{
        {none, "no known hand"},
        {ten, "not a playing card"},
        {query({{"As", "Ah"}, {"Kd", "As"}}, {}), "card given twice: As"},
        {query({{"As", "Ah"}}, {"Ah", "2c", "3c"}), "card given twice: Ah"},
        {six, "at most five"},
        {negative, "opponents must be 0 or more"},
        {crowd, "more hands than one deck"},
    };
    for (const Case& x : cases) {
        const auto problem = equityProblem(x.q);
        ASSERT_TRUE(problem) << x.mentions;
        EXPECT_NE(problem->find(x.mentions), std::string::npos) << *problem;
        EXPECT_THROW(computeEquity(x.q), std::invalid_argument) << x.mentions;
    }
    EXPECT_FALSE(equityProblem(query({{"As", "Ah"}}, {}, 21)));  // 22 hands and a board: 49 cards
}

// The house ladder names the broadway straight the mountain and puts it above every straight and
// below every flush, which is where the standard ladder has it; the wheel is the lowest straight
// in both. On seven-card hands the two ladders order every pair the same way, so no equity moves:
// checked on random pairs, on pairs chosen around straights, and on a matchup full of straights.
TEST(Equity, TheHouseLadderOrdersHandsAsTheStandardOneDoes) {
    auto sign = [](const Rank& a, const Rank& b) { return (a > b) - (a < b); };
    const std::vector<std::pair<std::vector<Card>, std::vector<Card>>> chosen{
        {cards({"As", "Kd", "Qh", "Jc", "10s", "2d", "3c"}), cards({"Ks", "Qd", "Jh", "10c", "9s", "2h", "3d"})},
        {cards({"As", "2d", "3h", "4c", "5s", "Kd", "Kc"}), cards({"6s", "2h", "3d", "4h", "5d", "Qd", "Jc"})},
        {cards({"As", "Kd", "Qh", "Jc", "10s", "9d", "8c"}), cards({"2h", "7h", "9h", "Jh", "Kh", "3c", "4d"})},
        {cards({"As", "Kd", "Qh", "Jc", "10s", "9d", "8c"}), cards({"Ad", "Kh", "Qd", "Jd", "10c", "2c", "3c"})},
    };
    for (const auto& [a, b] : chosen)
        EXPECT_EQ(sign(houseRank(a), houseRank(b)), sign(standardRank(a), standardRank(b)));

    std::mt19937 rng(11);
    std::vector<Card> deck;
    for (int number = 1; number <= 13; ++number)
        for (int suit = 0; suit < 4; ++suit) deck.emplace_back(number, static_cast<PAE_TYPE>(suit));
    for (int i = 0; i < 20000; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const std::vector<Card> a(deck.begin(), deck.begin() + 7), b(deck.begin() + 7, deck.begin() + 14);
        ASSERT_EQ(sign(houseRank(a), houseRank(b)), sign(standardRank(a), standardRank(b))) << "pair " << i;
    }

    const EquityQuery straights = query({{"Ah", "Kd"}, {"9c", "8d"}, {"Qs", "9s"}}, {"Jc", "Td", "2h", "3s"});
    const std::vector<double> house = computeEquity(straights).equity;
    const std::vector<double> standard = plainEquity(straights, standardRank);
    for (std::size_t p = 0; p < house.size(); ++p) EXPECT_NEAR(house[p], standard[p], 1e-12) << "hand " << p;
}

}  // namespace
}  // namespace velmora
