// GameManager: the hand's chain of timed sequences, the seating and ante, and the deals.
#include <nlohmann/json.hpp>

#include "core/card_text.hpp"
#include "core/language.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "fx/c_moving_object.hpp"
#include "fx/c_sprite_layer_order_manager.hpp"
#include "table/card_pictures.hpp"
#include "table/game_manager.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_objects.hpp"
#include "table/table_run.hpp"
#include "table/table_timing.hpp"
#include "table/table_voices.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

using namespace table_timing;
namespace geo = table_geometry;

namespace {
void play(const std::string& name) { SoundManager::Instance().Play(name); }
// The zero that clear_ui() puts into the money texts, with the currency sign only when the system
// language is Korean.
std::string zeroMoneyText() { return textSource().isSystemLanguageKorean() ? "0냥" : "0"; }
}  // namespace

// The chain of a hand: the driver says what happens next, each step is shown with its waits, and the
// next step is asked for when the sequence of the step has ended.
Task GameManager::handFlow() {
    HandStep::Kind prev = HandStep::NONE;
    bool seatingDone = false;
    bool anteDone = false;
    std::vector<HandStep> leavers;
    for (;;) {
        HandStep step = driver->next();
        switch (step.kind) {
            case HandStep::HAND_START:
                anteOf_.fill(Money(0));
                seatingDone = false;
                anteDone = false;
                leavers.clear();
                handNumber_ = static_cast<int>(TableRun::handsPlayed()) + 1;
                gameEnter();
                break;

            case HandStep::SEAT: co_await player_seat(step); break;

            case HandStep::ANTE:
                if (!seatingDone) {
                    // After the last seat has been looked at.
                    seatingDone = true;
                    co_await wait(waitFor(SEATED));
                    beforePlayerMoney = driver->beforePlayerMoney();
                    clearHelp();
                    if (logging()) logHandStart(step);
                }
                player_ante(step);
                break;

            case HandStep::DEAL_POCKET:
                if (!anteDone) {
                    anteDone = true;
                    showPot();
                    showMyTotalBet();
                    play("game_start");
                    poker_state = POKER_STATUS::CARD_DISTRIBUTE;
                    co_await wait(waitFor(DEAL_START));
                }
                co_await distribute_card(step);
                break;

            case HandStep::BLIND:
                post_blind(step);
                if (step.action == BETTING_TYPE::BB) {
                    showPot();
                    showMyTotalBet();
                    co_await wait(waitFor(AFTER_BLINDS));
                }
                break;

            case HandStep::RACE_START: bettingStart(step); break;

            case HandStep::ASK_ACTION:
                markTurn(step.seat);
                if (step.seat == 0)
                    co_await humanTurn();
                else
                    co_await npc_betting(step.seat);
                markTurn(-1);
                setRaceOrder();
                break;

            case HandStep::SHOWDOWN_BEGIN: co_await showDownBegin(); break;

            case HandStep::DEAL_BOARD:
                if (step.cardCount >= 3)
                    co_await distribute_first_community_card(step);
                else
                    co_await distribute_community_card(step);
                break;

            case HandStep::OPEN_CARDS:
                // A race that ended at seven cards pauses before the cards open; after the last deal
                // of a showdown the deal's own wait has passed already.
                if (prev != HandStep::DEAL_BOARD) co_await wait(waitFor(RACE_TO_OPEN));
                co_await open_card(step);
                break;

            case HandStep::RESULT:
                co_await game_result(step);
                co_await game_result_end();
                break;

            case HandStep::LEAVE: leavers.push_back(step); break;

            case HandStep::HAND_END: {
                const bool humanLeft = step.humanLeft;
                co_await next_game_process(leavers);
                co_await poker_player_out(leavers, humanLeft);
                if (logging()) logEvent("hand_end", {{"hand", handNumber_}});
                TableRun::handPlayed();
                if (humanLeft) {
                    if (logging()) logEvent("visit_end", {{"reason", "bankrupt"}});
                    leaveToLobby();
                    co_return;
                }
                if (TableRun::handLimitReached()) {
                    if (logging()) logEvent("visit_end", {{"reason", "hands"}});
                    TableRun::log().flush();
                    engine().quit(0);
                    co_return;
                }
                break;
            }

            case HandStep::NONE: co_await nextFrame(); break;
        }
        prev = step.kind;
    }
}

