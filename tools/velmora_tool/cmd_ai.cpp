// velmora-tool ai [-n N] < situation.json
//
// Samples the opponents' betting decision for one seat N times (default 10000) and prints the
// counts by action name. The situation is one JSON object:
//
//   {"receive_count":5, "who":2, "isFirstRace":false, "callTotalMoney":"4000", "playMoney":"12000",
//    "pan_money":1000, "board":["Ah","7c","7d"],
//    "seats":[{"seat":2, "cards":["Kd","7s"], "state":"live", "bettingState":"CALL",
//              "beforeBettingState":"CALL", "bettingMoney":"2000", "race_count":0, "money":"50000"}],
//    "seed":1, "n":10000}
//
// Seats not listed are empty. A field left out takes the value of a fresh seat or table
// (receive_count 0, isFirstRace true, amounts 0, state live, actions EMPTY, no seed: a fresh random
// run). Money is decimal text or a JSON integer. `race_count` is the seat's count for the current
// stage. Every listed seat that has not folded holds the board after its pocket cards.
//
// The output is the counts by action name and "reason": the seat's reason for its first sampled
// decision (the table row that matched, the weights, that sample's draws) as fields and as the
// sentence the table shows ("text" in English, "text_ko" in Korean).
#include <algorithm>
#include <climits>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "card_text.hpp"
#include "command.hpp"
#include "core/betting_reason.hpp"
#include "core/json_read.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/utility.hpp"

namespace velmora::tool {
namespace {

using json = nlohmann::json;

// Being noreturn lets the value-returning helpers below end in a call to this without a return
// statement.
[[noreturn]] void bad(const std::string& what) { throw UsageError{"ai: " + what}; }

// Rejecting unknown names keeps a misspelt field from silently falling back to its default.
void onlyKeys(const json& obj, const std::set<std::string>& allowed, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!allowed.count(it.key())) bad("unknown field '" + oneLine(it.key(), 40) + "' in " + where);
}

// Catches the amount parser's error and throws it again through bad(), so it carries the same "ai:
// " prefix as the rest.
Money money(const json& v, const std::string& field) {
    try {
        return amountOf(v, field, true);
    } catch (const UsageError& e) {
        bad(e.message);
    }
}

// The range is checked in 64 bits before narrowing; otherwise 4294967297 would turn into 1. An
// unsigned value too big for int64 wraps to a negative one, which the callers' lower bounds of 0
// or 1 refuse. A number written as 5.0 is not an integer here.
int integer(const json& v, const std::string& field, int lo, int hi) {
    if (!v.is_number_integer()) bad(field + " must be an integer");
    const auto x = v.get<std::int64_t>();
    if (x < lo || x > hi) bad(field + " must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    return static_cast<int>(x);
}

// Tries each enum value's own toString name, the same names aiResult prints, so an action copied
// from the output is accepted. The match is exact, including case.
BETTING_TYPE bettingType(const json& v, const std::string& field) {
    if (v.is_string()) {
        const std::string name = v.get<std::string>();
        for (int k = 0; k <= static_cast<int>(BETTING_TYPE::ALL_IN); ++k)
            if (toString(static_cast<BETTING_TYPE>(k)) == name) return static_cast<BETTING_TYPE>(k);
    }
    bad(field + " must be an action name (EMPTY, SB, BB, DIE, CHECK, CALL, BBING, DDADANG, QUARTER, HALF, ALL_IN)");
}

PLAY_STATUS playStatus(const json& v, const std::string& field) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "live" || s == "PLAYER_LIVE") return PLAY_STATUS::PLAYER_LIVE;
        if (s == "allin" || s == "all_in" || s == "PLAYER_ALL_IN") return PLAY_STATUS::PLAYER_ALL_IN;
        if (s == "die" || s == "PLAYER_DIE") return PLAY_STATUS::PLAYER_DIE;
    }
    bad(field + " must be \"live\", \"allin\" or \"die\"");
}

