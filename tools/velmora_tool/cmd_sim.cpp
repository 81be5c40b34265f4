// velmora-tool sim --room R --hands N [--seed S] [--human ai|call] [--no-arrange] [--ev-loss [SAMPLES]]
//
// Plays N complete hands through the hand driver: seats 1 to 6 by the betting AI, seat 0 by the AI
// or by always checking or calling. The player starts with the room's entry money and is given it
// again (the run goes on) whenever it goes broke; opponents come and go by the leaving rules.
// Prints one JSON object with the run's figures. With --ev-loss the player's equity is taken at each
// of its decisions (against the seats still in the hand; exact when cheap, else SAMPLES deals, 2000
// by default, from a generator of its own, so the hands played stay the same) and the run adds the
// expected chips the player's policy lost per hand, as the table's coach counts them.
#include <array>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command.hpp"
#include "core/coach.hpp"
#include "core/hand_driver.hpp"
#include "core/poker_manager.hpp"
#include "core/whatoo_utility.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"

namespace velmora::tool {
namespace {

// Puts the flag first so that calls read in command-line order; the flag's name ends up in the
// error when the text is no whole number from lo to hi.
std::int64_t parseCount(const std::string& flag, const std::string& text, std::int64_t lo, std::int64_t hi) {
    return wholeNumber(text, lo, hi, flag);
}

// Average of a over n; a count of zero or less gives 0.0 instead of a division by zero.
double ratio(const Money& a, std::int64_t n) { return n > 0 ? a.toDouble() / static_cast<double>(n) : 0.0; }

int runSim(const std::vector<std::string>& args) {
    std::optional<int> room;
    std::optional<std::int64_t> hands;
    std::uint64_t seed = 1;
    bool humanCalls = false;
    bool arrange = true;
    std::int64_t evSamples = 0;  // 0: no expected-loss figures
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--room")
            room = static_cast<int>(parseCount(a, value(), 0, LobyInfo::ROOM_COUNT - 1));
        else if (a == "--hands")
            hands = parseCount(a, value(), 1, 100'000'000);
        else if (a == "--seed")
            seed = static_cast<std::uint64_t>(parseCount(a, value(), 0, INT64_MAX));
        else if (a == "--human") {
            const std::string& h = value();
            if (h == "ai")
                humanCalls = false;
            else if (h == "call")
                humanCalls = true;
            else
                throw UsageError{"--human is 'ai' or 'call', got '" + h + "'"};
        } else if (a == "--no-arrange")
            arrange = false;
        else if (a == "--ev-loss") {
            evSamples = 2000;
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
                evSamples = parseCount(a, args[++i], 1, 1'000'000);
        } else
            throw UsageError{"sim: unknown argument '" + a + "'"};
    }
    if (!room) throw UsageError{"sim needs --room R (0 to 6)"};
    if (!hands) throw UsageError{"sim needs --hands N"};

    setDebugLogSink([](std::string_view) {});
    Utility::seedRandom(seed);
    WhaTooUtility::seed(seed ^ 0x5DEECE66DULL);
    LobyInfo::enter_room_number = *room;
    LobyInfo::vip_money_number = 0;
    PokerInfo::resetTableState();
    PokerInfo::pan_money = *room == LobyInfo::VIP_ROOM ? LobyInfo::VIP_ROOM_GAME_MONEY[0]
                                                       : LobyInfo::ROOM_GAME_MONEY[static_cast<std::size_t>(*room)];
    const Money entryMoney(LobyInfo::ROOM_ENTER_MONEY[static_cast<std::size_t>(*room)]);

    PokerManager pm;
    HandDriver::Config config;
    config.room = *room;
    config.arrange = arrange;
    config.humanMoney = [entryMoney] { return entryMoney; };
    HandDriver driver(pm, config);

    // Chosen actions by stage (the cards each seat holds when it decides) and kind.
    constexpr std::size_t kStages = PokerInfo::CARD_RECEIVE_COUNT + 1;
    constexpr std::size_t kKinds = static_cast<std::size_t>(BETTING_TYPE::ALL_IN) + 1;
    std::array<std::array<std::int64_t, kKinds>, kStages> chosen{};
    std::vector<coach::Decision> decisions;  // the player's, in the hand being played
    std::int64_t evDecisions = 0, evMistakes = 0;
    double evLoss = 0;
    auto policy = [&](HandDriver& d, int seat) {
        BETTING_TYPE kind;
        if (seat == 0 && humanCalls)
            kind = d.pokerManager().getCallMoney(0).sign() == 0 ? BETTING_TYPE::CHECK : BETTING_TYPE::CALL;
        else
            kind = d.pokerManager().getBettingAI(seat);
        if (seat == 0 && evSamples > 0) {
            if (auto q = coach::seatQuery(d.pokerManager(), 0)) {
                q->samples = evSamples;
                q->exactLimit = 20'000;
                q->seed = seed ^ (static_cast<std::uint64_t>(evDecisions) * 0x9E3779B97F4A7C15ULL);
                ++evDecisions;
                decisions.push_back(coach::decisionNow(d.pokerManager(), 0, kind, computeEquity(*q).equity[0]));
            }
        }
        const auto stage = static_cast<std::size_t>(PokerInfo::receive_count);
        const auto k = static_cast<std::size_t>(kind);
        if (stage < kStages && k < kKinds) ++chosen[stage][k];
        return kind;
    };

