/*
 * Runs the lobby's main screen: the room cards, the player's money, items and name, and the
 * ranking strip. awake() fills the cards, wires the buttons and then paints from GameData. Touches
 * leave through send() as a kind and an index; a room touch first passes selectRoom(), which may
 * put the VIP popup or the review prompt in between. setRoom() works out which rooms are open and
 * selectRoom() relies on that stored answer, so a change of money needs setRoom() as well as
 * setMyMoney().
 */
#include "lobby/ui_loby.hpp"

#include "core/poker_info.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/platform/platform.hpp"
#include "engine/registry.hpp"
#include "engine/text_fit.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/lobby_popups.hpp"
#include "lobby/lobby_rules.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/popup_room_setup_vip.hpp"
#include "shop/item_store.hpp"

namespace velmora {

namespace {
RegisterComponent<UI_Loby> registerUiLoby{"UI_Loby"};

// Saved text that does not parse as an amount counts as 0.
Money savedMoney() { return Money::parseOr(GameData::Instance().game.gameMoney, Money(0)); }

TextBase* textIn(Node* n, std::string_view child) {
    if (!n) return nullptr;
    Node* c = n->find(child);
    return c ? c->getComponent<TextBase>() : nullptr;
}
}  // namespace

void UI_Loby::awake() {
    for (int i = 0; i < LobyInfo::ROOM_COUNT; ++i) {
        Node* room = find("Room" + std::to_string(i));
        // The slot is stored even when the room is missing, and setRoom() checks it for null.
        roomObjects[static_cast<std::size_t>(i)] = room;
        if (!room) continue;
        const auto r = static_cast<std::size_t>(i);
        if (auto* t = textIn(room, "Name"))
            t->setText(tr(i == LobyInfo::VIP_ROOM ? "level6_1" : "level" + std::to_string(i + 1)));
        if (auto* t = textIn(room, "EnterInfo")) t->setText(tr(LobyInfo::ROOM_ENTER_MONEY_TEXT_KEY[r]));
        if (auto* t = textIn(room, "Ante")) t->setText(tr(LobyInfo::ROOM_GAME_MONEY_TEXT_KEY[r]));
        if (auto* t = textIn(room, "MoneyBox/Money")) t->setText(tr(LobyInfo::SB_BB_MONEY_TEXT_KEY[r]));
        if (auto* bt = room->getComponent<Button>()) bt->onClick([this, i] { selectRoom(i); });
    }
    myMoney = lobby_panel::textNamed(*this, "MyMoney");
    myItem = lobby_panel::textNamed(*this, "MyItem");
    myName = lobby_panel::textNamed(*this, "MyName");
    if (Node* f = find("MyFace")) myFace = f->getComponent<Image>();
    moreGame = find("MoreGame");
    myRanking = lobby_panel::textNamed(*this, "myRanking");
    myRankerName = lobby_panel::textNamed(*this, "myRankerName");
    myRankingMoney = lobby_panel::textNamed(*this, "myRankingMoney");
    upRanking = lobby_panel::textNamed(*this, "upRanking");
    upRankerName = lobby_panel::textNamed(*this, "upRankerName");
    upRankingMoney = lobby_panel::textNamed(*this, "upRankingMoney");
    downRanking = lobby_panel::textNamed(*this, "downRanking");
    downRankerName = lobby_panel::textNamed(*this, "downRankerName");
    downRankingMoney = lobby_panel::textNamed(*this, "downRankingMoney");

    // MyItem and Store both send "store", and only the index, 1 or 0, tells the listener which was
    // touched.
    static constexpr struct {
        const char* button;
        const char* kind;
        int index;
    } kButtons[] = {{"MyItem", "store", 1},
                    {"MyCoffer", "coffer", 0},
                    {"Option", "option", 0},
                    {"FreeCharge", "free_charge", 0},
                    {"Store", "store", 0},
                    {"MyRank", "ranking", 0},
                    {"MoreGame", "moregame", 0},
                    {"Recommend", "recommend", 0},
                    {"HandHistory", "history", 0},
                    // The plus on the money display leads to the lucky box, where money is given.
                    {"MyMoney", "free_charge", 0}};
    for (const auto& b : kButtons) {
        std::string kind = b.kind;
        const int index = b.index;
        onClickWithSound(*this, b.button, lobby_panel::CLICK, [this, kind, index] { send(kind, index); });
    }
    setMyItem();
    setMyMoney();
    setRoom();
}

void UI_Loby::start() {
    // Asked here and not in awake(), which leaves time to set the hook; without one the button is
    // hidden.
    if (moreGame) moreGame->setActive(moreGameVisible && moreGameVisible());
}

void UI_Loby::setMyItem() { lobby_panel::setText(myItem, itemCountText(GameData::Instance().game.myItem)); }

void UI_Loby::setMyMoney() {
    lobby_panel::setText(myMoney, WhaTooUtility::getMoneyTextBase(savedMoney()));
    // Asks for the ranking again only after a first setRanking(), and only when the saved money
    // differs from the amount reported then, so repainting the same money sends no new request.
    if (rankingReported_ && GameData::Instance().game.gameMoney != reportedMoney_) setRanking();
}

void UI_Loby::setRoom() {
    const Money m = savedMoney();
    for (int i = 0; i < LobyInfo::ROOM_COUNT; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // Kept for selectRoom(), so the lock on a card and the answer to a touch agree.
        roomOpen[r] = LobyInfo::isRoomOpen(i, m);
        if (Node* room = roomObjects[r])
            if (Node* lock = room->find("Lock")) lock->setActive(!roomOpen[r]);
    }
    setMyInfo();
}

void UI_Loby::setMyInfo() {
    // Before the sign-in gives a name the player is called by the game's default name, in the
    // player's language.
    const bool defaultName = GameInfo::userName.empty() || GameInfo::userName == GameInfo::DEFAULT_USER_NAME;
    // The sign-in's name may be of any length: it is cut to its label.
    if (myName) setTextFitted(*myName, defaultName ? tr("default_user_name") : GameInfo::userName);
    // The face follows the voice set in the options: voices 0 and 1, with samples under man/, give
    // player_face_0, and voice 2, under woman/, gives player_face_1.
    if (myFace) myFace->setSprite(GameData::Instance().setUp.voice < 2 ? "player_face_0" : "player_face_1");
}

void UI_Loby::setRanking() {
    // Both marks are set before the request, so if the hook leads back to setMyMoney() at once,
    // the amount already counts as reported and no second request starts.
    rankingReported_ = true;
    reportedMoney_ = GameData::Instance().game.gameMoney;
    if (rankingRequest) rankingRequest(*this);
}

void UI_Loby::setMyRanking(const std::string& rank, const std::string& name, const std::string& money) {
    lobby_panel::setText(myRanking, rank);
    // A name from the server may be of any length: it is cut to the strip with an ellipsis.
    if (myRankerName) setTextFitted(*myRankerName, name);
    lobby_panel::setText(myRankingMoney, money);
}

void UI_Loby::selectRoom(int index) {
    if (index < 0 || index >= LobyInfo::ROOM_COUNT) return;
    if (roomOpen[static_cast<std::size_t>(index)]) {
        // Stored before any prompt opens, because enterChosenRoom() reads it later, when the
        // review prompt has been answered.
        LobyInfo::enter_room_number = index;
        // Tested before the review, so a VIP touch goes to the stake choice and skips the review
        // prompt.
        if (index == LobyInfo::VIP_ROOM) {
            popupRoomSetupVip();
            return;
        }
        if (lobby_rules::reviewPromptDue(GameData::Instance().setUp.review_check, index)) {
            popupReview();
            return;
        }
        enterChosenRoom();
        return;
    }
    if (LobyInfo::isBroke(savedMoney())) {
        SoundManager::Instance().Play(lobby_panel::CLICK);
        send("bankruptcy", index);
    }
    // A locked room touched while the player can afford a cheaper one gives no feedback.
}

void UI_Loby::enterChosenRoom() {
    // Takes the stake from the ordinary room table, and does so before "enter" is sent. The VIP
    // room sets its stake in on_room_setup_vip_touch() instead.
    PokerInfo::pan_money = LobyInfo::ROOM_GAME_MONEY[static_cast<std::size_t>(LobyInfo::enter_room_number)];
    SoundManager::Instance().Play(lobby_panel::CLICK);
    send("enter", 0);
}

void UI_Loby::popupRoomSetupVip() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupRoomSetupVip>(UI_LOBY::POPUP_ROOM_SETUP_VIP)) {
        // Resets the choice at each opening; the popup reports its index, and the stake is looked
        // up in on_room_setup_vip_touch().
        p->setData();
        p->callback_on_touch = [this](std::string_view kind, int k) { on_room_setup_vip_touch(kind, k); };
    }
}

