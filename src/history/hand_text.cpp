/*
 * Turns a logged hand into text, in Korean for "ko" and in English for other values. handAsText
 * picks one of two constant word tables and appends to a single string, from the header through
 * the script to the summary. Script steps are walked in logged order, and reaching a step on a
 * later street prints the street headers up to it. The name of an opened hand is worked out by
 * JokBo from its best cards, with the logged name as the fallback.
 */
#include "history/hand_text.hpp"

#include <array>

#include "core/card_text.hpp"
#include "core/jokbo.hpp"
#include "core/language.hpp"
#include "core/whatoo_utility.hpp"

namespace velmora {

namespace {

// The tables below fill this struct by position, so a field added or moved here must be added or
// moved at the same place in both.
struct Words {
    std::array<std::string_view, 7> rooms;
    std::string_view hand, room, ante, dealer, seat, you, pocket, flop, turn, river, showdown, summary, pot, board, won,
        shows, exchange, collected, net;
    // handAsText casts the logged kind straight to an index, so the order must follow the enum's
    // values; slot 0 is blank in both tables.
    std::array<std::string_view, 11> actions;  // by BETTING_TYPE
};

constexpr Words kKorean{
    {"초보 1", "초보 2", "중수", "고수", "마카오", "라스베가스", "라스베가스 VIP"},
    "핸드",
    "방",
    "앤티",
    "딜러",
    "자리",
    "나",
    "포켓 카드",
    "플롭",
    "턴",
    "리버",
    "쇼다운",
    "요약",
    "팟",
    "보드",
    "획득",
    "공개",
    "카드 교환",
    "획득",
    "손익",
    {"", "스몰 블라인드", "빅 블라인드", "다이", "체크", "콜", "삥", "따당", "쿼터", "하프", "올인"}};

constexpr Words kEnglish{
    {"Beginner 1", "Beginner 2", "Middle", "Advanced", "Macau", "Las Vegas", "Las Vegas VIP"},
    "Hand",
    "room",
    "ante",
    "Dealer",
    "Seat",
    "you",
    "POCKET CARDS",
    "FLOP",
    "TURN",
    "RIVER",
    "SHOWDOWN",
    "SUMMARY",
    "Pot",
    "Board",
    "won",
    "shows",
    "exchanges",
    "collected",
    "Net",
    {"", "posts small blind", "posts big blind", "folds", "checks", "calls", "bets the base stake (bbing)",
     "doubles (ddadang)", "raises a quarter", "raises half", "goes all-in"}};

// Only the exact string "ko" selects Korean; a tag such as "ko-KR" gets English.
const Words& wordsFor(std::string_view lang) { return lang == "ko" ? kKorean : kEnglish; }

std::string cardsText(const std::vector<Card>& cards) {
    std::string out = "[";
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i) out += ' ';
        out += cardText(cards[i]);
    }
    return out + "]";
}

std::string seatName(int seat, const Words& w) {
    std::string name(w.seat);
    name += ' ';
    name += std::to_string(seat);
    if (seat == 0) {
        name += " (";
        name += w.you;
        name += ')';
    }
    return name;
}

std::string jokBoName(const OpenRecord& open, std::string_view lang) {
    const auto type = jokBoOfName(open.jokBo);
    if (!type) return open.jokBo;
    std::vector<CardPicture> pictures;
    for (const Card& c : open.best) pictures.emplace_back(c);
    // The pointers are taken only once `pictures` is complete, because a vector that grows may
    // move its elements and leave earlier pointers dangling.
    std::vector<const CardPicture*> pointers;
    for (const CardPicture& p : pictures) pointers.push_back(&p);
    const BuiltinTextSource language(std::string(lang == "ko" ? "ko" : "en"), lang == "ko");
    return JokBo::jokBoText(*type, pointers, language);
}

}  // namespace

std::string exactMoneyText(const Money& money, std::string_view lang) {
    if (lang == "ko") return WhaTooUtility::getMoneyText(money, false);
    std::string digits = money.str();
    std::string sign;
    // The sign is set aside before grouping, or "-123" would count as four characters and become
    // "-,123".
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three: "1207500" has 6
        // left at i = 1 and 3 left at i = 4, giving "1,207,500".
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return sign + out;
}

std::string playerJokBoName(const HandRecord& hand, std::string_view lang) {
    for (const OpenRecord& o : hand.opens)
        if (o.seat == 0) return jokBoName(o, lang);
    return {};
}

std::string cardsWithSuits(const std::vector<Card>& cards) {
    std::string out;
    for (const Card& c : cards) {
        std::string text = cardText(c);
        if (text.size() < 2) continue;
        // The suit letter is the last character, so a rank of two characters survives: "10h"
        // becomes "10" and then the heart sign.
        const char suit = text.back();
        text.pop_back();
        text += suit == 's' ? "♠" : suit == 'h' ? "♥" : suit == 'd' ? "♦" : suit == 'c' ? "♣" : "?";
        if (!out.empty()) out += ' ';
        out += text;
    }
    return out;
}

