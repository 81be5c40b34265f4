/*
 * Turns hand log text into HandRecord values, reading one JSON object per line. readHandRecords
 * passes each parsed line to Reader, which builds one hand at a time: a hand_start clears the
 * working record, the lines after it fill it in, and a hand_end moves it to the finished list once
 * a result was read. The small field readers throw Damaged, which Reader catches to drop the open
 * hand. Line order matters, because an action's street comes from the board cards read before it.
 * The HandRecord methods derive seat 0's side from the stored lists.
 */
#include "history/hand_record.hpp"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/card_text.hpp"
#include "core/json_read.hpp"

namespace velmora {

namespace {

using nlohmann::json;

// A hand log line is a few hundred bytes and a few levels deep; anything far past that is no line of
// ours.
constexpr std::size_t kLongestLine = 64 * 1024;

// The length is tested before parsing, so an overlong line costs no parse. Valid JSON that is an
// array or a bare value is refused too, since the readers look fields up by key.
std::optional<json> lineObject(std::string_view text) {
    if (text.empty() || text.size() > kLongestLine) return std::nullopt;
    json j = readJson(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Readers that fail the hand (throwing `Damaged`) on a field that is missing or of the wrong kind.
struct Damaged {};

// The range is tested on the wide integer before narrowing, so a returned seat can index the
// per-seat arrays directly.
int seatOf(const json& j, const char* key = "seat") {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) throw Damaged{};
    const auto seat = it->get<long long>();
    if (seat < 0 || seat >= PokerInfo::PLAYER_COUNT) throw Damaged{};
    return static_cast<int>(seat);
}

// A missing key gives the fallback, but a key holding anything other than an integer fails the
// hand.
long long integerOf(const json& j, const char* key, long long fallback) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number_integer()) throw Damaged{};
    return it->get<long long>();
}

// Amounts must be JSON strings; a plain JSON number fails the hand.
Money moneyOf(const json& value) {
    if (!value.is_string()) throw Damaged{};
    auto m = Money::parse(value.get_ref<const std::string&>());
    if (!m) throw Damaged{};
    return *m;
}

Money moneyOf(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) throw Damaged{};
    return moneyOf(*it);
}

Card cardOf(const json& value) {
    if (!value.is_string()) throw Damaged{};
    auto c = parseCardText(value.get_ref<const std::string&>());
    if (!c) throw Damaged{};
    return *c;
}

std::vector<Card> cardsOf(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) throw Damaged{};
    std::vector<Card> out;
    for (const json& c : *it) out.push_back(cardOf(c));
    return out;
}