void UI_Loby::on_room_setup_vip_touch(std::string_view kind, int select) {
    if (kind != "start") {
        LobyUIManager::Instance().hide(UI_LOBY::POPUP_ROOM_SETUP_VIP);
        return;
    }
    // An index outside the table falls back to the first stake, which keeps the lookup below in
    // range.
    if (select < 0 || select >= LobyInfo::VIP_CHOICE_COUNT) select = 0;
    PokerInfo::pan_money = LobyInfo::VIP_ROOM_GAME_MONEY[static_cast<std::size_t>(select)];
    // The stake and its index are both stored before "enter" goes out, so the listener finds them
    // in place.
    LobyInfo::vip_money_number = select;
    SoundManager::Instance().Play(lobby_panel::CLICK);
    // The panel stays up: the change of scene (or the card design prompt over it) follows.
    send("enter", 0);
}

void UI_Loby::popupReview() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupReview>(UI_LOBY::POPUP_REVIEW)) {
        p->setData();
        p->callback_on_touch = [this](std::string_view kind) { on_review_touch(kind); };
    }
}

void UI_Loby::on_review_touch(std::string_view kind) {
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_REVIEW);
    GameData& gd = GameData::Instance();
    const bool yes = kind == "yes";
    // The new state is worked out from the old one and the answer, and must be stored before
    // saveRecords() below.
    gd.setUp.review_check = static_cast<std::uint8_t>(lobby_rules::reviewCheckAfter(gd.setUp.review_check, yes));
    if (yes) engine().platform().openUrl(GameInfo::pageUrl(GameInfo::STORE_PAGE));
    RunLog::write("option", {{"name", "review_check"}, {"value", gd.setUp.review_check}});
    lobby_panel::saveRecords({GameData::SET_UP});
    // Either answer goes on into the room touched before the prompt, which enter_room_number still
    // holds.
    enterChosenRoom();
}

void UI_Loby::send(std::string_view kind, int index) {
    if (callback_on_touch) callback_on_touch(kind, index);
}

}  // namespace velmora
