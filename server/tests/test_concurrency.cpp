// Sixteen clients at once with mixed requests: no update is lost, no reward is paid twice, and a
// contested first member report binds exactly one secret.
#include <mutex>
#include <random>

#include "server_fixture.hpp"

namespace velmora::server::testing {
namespace {

using nlohmann::json;

// A suite name of its own, so the instantiation at the end runs these tests once per engine.
class Concurrency : public ServerFixture {};

TEST_P(Concurrency, SixteenClientsOfMixedRequestsLoseNothing) {
    const int threads = 16, rounds = 20;
    // start() copies config_ into the server's options, so the server SetUp already started would
    // not see this amount. Restarting keeps the same database, because db_ is left alone.
    config_.referral.inviter_money = "1000";
    stop();
    start();
    join("host");
    for (int t = 0; t < threads; ++t) join("c" + std::to_string(t));

    std::atomic<int> collected{0}, contestedWins{0}, unexpected{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while threads run; the counters are
        // shared by reference and outlive the threads, which are joined below.
        pool.emplace_back([&, t] {
            std::string id = "c" + std::to_string(t), secret = "secret-" + id;
            std::mt19937 rng(t);
            // Seeding with the thread number makes the round repeatable. It lies in 0 to 19, so
            // each client registers the host exactly once.
            int registerAt = static_cast<int>(rng() % rounds);
            // Counts a mismatch in an atomic for a check after the join. A request that got no
            // answer has an empty code and counts too.
            auto expect = [&](const Answer& a, std::initializer_list<const char*> codes) {
                for (const char* c : codes) {
                    if (a.code() == c) return;
                }
                ++unexpected;
            };
            for (int i = 0; i < rounds; ++i) {
                // Scores rise with each round and the clients' ranges never overlap: client 3
                // sends 3000 to 3019, client 4 starts at 4000.
                expect(post("velmora/ranking_input.php", rankPacket(id, 1, std::uint64_t(t) * 1000 + i), secret),
                       {"200"});
                json backup = {{"game_money", std::to_string(i)}, {"coffer_money", ""}, {"item", t}};
                expect(post("velmora/game_data_save.php", savePacket(id, backup.dump()), secret), {"200"});
                expect(post("velmora/ranking_view.php", json{{"user_id", id}}, secret), {"200"});
                if (i == registerAt) expect(post("recommend_input.php", inputPacket(id, "host"), secret), {"200"});
                // All clients collect for the same host, so they compete for the waiting rewards;
                // 201 means none was waiting.
                Answer reward = post("recommend_reward.php", rewardPacket("host"), "secret-host");
                expect(reward, {"200", "201"});
                if (reward.code() == "200") collected += std::stoi(reward.data()["money"].get<std::string>());
            }
            // Every thread tries to be the first to report the same new id, each with its own secret.
            Answer first = post("velmora/member.php", memberPacket("contested"), "secret-" + std::to_string(t));
            // The secrets differ, so one report binds its own and the other fifteen must get 403.
            expect(first, {"200", "403"});
            if (first.code() == "200") ++contestedWins;
        });
    }
    for (auto& th : pool) th.join();

    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(contestedWins.load(), 1);
    // Anything still waiting joins the total, which must be 16 * 1000 = 16000: less means a lost
    // reward, more one paid twice.
    Answer last = post("recommend_reward.php", rewardPacket("host"), "secret-host");
    if (last.code() == "200") collected += std::stoi(last.data()["money"].get<std::string>());
    EXPECT_EQ(collected.load(), threads * 1000) << "each registration pays the inviter exactly once";
    EXPECT_EQ(post("recommend_reward.php", rewardPacket("host"), "secret-host").code(), "201");

    // The host and the contested member sent no score, so only the sixteen clients are ranked.
    EXPECT_EQ(server_->storage().rankedCount(), std::uint64_t(threads));
    Answer view = post("velmora/ranking_view.php", json{{"user_id", ""}});
    const json& list = view.data()["rank_list"];
    ASSERT_EQ(list.size(), std::size_t(threads));
    for (int r = 0; r < threads; ++r) {
        // Place 0 is client 15 with 15019, and place 15 is client 0 with 19.
        int t = threads - 1 - r;  // the larger the thread number, the more money
        EXPECT_EQ(list[r]["user_name"], "player");
        EXPECT_EQ(list[r]["score1"], std::to_string(std::uint64_t(t) * 1000 + rounds - 1)) << r;
    }
    for (int t = 0; t < threads; ++t) {
        std::string id = "c" + std::to_string(t);
        Answer loaded = post("velmora/game_data_load.php", json{{"user_id", id}}, "secret-" + id);
        ASSERT_EQ(loaded.code(), "200");
        // The save travels as a string inside the answer, so it is parsed a second time. Each
        // client saves in sequence, so round 19 must be what remains.
        json b = json::parse(loaded.data().get<std::string>());
        EXPECT_EQ(b["game_money"], std::to_string(rounds - 1)) << id;
        EXPECT_EQ(b["item"], t);
    }
}

TEST_P(Concurrency, TwoPlayersRegisteringEachOtherAtOnceAreRegisteredOneWayOnly) {
    const int pairs = 8;
    for (int i = 0; i < pairs; ++i) {
        join("a" + std::to_string(i));
        join("b" + std::to_string(i));
    }
    std::atomic<int> registered{0}, refused{0}, unexpected{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < pairs; ++i) {
        for (int side = 0; side < 2; ++side) {
            pool.emplace_back([&, i, side] {
                // For pair 3, side 0 has a3 name b3 as inviter while side 1 has b3 name a3.
                std::string me = (side ? "b" : "a") + std::to_string(i), other = (side ? "a" : "b") + std::to_string(i);
                std::string got = post("recommend_input.php", inputPacket(me, other), "secret-" + me).code();
                if (got == "200")
                    ++registered;
                else if (got == "303")
                    ++refused;
                else
                    ++unexpected;
            });
        }
    }
    for (auto& th : pool) th.join();
    EXPECT_EQ(registered.load(), pairs);
    EXPECT_EQ(refused.load(), pairs);
    EXPECT_EQ(unexpected.load(), 0);
    int paid = 0;
    for (int i = 0; i < pairs; ++i) {
        // Either side may win the race, so both are asked for a reward and just one may have it.
        for (const std::string& id : {"a" + std::to_string(i), "b" + std::to_string(i)}) {
            if (post("recommend_reward.php", rewardPacket(id), "secret-" + id).code() == "200") ++paid;
        }
    }
    EXPECT_EQ(paid, pairs) << "one inviter's reward per pair";
}

VELMORA_BOTH_ENGINES(Concurrency);

}  // namespace
}  // namespace velmora::server::testing