// The used set is shared by the board and all seats, so a card repeated anywhere in the situation
// is caught, not just within one list.
std::vector<Card> cards(const json& v, const std::string& field, std::size_t most, std::set<int>& used) {
    if (!v.is_array()) bad(field + " must be a list of cards");
    if (v.size() > most) bad(field + " holds at most " + std::to_string(most) + " cards");
    std::vector<Card> out;
    for (const auto& c : v) {
        if (!c.is_string()) bad(field + " must be a list of card texts like \"Ah\"");
        const auto card = parseCard(c.get<std::string>());
        if (!card) bad(field + ": '" + c.get<std::string>() + "' is not a card");
        // With suit values 0 to 3, number times 4 plus suit gives each card its own key: number 7
        // with suit 2 is 30, and number 8 starts at 32. A failed insert means the card was already
        // dealt.
        if (!used.insert(card->number * 4 + static_cast<int>(card->pae_type)).second)
            bad(field + ": " + c.get<std::string>() + " is dealt twice");
        out.push_back(*card);
    }
    return out;
}

}  // namespace

std::string aiResult(const std::string& text, std::optional<int> samples, int mostSamples) {
    json in;
    if (jsonTooDeep(text)) bad("the situation is nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
    try {
        in = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
        bad(std::string("the situation is not JSON: ") + oneLine(e.what()));
    }
    if (!in.is_object()) bad("the situation must be a JSON object");
    onlyKeys(in,
             {"receive_count", "who", "isFirstRace", "callTotalMoney", "playMoney", "pan_money", "board", "seats",
              "seed", "n"},
             "the situation");

    setDebugLogSink([](std::string_view) {});
    PokerInfo::resetTableState();
    PokerManager pm;
    pm.initPokerData();
    pm.cards.clear();

    const int receive = in.contains("receive_count") ? integer(in["receive_count"], "receive_count", 0, 7) : 0;
    PokerInfo::receive_count = static_cast<std::uint8_t>(receive);
    PokerInfo::pan_money = in.contains("pan_money") ? money(in["pan_money"], "pan_money").toInt64Clamped() : 0;
    pm.setBbingMoney(PokerInfo::pan_money);
    if (in.contains("callTotalMoney")) pm.bet.callTotalMoney = money(in["callTotalMoney"], "callTotalMoney");
    if (in.contains("playMoney")) pm.bet.playMoney = money(in["playMoney"], "playMoney");
    if (in.contains("isFirstRace")) {
        if (!in["isFirstRace"].is_boolean()) bad("isFirstRace must be true or false");
        pm.bettingAI.setFirstRace(in["isFirstRace"].get<bool>());
    }
    if (in.contains("n")) samples = integer(in["n"], "n", 1, 100'000'000);
    const int n = std::min(samples.value_or(10000), mostSamples);

    std::set<int> used;
    const std::vector<Card> board = in.contains("board") ? cards(in["board"], "board", 5, used) : std::vector<Card>{};
    std::vector<std::unique_ptr<CardPicture>> objects;
    std::vector<CardPicture*> boardObjects;
    for (const Card& c : board) {
        objects.push_back(std::make_unique<CardPicture>(c));
        boardObjects.push_back(objects.back().get());
    }

    if (in.contains("seats")) {
        if (!in["seats"].is_array()) bad("seats must be a list");
        std::set<int> seen;
        for (const auto& s : in["seats"]) {
            if (!s.is_object()) bad("every seat must be an object");
            onlyKeys(
                s,
                {"seat", "cards", "state", "bettingState", "beforeBettingState", "bettingMoney", "race_count", "money"},
                "a seat");
            if (!s.contains("seat")) bad("every seat needs its \"seat\" number");
            const int who = integer(s["seat"], "seat", 0, 6);
            if (!seen.insert(who).second) bad("seat " + std::to_string(who) + " is listed twice");
            const std::string where = "seat " + std::to_string(who);
            pm.setPlayerExist(who, true);
            if (s.contains("money")) pm.setPlayerMoney(who, money(s["money"], where + " money"));
            if (s.contains("state")) pm.setPlayerState(who, playStatus(s["state"], where + " state"));
            if (s.contains("bettingState"))
                pm.setPlayerBettingState(who, bettingType(s["bettingState"], where + " bettingState"));
            if (s.contains("beforeBettingState"))
                pm.seat(who).setPlayerBeforeBettingState(
                    bettingType(s["beforeBettingState"], where + " beforeBettingState"));
            if (s.contains("bettingMoney"))
                pm.setPlayerBettingMoney(who, money(s["bettingMoney"], where + " bettingMoney"));
            if (s.contains("race_count")) {
                // The count belongs to the current stage, so there is none before the first deal.
                const int raceCount = integer(s["race_count"], where + " race_count", 0, 99);
                if (receive < 1) bad(where + " race_count needs receive_count 1 or more (the stage it counts)");
                pm.setPlayerRaceData(who, receive - 1, raceCount);
            }
            if (s.contains("cards")) {
                for (const Card& c : cards(s["cards"], where + " cards", 2, used)) {
                    objects.push_back(std::make_unique<CardPicture>(c));
                    pm.addPlayerCard(who, objects.back().get());
                    pm.addPlayerPoketCard(who, objects.back().get());
                }
            }
            if (pm.getPlayerState(who) != PLAY_STATUS::PLAYER_DIE)
                for (CardPicture* b : boardObjects) pm.addPlayerCard(who, b);
        }
    }

    if (!in.contains("who")) bad("who (the seat that decides) is missing");
    const int who = integer(in["who"], "who", 0, 6);
    if (!pm.playerExist(who)) bad("seat " + std::to_string(who) + " decides but is not listed in seats");

    if (in.contains("seed")) {
        if (!in["seed"].is_number_unsigned()) bad("seed must be a whole number, 0 or more");
        Utility::seedRandom(in["seed"].get<std::uint64_t>());
    }

    std::map<BETTING_TYPE, long> counts;
    ai::Reason first;
    for (int i = 0; i < n; ++i) {
        ++counts[pm.getBettingAI(who)];
        if (i == 0) first = pm.bettingAI.lastReason(who);
    }

    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (int k = static_cast<int>(BETTING_TYPE::DIE); k <= static_cast<int>(BETTING_TYPE::ALL_IN); ++k) {
        const auto kind = static_cast<BETTING_TYPE>(k);
        out[std::string(toString(kind))] = counts.count(kind) ? counts[kind] : 0;
    }
    // The row and the weights are the same for every sample of one situation; the draws are the
    // first sample's.
    nlohmann::ordered_json reason = ai::reasonJson<nlohmann::ordered_json>(first);
    reason["text"] = ai::reasonText(first, false);
    reason["text_ko"] = ai::reasonText(first, true);
    out["reason"] = reason;
    return out.dump();
}

namespace {

int runAi(const std::vector<std::string>& args) {
    std::optional<int> samples;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Needs a value after the option, so a trailing -n with nothing behind it falls through to
        // the unknown argument error.
        if ((args[i] == "-n" || args[i] == "--n") && i + 1 < args.size()) {
            try {
                samples = static_cast<int>(wholeNumber(args[++i], 1, 100'000'000, "-n"));
            } catch (const UsageError& e) {
                bad(e.message);
            }
        } else {
            bad("unknown argument '" + oneLine(args[i], 40) + "' (the situation is read from standard input)");
        }
    }
    // Reads standard input to its end before parsing, so the command waits until the input is
    // closed.
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const std::string result = aiResult(text, samples);
    std::cout << result << '\n';
    return 0;
}

// Constructed during static initialization, which ties the name "ai" and its usage text to runAi
// before main starts.
const RegisterCommand registerAi("ai", "ai [-n N] < situation.json   sample the betting AI for one seat", runAi);

}  // namespace
}  // namespace velmora::tool
