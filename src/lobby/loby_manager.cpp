#include "lobby/loby_manager.hpp"

#include <nlohmann/json.hpp>

#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/registry.hpp"
#include "fx/notice_banner.hpp"
#include "core/poker_info.hpp"

namespace velmora {

namespace {
RegisterScene<LobyManager> registerLobyScene{"LobyScene", "LobyScene"};

TextBase* textAt(Node* root, std::string_view path) {
    if (!root) return nullptr;
    Node* n = path.find('/') != std::string_view::npos ? root->find(path) : root->findDeep(path);
    return n ? n->getComponent<TextBase>() : nullptr;
}

Money savedMoney() { return Money::parseOr(GameData::Instance().game.gameMoney, Money(0)); }
}  // namespace

void LobyManager::awake() {
    Node& root = node();
    for (int i = 0; i < LobyInfo::ROOM_COUNT; ++i) {
        rooms_[i] = root.findDeep("Room" + std::to_string(i));
        if (!rooms_[i]) continue;
        if (auto* t = textAt(rooms_[i], "Name")) t->setText(tr(i == 6 ? "level6_1" : "level" + std::to_string(i + 1)));
        if (auto* t = textAt(rooms_[i], "EnterInfo")) t->setText(tr(LobyInfo::ROOM_ENTER_MONEY_TEXT_KEY[i]));
        if (auto* t = textAt(rooms_[i], "Ante")) t->setText(tr(LobyInfo::ROOM_GAME_MONEY_TEXT_KEY[i]));
        if (auto* t = textAt(rooms_[i], "MoneyBox/Money")) t->setText(tr(LobyInfo::SB_BB_MONEY_TEXT_KEY[i]));
        if (i < LobyInfo::VIP_ROOM) {
            if (auto* bt = rooms_[i]->getComponent<Button>()) bt->onClick([this, i] { selectRoom(i); });
        } else {
            for (int k = 0; k < LobyInfo::VIP_CHOICE_COUNT; ++k) {
                Node* stake = rooms_[i]->findDeep("Vip" + std::to_string(k));
                if (!stake) continue;
                if (auto* t = textAt(stake, "label")) t->setText(tr(LobyInfo::VIP_ROOM_SB_BB_TEXT_KEY[k]));
                if (auto* bt = stake->getComponent<Button>()) bt->onClick([this, i, k] { selectRoom(i, k); });
            }
        }
    }
    myMoney_ = textAt(root.findDeep("MyMoney"), "Text");
    myItem_ = textAt(root.findDeep("MyItem"), "Text");
    myName_ = textAt(&root, "MyName");
    if (Node* f = root.findDeep("MyFace")) myFace_ = f->getComponent<Image>();
}

void LobyManager::start() {
    GameInfo::locale = engine().language().locale();
    if (GameData::Instance().takeSetAsideNotice()) showNoticeBanner(engine(), tr("save_set_aside"));
    setMyItem();
    setMyMoney();
    setRoom();
}

void LobyManager::update(float) {
    if (engine().input().backPressed()) engine().quit(0);
}

void LobyManager::setRoom() {
    const Money m = savedMoney();
    for (int i = 0; i < LobyInfo::ROOM_COUNT; ++i) {
        roomOpen[i] = LobyInfo::isRoomOpen(i, m);
        if (!rooms_[i]) continue;
        if (Node* lock = rooms_[i]->findDeep("Lock")) lock->setActive(!roomOpen[i]);
    }
    setMyInfo();
}

void LobyManager::setMyMoney() {
    if (myMoney_) myMoney_->setText(WhaTooUtility::getMoneyTextBase(savedMoney()));
}

void LobyManager::setMyItem() {
    if (myItem_) myItem_->setText(std::to_string(GameData::Instance().game.myItem) + tr("count"));
}

void LobyManager::setMyInfo() {
    if (myName_) myName_->setText(GameInfo::userName);
    if (myFace_) myFace_->setSprite(GameData::Instance().setUp.voice < 2 ? "player_face_0" : "player_face_1");
}

void LobyManager::selectRoom(int index, int vip) {
    if (index < 0 || index >= LobyInfo::ROOM_COUNT || !roomOpen[index]) return;
    LobyInfo::enter_room_number = index;
    if (index == LobyInfo::VIP_ROOM) {
        LobyInfo::vip_money_number = vip >= 0 && vip < LobyInfo::VIP_CHOICE_COUNT ? vip : 0;
        PokerInfo::pan_money = LobyInfo::VIP_ROOM_GAME_MONEY[static_cast<std::size_t>(LobyInfo::vip_money_number)];
    } else {
        PokerInfo::pan_money = LobyInfo::ROOM_GAME_MONEY[static_cast<std::size_t>(index)];
    }
    SoundManager::Instance().Play("button_click");
    SceneLoading::loadThrough("PlayScene");
}

}  // namespace velmora
