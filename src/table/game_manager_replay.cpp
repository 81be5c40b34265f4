// GameManager: a logged hand watched again at the table (see table_replay.hpp). The hand runs
// through the same driver as a visit, from a deck stacked in the logged order, with every seat
// answering what it logged; the steps are shown with the table's own displays, at the replay's
// speed, and held between steps while paused. A step back builds the hand again from its start
// without showing it, lays the table out as it stands at the step before, and holds there.
#include <algorithm>

#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "fx/c_moving_object.hpp"
#include "table/card_pictures.hpp"
#include "table/game_manager.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_objects.hpp"
#include "table/table_popups.hpp"
#include "table/table_replay.hpp"
#include "table/table_run.hpp"
#include "table/table_timing.hpp"
#include "table/table_voices.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

using namespace table_timing;
namespace geo = table_geometry;

namespace {
RegisterComponent<UI_Replay> registerUiReplay{"UI_Replay"};

void play(const std::string& name) { SoundManager::Instance().Play(name); }

bool inHand(const PokerManager& pm, int seat) {
    return pm.playerExist(seat) && pm.getPlayerState(seat) != PLAY_STATUS::PLAYER_DIE;
}

// The steps the player sees one by one (the others only move the hand on).
bool shownStep(HandStep::Kind kind) {
    switch (kind) {
        case HandStep::ANTE:
        case HandStep::DEAL_POCKET:
        case HandStep::BLIND:
        case HandStep::ASK_ACTION:
        case HandStep::DEAL_BOARD:
        case HandStep::OPEN_CARDS:
        case HandStep::RESULT: return true;
        default: return false;
    }
}

std::string speedText(double speed) { return speed == 0.5 ? "×0.5" : "×" + std::to_string(static_cast<int>(speed)); }
}  // namespace

// ---- the controls ----

void UI_Replay::awake() {
    static constexpr struct {
        const char* button;
        const char* kind;
    } kButtons[] = {{"bt_replay_back", "back"},  {"bt_replay_step", "step"}, {"bt_speed_0_5", "speed_0.5"},
                    {"bt_speed_1", "speed_1"},   {"bt_speed_2", "speed_2"},  {"bt_speed_4", "speed_4"},
                    {"bt_replay_leave", "leave"}};
    for (const auto& b : kButtons) {
        std::string kind = b.kind;
        onClickWithSound(*this, b.button, "button_click", [this, kind] { send(kind); });
    }
    // One button pauses and plays on: what it does follows its word.
    onClickWithSound(*this, "bt_replay_pause", "button_click", [this] {
        Node* label = find("bt_replay_pause");
        auto* text = label ? label->getComponentInChildren<TextBase>(true) : nullptr;
        send(text && text->key() == "replay_play" ? "play" : "pause");
    });
    if (Node* n = find("ShowAll")) showAll_ = n->getComponent<Toggle>();
    if (showAll_)
        showAll_->onValueChanged([this](bool on) {
            if (setting_) return;
            SoundManager::Instance().Play("button_click");
            send(on ? "show_all_on" : "show_all_off");
        });
}

void UI_Replay::send(std::string_view kind) {
    if (callback_on_touch) callback_on_touch(kind);
}

void UI_Replay::setState(const TableReplayState& state, const std::string& status) {
    if (Node* bt = find("bt_replay_pause"))
        if (auto* text = bt->getComponentInChildren<TextBase>(true))
            text->setKey(state.paused || state.ended ? "replay_play" : "replay_pause");
    static constexpr std::pair<const char*, double> kSpeeds[] = {
        {"bt_speed_0_5", 0.5}, {"bt_speed_1", 1}, {"bt_speed_2", 2}, {"bt_speed_4", 4}};
    for (const auto& [name, speed] : kSpeeds) {
        if (Node* bt = find(name)) {
            // The chosen speed is green and marked by its status line too, not by colour alone.
            const bool chosen = state.speed == speed;
            if (auto* image = bt->getComponent<Image>())
                image->setSprite(chosen ? "btn_green_normal" : "btn_gray_normal");
        }
    }
    setting_ = true;
    if (showAll_) showAll_->setIsOnWithoutNotify(state.showAll);
    setting_ = false;
    if (Node* n = find("status"))
        if (auto* text = n->getComponent<TextBase>()) text->setText(status);
}

