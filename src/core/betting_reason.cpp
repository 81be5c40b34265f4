/*
 * Turns the reason behind a computer seat's decision into a Korean or English sentence, and gives
 * the short fixed names that the JSON form writes. The sentence is built left to right: the hand,
 * the action the seat ended with, then how that action came about. Decisions that did not come
 * from a table row end early with a fixed explanation, while table decisions go on to the row's
 * odds, the roll and whatever replaced the pick afterwards. Nothing is kept between calls, so the
 * text depends only on the reason and the language flag.
 */
#include "core/betting_reason.hpp"

#include <array>

#include "core/jokbo.hpp"

namespace velmora::ai {
namespace {

// Rank names by sortNumber (2..14); plural forms for the groups.
constexpr std::array<std::string_view, 15> kRankName{"",      "",     "two", "three", "four",  "five", "six", "seven",
                                                     "eight", "nine", "ten", "jack",  "queen", "king", "ace"};
// The plurals are spelled out because "sixes" does not follow the plain "s" ending. Entries 0 and
// 1 are blank so that a sortNumber indexes the array directly.
constexpr std::array<std::string_view, 15> kRankPlural{"",      "",      "twos",   "threes", "fours",
                                                       "fives", "sixes", "sevens", "eights", "nines",
                                                       "tens",  "jacks", "queens", "kings",  "aces"};

// The returned view points into the constant arrays above, so it stays valid after the call. A
// rank outside 2..14 gives an empty view instead of reading past the array.
std::string_view rankName(int sortNumber, bool plural) {
    if (sortNumber < 2 || sortNumber > 14) return {};
    return (plural ? kRankPlural : kRankName)[static_cast<std::size_t>(sortNumber)];
}

// The rank as the table writes it on cards: "A", "10", "K".
std::string rankMark(int sortNumber) { return std::string(JokBo::rankText(sortNumber == 14 ? 1 : sortNumber)); }

// Past-tense wording for the action the seat ended with; kindNoun covers the same kinds as nouns
// for the row's pick, so a new kind needs a case in both.
std::string_view actionWords(BETTING_TYPE kind, bool korean) {
    switch (kind) {
        case BETTING_TYPE::DIE: return korean ? "다이" : "folded";
        case BETTING_TYPE::CHECK: return korean ? "체크" : "checked";
        case BETTING_TYPE::CALL: return korean ? "콜" : "called";
        case BETTING_TYPE::BBING: return korean ? "삥" : "bet the minimum";
        case BETTING_TYPE::DDADANG: return korean ? "따당" : "doubled";
        case BETTING_TYPE::QUARTER: return korean ? "쿼터" : "bet a quarter of the pot";
        case BETTING_TYPE::HALF: return korean ? "하프" : "bet half the pot";
        case BETTING_TYPE::ALL_IN: return korean ? "올인" : "went all-in";
        default: return korean ? "행동 없음" : "did nothing";
    }
}

// The kind as a short noun for "70 % call in this row".
std::string_view kindNoun(BETTING_TYPE kind, bool korean) {
    switch (kind) {
        case BETTING_TYPE::DIE: return korean ? "다이" : "fold";
        case BETTING_TYPE::CHECK: return korean ? "체크" : "check";
        case BETTING_TYPE::CALL: return korean ? "콜" : "call";
        case BETTING_TYPE::BBING: return korean ? "삥" : "minimum bet";
        case BETTING_TYPE::DDADANG: return korean ? "따당" : "double";
        case BETTING_TYPE::QUARTER: return korean ? "쿼터" : "quarter";
        case BETTING_TYPE::HALF: return korean ? "하프" : "half";
        case BETTING_TYPE::ALL_IN: return korean ? "올인" : "all-in";
        default: return "-";
    }
}

// The mountain and the royal straight flush leave the rank out, since the name of the hand already
// fixes it.
std::string koreanHand(JOKBO_TYPE jokbo, int rank) {
    const std::string r = rankMark(rank);
    switch (jokbo) {
        case JOKBO_TYPE::HIGHCARD: return r + " 탑";
        case JOKBO_TYPE::ONEPAIR: return r + " 원페어";
        case JOKBO_TYPE::TWOPAIR: return r + " 투페어";
        case JOKBO_TYPE::THREEKIND: return r + " 트리플";
        case JOKBO_TYPE::STRAIGHT: return r + " 스트레이트";
        case JOKBO_TYPE::MOUNTAIN: return "마운틴";
        case JOKBO_TYPE::FLUSH: return r + " 플러시";
        case JOKBO_TYPE::FULLHOUSE: return r + " 풀하우스";
        case JOKBO_TYPE::FOURCARD: return r + " 포카드";
        case JOKBO_TYPE::STRAIGHTFLUSH: return r + " 스트레이트 플러시";
        case JOKBO_TYPE::RSTRAIGHTFLUSH: return "로열 스트레이트 플러시";
        default: return {};
    }
}

// Both forms are fetched up front because some hands name a single card ("king high") and others a
// group ("three kings").
std::string englishHand(JOKBO_TYPE jokbo, int rank) {
    const std::string one(rankName(rank, false)), many(rankName(rank, true));
    switch (jokbo) {
        case JOKBO_TYPE::HIGHCARD: return one + " high";
        case JOKBO_TYPE::ONEPAIR: return "pair of " + many;
        case JOKBO_TYPE::TWOPAIR: return "two pair, " + many + " up";
        case JOKBO_TYPE::THREEKIND: return "three " + many;
        case JOKBO_TYPE::STRAIGHT: return "straight to the " + one;
        case JOKBO_TYPE::MOUNTAIN: return "the mountain";
        case JOKBO_TYPE::FLUSH: return "flush, " + one + " high";
        case JOKBO_TYPE::FULLHOUSE: return "full house, " + many + " full";
        case JOKBO_TYPE::FOURCARD: return "four " + many;
        case JOKBO_TYPE::STRAIGHTFLUSH: return "straight flush to the " + one;
        case JOKBO_TYPE::RSTRAIGHTFLUSH: return "royal straight flush";
        default: return {};
    }
}

}  // namespace

// These strings go into the JSON from reasonJson, so changing one changes the logged data, not
// just the display.
std::string_view pathName(Reason::Path path) {
    switch (path) {
        case Reason::Path::TABLE: return "table";
        case Reason::Path::NO_ROW: return "no_row";
        case Reason::Path::ALL_IN_SEAT: return "all_in_seat";
        case Reason::Path::NOTHING_TO_ANSWER: return "nothing_to_answer";
        default: return "none";
    }
}

std::string_view drawName(Reason::Draw draw) {
    switch (draw) {
        case Reason::Draw::THREE: return "three";
        case Reason::Draw::STRONG: return "strong";
        default: return "none";
    }
}

std::string reasonHandText(const Reason& why, bool korean) {
    // Before the community cards the tables read only the pocket level, and so does the sentence.
    const bool hasClass = why.stage > 2 && why.jokbo != JOKBO_TYPE::EMPTY && why.rank >= 2;
    std::string hand;
    // A rank below 2 also lands here, as it has no name to print. The draw is left out with the
    // pocket level.
    if (!hasClass) {
        hand = korean ? "포켓 레벨 " + std::to_string(why.level)
                      : "pocket level " + std::to_string(why.level) + " of 9";
    } else {
        hand = korean ? koreanHand(why.jokbo, why.rank) : englishHand(why.jokbo, why.rank);
        if (why.draw == Reason::Draw::STRONG) hand += korean ? " + 4장 드로우" : " with four to a flush or straight";
        if (why.draw == Reason::Draw::THREE) hand += korean ? " + 3장 드로우" : " with three to a flush or straight";
    }
    return hand;
}

std::string reasonText(const Reason& why, bool korean) {
    if (why.path == Reason::Path::NONE) return {};
    std::string out = reasonHandText(why, korean);
    out += korean ? ", " : ", ";
    out += actionWords(why.kind, korean);
    // Only a table decision passes this switch; the other paths have no row, weight or roll to
    // report.
    switch (why.path) {
        case Reason::Path::ALL_IN_SEAT:
            out += korean ? ": 이미 올인이라 선택 없음" : ": already all-in, no choice";
            return out;
        case Reason::Path::NO_ROW:
            out += korean ? ": 이 패에 맞는 줄이 없음" : ": no row of the table fits this hand";
            return out;
        case Reason::Path::NOTHING_TO_ANSWER:
            out += korean ? ": 이미 콜 금액을 맞춤" : ": its bet already matches the call";
            return out;
        default: break;
    }
    // Rounded to the nearest whole percent: 2 of 3 gives (200 + 1) / 3 = 67. Shares of one row
    // need not add up to 100, as weights 1, 1 and 6 show 13, 13 and 75. A total of 0 gives 100 and
    // avoids the division.
    const int share = why.total > 0 ? (why.pickWeight * 100 + why.total / 2) / why.total : 100;
    const std::string noun(kindNoun(why.picked, korean));
    // A negative roll marks a row with a single choice, where no odds are worth showing.
    if (why.roll < 0) {
        out += korean ? ": 이 줄의 유일한 선택 " + noun : ": the only choice in this row";
    } else if (korean) {
        out += ": 이 줄에서 " + noun + " " + std::to_string(share) + "\u00A0%, 주사위 " + std::to_string(why.roll) +
               "/" + std::to_string(why.total);
    } else {
        // The no-break space keeps the number and the percent sign on one line when the text
        // wraps.
        out += ": " + std::to_string(share) + "\u00A0% " + noun + " in this row, rolled " + std::to_string(why.roll) +
               " of " + std::to_string(why.total);
    }
    // The odds above describe the row's pick, while the sentence opens with the final action.
    // These endings explain a difference, as in "folded: 70 % call in this row, rolled 4 of 10,
    // then it gave up facing the all-in".
    if (why.bluffed) out += korean ? ", 리버 블러핑" : ", then the river bluff";
    if (why.foldedToAllIn) out += korean ? ", 올인 앞에서 포기" : ", then it gave up facing the all-in";
    return out;
}

}  // namespace velmora::ai
