/*
 * Works out each known hand's share of the pot, either by counting every way the unseen cards can
 * fall or by dealing random samples of them. Both ways write seven-card seats into a batch scorer,
 * whose running sums are then turned into means and, for samples, intervals. The choice rests on
 * an estimate of the evaluations an exact count takes, held against the query's limit. A query has
 * to pass the problem check before a deal is built from it, because the building indexes by card
 * code and subtracts the board size unchecked. The scorer must be flushed before its sums are
 * read.
 */
#include "core/equity.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/card_text.hpp"
#include "core/jokbo.hpp"

namespace velmora {
namespace {

constexpr int kDeckSize = 52;
constexpr int kBoardSize = 5;

// The 52 cards by code.
std::array<Card, kDeckSize> allCards() {
    std::array<Card, kDeckSize> out{};
    for (int number = 1; number <= 13; ++number)
        for (int suit = 0; suit < 4; ++suit) {
            const Card c(number, static_cast<PAE_TYPE>(suit));
            // Each card is stored at the index of its own code, so the order of the result follows
            // the codes and not these loops.
            out[c.code] = c;
        }
    return out;
}

// A small fast generator (xoshiro256**), seeded through splitmix64.
class Generator {
public:
    explicit Generator(std::uint64_t seed) {
        // The mixing step is one-to-one and the four words start from different values, so at most
        // one word can be zero. The generator needs that, since an all-zero state would return
        // zero for ever.
        for (auto& word : s_) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // 0..n-1 (multiply and shift: the bias is below 2^-32 for a deck's sizes)
    std::uint32_t below(std::uint32_t n) {
        // The upper 32 bits are treated as a fraction of n: with n = 52 and an upper half of 2^31,
        // the product shifted down gives 26.
        return static_cast<std::uint32_t>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }

private:
    // k has to lie in 1..63, as a shift by 64 is undefined; the callers pass 7 and 45.
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> s_{};
};

// Scores deals in batches: each deal is every player's seven cards (the known hands first), the
// keys of a batch come from one call, and each deal's pot goes to its highest keys in equal parts.
class Scorer {
public:
    Scorer(std::size_t players, std::size_t known)
        : players_(players),
          known_(known),
          cards_(kBatch * players * 7),
          keys_(kBatch * players),
          sum_(known, 0.0),
          sumSquares_(known, 0.0) {}

    // The place for the next deal's cards: players × 7, player by player.
    Card* next() {
        // The full batch is scored only when another place is wanted, because the caller fills a
        // place after this returns. Scoring as the last place is handed out would read a deal not
        // yet written.
        if (filled_ == kBatch) flush();
        return cards_.data() + (filled_++) * players_ * 7;
    }

    // Scores the deals placed so far, including a part-filled batch. Until it runs, those deals
    // are absent from the sums and from deals(). With nothing waiting it does nothing, so a second
    // call does not count deals twice.
    void flush() {
        if (filled_ == 0) return;
        JokBo::jokBoKeys(std::span<const Card>(cards_.data(), filled_ * players_ * 7),
                         std::span<JokboKey>(keys_.data(), filled_ * players_));
        for (std::size_t d = 0; d < filled_; ++d) {
            const JokboKey* k = keys_.data() + d * players_;
            const JokboKey best = *std::max_element(k, k + players_);
            // Unknown opponents count among the winners even though only known hands keep sums. If
            // a known hand ties with one opponent, the share is 0.5, adding 0.5 to its sum and
            // 0.25 to its squares.
            const auto winners = static_cast<double>(std::count(k, k + players_, best));
            const double share = 1.0 / winners;
            for (std::size_t p = 0; p < known_; ++p) {
                if (k[p] != best) continue;
                sum_[p] += share;
                sumSquares_[p] += share * share;
            }
        }
        deals_ += static_cast<std::int64_t>(filled_);
        filled_ = 0;
    }