// ---- starting and leaving ----

void GameManager::beginReplay(TableReplayRequest request) {
    replay_ = std::make_unique<TableReplayState>();
    replay_->request = std::move(request);
    // The table shows the logged room (its name, its stake) for as long as the replay runs.
    room_ = std::clamp(replay_->request.hand.room, 0, LobyInfo::ROOM_COUNT - 1);
    LobyInfo::enter_room_number = room_;
    if (room_ == LobyInfo::VIP_ROOM)
        for (int k = 0; k < LobyInfo::VIP_CHOICE_COUNT; ++k)
            if (Money(LobyInfo::VIP_ROOM_GAME_MONEY[static_cast<std::size_t>(k)]) == replay_->request.hand.panMoney)
                LobyInfo::vip_money_number = k;
}

void GameManager::startReplayScene() {
    GameInfo::locale = engine().language().locale();
    SoundManager::Instance().allClear();
    int speed = GameData::Instance().setUp.speed;
    gameSpeed = static_cast<std::uint8_t>(speed < 0 || speed > 2 ? 1 : speed);
    PokerInfo::resetTableState();
    GameUIManager& ui = GameUIManager::Instance();
    ui_Poker = ui.get_uipage<UI_Poker>(UI_GAME::POKER_UI);
    if (ui_Poker) {
        ui_Poker->setData();
        ui_Poker->callback_on_touch = [this](std::string_view kind, int index) { on_poker_ui_touch(kind, index); };
        // The table's own offers have no place in a replay; its exit leaves the replay.
        for (const char* name : {"MyItem", "HandHistory", "HidenChange", "Hurry", "Next"})
            if (Node* n = ui_Poker->find(name)) n->setActive(false);
    }
    ui_BettingButton = ui.get_uipage<UI_BettingButton>(UI_GAME::BETTING_BT);
    ui.hide(UI_GAME::BETTING_BT);
    bettingUI = ui.get_uipage<UI_BettingUI>(UI_GAME::BETTING_UI);
    if (auto* sd = ui.get_uipage<ShowDown>(UI_GAME::SHOW_DOWN)) sd->callback_on_end = [this] { effectEnd(); };
    ui.show(UI_GAME::REPLAY_UI);
    if (auto* controls = ui.get_uipage<UI_Replay>(UI_GAME::REPLAY_UI))
        controls->callback_on_touch = [this](std::string_view kind) { replayControl(kind); };
    startReplayRun(0);
}

void GameManager::startReplayRun(int holdAtStep) {
    TableReplayState& r = *replay_;
    node().stopAllTasks();
    // What the last run left on the table goes: chips in flight and on the pile, copies of the pot,
    // the banners and marks of the panels.
    for (auto& chips : player_bet_coin) {
        for (Node* chip : chips) releaseChip(chip);
        chips.clear();
    }
    betCoinUIClear();
    for (Node* c : potCopies_) c->destroy();
    potCopies_.clear();
    if (bettingUI) bettingUI->allClearUI();
    GameUIManager::Instance().close(UI_GAME::SHOW_DOWN);

    // A new table model and driver for this run; the card objects draw its cards.
    // The last run's model goes only once the card objects have let go of its cards.
    r.rules = std::make_unique<HandReplay>(r.request.hand);
    std::unique_ptr<PokerManager> lastModel = std::move(pokerManager);
    std::unique_ptr<HandDriver> lastDriver = std::move(driver);
    pokerManager = std::make_unique<PokerManager>();
    r.rules->setTable(*pokerManager);
    driver = std::make_unique<HandDriver>(*pokerManager, r.rules->driverConfig());
    auto& models = driver->cardObjects();
    for (std::size_t i = 0; i < totalCardObj.size() && i < models.size(); ++i) totalCardObj[i]->bind(&models[i]);
    if (ui_BettingButton) ui_BettingButton->setData(pokerManager.get());
    lastDriver.reset();
    lastModel.reset();

    r.step = 0;
    r.fastUntil = holdAtStep;
    r.paused = holdAtStep > 0;
    r.stepsAllowed = 0;
    r.ended = false;
    r.holding = false;
    r.board.clear();
    r.replaced.clear();
    r.opened = false;
    showReplayState();
    startTask(replayFlow());
}

