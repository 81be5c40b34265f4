#include "core/coach.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "core/poker_manager.hpp"

namespace velmora::coach {
namespace {

// Losses below this share of the pot are noise of the sampled equity, not a mistake.
constexpr double kNoticeable = 0.01;

int percent(double x) { return static_cast<int>(std::lround(x * 100)); }

// "38 %", the number and its sign held together by a no-break space so that a wrapped line never
// parts them.
std::string percentText(double x) { return std::to_string(percent(x)).append("\u00A0%"); }

// The pieces one after the other (a plain append: GCC 12 warns falsely about chains of +).
std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces) out.append(p);
    return out;
}

std::string stageWords(int stage, bool korean) {
    switch (stage) {
        case 5: return korean ? "플롭에서" : "on the flop";
        case 6: return korean ? "턴에서" : "on the turn";
        case 7: return korean ? "리버에서" : "on the river";
        default: return korean ? "프리플롭에서" : "before the flop";
    }
}

bool folds(BETTING_TYPE k) { return k == BETTING_TYPE::DIE; }

}  // namespace

std::optional<EquityQuery> seatQuery(const PokerManager& pm, int seat) {
    const PlayerData& me = pm.seat(seat);
    const CardList& pocket = me.getPoketCardList();
    if (pocket.size() != 2 || pocket[0] == nullptr || pocket[1] == nullptr) return std::nullopt;
    EquityQuery q;
    q.hands.push_back({pocket[0]->card, pocket[1]->card});
    for (const CardPicture* c : me.getCardList())
        if (c != nullptr && std::find(pocket.begin(), pocket.end(), c) == pocket.end()) q.board.push_back(c->card);
    for (int other = 0; other < PokerInfo::PLAYER_COUNT; ++other)
        if (other != seat && pm.seat(other).exist && pm.seat(other).state != PLAY_STATUS::PLAYER_DIE) ++q.opponents;
    if (q.opponents == 0 || q.board.size() > 5 || equityProblem(q)) return std::nullopt;
    return q;
}

Decision decisionNow(const PokerManager& pm, int seat, BETTING_TYPE kind, double equity) {
    Decision d;
    d.stage = PokerInfo::receive_count;
    d.kind = kind;
    d.equity = equity;
    // A call never pays more than the seat holds (beyond that it is all-in for what it has), and
    // the pot it plays for takes from each other seat at most what the seat will then have put in,
    // as the side pots settle it; the antes are in it whole.
    const PlayerData& me = pm.seat(seat);
    const Money call = std::min(pm.getCallMoney(seat), me.game_money);
    const Money mine = me.totalBettingMoney + call;
    Money bets, winnable = me.totalBettingMoney;
    for (int other = 0; other < PokerInfo::PLAYER_COUNT; ++other) {
        const PlayerData& s = pm.seat(other);
        bets += s.totalBettingMoney;
        if (other != seat) winnable += std::min(s.totalBettingMoney, mine);
    }
    const Money antes = pm.getPlayMoney() - bets;
    if (antes.sign() > 0) winnable += antes;
    d.call = call.toDouble();
    d.pot = winnable.toDouble();
    return d;
}

double expectedLoss(const Decision& d) {
    const double worth = d.equity * (d.pot + d.call) - d.call;  // calling rather than folding
    if (folds(d.kind)) return worth > 0 ? worth : 0.0;
    if (d.call <= 0) return 0.0;  // a check or a raise from nothing risks no call
    return worth < 0 ? -worth : 0.0;
}

Verdict judge(const std::vector<Decision>& decisions) {
    Verdict v;
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        const Decision& d = decisions[i];
        const double loss = expectedLoss(d);
        v.totalLoss += loss;
        if (loss > v.loss && loss > kNoticeable * d.pot) {
            v.loss = loss;
            v.worst = static_cast<int>(i);
        }
    }
    return v;
}

std::string line(const std::vector<Decision>& decisions, const Verdict& verdict, bool korean) {
    if (decisions.empty()) return {};
    std::string out = cat({korean ? "코치: " : "Coach: "});
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        const Decision& d = decisions[i];
        if (i > 0) out.append(" → ");
        out.append(percentText(d.equity));
        if (d.call > 0 && d.pot > 0) out.append("/").append(percentText(d.call / d.pot));
    }
    out.append(". ");
    if (verdict.worst < 0)
        return out.append(korean ? "모든 결정이 승률에 맞았습니다." : "Every decision matched its equity.");
    const Decision& w = decisions[static_cast<std::size_t>(verdict.worst)];
    const std::string eq = percentText(w.equity);
    const std::string share = percentText(w.pot > 0 ? w.call / w.pot : 0.0);
    const std::string needed = percentText(w.call / (w.pot + w.call));
    const std::string when = stageWords(w.stage, korean);
    if (folds(w.kind) && w.call <= 0)
        return out.append(korean ? cat({when, " 공짜 체크 대신 다이: 승률 ", eq, "를 포기했습니다."})
                                 : cat({"Folding ", when, " gave up ", eq, " equity when checking was free."}));
    if (folds(w.kind))
        return out.append(
            korean ? cat({when, " 다이: 팟의 ", share, " 콜에 승률 ", eq, "를 포기했습니다."})
                   : cat({"Folding ", when, " gave up ", eq, " equity for a call of ", share, " of the pot."}));
    return out.append(korean ? cat({when, " 콜: 승률 ", eq, "로 팟의 ", share, "를 냈습니다 (필요 승률 ", needed, ")."})
                             : cat({"Calling ", when, " with ", eq, " equity paid ", share, " of the pot (it needed ",
                                    needed, ")."}));
}

std::string oddsText(double equity, double call, double pot, bool korean) {
    std::string out = cat({korean ? "승률 " : "Equity ", percentText(equity), " · "});
    if (call <= 0) return out.append(korean ? "체크는 무료" : "checking is free");
    return out.append(korean ? "콜에 필요한 승률 " : "the call needs ").append(percentText(call / (pot + call)));
}

}  // namespace velmora::coach