    std::int64_t deals() const { return deals_; }
    const std::vector<double>& sums() const { return sum_; }
    const std::vector<double>& sumSquares() const { return sumSquares_; }

private:
    // Fixes the buffer sizes for the scorer's lifetime: with two players, 256 deals take 3584
    // cards and 512 keys.
    static constexpr std::size_t kBatch = 256;
    std::size_t players_, known_;
    std::vector<Card> cards_;
    std::vector<JokboKey> keys_;
    std::size_t filled_ = 0;
    std::int64_t deals_ = 0;
    std::vector<double> sum_, sumSquares_;
};

struct Deal {
    std::vector<Card> board;                 // the known community cards
    std::vector<std::array<Card, 2>> hands;  // known hands
    std::vector<Card> rest;                  // the cards nobody has seen
    std::size_t players = 0;
    std::size_t missing = 0;  // community cards still to come
    std::size_t opponents = 0;

    // Writes one deal: the known hands, then the opponents' cards, each over the full board.
    void write(Card* out, const Card* boardRest, const Card* opponentCards) const {
        // The known board and the missing cards together make exactly five, so this array is full
        // before it is copied to places 2 to 6 of each seat. The caller provides room for players
        // × 7 cards.
        std::array<Card, kBoardSize> full{};
        std::copy(board.begin(), board.end(), full.begin());
        std::copy(boardRest, boardRest + missing, full.begin() + static_cast<std::ptrdiff_t>(board.size()));
        for (std::size_t p = 0; p < players; ++p) {
            Card* seat = out + p * 7;
            if (p < hands.size()) {
                seat[0] = hands[p][0];
                seat[1] = hands[p][1];
            } else {
                // Opponents are numbered after the known hands: with two known hands, seat 2 reads
                // opponent cards 0 and 1, and seat 3 reads 2 and 3.
                seat[0] = opponentCards[2 * (p - hands.size())];
                seat[1] = opponentCards[2 * (p - hands.size()) + 1];
            }
            std::copy(full.begin(), full.end(), seat + 2);
        }
    }
};

Deal dealOf(const EquityQuery& q) {
    Deal d;
    d.board = q.board;
    d.hands = q.hands;
    d.opponents = static_cast<std::size_t>(q.opponents);
    d.players = q.hands.size() + d.opponents;
    // This is unsigned arithmetic, so a board of more than five cards would wrap to a huge count;
    // equityProblem rejects it beforehand.
    d.missing = kBoardSize - q.board.size();
    std::array<bool, kDeckSize> seen{};
    for (const auto& h : q.hands)
        for (const Card& c : h) seen[c.code] = true;
    for (const Card& c : q.board) seen[c.code] = true;
    // The unseen cards are listed in code order, whatever order the query gave its cards in, so
    // equal seeds start from the same deck.
    for (const Card& c : allCards())
        if (!seen[c.code]) d.rest.push_back(c);
    return d;
}

// Every assignment counted once: the missing board cards as a set, then each opponent's two cards
// as a set from what is left (the opponents are told apart, which weighs every deal the same).
void enumerate(const Deal& d, Scorer& scorer) {
    const std::size_t n = d.rest.size();
    std::vector<Card> boardRest(d.missing), opponentCards(2 * d.opponents);
    // Shared by both recursions below: the board marks its cards here and the opponents skip them.
    // Each level clears its own marks on the way back.
    std::vector<bool> used(n, false);

    // The opponents' hands, one after the other, over the cards not yet used.
    auto opponents = [&](auto&& self, std::size_t o) -> void {
        if (o == d.opponents) {
            d.write(scorer.next(), boardRest.data(), opponentCards.data());
            return;
        }
        // Each opponent searches from the first card again, because giving two opponents each
        // other's hands is a different deal. Starting b after a keeps one hand from counting
        // twice. With four cards left and two opponents that makes 6 × 1 = 6 deals.
        for (std::size_t a = 0; a < n; ++a) {
            if (used[a]) continue;
            used[a] = true;
            for (std::size_t b = a + 1; b < n; ++b) {
                if (used[b]) continue;
                used[b] = true;
                opponentCards[2 * o] = d.rest[a];
                opponentCards[2 * o + 1] = d.rest[b];
                self(self, o + 1);
                used[b] = false;
            }
            used[a] = false;
        }
    };
    // The board's missing cards in increasing places.
    auto board = [&](auto&& self, std::size_t i, std::size_t from) -> void {
        if (i == d.missing) {
            opponents(opponents, 0);
            return;
        }
        // Starting at `from` yields each set of board cards once, and no check of `used` is needed
        // because the cards taken so far lie before it.
        for (std::size_t a = from; a < n; ++a) {
            used[a] = true;
            boardRest[i] = d.rest[a];
            self(self, i + 1, a + 1);
            used[a] = false;
        }
    };
    board(board, 0, 0);
    scorer.flush();
}

// Deals samples from a deck of the unseen cards that each sample shuffles further.
struct Sampling {
    Sampling(const Deal& d, std::uint64_t seed) : gen(seed), deck(d.rest) {}
    void run(const Deal& d, std::int64_t samples, Scorer& scorer) {
        // The limit on players in equityProblem keeps this within the deck, so the range passed to
        // below() stays at least 1.
        const std::size_t need = d.missing + 2 * d.opponents;
        const auto n = static_cast<std::uint32_t>(deck.size());
        for (std::int64_t s = 0; s < samples; ++s) {
            // A partial shuffle: the first `need` places get a uniform draw of distinct cards.
            for (std::size_t i = 0; i < need; ++i) {
                const std::size_t j = i + gen.below(n - static_cast<std::uint32_t>(i));
                // The deck is not put back in order between samples. Swaps only rearrange it, and
                // a partial shuffle is uniform from whatever order it starts in.
                std::swap(deck[i], deck[j]);
            }
            d.write(scorer.next(), deck.data(), deck.data() + d.missing);
        }
        // Leaves deals() exact after every run, which advance() relies on to work out how many
        // samples remain.
        scorer.flush();
    }
    Generator gen;
    std::vector<Card> deck;
};

EquityAnswer answerOf(const Scorer& scorer, std::size_t known, bool exact) {
    EquityAnswer out;
    out.exact = exact;
    out.samples = exact ? 0 : scorer.deals();
    const auto n = static_cast<double>(scorer.deals());
    for (std::size_t p = 0; p < known; ++p) {
        const double mean = n > 0 ? scorer.sums()[p] / n : 0.0;
        out.equity.push_back(mean);
        // Four samples with two wins and two losses have mean 0.5 and variance (0.5 - 0.25) × 4 /
        // 3 = 0.333. The lower bound of zero absorbs small negative results of rounding. A single
        // sample has no spread to measure and takes 0.25, the largest variance a value within 0..1
        // can have.
        if (!exact) {
            // The shares' own variance (ties make them more than 0 or 1), over the sample mean.
            const double variance = n > 1 ? std::max(0.0, (scorer.sumSquares()[p] / n - mean * mean) * n / (n - 1))
                                          : 0.25;
            // With no samples the half width of 1 around a mean of 0 gives the whole range 0..1.
            const double half = n > 0 ? 1.959964 * std::sqrt(variance / n) : 1.0;
            out.interval.push_back({std::max(0.0, mean - half), std::min(1.0, mean + half)});
        }
    }
    return out;
}

std::int64_t choose(std::int64_t n, std::int64_t k) {
    if (k < 0 || k > n) return 0;
    double r = 1;
    // Every intermediate value is itself a binomial coefficient: choose(45, 2) goes 1, 45, 990.
    // Working in double avoids integer overflow in the products.
    for (std::int64_t i = 0; i < k; ++i) r = r * static_cast<double>(n - i) / static_cast<double>(i + 1);
    return static_cast<std::int64_t>(std::llround(r));
}

}  // namespace

std::optional<std::string> equityProblem(const EquityQuery& q) {
    if (q.hands.empty()) return "no known hand: list at least one";
    if (q.board.size() > kBoardSize) return "the board holds at most five cards";
    if (q.opponents < 0) return "opponents must be 0 or more";
    const std::int64_t players = static_cast<std::int64_t>(q.hands.size()) + q.opponents;
    // Five places are kept for the board even when it is empty, so 23 players (51 cards) fit and
    // 24 (53 cards) do not.
    if (2 * players + kBoardSize > kDeckSize) return "more hands than one deck can deal";
    // Zero passes, since the sampler's state replaces it with the default count.
    if (q.samples < 0 || q.samples > EquityQuery::MOST_SAMPLES) return "samples must lie between 1 and 100000000";
    std::array<bool, kDeckSize> seen{};
    auto take = [&](const Card& c) -> std::optional<std::string> {
        // The code is checked before it is used as an index into `seen`, which hands and board
        // share so that a repeat between them is found too.
        if (!c.isValid() || c.code >= kDeckSize) return std::string("not a playing card");
        if (seen[c.code]) return "card given twice: " + cardText(c);
        seen[c.code] = true;
        return std::nullopt;
    };
    for (const auto& h : q.hands)
        for (const Card& c : h)
            if (auto p = take(c)) return p;
    for (const Card& c : q.board)
        if (auto p = take(c)) return p;
    return std::nullopt;
}

std::int64_t exactEvaluations(const EquityQuery& q) {
    const std::int64_t players = static_cast<std::int64_t>(q.hands.size()) + q.opponents;
    std::int64_t left = kDeckSize - 2 * static_cast<std::int64_t>(q.hands.size()) -
                        static_cast<std::int64_t>(q.board.size());
    const std::int64_t missing = kBoardSize - static_cast<std::int64_t>(q.board.size());
    // Two known hands and an empty board give choose(48, 5) × 2 = 3,424,608, within the default
    // limit. One known hand against one opponent gives choose(50, 5) × 2 × choose(45, 2), about
    // 4.2 billion, and is sampled.
    double work = static_cast<double>(choose(left, missing)) * static_cast<double>(players);
    left -= missing;
    for (int o = 0; o < q.opponents; ++o, left -= 2) work *= static_cast<double>(choose(left, 2));
    // The maximum rounds up to 2^63 as a double, so equality has to saturate as well: converting
    // that value back would overflow.
    if (work >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(work);
}

EquityAnswer computeEquity(const EquityQuery& q) {
    if (auto problem = equityProblem(q)) throw std::invalid_argument("equity: " + *problem);
    if (exactEvaluations(q) > q.exactLimit) {
        EquitySampler sampler(q);
        // advance() cuts this down to the query's sample count.
        sampler.advance(std::numeric_limits<std::int64_t>::max());
        return sampler.answer();
    }
    const Deal d = dealOf(q);
    Scorer scorer(d.players, q.hands.size());
    enumerate(d, scorer);
    return answerOf(scorer, q.hands.size(), true);
}

struct EquitySampler::State {
    explicit State(const EquityQuery& q)
        : deal(dealOf(q)),
          scorer(deal.players, q.hands.size()),
          sampling(deal, q.seed),
          target(q.samples > 0 ? q.samples : EquityQuery::DEFAULT_SAMPLES) {}
    // Has to stay ahead of the scorer and the sampling, which are built from it: members are
    // initialised in the order they are declared.
    Deal deal;
    Scorer scorer;
    Sampling sampling;
    std::int64_t target;
};

EquitySampler::EquitySampler(const EquityQuery& q) {
    if (auto problem = equityProblem(q)) throw std::invalid_argument("equity: " + *problem);
    state_ = std::make_unique<State>(q);
}
// Defined here, where State is complete, because destroying or replacing the unique_ptr needs the
// full type. A moved-from sampler holds no State and can only be destroyed or assigned to.
EquitySampler::~EquitySampler() = default;
EquitySampler::EquitySampler(EquitySampler&&) noexcept = default;
EquitySampler& EquitySampler::operator=(EquitySampler&&) noexcept = default;

std::int64_t EquitySampler::advance(std::int64_t deals) {
    State& s = *state_;
    // With a target of 100,000 and 99,900 dealt, a request for 500 deals 100. A negative request,
    // or one made after the target is reached, deals nothing.
    const std::int64_t n = std::min(deals, s.target - s.scorer.deals());
    if (n > 0) s.sampling.run(s.deal, n, s.scorer);
    return s.scorer.deals();
}

bool EquitySampler::done() const { return state_->scorer.deals() >= state_->target; }

// May be asked before the first advance(); each equity is then 0 with an interval of 0..1.
EquityAnswer EquitySampler::answer() const { return answerOf(state_->scorer, state_->deal.hands.size(), false); }

}  // namespace velmora