// Unlike the other readers this one does not throw: a missing or non-text field reads as "", and
// the caller decides whether that matters.
std::string textOf(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// The street a hand is on after `boardCards` community cards.
int streetOf(std::size_t boardCards) {
    // Three cards give 3 - 2 = 1, four give 2 and five give 3; with one or two cards of the flop
    // read the street is still 0.
    if (boardCards < 3) return 0;
    return static_cast<int>(boardCards) - 2;
}

class Reader {
public:
    void line(const json& j) {
        const auto ev = j.find("ev");
        if (ev == j.end() || !ev->is_string()) return;
        const std::string& name = ev->get_ref<const std::string&>();
        if (name == "hand_start") {
            start(j);
            return;
        }
        // After a damaged line, or before the first hand_start, lines are passed over until the
        // next hand_start opens a hand.
        if (!open_) return;
        try {
            event(name, j);
        } catch (const Damaged&) {
            open_ = false;  // the rest of this hand is left out
        }
    }

    // Moves the list out, so it is to be called once, after the last line.
    std::vector<HandRecord> done() { return std::move(done_); }

private:
    // Resets everything first, so a hand still open at this point is lost and nothing of it leaks
    // into the new one. The hand opens only after every field was read.
    void start(const json& j) {
        current_ = HandRecord{};
        open_ = false;
        haveResult_ = false;
        lastItem_.clear();
        try {
            current_.hand = integerOf(j, "hand", 0);
            // The fallback -1 lies outside 0 to 6, so a line without a room fails the range test
            // below.
            current_.room = static_cast<int>(integerOf(j, "room", -1));
            if (current_.room < 0 || current_.room > 6) throw Damaged{};
            current_.boss = seatOf(j, "boss");
            current_.panMoney = moneyOf(j, "pan_money");
            if (const auto t = j.find("t"); t != j.end() && t->is_number()) current_.t = t->get<double>();
            current_.at = textOf(j, "at");
            const auto seats = j.find("seats");
            if (seats == j.end() || !seats->is_array()) throw Damaged{};
            for (const json& s : *seats) {
                if (!s.is_object()) throw Damaged{};
                SeatRecord r;
                r.money = moneyOf(s, "money");
                r.firstMoney = s.contains("first_money") ? moneyOf(s, "first_money") : r.money;
                r.character = static_cast<int>(integerOf(s, "char", 0));
                // Seats are stored by their number, not by their place in the array; a seat that
                // is not listed stays empty.
                current_.seats[static_cast<std::size_t>(seatOf(s))] = r;
            }
            open_ = true;
        } catch (const Damaged&) {
            open_ = false;
        }
    }

    void event(const std::string& name, const json& j) {
        HandRecord& h = current_;
        // Taken before the event is applied: with three board cards read, an action gets street 1.
        const int street = streetOf(h.board.size());
        if (name == "deal") {
            // A missing card becomes a JSON null, which cardOf rejects like any other value that
            // is not text.
            h.deals.emplace_back(seatOf(j), cardOf(j.value("card", json())));
        } else if (name == "board") {
            h.board.push_back(cardOf(j.value("card", json())));
        } else if (name == "action") {
            ActionRecord a;
            a.seat = seatOf(j);
            const auto kind = bettingOfName(textOf(j, "kind"));
            if (!kind) throw Damaged{};
            a.kind = *kind;
            // "chosen" is optional in the log; without it the choice equals the recorded kind.
            a.chosen = a.kind;
            if (j.contains("chosen")) {
                const auto chosen = bettingOfName(textOf(j, "chosen"));
                if (!chosen) throw Damaged{};
                a.chosen = *chosen;
            }
            a.paid = moneyOf(j, "paid");
            a.money = moneyOf(j, "money");
            a.pot = moneyOf(j, "pot");
            a.street = street;
            // The size before the push is the index the action is about to get: the third action
            // is stored as index 2.
            h.script.push_back({false, h.actions.size()});
            h.actions.push_back(a);
        } else if (name == "item_use") {
            lastItem_ = textOf(j, "kind");
        } else if (name == "exchange") {
            ExchangeRecord e;
            e.item = lastItem_;
            e.out = cardsOf(j, "out");
            e.in = cardsOf(j, "in");
            // Equal lengths let playerPocket pair out[i] with in[i] without a further bounds test.
            if (e.out.size() != e.in.size()) throw Damaged{};
            e.street = street;
            h.script.push_back({true, h.exchanges.size()});
            h.exchanges.push_back(std::move(e));
        } else if (name == "open") {
            OpenRecord o;
            o.seat = seatOf(j);
            o.jokBo = textOf(j, "jokBo");
            o.cards = cardsOf(j, "cards");
            if (j.contains("best")) o.best = cardsOf(j, "best");
            h.opens.push_back(std::move(o));
        } else if (name == "result") {
            const auto winners = j.find("winners");
            if (winners == j.end() || !winners->is_array()) throw Damaged{};
            for (const json& w : *winners) {
                if (!w.is_number_integer()) throw Damaged{};
                const auto seat = w.get<long long>();
                if (seat < 0 || seat >= PokerInfo::PLAYER_COUNT) throw Damaged{};
                h.winners.push_back(static_cast<int>(seat));
            }
            h.allDie = j.value("allDie", false);
            h.pot = moneyOf(j, "pot");
            const auto payout = j.find("payout");
            const auto money = j.find("money");
            // Both arrays need exactly one entry per seat, because the index is the seat number.
            if (payout == j.end() || !payout->is_array() || payout->size() != h.payout.size()) throw Damaged{};
            if (money == j.end() || !money->is_array() || money->size() != h.moneyAfter.size()) throw Damaged{};
            for (std::size_t i = 0; i < h.payout.size(); ++i) {
                h.payout[i] = moneyOf((*payout)[i]);
                // A null entry leaves moneyAfter empty for that seat, which is distinct from an
                // amount of zero.
                if (!(*money)[i].is_null()) h.moneyAfter[i] = moneyOf((*money)[i]);
            }
            haveResult_ = true;
        } else if (name == "hand_end") {
            // The record is moved away, so the hand must be closed right after; the next
            // hand_start assigns a fresh one.
            if (haveResult_) done_.push_back(std::move(current_));
            open_ = false;
        }
    }

    HandRecord current_;
    bool open_ = false;
    bool haveResult_ = false;
    std::string lastItem_;
    std::vector<HandRecord> done_;
};

}  // namespace

