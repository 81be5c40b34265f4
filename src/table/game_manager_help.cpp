// The table's help: a computer seat's reason in a bubble on a long press or a right click, the
// player's equity and the call's pot odds at each of its decisions, and the coach's line after the
// hand. The equity is sampled a slice a frame, so that no frame waits for it.
#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/betting_reason.hpp"
#include "core/language.hpp"
#include "data/game_data.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/input.hpp"
#include "table/game_manager.hpp"
#include "table/table_anim.hpp"
#include "table/table_objects.hpp"
#include "table/table_timing.hpp"

namespace velmora {

namespace {

bool korean() { return textSource().locale() == "ko"; }

// The bubble sits beside the seat's avatar on the side of the table's middle, in panel pixels.
constexpr float kBubbleBeside = 360, kBubbleBelow = 170, kBubbleHalfWidth = 300, kBubbleHalfHeight = 66;

}  // namespace

void GameManager::helpInput(float dt) {
    Input& in = engine().input();
    int asked = -1;
    if (in.secondaryPressed()) asked = seatAt(in.secondaryWorld());
    if (in.touchBegan()) {
        pressHeld_ = 0;
        pressAnswered_ = false;
        // Any other touch puts the bubble away.
        if (reasonBubble_ && reasonBubble_->activeSelf()) reasonBubble_->setActive(false);
    } else if (in.touchHeld() && !pressAnswered_) {
        pressHeld_ += dt;
        if (pressHeld_ >= table_timing::LONG_PRESS) {
            pressAnswered_ = true;
            asked = seatAt(in.touchWorld());
        }
    }
    if (asked >= 1) showReasonBubble(asked);
}

int GameManager::seatAt(Vec2 world) const {
    for (int seat = 1; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        const PlayerUI* ui = playerUIObj[static_cast<std::size_t>(seat)];
        if (ui == nullptr || !ui->node().activeInHierarchy() || ui->face_back == nullptr) continue;
        const Node& frame = ui->face_back->node();
        if (ui->face_back->hitLocal(frame.worldToLocal(world))) return seat;
    }
    return -1;
}

void GameManager::showReasonBubble(int seat) {
    if (reasonBubble_ == nullptr || GameData::Instance().setUp.hideReasons) return;
    const ai::Reason& why = pokerManager->bettingAI.lastReason(seat);
    if (why.path == ai::Reason::Path::NONE) return;  // it has not decided yet this visit
    const PlayerUI* ui = playerUIObj[static_cast<std::size_t>(seat)];
    if (ui == nullptr) return;
    if (TextBase* t = textOf(reasonBubble_)) t->setText(ai::reasonText(why, korean()));
    // World units are a hundredth of the panel's pixels, both centred on the middle of the screen.
    const Vec3 at = ui->node().position();
    float x = at.x * 100, y = at.y * 100;
    if (x < -400)
        x += kBubbleBeside;
    else if (x > 400)
        x -= kBubbleBeside;
    else
        y -= kBubbleBelow;
    x = std::clamp(x, -Canvas::kWidth / 2 + kBubbleHalfWidth, Canvas::kWidth / 2 - kBubbleHalfWidth);
    y = std::clamp(y, -Canvas::kHeight / 2 + kBubbleHalfHeight, Canvas::kHeight / 2 - kBubbleHalfHeight);
    reasonBubble_->setLocalPosition({x, y, 0});
    reasonBubble_->setActive(true);
    if (logging()) logEvent("reason_shown", {{"seat", seat}});
    // The bubble's own timer: it dies with the bubble when a touch puts it away first.
    reasonBubble_->startTask([](Node* bubble) -> Task {
        co_await wait(table_timing::REASON_BUBBLE);
        bubble->setActive(false);
    }(reasonBubble_));
}

void GameManager::beginHumanDecision() {
    const GameData::SetUp& set = GameData::Instance().setUp;
    if (set.hideCoach && !set.showOdds) return;
    std::optional<EquityQuery> q = coach::seatQuery(*pokerManager, 0);
    if (!q) return;
    q->samples = coach::DECISION_SAMPLES;
    q->exactLimit = coach::DECISION_EXACT_LIMIT;
    q->seed = helpSeed_++;
    HelpDecision h;
    h.decision = coach::decisionNow(*pokerManager, 0, BETTING_TYPE::EMPTY, 0);
    if (exactEvaluations(*q) <= q->exactLimit)
        h.decision.equity = computeEquity(*q).equity[0];
    else
        h.sampler = std::make_unique<EquitySampler>(*q);
    helpDecisions_.push_back(std::move(h));
    showOdds();
    if (helpDecisions_.back().sampler && !slicing_) startTask(equitySlices());
}

void GameManager::endHumanDecision(BETTING_TYPE kind) {
    if (oddsText_) oddsText_->setActive(false);
    if (helpDecisions_.empty() || helpDecisions_.back().acted) return;
    helpDecisions_.back().decision.kind = kind;
    helpDecisions_.back().acted = true;
}

Task GameManager::equitySlices() {
    slicing_ = true;
    for (;;) {
        bool pending = false;
        for (HelpDecision& h : helpDecisions_) {
            if (!h.sampler) continue;
            h.sampler->advance(coach::DECISION_SLICE);
            if (h.sampler->done()) {
                h.decision.equity = h.sampler->answer().equity[0];
                h.sampler.reset();
                if (&h == &helpDecisions_.back()) showOdds();
            } else {
                pending = true;
            }
            break;  // one slice a frame
        }
        if (!pending && std::none_of(helpDecisions_.begin(), helpDecisions_.end(),
                                     [](const HelpDecision& h) { return h.sampler != nullptr; }))
            break;
        co_await nextFrame();
    }
    slicing_ = false;
}

void GameManager::showOdds() {
    if (oddsText_ == nullptr || helpDecisions_.empty()) return;
    const HelpDecision& h = helpDecisions_.back();
    if (!GameData::Instance().setUp.showOdds || h.acted || h.sampler) {
        if (!GameData::Instance().setUp.showOdds || h.acted) oddsText_->setActive(false);
        return;
    }
    if (TextBase* t = textOf(oddsText_))
        t->setText(coach::oddsText(h.decision.equity, h.decision.call, h.decision.pot, korean()));
    oddsText_->setActive(true);
}

void GameManager::coachAfterHand() {
    if (GameData::Instance().setUp.hideCoach) return;
    std::vector<coach::Decision> decisions;
    for (HelpDecision& h : helpDecisions_) {
        if (!h.acted) continue;
        if (h.sampler) {
            // What is left of a decision's samples is finished now: at most one decision's share.
            h.sampler->advance(std::numeric_limits<std::int64_t>::max());
            h.decision.equity = h.sampler->answer().equity[0];
            h.sampler.reset();
        }
        decisions.push_back(h.decision);
    }
    if (decisions.empty()) return;
    const coach::Verdict v = coach::judge(decisions);
    const std::string text = coach::line(decisions, v, korean());
    if (logging()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const coach::Decision& d : decisions)
            list.push_back({{"stage", d.stage},
                            {"kind", toString(d.kind)},
                            {"equity", std::round(d.equity * 10000) / 10000},
                            {"call", d.call},
                            {"pot", d.pot},
                            {"loss", coach::expectedLoss(d)}});
        logEvent("coach", {{"decisions", list}, {"worst", v.worst}, {"loss", v.loss}, {"line", text}});
    }
    if (coachLine_) {
        if (TextBase* t = textOf(coachLine_)) t->setText(text);
        coachLine_->setActive(true);
    }
}

void GameManager::clearHelp() {
    helpDecisions_.clear();
    for (Node* n : {reasonBubble_, oddsText_, coachLine_})
        if (n) n->setActive(false);
}

}  // namespace velmora
