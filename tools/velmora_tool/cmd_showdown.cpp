// velmora-tool showdown [--debug] < HAND.json : ranks the seats' hands and settles the pot.
//
// Input, one JSON object on standard input:
//   {"seats":[{"seat":0,"cards":["As","Kd"],"total":"1000","state":"live"}, ...],
//    "board":["2c","7d","9h","Js","Qc"], "ante":"100"}
// "seat" 0..6 (each at most once; seats not listed are empty), "cards" the two pocket cards,
// "total" what the seat bet in the hand (decimal text, not counting the ante), "state" one of
// live, allin, die; "board" 0, 3, 4 or 5 community cards; "ante" (optional, decimal text) what every
// listed seat paid before the deal.
// Output, one JSON object: "winners" (seats, in ranking order), "ranking" (the seven entries of the
// ranking list: who, ranking, jokBo) and "payout" (what each seat 0..6 receives, decimal text).
// --debug lets the rules' debug lines through to standard error (in debug builds).
#include <array>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "card_text.hpp"
#include "command.hpp"
#include "core/json_read.hpp"
#include "core/money.hpp"
#include "core/poker_info.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"

namespace velmora::tool {
namespace {

using nlohmann::json;

Money amount(const json& value, const std::string& what) { return amountOf(value, what, false); }

struct SeatInput {
    int seat = 0;
    std::array<Card, 2> cards;
    Money total;
    PLAY_STATUS state = PLAY_STATUS::PLAYER_LIVE;
};

struct HandInput {
    std::vector<SeatInput> seats;
    std::vector<Card> board;
    Money ante;
};

// Every card of the hand, checked for being a card and for appearing only once.
class CardCheck {
public:
    Card take(const json& value, const std::string& where) {
        if (!value.is_string()) throw UsageError{where + ": a card must be text such as \"As\" or \"10h\""};
        const std::string text = value.get<std::string>();
        const std::optional<Card> c = parseCard(text);
        if (!c)
            throw UsageError{where + ": not a card: '" + oneLine(text) +
                             "' (rank A 2-10 J Q K or T, then suit c h d s)"};
        for (const Card& earlier : seen_) {
            if (earlier == *c) throw UsageError{where + ": card given twice: " + cardText(*c)};
        }
        seen_.push_back(*c);
        return *c;
    }

private:
    std::vector<Card> seen_;
};

HandInput readHand(const std::string& text) {
    json doc;
    if (jsonTooDeep(text))
        throw UsageError{"malformed JSON: nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels"};
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
        throw UsageError{"malformed JSON: " + oneLine(e.what())};
    }
    if (!doc.is_object()) throw UsageError{"the input must be one JSON object with \"seats\" and \"board\""};
    for (const auto& [key, value] : doc.items()) {
        if (key != "seats" && key != "board" && key != "ante") throw UsageError{"unknown key '" + oneLine(key) + "'"};
    }

    HandInput hand;
    CardCheck check;
    if (!doc.contains("board") || !doc["board"].is_array()) throw UsageError{"\"board\" must be a list of cards"};
    const json& board = doc["board"];
    if (board.size() != 0 && board.size() != 3 && board.size() != 4 && board.size() != 5) {
        throw UsageError{"the board holds 0, 3, 4 or 5 cards, got " + std::to_string(board.size())};
    }
    for (const json& c : board) hand.board.push_back(check.take(c, "board"));

    if (doc.contains("ante")) hand.ante = amount(doc["ante"], "\"ante\"");

    if (!doc.contains("seats") || !doc["seats"].is_array())
        throw UsageError{"\"seats\" must be a list of seat objects"};
    const json& seats = doc["seats"];
    if (seats.empty()) throw UsageError{"\"seats\" lists no seat"};
    std::array<bool, PokerInfo::PLAYER_COUNT> taken{};
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const json& s = seats[i];
        std::string where = "seats[" + std::to_string(i) + "]";
        if (!s.is_object()) throw UsageError{where + " must be an object"};
        for (const auto& [key, value] : s.items()) {
            if (key != "seat" && key != "cards" && key != "total" && key != "state") {
                throw UsageError{where + ": unknown key '" + oneLine(key) + "'"};
            }
        }
        SeatInput in;
        if (!s.contains("seat") || !s["seat"].is_number_integer())
            throw UsageError{where + ": \"seat\" must be a seat number 0 to 6"};
        const auto seatNumber = s["seat"].get<std::int64_t>();
        if (seatNumber < 0 || seatNumber >= PokerInfo::PLAYER_COUNT) {
            throw UsageError{where + ": bad seat number " + std::to_string(seatNumber) + " (0 to 6)"};
        }
        in.seat = static_cast<int>(seatNumber);
        where = "seat " + std::to_string(in.seat);
        if (taken[static_cast<std::size_t>(in.seat)]) throw UsageError{where + " is listed twice"};
        taken[static_cast<std::size_t>(in.seat)] = true;