std::string handAsText(const HandRecord& h, std::string_view lang) {
    const Words& w = wordsFor(lang);
    auto money = [lang](const Money& m) { return exactMoneyText(m, lang); };
    std::string out;
    // Appends the parts in order (one append each: no temporaries of partial sums).
    auto put = [&out](std::initializer_list<std::string_view> parts) {
        // The parts may be views of temporaries such as seatName's result, since those live until
        // the whole put call has ended. A view must not be kept beyond it.
        for (std::string_view p : parts) out += p;
    };
    // A room outside 0 to 6 borrows the name of room 0, while the number printed in brackets stays
    // the logged one.
    const std::size_t room = static_cast<std::size_t>(h.room < 0 || h.room > 6 ? 0 : h.room);
    put({w.hand, " #", std::to_string(h.hand), " - ", w.rooms[room], " (", w.room, " ", std::to_string(h.room), "), ",
         w.ante, " ", money(h.panMoney)});
    if (!h.at.empty()) put({" - ", h.at});
    put({"\n", w.dealer, ": ", seatName(h.boss, w), "\n"});
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat)
        if (const auto& s = h.seats[static_cast<std::size_t>(seat)])
            put({seatName(seat, w), ": ", money(s->money), "\n"});

    put({"*** ", w.pocket, " ***\n"});
    std::vector<Card> mine;
    for (const auto& [seat, card] : h.deals)
        if (seat == 0) mine.push_back(card);
    if (!mine.empty()) put({seatName(0, w), ": ", cardsText(mine), "\n"});

    // The last street whose header was due. The loop after the script carries on from the same
    // counter, so no header is repeated: with 4 board cards and the last step on the flop, street
    // is 1, lastStreet is 2 and the turn is still printed.
    int street = 0;
    auto streetHeader = [&](int s) {
        static constexpr std::array<int, 4> cardsBy{0, 3, 4, 5};
        const std::array<std::string_view, 4> names{"", w.flop, w.turn, w.river};
        // A board too short for the street prints no header, although the caller has already
        // advanced its counter.
        if (s < 1 || s > 3 || h.board.size() < static_cast<std::size_t>(cardsBy[static_cast<std::size_t>(s)])) return;
        const std::vector<Card> shown(h.board.begin(), h.board.begin() + cardsBy[static_cast<std::size_t>(s)]);
        put({"*** ", names[static_cast<std::size_t>(s)], " *** ", cardsText(shown), "\n"});
    };
    for (const ScriptStep& step : h.script) {
        // A step can skip streets: going from street 0 to a step on street 2 prints the flop and
        // then the turn.
        const int s = step.isExchange ? h.exchanges[step.index].street : h.actions[step.index].street;
        while (street < s) streetHeader(++street);
        if (step.isExchange) {
            const ExchangeRecord& e = h.exchanges[step.index];
            put({seatName(0, w), ": ", w.exchange, " ", cardsText(e.out), " → ", cardsText(e.in), "\n"});
            continue;
        }
        const ActionRecord& a = h.actions[step.index];
        put({seatName(a.seat, w), ": ", w.actions[static_cast<std::size_t>(a.kind)]});
        // An action that paid nothing, such as a check, shows only the pot.
        if (a.paid.sign() > 0) put({" ", money(a.paid)});
        put({" (", w.pot, " ", money(a.pot), ")\n"});
    }
    // Streets dealt without betting (everyone all-in) still show their cards.
    const int lastStreet = h.board.size() >= 5 ? 3 : h.board.size() >= 3 ? static_cast<int>(h.board.size()) - 2 : 0;
    while (street < lastStreet) streetHeader(++street);

    if (!h.opens.empty()) {
        put({"*** ", w.showdown, " ***\n"});
        for (const OpenRecord& o : h.opens)
            put({seatName(o.seat, w), ": ", w.shows, " ", cardsText(o.cards), " - ", jokBoName(o, lang), " ",
                 cardsText(o.best), "\n"});
    }
    put({"*** ", w.summary, " ***\n", w.pot, " ", money(h.pot)});
    if (!h.board.empty()) put({" | ", w.board, " ", cardsText(h.board)});
    put({"\n"});
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        const Money& paid = h.payout[static_cast<std::size_t>(seat)];
        if (paid.sign() <= 0) continue;
        if (lang == "ko")
            put({seatName(seat, w), ": ", money(paid), " ", w.won, "\n"});
        else
            put({seatName(seat, w), " ", w.collected, " ", money(paid), "\n"});
    }
    if (h.seats[0]) {
        // The plus is added for a gain only. In English the minus of a loss comes from
        // exactMoneyText, and zero has no sign.
        const Money net = h.playerNet();
        put({w.net, " (", w.you, "): ", net.sign() > 0 ? "+" : "", money(net), "\n"});
    }
    return out;
}

}  // namespace velmora
