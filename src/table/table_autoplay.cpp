#include "table/table_autoplay.hpp"

#include <string>

#include "ads/ads.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "table/autoplay.hpp"
#include "table/game_manager.hpp"
#include "table/table_run.hpp"
#include "table/ui_betting.hpp"

namespace velmora {

void TableAutoplay::awake() {
    policy = TableRun::options().autoplay;
    if (policy == AutoplayPolicy::NONE) policy = AutoplayPolicy::CALL;
    rng_.seed(TableRun::autoplaySeed());
}

void TableAutoplay::update(float) {
    if (!gm_) gm_ = node().getComponent<GameManager>();
    GameManager* gm = gm_;
    if (!gm) return;
    // An advertisement covers the table; the ads' own watcher closes it.
    if (adShowing()) return;
    if (!gm->moneyChargeOpen()) chargeAdAsked_ = false;
    Engine& e = engine();
    std::string target;
    if (gm->moneyChargeOpen()) {
        target = chargeAdAsked_ ? "ResultMoneyCharge/bt_exit" : "ResultMoneyCharge/ad_view";
        chargeAdAsked_ = true;
    } else if (gm->waitingForNext()) {
        target = "Next";
    } else if (gm->waitingForHumanBet() && gm->ui_BettingButton && gm->ui_BettingButton->anyEnabled()) {
        std::optional<BETTING_TYPE> ai;
        if (policy == AutoplayPolicy::AI) ai = gm->pokerManager->getBettingAI(0);
        auto pick = chooseAutoplayButton(policy, gm->ui_BettingButton->view(), ai, [this](int n) {
            return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_));
        });
        if (!pick) return;
        target = std::string(betButtonObjectName(*pick));
    } else {
        return;
    }
    const TouchResult r = e.touch(target);
    ++touches_;
    // A click, or a control that is switched off (nothing happens); anything else means the touch did
    // not arrive.
    if (r != TouchResult::Clicked && r != TouchResult::Disabled)
        logWarn("autoplay: touching '{}' gave {}", target, toString(r));
}

}  // namespace velmora
