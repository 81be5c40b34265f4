// The ranking's counted blocks against a plain model: after many moves that split blocks and empty
// them, every player's rank and neighbours are what sorting everyone would give.
#include <algorithm>
#include <map>
#include <random>
#include <thread>

#include "server_fixture.hpp"

namespace velmora::server::testing {
namespace {

class RankingBlocks : public ServerFixture {};

TEST_P(RankingBlocks, RanksStayExactWhileBlocksSplitAndEmpty) {
    Storage& storage = server_->storage();
    struct Model {
        std::uint64_t score;
        std::uint64_t reached;  // order in which the score was reached
    };
    std::map<std::string, Model> model;
    std::vector<BulkPlayer> players;
    std::uint64_t clock = 0;
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        std::string id = "p" + std::to_string(i);
        std::uint64_t score = 10'000 + std::uint64_t(i) * 10;
        players.push_back({id, id, "h", std::to_string(score)});
        model[id] = {score, ++clock};
    }
    storage.bulkLoad(players, now_);
    ASSERT_EQ(storage.rankedCount(), std::uint64_t(count));

    // The lowest 900 and the highest 464 players all crowd into a narrow band in the middle, with
    // ties: the band's block splits again and again, the top block empties and goes.
    std::vector<int> movers;
    for (int i = 0; i < 900; ++i) movers.push_back(i);
    for (int i = 1536; i < count; ++i) movers.push_back(i);
    std::mt19937 rng(7);
    std::shuffle(movers.begin(), movers.end(), rng);
    for (int i : movers) {
        std::string id = "p" + std::to_string(i);
        std::uint64_t score = 20'000 + rng() % 60;
        storage.rankInput(id, "h", std::to_string(score));
        if (model[id].score != score) model[id] = {score, ++clock};
    }
    ASSERT_EQ(storage.rankedCount(), std::uint64_t(count));

    std::vector<std::pair<std::string, Model>> order(model.begin(), model.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.second.score != b.second.score ? a.second.score > b.second.score : a.second.reached < b.second.reached;
    });
    for (std::size_t r = 0; r < order.size(); ++r) {
        const auto& [id, m] = order[r];
        RankPlace place = storage.rankInput(id, "h", std::to_string(m.score)).place;  // the same score: only answers
        ASSERT_TRUE(place.mine);
        ASSERT_EQ(place.mine->rank, r + 1) << id;
        ASSERT_EQ(place.above.has_value(), r > 0) << id;
        if (r > 0) {
            ASSERT_EQ(place.above->user_name, order[r - 1].first);
        }
        ASSERT_EQ(place.below.has_value(), r + 1 < order.size()) << id;
        if (r + 1 < order.size()) {
            ASSERT_EQ(place.below->user_name, order[r + 1].first);
            ASSERT_EQ(place.below->rank, r + 2);
        }
    }
    RankList top = storage.topRanks("p5", 100);
    ASSERT_EQ(top.top.size(), 100u);
    for (std::size_t r = 0; r < 100; ++r) EXPECT_EQ(top.top[r].user_name, order[r].first);
    ASSERT_TRUE(top.mine);
    auto at = std::find_if(order.begin(), order.end(), [](const auto& e) { return e.first == "p5"; });
    EXPECT_EQ(top.mine->rank, std::uint64_t(at - order.begin()) + 1);
}