// ---- starting a hand ----

void GameManager::gameEnter() {
    poker_state = POKER_STATUS::PLAYER_ENTER;
    // Runs before the cards are laid out, because it also takes the selection marks of the last
    // hand off the cards.
    clear_ui();
    // The deck as the driver built it from the hand's card list: the last card of the list at the
    // bottom, each card 0.01 above the one below it.
    CSpriteLayerOrderManager::Instance().reset();
    const std::string back = get_card_back_sprite();
    for (std::size_t i = 0; i < totalCardObj.size(); ++i) {
        TableCard* tc = totalCardObj[i];
        Node& n = tc->node();
        // A move or turn left over from the last hand is stopped before the card is placed;
        // otherwise it would carry the card off the deck again.
        if (auto* mover = n.getComponent<CMovingObject>()) mover->stop();
        tc->turn.kill();
        n.setActive(true);
        tc->picture()->update_image(back);
        // For example, the card with i = 10 lies 10 steps, that is 0.1, above the deck slot.
        n.setPosition({deckCardSlot.x, deckCardSlot.y + geo::deck_card_step * static_cast<float>(i), 0});
        n.setLocalScale({geo::scale_to_deck.x, geo::scale_to_deck.y, 1});
        n.setLocalRotation({0, 0, 0});
        if (auto* mover = n.getComponent<CMovingObject>()) {
            mover->setSortingName("Card");
            if (mover->sprite_renderer)
                mover->sprite_renderer->node().setSortingOrder(CSpriteLayerOrderManager::Instance().Order());
        }
    }
}

void GameManager::clear_ui() {
    // A pop-up the player opened during the last hand (the item panel) keeps the table's touches off.
    ableToTouch = !popupOpen();
    hurry_ = false;
    const std::string zero = zeroMoneyText();
    if (totalMoney) totalMoney->setText(zero);
    if (myTotalMoney) myTotalMoney->setText(zero);
    if (bossIcon) {
        const auto p = geo::bossPosition[PokerInfo::boss % 7];
        bossIcon->setPosition({p.x, p.y, 0});
    }
    if (ui_Poker) ui_Poker->clearUI();
    myJokbo = JOKBO_TYPE::EMPTY;
    clearItemSelections();
    is6thChoiceItemUse = false;
    isHidenChangeAd = false;
    live_player_count = 0;
    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s)
        if (PokerInfo::roomSeatExists(room_, s)) ++live_player_count;
}

// ---- seating and ante ----

Task GameManager::player_seat(HandStep step) {
    const int seat = step.seat;
    int character = 0;
    if (seat != 0 && !player_number.empty()) {
        character = player_number.front();
        player_number.erase(player_number.begin());
    }
    seatDisplay(seat, character);
    PlayerUI* ui = playerUIObj[seat];
    showSeatMoney(seat);
    play("room_enter");
    if (logging()) logEvent("seat", {{"seat", seat}, {"money", step.amount.str()}, {"char", ui ? ui->charNumber : -1}});
    co_await wait(waitFor(SEATED));
}

void GameManager::seatDisplay(int seat, int character) {
    PlayerUI* ui = playerUIObj[seat];
    if (ui) {
        Node& n = ui->node();
        n.setActive(true);
        if (Node* slot = playerInfoSlot[seat]) {
            n.setPosition(slot->position());
            n.setLocalScale(slot->localScale());
        }
        const bool korean = textSource().isSystemLanguageKorean();
        if (seat == 0) {
            const int voice = GameData::Instance().setUp.voice;
            ui->charNumber = 9;
            ui->voiceNumber = voice;
            ui->setFace(voice < 2 ? "player_face_0" : "player_face_1", 0);
            ui->setFlag(GameInfo::USER_FLAG);
            // The stand-in name of a player who has not chosen one reads in the table's language.
            const bool defaultName = GameInfo::userName.empty() || GameInfo::userName == GameInfo::DEFAULT_USER_NAME;
            ui->setName(defaultName ? tr("default_user_name") : GameInfo::userName);
        } else {
            ui->charNumber = character;
            ui->voiceNumber = table_voices::voice_number[character];
            ui->setFace("face_" + std::to_string(character), seat);
            ui->setFlag(GameInfo::NPC_FLAG[static_cast<std::size_t>(character)]);
            ui->setName(std::string(GameInfo::npcName(character, korean)));
        }
        ui->setPlayerDie(false);
    }
}

