// GameManager: the betting races. A race gives the turn to each seat in seat order; a computer seat
// decides through the betting AI after a think time, the human through the betting buttons. Every
// action is applied by the hand driver (bettingProcess), then shown with its mark, amount, voice and
// chips; the human's money is saved after each of the human's actions.
#include <nlohmann/json.hpp>

#include "ads/ads.hpp"
#include "core/betting_reason.hpp"
#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "table/betting_rules.hpp"
#include "table/game_manager.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_objects.hpp"
#include "table/table_timing.hpp"
#include "table/table_voices.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

using namespace table_timing;

void GameManager::bettingStart(const HandStep& step) {
    poker_state = POKER_STATUS::BETTING;
    // The race after the pocket deal: the blinds have bet and the human sees the hand so far.
    // (The driver has reset the seats' race bets for a race after a community deal.)
    if (!step.first) showHumanHandName();
    if (bettingUI) bettingUI->setCallMoney(pokerManager->getCallMoney(0).str());
    if (!step.first) offerPocketChange();  // open while the first race runs, until the human bets
}

// A computer seat's turn.
Task GameManager::npc_betting(int seat) {
    // Think time: only the speed term before the seventh card; at seven cards longer, and longer
    // still when only this seat and the human are left in the hand.
    double think = 0;
    if (PokerInfo::receive_count < PokerInfo::CARD_RECEIVE_COUNT) {
        think = table_timing::npcThinkTime(gameSpeed, PokerInfo::receive_count, false, 0);
    } else {
        const int r = Utility::getRandom(3);
        const bool headsUp = live_player_count == 2 && pokerManager->playerExist(0) &&
                             pokerManager->getPlayerState(0) != PLAY_STATUS::PLAYER_DIE;
        think = table_timing::npcThinkTime(gameSpeed, PokerInfo::receive_count, headsUp, r);
    }
    // The draw above is made whether or not the hand is hurried, so hurrying changes no decision.
    if (hurry_) think = table_timing::npcThinkTime(0, PokerInfo::receive_count, false, 0) * HURRY_SHARE;
    if (think > 0) co_await wait(think);  // at the fast speed the seat acts at once before the river

    BETTING_TYPE chosen = pokerManager->getBettingAI(seat);
    if (!driver->isLegal(seat, chosen)) {
        // The same as the simulator: a choice the rules do not allow at this moment folds.
        logWarn("seat {}: the betting AI chose {}, which is not allowed now; it folds", seat, toString(chosen));
        chosen = BETTING_TYPE::DIE;
    }
    const auto result = driver->act(seat, chosen);
    if (!result) co_return;
    const BETTING_TYPE recorded = pokerManager->getPlayerBettingState(seat);

    showSeatMoney(seat);
    betting_ui_visible(seat, recorded, pokerManager->getPlayerBettingMoney(seat).str());
    if (PlayerUI* ui = playerUIObj[seat])
        SoundManager::Instance().Play(table_voices::betVoice(seat, ui->voiceNumber, recorded));
    if (recorded == BETTING_TYPE::DIE) --live_player_count;
    if (recorded == BETTING_TYPE::ALL_IN && ui_Poker) ui_Poker->visibleAllIn(seat, true);
    logAction(seat, chosen, recorded, result->paid, &pokerManager->bettingAI.lastReason(seat));
    co_await playerBetCoinUI(seat, result->paid);
}

// The human's turn: the buttons the situation allows, then the race waits for a touch.
void GameManager::view_betting_button() {
    SoundManager::Instance().Play("my_turn");
    if (ui_BettingButton) ui_BettingButton->playerBettingSet();
    offerSixthChoice();
}

Task GameManager::humanTurn() {
    humanAction_.reset();
    waitingForHuman_ = true;
    view_betting_button();
    beginHumanDecision();
    co_await untilPastAds([this] { return humanAction_.has_value(); });
    waitingForHuman_ = false;
    const Money paid = humanAction_->paid;
    humanAction_.reset();
    co_await player_betting(0, paid);
}