void GameManager::leaveReplay() {
    if (!replay_) return;
    const TableReplayRequest& q = replay_->request;
    // The room and stake the replay was opened from, not the replayed hand's.
    TableRun::enterRoom(q.returnRoom, q.returnVip);
    node().stopAllTasks();
    SoundManager::Instance().allClear();
    if (q.returnScene.empty()) {
        engine().quit(0);
        return;
    }
    // Back at the table after a replay asked for there: a new visit to the same room.
    if (q.returnScene == "LobyScene") SoundManager::Instance().Play("BGM_loby", Sound::Bgm);
    SceneLoading::loadThrough(q.returnScene);
}

void GameManager::replayControl(std::string_view kind) {
    if (!replay_) return;
    TableReplayState& r = *replay_;
    if (kind == "pause") {
        r.paused = true;
    } else if (kind == "play") {
        if (r.ended) {
            startReplayRun(0);  // from the start again
            return;
        }
        r.paused = false;
    } else if (kind == "step") {
        r.paused = true;
        if (!r.ended) r.stepsAllowed = 1;
    } else if (kind == "back") {
        // Held before step k, steps 1 … k-1 are on the table: the step before is held at k-1. At the
        // end every step is on the table: the last one is held.
        const int holdAt = r.ended ? r.step : r.step - 1;
        startReplayRun(std::max(1, holdAt));
        return;
    } else if (kind.rfind("speed_", 0) == 0) {
        const std::string_view v = kind.substr(6);
        r.speed = v == "0.5" ? 0.5 : v == "2" ? 2 : v == "4" ? 4 : 1;
    } else if (kind == "show_all_on" || kind == "show_all_off") {
        r.showAll = kind == "show_all_on";
        showHiddenCards();
    } else if (kind == "leave") {
        leaveReplay();
        return;
    }
    showReplayState();
}

void GameManager::showReplayState() {
    if (!replay_) return;
    const TableReplayState& r = *replay_;
    std::string status = tr("replay_title") + " · ";
    if (r.ended)
        status += tr(r.rules && !r.rules->ok() ? "replay_differs" : "replay_ended");
    else
        status += tr(r.paused ? "replay_paused" : "replay_playing") + " " + speedText(r.speed);
    if (auto* ui = GameUIManager::Instance().get_uipage<UI_Replay>(UI_GAME::REPLAY_UI)) ui->setState(r, status);
}

// Opponents' cards that the table never showed are face down unless the player asks to see them.
void GameManager::showHiddenCards() {
    if (!replay_) return;
    const std::string back = get_card_back_sprite();
    for (int seat = 1; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        if (!pokerManager->playerExist(seat)) continue;
        for (CardPicture* c : pokerManager->getPlayerPoketCardList(seat)) {
            if (!c) continue;
            const bool faceUp = replay_->showAll || (replay_->opened && inHand(*pokerManager, seat));
            c->update_image(faceUp ? get_card_sprite(c->card) : back);
        }
    }
}

// ---- the hand ----

