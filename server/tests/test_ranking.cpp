// The ranking's counted blocks against a plain model: after many moves that split blocks and empty
// them, every player's rank and neighbours are what sorting everyone would give.
#include <algorithm>
#include <map>
#include <random>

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

VELMORA_BOTH_ENGINES(RankingBlocks);

}  // namespace
}  // namespace velmora::server::testing