// Shows an ante that the driver has already taken: the amount is noted for the seat, the chips
// start moving and the seat's money text is refreshed.
void GameManager::player_ante(const HandStep& step) {
    anteOf_[static_cast<std::size_t>(step.seat)] = step.amount;
    startTask(playerBetCoinUI(step.seat, step.amount));
    showSeatMoney(step.seat);
    if (logging()) logEvent("ante", {{"seat", step.seat}, {"amount", step.amount.str()}});
    // The ante has left the player's money: on record at once, so leaving before the first action
    // cannot bring it back.
    if (step.seat == 0) saveHumanMoney();
}

void GameManager::logHandStart(const HandStep& firstAnte) {
    // The seats' money before the ante (the driver has taken the first seat's ante already).
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s) {
        if (!pokerManager->playerExist(s)) continue;
        Money money = pokerManager->getPlayerMoney(s);
        if (s == firstAnte.seat) money += firstAnte.amount;
        seats.push_back({{"seat", s},
                         {"money", money.str()},
                         {"first_money", pokerManager->getFirstPlayerMoney(s).str()},
                         {"char", playerUIObj[s] ? playerUIObj[s]->charNumber : -1}});
    }
    if (logging())
        logEvent("hand_start", {{"hand", handNumber_},
                                {"room", room_},
                                {"boss", static_cast<int>(PokerInfo::boss)},
                                {"pan_money", std::to_string(PokerInfo::pan_money)},
                                {"speed", static_cast<int>(gameSpeed)},
                                {"at", GameClock::now().dateTimeText()},
                                {"seats", seats}});
}

// ---- the pocket deal ----

Task GameManager::distribute_card(HandStep step) {
    CardPicture* card = step.cardCount > 0 ? step.cards[0] : nullptr;
    // A step without a card ends at once, with no sound and no wait.
    if (!card) co_return;
    const int seat = step.seat;
    // The card's place is the seat's card count less one: a count of 2 gives place 1. The lower
    // bound keeps a count of 0 from giving place -1.
    const int k = std::max(0, pokerManager->getPlayerCardCount(seat) - 1);
    const auto to = geo::pocketCardPlace(seat, k);
    move_card_to(card, {to.x, to.y}, waitFor(CARD_MOVE), "Card");
    if (Node* n = cardNode(card)) {
        const auto sc = geo::pocketCardScale(seat);
        n->setLocalScale({sc.x, sc.y, 1});
    }
    play("card_push");
    if (logging()) logEvent("deal", {{"seat", seat}, {"card", cardText(card->card)}});
    co_await wait(waitFor(AFTER_CARD));
    // Only the human's cards are turned and made touchable here; those of the other seats stay
    // face down.
    if (seat == 0) {
        cardRotation(card, waitFor(CARD_TURN));
        card->enable_collider(true);
    }
}

// Returns without waiting. The pause after the blinds belongs to handFlow(), which takes it once
// BB is posted.
void GameManager::post_blind(const HandStep& step) {
    const int seat = step.seat;
    showSeatMoney(seat);
    if (bettingUI) {
        bettingUI->setBetIcon(seat, step.action);
        bettingUI->setBetMoney(seat, step.amount.str());
    }
    startTask(playerBetCoinUI(seat, step.amount));
    logAction(seat, step.action, step.action, step.amount);
    if (seat == 0) saveHumanMoney();  // a blind is a bet like any other: on record before its chips move
}

// ---- community deals ----