Task GameManager::replayHold() {
    TableReplayState& r = *replay_;
    r.holding = true;
    showReplayState();
    co_await until([&r] { return !r.paused || r.stepsAllowed > 0; });
    if (r.stepsAllowed > 0) --r.stepsAllowed;
    r.holding = false;
    showReplayState();
}

Task GameManager::replayFlow() {
    TableReplayState& r = *replay_;
    PokerManager& pm = *pokerManager;
    HandReplay& rules = *r.rules;
    HandStep::Kind prev = HandStep::NONE;
    bool anteShown = false, dealShown = false;
    for (int guard = 0; guard < 4000; ++guard) {
        HandStep step = driver->next();
        rules.check(step, pm);
        if (shownStep(step.kind)) {
            ++r.step;
            if (r.fastUntil > 0 && r.step == r.fastUntil) {
                // The step before the one the player stepped back from: the table as it stands now.
                layOutReplay(&step);
                r.paused = true;
            }
            if (!r.fast()) co_await replayHold();
        }
        if (r.fast()) {
            replayQuietly(step);
        } else {
            switch (step.kind) {
                case HandStep::HAND_START: replayHandStart(); break;
                case HandStep::ANTE:
                    if (!anteShown) {
                        anteShown = true;
                        play("room_enter");
                        co_await wait(waitFor(SEATED));
                    }
                    player_ante(step);
                    break;
                case HandStep::DEAL_POCKET:
                    if (!dealShown) {
                        dealShown = true;
                        showPot();
                        showMyTotalBet();
                        play("game_start");
                        poker_state = POKER_STATUS::CARD_DISTRIBUTE;
                        co_await wait(waitFor(DEAL_START));
                    }
                    co_await distribute_card(step);
                    if (r.showAll && step.seat != 0 && step.cards[0]) cardRotation(step.cards[0], waitFor(CARD_TURN));
                    break;
                case HandStep::BLIND:
                    post_blind(step);
                    if (step.action == BETTING_TYPE::BB) {
                        showPot();
                        showMyTotalBet();
                        co_await wait(waitFor(AFTER_BLINDS));
                    }
                    break;
                case HandStep::RACE_START:
                    poker_state = POKER_STATUS::BETTING;
                    if (!step.first) showHumanHandName();
                    break;
                case HandStep::ASK_ACTION:
                    for (const ExchangeRecord* e : rules.exchangesDue()) co_await replayExchange(*e);
                    co_await replayAction(step.seat);
                    setRaceOrder();
                    break;
                case HandStep::SHOWDOWN_BEGIN:
                    co_await showDownBegin();
                    r.opened = true;
                    break;
                case HandStep::DEAL_BOARD:
                    for (int i = 0; i < step.cardCount; ++i) r.board.push_back(step.cards[static_cast<std::size_t>(i)]);
                    if (step.cardCount >= 3)
                        co_await distribute_first_community_card(step);
                    else
                        co_await distribute_community_card(step);
                    break;
                case HandStep::OPEN_CARDS:
                    if (prev != HandStep::DEAL_BOARD) co_await wait(waitFor(RACE_TO_OPEN));
                    r.opened = true;
                    co_await open_card(step);
                    break;
                case HandStep::RESULT: co_await game_result(step); break;
                default: break;
            }
        }
        prev = step.kind;
        if (step.kind == HandStep::HAND_END) break;
    }
    if (r.fast()) layOutReplay(nullptr);  // a step back from a hand whose steps ran out
    r.fastUntil = 0;
    r.ended = true;
    r.paused = true;
    if (!rules.ok()) logWarn("the replay differs from the log: {}", rules.error());
    showReplayState();
}