void GameManager::on_betting_touch(std::string_view kind) {
    if (!waitingForHuman_ || humanAction_) return;
    if (ui_BettingButton) ui_BettingButton->playerBettingBT_Disabled();
    GameUIManager::Instance().hide(UI_GAME::ITEM_USE_UI);
    if (ui_Poker) ui_Poker->visibleHidenChangeBT(false);
    const auto action = bettingTypeOfKind(kind);
    std::optional<HandDriver::ActionResult> result;
    if (action) result = driver->act(PokerInfo::now_player, *action);
    if (!result) {
        // Not an action the rules take now: the turn stays open with the buttons as they were.
        logWarn("the betting buttons sent '{}', which is not allowed now", kind);
        if (ui_BettingButton) ui_BettingButton->playerBettingSet();
        return;
    }
    endHumanDecision(*action);
    logAction(0, *action, pokerManager->getPlayerBettingState(0), result->paid);
    humanAction_ = result;
}

// Shows and records the human's action; `callMoney` is what the action paid.
Task GameManager::player_betting(int seat, Money callMoney) {
    if (seat == 0) showMyTotalBet();
    showSeatMoney(seat);
    const BETTING_TYPE recorded = pokerManager->getPlayerBettingState(seat);
    betting_ui_visible(seat, recorded, pokerManager->getPlayerBettingMoney(seat).str());
    if (PlayerUI* ui = playerUIObj[seat])
        SoundManager::Instance().Play(table_voices::betVoice(seat, ui->voiceNumber, recorded));
    if (recorded == BETTING_TYPE::ALL_IN && ui_Poker) ui_Poker->visibleAllIn(seat, true);
    if (seat == 0 && recorded == BETTING_TYPE::DIE && ui_Poker) {
        // With two or more seats still playing the hand goes on without the player, who may hurry it.
        int playing = 0;
        for (int s = 1; s < PokerInfo::PLAYER_COUNT; ++s)
            if (pokerManager->playerExist(s) && pokerManager->getPlayerState(s) != PLAY_STATUS::PLAYER_DIE) ++playing;
        if (playing >= 2 && !hurry_) ui_Poker->visibleHurryBT(true);
    }
    // The bet is on record before its chips move.
    saveHumanMoney();
    co_await playerBetCoinUI(seat, callMoney);
}

void GameManager::betting_ui_visible(int player, BETTING_TYPE betting, const std::string& betMoney) {
    if (bettingUI) {
        bettingUI->setBetIcon(player, betting);
        bettingUI->setBetMoney(player, betMoney);
    }
    if (betting == BETTING_TYPE::DIE) {
        if (PlayerUI* ui = playerUIObj[player]) ui->setPlayerDie(true);
        for (CardPicture* c : pokerManager->getPlayerPoketCardList(player)) c->set_shadow_card(true);
    }
}

// After every action: the pot and the human's amount to call. The driver has passed the turn on and
// knows what follows (the next turn, a deal, the opening, or the end of the hand).
void GameManager::setRaceOrder() {
    showPot();
    // A replay has no call to make: its controls stand where the amount would be.
    if (bettingUI && !replaying()) bettingUI->setCallMoney(pokerManager->getCallMoney(0).str());
}

Task GameManager::showDownBegin() {
    GameUIManager::Instance().hide(UI_GAME::ITEM_USE_UI);
    showDownEffect();
    if (logging()) logEvent("showdown", {{"receive_count", static_cast<int>(PokerInfo::receive_count)}});
    co_await wait(waitFor(SHOWDOWN_BANNER));
    showDownCardOpen();
    co_await wait(waitFor(SHOWDOWN_OPENED));
}

void GameManager::logAction(int seat, BETTING_TYPE chosen, BETTING_TYPE recorded, const Money& paid,
                            const ai::Reason* why) {
    if (!logging()) return;
    nlohmann::ordered_json f{{"seat", seat},
                             {"kind", toString(recorded)},
                             {"paid", paid.str()},
                             {"money", pokerManager->getPlayerMoney(seat).str()},
                             {"callTotal", pokerManager->getCallTotalMoney().str()},
                             {"pot", pokerManager->getPlayMoney().str()}};
    if (chosen != recorded) f["chosen"] = toString(chosen);
    if (why != nullptr && why->path != ai::Reason::Path::NONE)
        f["reason"] = ai::reasonJson<nlohmann::ordered_json>(*why);
    logEvent("action", f);
}

}  // namespace velmora