Task GameManager::distribute_first_community_card(HandStep step) {
    // The cards are dealt in two passes: first to a gathering place, still face down, then out to
    // their board places while they turn.
    poker_state = POKER_STATUS::CARD_DISTRIBUTE;
    co_await wait(waitFor(DEAL_START));
    // The bet icons and amounts of the finished race stay readable during the pause above and go
    // just before the first card moves.
    if (bettingUI) bettingUI->allClearUI();
    const Vec2 slot{communityCardSlot.x, communityCardSlot.y};
    const geo::Vec2 gslot{slot.x, slot.y};
    for (int i = 0; i < step.cardCount; ++i) {
        CardPicture* card = step.cards[static_cast<std::size_t>(i)];
        const auto to = geo::communityGatherPlace(gslot, i);
        move_card_to(card, {to.x, to.y}, waitFor(CARD_MOVE), "Card");
        if (Node* n = cardNode(card)) n->setLocalScale({geo::community_card_size.x, geo::community_card_size.y, 1});
        play("card_push");
        if (logging()) logEvent("board", {{"card", cardText(card->card)}});
        co_await wait(waitFor(AFTER_CARD));
    }
    for (int i = 0; i < step.cardCount; ++i) {
        CardPicture* card = step.cards[static_cast<std::size_t>(i)];
        // Second pass: the same cards in the same order, now to their final places. The turn
        // starts together with the move.
        const auto to = geo::communityPlace(gslot, i);
        move_card_to(card, {to.x, to.y}, waitFor(CARD_MOVE), "Card");
        cardRotation(card, waitFor(CARD_TURN));
        play("card_push");
        co_await wait(waitFor(AFTER_CARD));
    }
    // The name waits until the last card has been turned; shown earlier, it would give away cards
    // still lying face down.
    showHumanHandName();
    handMadeSoundCheck();
    co_await wait(waitFor(DEAL_END));
}

Task GameManager::distribute_community_card(HandStep step) {
    poker_state = POKER_STATUS::CARD_DISTRIBUTE;
    co_await wait(waitFor(DEAL_START));
    if (bettingUI) bettingUI->allClearUI();
    // Without a card the deal itself is skipped, but the hand name and the closing wait still
    // follow.
    CardPicture* card = step.cardCount > 0 ? step.cards[0] : nullptr;
    if (card) {
        const geo::Vec2 gslot{communityCardSlot.x, communityCardSlot.y};
        // The first three board places are 0 to 2. A receive_count of 6 therefore gives place 3,
        // and 7 gives place 4.
        const auto to = geo::communityPlace(gslot, PokerInfo::receive_count - 3);
        move_card_to(card, {to.x, to.y}, waitFor(CARD_MOVE), "Card");
        if (Node* n = cardNode(card)) n->setLocalScale({geo::community_card_size.x, geo::community_card_size.y, 1});
        play("card_push");
        if (logging()) logEvent("board", {{"card", cardText(card->card)}});
        // Before the last card of the hand, the turn starts while the card is still on its way.
        // The last one is held face down for SEVENTH_BEFORE, turned, and then left on view for
        // SEVENTH_AFTER.
        if (PokerInfo::receive_count < PokerInfo::CARD_RECEIVE_COUNT) {
            cardRotation(card, waitFor(CARD_TURN));
            co_await wait(waitFor(CARD_TURN));
        } else {
            co_await wait(waitFor(SEVENTH_BEFORE));
            cardRotation(card, waitFor(CARD_TURN));
            co_await wait(waitFor(CARD_TURN));
            co_await wait(waitFor(SEVENTH_AFTER));
        }
    }
    showHumanHandName();
    handMadeSoundCheck();
    co_await wait(waitFor(DEAL_END));
}

// Plays the sound for a hand above two pair, and only when it beats the best one announced so far.
// A hand that stays the same after the next card is silent.
void GameManager::handMadeSoundCheck() {
    if (!pokerManager->playerExist(0)) return;
    const JOKBO_TYPE j = pokerManager->getPlayerJokBo(0);
    if (j > JOKBO_TYPE::TWOPAIR && j > myJokbo) {
        myJokbo = j;
        play("jokbo_made");
    }
}

// Does nothing when the human holds no seat, so the deals can call it without a test of their own.
void GameManager::showHumanHandName() {
    if (ui_Poker && pokerManager->playerExist(0)) ui_Poker->updateJokBo(0, pokerManager->getPlayerJokBoText(0));
}

}  // namespace velmora