void GameManager::replayHandStart() {
    gameEnter();
    const HandRecord& h = replay_->request.hand;
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        const auto& s = h.seats[static_cast<std::size_t>(seat)];
        PlayerUI* ui = playerUIObj[seat];
        if (!ui) continue;
        ui->node().setActive(s.has_value());
        if (!s) continue;
        if (Node* slot = playerInfoSlot[seat]) {
            ui->node().setPosition(slot->position());
            ui->node().setLocalScale(slot->localScale());
        }
        const int character = s->character >= 0 && s->character < GameInfo::NPC_COUNT ? s->character : 0;
        seatDisplay(seat, character);
        showSeatMoney(seat);
    }
    if (ui_Poker) ui_Poker->setData();
    anteOf_.fill(Money(0));
    beforePlayerMoney = driver->beforePlayerMoney();
}

// A step of a run that is not shown: only what the rules need (the seats' answers, the exchanges)
// and what a later step's display reads.
void GameManager::replayQuietly(const HandStep& step) {
    TableReplayState& r = *replay_;
    switch (step.kind) {
        case HandStep::HAND_START: replayHandStart(); break;
        case HandStep::ANTE: anteOf_[static_cast<std::size_t>(step.seat)] = step.amount; break;
        case HandStep::ASK_ACTION: {
            for (const ExchangeRecord* e : r.rules->exchangesDue())
                for (const auto& [out, in] : r.rules->applyExchange(*pokerManager, driver->deck(), *e)) {
                    (void)in;
                    r.replaced.push_back(out);
                }
            const auto kind = r.rules->actionFor(step.seat);
            auto done = driver->act(step.seat, kind.value_or(BETTING_TYPE::DIE));
            if (!done) done = driver->act(step.seat, BETTING_TYPE::DIE);
            if (done) r.rules->checkAction(step.seat, done->recorded, done->paid);
            break;
        }
        case HandStep::DEAL_BOARD:
            for (int i = 0; i < step.cardCount; ++i) r.board.push_back(step.cards[static_cast<std::size_t>(i)]);
            break;
        case HandStep::SHOWDOWN_BEGIN:
        case HandStep::OPEN_CARDS: r.opened = true; break;
        default: break;
    }
}

// The table as the hand stands now, laid out at once: every card in its place, face up or down, the
// seats' money and marks, the pot and its chips.
void GameManager::layOutReplay(const HandStep* held) {
    TableReplayState& r = *replay_;
    PokerManager& pm = *pokerManager;
    const std::string back = get_card_back_sprite();
    auto place = [this](CardPicture* c, Vec2 at, Vec2 scale, bool faceUp, const std::string& backSprite) {
        TableCard* tc = cardObject(c);
        if (!tc) return;
        Node& n = tc->node();
        if (auto* mover = n.getComponent<CMovingObject>()) mover->stop();
        tc->turn.kill();
        n.setActive(true);
        n.setPosition({at.x, at.y, 0});
        n.setLocalScale({scale.x, scale.y, 1});
        n.setLocalRotation({0, 0, 0});
        c->update_image(faceUp ? get_card_sprite(c->card) : backSprite);
    };
    for (CardPicture* c : r.replaced)
        if (Node* n = cardNode(c)) n->setActive(false);
    const geo::Vec2 slot{communityCardSlot.x, communityCardSlot.y};
    for (std::size_t i = 0; i < r.board.size(); ++i) {
        const auto at = geo::communityPlace(slot, static_cast<int>(i));
        place(r.board[i], {at.x, at.y}, {geo::community_card_size.x, geo::community_card_size.y}, true, back);
    }
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        if (!pm.playerExist(seat)) continue;
        const bool live = inHand(pm, seat);
        const bool open = seat != 0 && r.opened && live;
        const auto& pocket = pm.getPlayerPoketCardList(seat);
        for (std::size_t k = 0; k < pocket.size(); ++k) {
            CardPicture* c = pocket[k];
            // The card of a deal held before it is shown still lies on the deck.
            if (!c || (held && held->kind == HandStep::DEAL_POCKET && held->cards[0] == c)) continue;
            if (open) {
                const auto at = geo::openCardPlace(seat, static_cast<int>(k));
                place(c, {at.x, at.y}, {geo::npc_open_card_size.x, geo::npc_open_card_size.y}, true, back);
            } else {
                const auto at = geo::pocketCardPlace(seat, static_cast<int>(k));
                const auto sc = geo::pocketCardScale(seat);
                place(c, {at.x, at.y}, {sc.x, sc.y}, seat == 0 || r.showAll, back);
            }
            c->set_shadow_card(!live);
        }
        showSeatMoney(seat);
        const BETTING_TYPE state = pm.getPlayerBettingState(seat);
        if (PlayerUI* ui = playerUIObj[seat]) ui->setPlayerDie(!live);
        if (ui_Poker) {
            ui_Poker->visibleAllIn(seat, state == BETTING_TYPE::ALL_IN);
            if (r.opened && live) ui_Poker->updateJokBo(seat, pm.getPlayerJokBoText(seat));
        }
        if (bettingUI && state != BETTING_TYPE::EMPTY) {
            bettingUI->setBetIcon(seat, state);
            bettingUI->setBetMoney(seat, pm.getPlayerBettingMoney(seat).str());
        }
    }
    showPot();
    showMyTotalBet();
    betCoinUI();
    if (!r.board.empty()) showHumanHandName();
}

