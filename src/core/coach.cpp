#include "core/coach.hpp"

#include <algorithm>
#include <cmath>

#include "core/poker_manager.hpp"

namespace velmora::coach {
namespace {

// Losses below this share of the pot are noise of the sampled equity, not a mistake.
constexpr double kNoticeable = 0.01;

int percent(double x) { return static_cast<int>(std::lround(x * 100)); }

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
    std::string out = korean ? "코치: " : "Coach: ";
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        const Decision& d = decisions[i];
        if (i > 0) out += " → ";
        out += std::to_string(percent(d.equity)) + " %";
        if (d.call > 0 && d.pot > 0) out += "/" + std::to_string(percent(d.call / d.pot)) + " %";
    }
    out += korean ? ". " : ". ";
    if (verdict.worst < 0) {
        out += korean ? "모든 결정이 승률에 맞았습니다." : "Every decision matched its equity.";
        return out;
    }
    const Decision& w = decisions[static_cast<std::size_t>(verdict.worst)];
    const std::string eq = std::to_string(percent(w.equity)) + " %";
    const std::string share = w.pot > 0 ? std::to_string(percent(w.call / w.pot)) + " %" : "0 %";
    const std::string needed = std::to_string(percent(w.call / (w.pot + w.call))) + " %";
    const std::string when = stageWords(w.stage, korean);
    if (folds(w.kind)) {
        if (w.call <= 0)
            out += korean ? when + " 공짜 체크 대신 다이: 승률 " + eq + "를 포기했습니다."
                          : "Folding " + when + " gave up " + eq + " equity when checking was free.";
        else
            out += korean ? when + " 다이: 팟의 " + share + " 콜에 승률 " + eq + "를 포기했습니다."
                          : "Folding " + when + " gave up " + eq + " equity for a call of " + share + " of the pot.";
    } else {
        out += korean ? when + " 콜: 승률 " + eq + "로 팟의 " + share + "를 냈습니다 (필요 승률 " + needed + ")."
                      : "Calling " + when + " with " + eq + " equity paid " + share + " of the pot (it needed " +
                            needed + ").";
    }
    return out;
}

}  // namespace velmora::coach