// Ranking inputs sent at the same moment may be stored in one transaction together: each sender
// still gets the answer for its own player and score, and the ranks come out exact.
TEST_P(RankingBlocks, InputsArrivingTogetherEachGetTheirOwnExactAnswer) {
    Storage& storage = server_->storage();
    const int threads = 12, players = 30, rounds = 12;
    std::vector<BulkPlayer> filled;
    for (int i = 0; i < threads * players; ++i) {
        filled.push_back({"p" + std::to_string(i), "name" + std::to_string(i), "h", std::to_string(1000 + i)});
    }
    storage.bulkLoad(filled, now_);
    // Every score is different, so the final order does not depend on which input came first.
    auto scoreOf = [](int player, int round) { return std::to_string(1'000'000 + player * 1000 + round * 7); };
    std::atomic<int> wrong{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                for (int k = 0; k < players; ++k) {
                    int player = t * players + (k * 7 + r) % players;
                    RankInputResult got = storage.rankInput("p" + std::to_string(player), "h", scoreOf(player, r));
                    if (got.access != Access::Granted || !got.place.mine ||
                        got.place.mine->user_name != "name" + std::to_string(player) ||
                        got.place.mine->score != scoreOf(player, r)) {
                        ++wrong;
                    }
                }
            }
        });
    }
    for (auto& th : pool) th.join();
    EXPECT_EQ(wrong.load(), 0);
    ASSERT_EQ(storage.rankedCount(), std::uint64_t(threads * players));
    // The last round left player i with the i-th largest score from the bottom.
    const int n = threads * players;
    for (int i = 0; i < n; ++i) {
        RankPlace place = storage.rankInput("p" + std::to_string(i), "h", scoreOf(i, rounds - 1)).place;
        ASSERT_TRUE(place.mine);
        EXPECT_EQ(place.mine->rank, std::uint64_t(n - i)) << i;
    }
}

VELMORA_BOTH_ENGINES(RankingBlocks);

// An input the database refuses (here a trigger refuses one player's row) fails on its own: the
// inputs that waited beside it are stored and answered.
TEST(RankingInTurn, ARefusedInputFailsAloneAmongInputsWaitingWithIt) {
    TestDatabase db("sqlite");
    auto storage = openStorage(db.target(), 4);
    std::vector<BulkPlayer> filled;
    for (int i = 0; i < 64; ++i) filled.push_back({"p" + std::to_string(i), "p" + std::to_string(i), "h", "10"});
    storage->bulkLoad(filled, 1);
    db.sql(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ranking WHEN NEW.user_id = 'p0' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    std::atomic<int> failed{0}, stored{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < 8; ++t) {
        pool.emplace_back([&, t] {
            for (int r = 1; r <= 20; ++r) {
                int player = (t * 8 + r) % 64;
                try {
                    storage->rankInput("p" + std::to_string(player), "h", std::to_string(100 + r));
                    ++stored;
                } catch (const std::exception&) {
                    if (player == 0) ++failed;
                }
            }
        });
    }
    for (auto& th : pool) th.join();
    int sentForZero = 0;
    for (int t = 0; t < 8; ++t) {
        for (int r = 1; r <= 20; ++r) sentForZero += (t * 8 + r) % 64 == 0;
    }
    EXPECT_EQ(failed.load(), sentForZero);
    EXPECT_EQ(stored.load(), 8 * 20 - sentForZero);
    EXPECT_EQ(storage->rankedCount(), 64u);
    EXPECT_EQ(storage->rankInput("p0", "h", "10").place.mine->score, "10");
}

// Two processes on one SQLite file: equal scores still rank in the order they were reached, though
// each process draws its order numbers from a reservation of its own.
TEST(RankingInTurn, EqualScoresFromTwoProcessesRankInTheOrderTheyArrived) {
    TestDatabase db("sqlite");
    auto first = openStorage(db.target(), 2);
    first->bulkLoad({{"a1", "a1", "h", "1"}, {"b1", "b1", "h", "1"}, {"a2", "a2", "h", "1"}, {"b2", "b2", "h", "1"}},
                    1);
    auto second = openStorage(db.target(), 2);
    first->rankInput("a1", "h", "500");
    second->rankInput("b1", "h", "500");
    first->rankInput("a2", "h", "500");
    second->rankInput("b2", "h", "500");
    const char* order[] = {"a1", "b1", "a2", "b2"};
    for (std::uint64_t r = 0; r < 4; ++r) {
        for (Storage* s : {first.get(), second.get()}) {
            EXPECT_EQ(s->rankInput(order[r], "h", "500").place.mine->rank, r + 1) << order[r];
        }
    }
}

}  // namespace
}  // namespace velmora::server::testing