        if (!s.contains("cards") || !s["cards"].is_array())
            throw UsageError{where + ": \"cards\" must be a list of two cards"};
        if (s["cards"].size() != 2) {
            throw UsageError{where + ": a seat holds 2 pocket cards, got " + std::to_string(s["cards"].size())};
        }
        in.cards = {check.take(s["cards"][0], where), check.take(s["cards"][1], where)};

        if (!s.contains("total")) throw UsageError{where + ": \"total\" is missing"};
        in.total = amount(s["total"], where + ": \"total\"");

        if (!s.contains("state") || !s["state"].is_string())
            throw UsageError{where + ": \"state\" must be live, allin or die"};
        const std::string state = s["state"].get<std::string>();
        if (state == "live")
            in.state = PLAY_STATUS::PLAYER_LIVE;
        else if (state == "allin")
            in.state = PLAY_STATUS::PLAYER_ALL_IN;
        else if (state == "die")
            in.state = PLAY_STATUS::PLAYER_DIE;
        else
            throw UsageError{where + ": unknown state '" + oneLine(state) + "' (live, allin or die)"};
        hand.seats.push_back(std::move(in));
    }
    // A hand ends as soon as one seat is left unfolded, so some seat always takes the pot.
    bool anyInHand = false;
    for (const SeatInput& s : hand.seats) anyInHand = anyInHand || s.state != PLAY_STATUS::PLAYER_DIE;
    if (!anyInHand) throw UsageError{"every seat folded; at least one must be live or allin"};
    return hand;
}

std::string settle(const HandInput& hand) {
    PokerManager pm;
    pm.initPokerData();
    std::array<CardPicture, PokerInfo::TRUMP_COUNT> pictures;
    auto picture = [&pictures](const Card& c) {
        CardPicture& p = pictures[static_cast<std::size_t>((c.number - 1) * 4 + static_cast<int>(c.pae_type))];
        p.update_card(c);
        return &p;
    };
    for (const SeatInput& s : hand.seats) {
        pm.seatPlayer(s.seat, hand.ante.str());
        pm.firstAddPlayMoney(s.seat, hand.ante);
        for (const Card& c : s.cards) {
            pm.addPlayerPoketCard(s.seat, picture(c));
            pm.addPlayerCard(s.seat, picture(c));
        }
        for (const Card& c : hand.board) pm.addPlayerCard(s.seat, picture(c));
        pm.setPlayerBettingMoney(s.seat, s.total);
        pm.setPlayerState(s.seat, s.state);
        if (s.state == PLAY_STATUS::PLAYER_ALL_IN) pm.setPlayerAllIn(s.seat, true);
    }

    const std::vector<int> winners = pm.getWinner();
    nlohmann::ordered_json out;
    out["winners"] = winners;
    nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
    for (const JokboRankingValue& e : pm.jokBo.jokboRankingList) {
        nlohmann::ordered_json entry;
        entry["who"] = e.who;
        entry["ranking"] = e.ranking;
        entry["jokBo"] = std::string(toString(e.jokBo));
        ranking.push_back(std::move(entry));
    }
    out["ranking"] = std::move(ranking);
    const auto payout = pm.resultMoneyProcessNew();
    nlohmann::ordered_json paid = nlohmann::ordered_json::array();
    for (const Money& m : payout) paid.push_back(m.str());
    out["payout"] = std::move(paid);
    return out.dump();
}

}  // namespace

std::string showdownResult(const std::string& input) { return settle(readHand(input)); }

namespace {

// Standard error carries only the error line: the rules' debug lines (debug builds) are dropped
// unless --debug asks for them.
class QuietDebugLog {
public:
    explicit QuietDebugLog(bool quiet) : quiet_(quiet) {
        if (quiet_) setDebugLogSink([](std::string_view) {});
    }
    ~QuietDebugLog() {
        if (quiet_) setDebugLogSink(nullptr);
    }
    QuietDebugLog(const QuietDebugLog&) = delete;
    QuietDebugLog& operator=(const QuietDebugLog&) = delete;

private:
    bool quiet_;
};

int runShowdown(const std::vector<std::string>& args) {
    bool debug = false;
    for (const std::string& a : args) {
        if (a == "--debug") {
            debug = true;
        } else {
            throw UsageError{"showdown takes only --debug; it reads the hand as JSON on standard input"};
        }
    }
    const QuietDebugLog quiet(!debug);
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const std::string result = showdownResult(input);  // complete before anything is printed
    std::cout << result << '\n';
    return 0;
}

const RegisterCommand registerShowdown(
    "showdown", "showdown [--debug] < HAND.json  rank the seats' hands and settle the pot (JSON in, JSON out)",
    runShowdown);

}  // namespace
}  // namespace velmora::tool