Task GameManager::replayExchange(ExchangeRecord exchange) {
    TableReplayState& r = *replay_;
    const auto moved = r.rules->applyExchange(*pokerManager, driver->deck(), exchange);
    const double move = waitFor(CARD_MOVE);
    const Vec2 deckPlace{deckCardSlot.x, deckCardSlot.y};
    for (const auto& [old, fresh] : moved) {
        r.replaced.push_back(old);
        const Node* oldNode = cardNode(old);
        const Vec2 place = oldNode ? oldNode->position().xy() : deckPlace;
        move_card(old, place, {deckPlace.x, deckPlace.y + geo::off_table_rise}, move, "PokerUI");
        move_card(fresh, deckPlace, place, move, "PokerUI");
        if (Node* n = cardNode(fresh)) n->setLocalScale({geo::player_card_size.x, geo::player_card_size.y, 1});
        play("card_push");
        cardRotation(fresh, waitFor(CARD_TURN));
    }
    showHumanHandName();
    co_await wait(move);
    co_await sortPlayerCards(0);
    co_await wait(waitFor(ITEM_CHANGE_END));
}

Task GameManager::replayAction(int seat) {
    TableReplayState& r = *replay_;
    PokerManager& pm = *pokerManager;
    // The seat thinks as long as at the table's speed before the seventh card, without the draw.
    const double think = npcThinkTime(gameSpeed, PokerInfo::receive_count, false, 0);
    if (seat != 0 && think > 0) co_await wait(r.scale(think));
    if (seat == 0) play("my_turn");
    const auto kind = r.rules->actionFor(seat);
    // A seat without a logged action folds, so that the hand still ends (the status says it differs).
    auto done = driver->act(seat, kind.value_or(BETTING_TYPE::DIE));
    if (!done) done = driver->act(seat, BETTING_TYPE::DIE);
    if (!done) co_return;
    r.rules->checkAction(seat, done->recorded, done->paid);
    const BETTING_TYPE recorded = pm.getPlayerBettingState(seat);
    if (seat == 0) showMyTotalBet();
    showSeatMoney(seat);
    betting_ui_visible(seat, recorded, pm.getPlayerBettingMoney(seat).str());
    if (PlayerUI* ui = playerUIObj[seat]) play(table_voices::betVoice(seat, ui->voiceNumber, recorded));
    if (recorded == BETTING_TYPE::ALL_IN && ui_Poker) ui_Poker->visibleAllIn(seat, true);
    if (logging()) logAction(seat, done->chosen, recorded, done->paid);
    co_await playerBetCoinUI(seat, done->paid);
}

}  // namespace velmora