std::vector<Card> HandRecord::playerPocket() const {
    std::vector<Card> pocket;
    for (const auto& [seat, card] : deals)
        if (seat == 0) pocket.push_back(card);
    // Exchanges are applied in log order, so a card brought in by one can leave in a later one: A
    // B with B for C, then C for D, ends as A D. An outgoing card that is not in the pocket
    // changes nothing.
    for (const ExchangeRecord& e : exchanges) {
        for (std::size_t i = 0; i < e.out.size(); ++i) {
            for (Card& c : pocket)
                if (c == e.out[i]) {
                    c = e.in[i];
                    break;
                }
        }
    }
    return pocket;
}

std::string HandRecord::playerJokBo() const {
    for (const OpenRecord& o : opens)
        if (o.seat == 0) return o.jokBo;
    return {};
}

Money HandRecord::playerNet() const {
    // Needs both amounts; starting with 1000 and ending with 900 gives -100.
    if (!seats[0] || !moneyAfter[0]) return Money();
    return *moneyAfter[0] - seats[0]->money;
}

// Looks at the recorded kind, not at the chosen one.
bool HandRecord::playerFolded() const {
    return std::any_of(actions.begin(), actions.end(),
                       [](const ActionRecord& a) { return a.seat == 0 && a.kind == BETTING_TYPE::DIE; });
}

bool HandRecord::playerNetNegative() const { return playerNet().sign() < 0; }

// A hand the input breaks off before its hand_end is not returned, since only that line adds a
// hand to the list.
std::vector<HandRecord> readHandRecords(std::istream& in) {
    Reader reader;
    std::string text;
    while (std::getline(in, text)) {
        if (auto j = lineObject(text)) reader.line(*j);
    }
    return reader.done();
}

std::vector<HandRecord> readHandRecords(std::string_view text) {
    std::istringstream in{std::string(text)};
    return readHandRecords(in);
}

std::optional<JOKBO_TYPE> jokBoOfName(std::string_view name) {
    // Relies on the enumerators between these two ends having consecutive values; one declared
    // outside them would not be found.
    for (int v = static_cast<int>(JOKBO_TYPE::HIGHCARD); v <= static_cast<int>(JOKBO_TYPE::RSTRAIGHTFLUSH); ++v)
        if (toString(static_cast<JOKBO_TYPE>(v)) == name) return static_cast<JOKBO_TYPE>(v);
    return std::nullopt;
}

std::optional<BETTING_TYPE> bettingOfName(std::string_view name) {
    // The same walk as in jokBoOfName, so SB and ALL_IN must remain the two ends of the accepted
    // names.
    for (int v = static_cast<int>(BETTING_TYPE::SB); v <= static_cast<int>(BETTING_TYPE::ALL_IN); ++v)
        if (toString(static_cast<BETTING_TYPE>(v)) == name) return static_cast<BETTING_TYPE>(v);
    return std::nullopt;
}

}  // namespace velmora