    std::int64_t wins = 0, opened = 0, allFolded = 0, resets = 0, refused = 0, leavers = 0, actions = 0;
    Money net, potSum;
    auto observer = [&](const HandStep& step) {
        if (step.kind == HandStep::LEAVE && step.seat != 0) ++leavers;
    };
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t h = 0; h < *hands; ++h) {
        decisions.clear();
        const HandDriver::HandSummary s = driver.playHandWith(policy, observer);
        if (evSamples > 0) {
            const coach::Verdict v = coach::judge(decisions);
            evLoss += v.totalLoss;
            evMistakes += v.worst >= 0 ? 1 : 0;
        }
        for (int w : s.winners)
            if (w == 0) ++wins;
        opened += s.cardsOpened ? 1 : 0;
        allFolded += s.allDie ? 1 : 0;
        resets += s.humanLeft ? 1 : 0;
        refused += s.refused;
        actions += s.actions;
        net += s.humanAfter - s.humanBefore;
        potSum += s.pot;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::int64_t n = *hands;

    nlohmann::ordered_json out;
    out["room"] = *room;
    out["arranged"] = arrange;
    out["human"] = humanCalls ? "call" : "ai";
    out["seed"] = seed;
    out["hands"] = n;
    out["seconds"] = seconds;
    out["hands_per_second"] = seconds > 0 ? static_cast<double>(n) / seconds : 0.0;
    out["player_wins"] = wins;
    out["player_win_share"] = static_cast<double>(wins) / static_cast<double>(n);
    out["player_net_per_hand"] = ratio(net, n);
    out["player_net_total"] = net.str();
    out["player_net_per_hand_in_stakes"] = ratio(net, n) / static_cast<double>(PokerInfo::pan_money);
    out["player_resets"] = resets;
    out["showdown_share"] = static_cast<double>(opened) / static_cast<double>(n);
    out["all_folded_share"] = static_cast<double>(allFolded) / static_cast<double>(n);
    out["average_pot"] = ratio(potSum, n);
    out["opponents_left"] = leavers;
    out["actions"] = actions;
    out["refused_actions"] = refused;
    if (evSamples > 0) {
        // Expected chips the player's policy lost against the better of calling and folding at each
        // decision, counting the pot as it stood.
        out["player_decisions_judged"] = evDecisions;
        out["player_expected_loss_per_hand"] = evLoss / static_cast<double>(n);
        out["player_expected_loss_per_hand_in_stakes"] = evLoss / static_cast<double>(n) /
                                                         static_cast<double>(PokerInfo::pan_money);
        out["hands_with_a_costly_decision"] = static_cast<double>(evMistakes) / static_cast<double>(n);
    }
    // Per stage (2: the pocket race, 5, 6, 7: after each community deal) how often each action was
    // chosen, as counts and as shares of the stage's decisions.
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    nlohmann::ordered_json shares = nlohmann::ordered_json::object();
    for (std::size_t stage = 0; stage < kStages; ++stage) {
        std::int64_t total = 0;
        for (std::int64_t count : chosen[stage]) total += count;
        if (total == 0) continue;
        nlohmann::ordered_json c = nlohmann::ordered_json::object();
        nlohmann::ordered_json sh = nlohmann::ordered_json::object();
        for (std::size_t k = 0; k < kKinds; ++k) {
            const std::int64_t count = chosen[stage][k];
            if (count == 0) continue;
            const std::string name(toString(static_cast<BETTING_TYPE>(k)));
            c[name] = count;
            sh[name] = static_cast<double>(count) / static_cast<double>(total);
        }
        counts[std::to_string(stage)] = c;
        shares[std::to_string(stage)] = sh;
    }
    out["actions_by_stage"] = counts;
    out["action_share_by_stage"] = shares;
    std::cout << out.dump(2) << '\n';
    return 0;
}

const RegisterCommand registerSim(
    "sim",
    "sim --room R --hands N [--seed S] [--human ai|call] [--no-arrange] [--ev-loss [SAMPLES]]   simulate whole hands",
    runSim);

}  // namespace
}  // namespace velmora::tool
