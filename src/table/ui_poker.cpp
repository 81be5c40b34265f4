/*
 * Fills and switches the table panel's widgets and sends its button touches to the controller.
 * awake finds the nodes and wires the buttons; setData then writes the room's texts and item count
 * and clears what an earlier hand left, after which the update and visible calls change single
 * parts. Fixed nodes are only shown and hidden, while winner badges and departure notices are
 * prefab copies, kept in two lists until clearUI destroys them.
 */
#include "table/ui_poker.hpp"

#include <nlohmann/json.hpp>

#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "table/table_anim.hpp"
#include "table/table_geometry.hpp"
#include "table/table_style.hpp"
#include "table/ui_betting.hpp"

namespace velmora {

namespace {
RegisterComponent<UI_Poker> registerUIPoker{"UI_Poker"};

constexpr Color kBrokeText{1.0f, 0.2509804f, 1.0f, 1.0f};
constexpr Color kLeftText{0.95686275f, 0.8117647f, 0.6039216f, 1.0f};
}  // namespace

UI_Poker::UI_Poker() {
    for (std::size_t s = 0; s < winnerPosition.size(); ++s)
        winnerPosition[s] = {static_cast<int>(table_geometry::winnerPosition[s].x),
                             static_cast<int>(table_geometry::winnerPosition[s].y)};
}

// Accepts only an array of exactly two entries; anything else leaves both default pictures. Each
// entry is tested by itself, so ["a", 5] replaces the first picture and keeps the second.
void UI_Poker::configure(const Json& fields) {
    if (auto it = fields.find("outNameBox"); it != fields.end() && it->is_array() && it->size() == 2)
        for (int i = 0; i < 2; ++i)
            if ((*it)[i].is_string()) outNameBox[i] = (*it)[i].get<std::string>();
}

void UI_Poker::awake() {
    struct Bt {
        const char* name;
        const char* kind;
        int index;
    };
    for (const Bt& b : {Bt{"MyItem", "store", 1}, Bt{"GameExit", "exit", 0}, Bt{"HidenChange", "hiden_change", 0},
                        Bt{"Next", "next", 0}, Bt{"Hurry", "hurry", 0}, Bt{"HandHistory", "history", 0}}) {
        // Copied into a string so that the click handler owns the kind it sends later. The store
        // button sends index 1, the others 0.
        std::string kind = b.kind;
        const int index = b.index;
        onClickWithSound(*this, b.name, "button_click", [this, kind, index] { send(kind, index); });
    }
    myItem = textOf(find("MyItem"));
    for (int i = 0; i < 7; ++i) {
        jokBoObj[i] = find("JokBo" + std::to_string(i));
        jokBoText[i] = textOf(jokBoObj[i]);
        allInObj[i] = find("AllIn" + std::to_string(i));
    }
    resultMoneyObj = find("ResultMoney");
    resultMoneyText = textOf(resultMoneyObj);
    winnerJokBoObj = find("WinnerJokBo");
    winnerJokBoText = textOf(winnerJokBoObj);
    nextBT = find("Next");
    hidenChangeObj = find("HidenChange");
    hurryObj = find("Hurry");
    roomName = textOf(find("RoomName"));
    roomInfo = textOf(find("RoomInfo"));
}

void UI_Poker::send(std::string_view kind, int index) {
    if (callback_on_touch) callback_on_touch(kind, index);
}

void UI_Poker::setData() {
    const int room = LobyInfo::enter_room_number;
    // A room number outside 0 to 6 is shown as room 0, which keeps the key tables below within
    // bounds.
    const int r = room >= 0 && room < 7 ? room : 0;
    if (roomName) {
        roomName->setText(tr(nameKey[r]));
        roomName->setColor(toColor(table_style::roomNameColor(r)));
    }
    if (roomInfo) {
        std::string_view stakeKey;
        // The VIP room has no single stake: its text comes from the stake chosen for it, and a
        // choice out of range falls back to the first.
        if (r == LobyInfo::VIP_ROOM) {
            const int k = LobyInfo::vip_money_number;
            stakeKey = LobyInfo::VIP_ROOM_SB_BB_TEXT_KEY[k >= 0 && k < LobyInfo::VIP_CHOICE_COUNT ? k : 0];
        } else {
            stakeKey = LobyInfo::SB_BB_MONEY_TEXT_KEY[r];
        }
        roomInfo->setText(tr("blind") + " " + tr(stakeKey));
    }
    setMyItem();
    clearUI();
}

// Shows the count as it is at the call, so it has to be called again after an item is gained or
// used.
void UI_Poker::setMyItem() {
    if (myItem) myItem->setText(itemCountText(GameData::Instance().game.myItem));
}

// Hides the fixed nodes for reuse and destroys the copies made for results and departures.
void UI_Poker::clearUI() {
    for (int i = 0; i < 7; ++i) {
        if (jokBoObj[i]) jokBoObj[i]->setActive(false);
        if (allInObj[i]) allInObj[i]->setActive(false);
    }
    for (Node* n : {resultMoneyObj, winnerJokBoObj, nextBT, hidenChangeObj, hurryObj})
        if (n) n->setActive(false);
    for (Node* n : winnObj) n->destroy();
    for (Node* n : outNameBoxObjs) n->destroy();
    // The lists are emptied right after their nodes are destroyed. Otherwise the next clearUI
    // would destroy the same nodes again through stale pointers.
    winnObj.clear();
    outNameBoxObjs.clear();
}

// Shows the seat's label as well as writing it; visibleJokBo only switches it and keeps the text.
void UI_Poker::updateJokBo(int who, const std::string& text) {
    if (who < 0 || who > 6) return;
    if (jokBoObj[who]) jokBoObj[who]->setActive(true);
    if (jokBoText[who]) jokBoText[who]->setText(text);
}

void UI_Poker::visibleJokBo(int who, bool value) {
    if (who >= 0 && who < 7 && jokBoObj[who]) jokBoObj[who]->setActive(value);
}

void UI_Poker::visibleAllIn(int who, bool value) {
    if (who >= 0 && who < 7 && allInObj[who]) allInObj[who]->setActive(value);
}

// Called once for each winner. In a split pot every winner's seat keeps its own badge, while the
// centre amount is shared and ends with the last winner passed in.
void UI_Poker::visibleResultUI(int winner, const Money& money) {
    if (winner < 0 || winner > 6) return;
    // A winner of a split pot can get back less than it bet: the amount is then shown with "-"
    // rather than as "+-".
    const bool negative = money.sign() < 0;
    const std::string sign = negative ? "-" : "+";
    // The sign is passed apart from the amount: -300 becomes "-" with 300, so the count runs from
    // 0 up to 300 behind a minus.
    const Money shown = negative ? -money : money;
    // A winner whose share only gave back what it put in gained nothing: it reads "Even", not "+0".
    auto show = [&](Node& owner, TextBase* t) -> TweenHandle {
        if (money.sign() != 0) return countMoneyText(owner, t, Money(0), shown, 1.0, sign);
        if (t) t->setText(tr("history_even"));
        // Even money has nothing to count, so the handle returned is an empty one.
        return {};
    };
    if (resultMoneyObj) resultMoneyObj->setActive(true);
    Engine& e = engine();
    if (Node* copy = e.instantiate("Prefabs/WinnerMoney", node())) {
        copy->setName("WinnerMoney" + std::to_string(winner));
        copy->setLocalScale({0.8f, 0.8f, 1});
        copy->setLocalPosition(
            {static_cast<float>(winnerPosition[winner][0]), static_cast<float>(winnerPosition[winner][1]), 0});
        // Listed so that clearUI can destroy the badge.
        winnObj.push_back(copy);
        // The amount's text is looked for in a child named Money first, then on the badge itself.
        TextBase* t = textOf(copy->find("Money"));
        if (!t) t = textOf(copy);
        // The handle is dropped on purpose here: a badge's count runs to its end even when another
        // winner follows, unlike the one in the centre.
        show(*copy, t);
    }
    // The amount over the pot is the latest winner's: an earlier winner's count stops there.
    resultCount_.kill();
    if (resultMoneyObj) resultCount_ = show(*resultMoneyObj, resultMoneyText);
}

// There is one hand-name node for the whole table, so a later call replaces the name shown before.
void UI_Poker::visibleWinnerJokBo(int winner, const std::string& text) {
    if (winnerJokBoObj) winnerJokBoObj->setActive(true);
    if (winnerJokBoText) winnerJokBoText->setText(text);
}

void UI_Poker::visibleNextBT(bool visible) {
    if (nextBT) nextBT->setActive(visible);
}

// Asks whether the button is active in the hierarchy, not just for the flag that visibleNextBT
// sets.
bool UI_Poker::nextShown() const { return nextBT && nextBT->activeInHierarchy(); }

void UI_Poker::visibleHidenChangeBT(bool value) {
    if (hidenChangeObj) hidenChangeObj->setActive(value);
}

void UI_Poker::visibleHurryBT(bool value) {
    if (hurryObj) hurryObj->setActive(value);
}

void UI_Poker::visibleOutPlayerName(const std::string& name, bool isBankruptcy, int posi) {
    Engine& e = engine();
    // Without the holder node the notice is placed straight under the panel, and its position then
    // counts from there.
    Node* holder = find("RoomOutName");
    Node& parent = holder ? *holder : node();
    Node* notice = e.instantiate("Prefabs/OutName", parent);
    if (!notice) return;
    outNameBoxObjs.push_back(notice);
    if (TextBase* t = textOf(notice)) {
        t->setText("'" + name + "' " + tr("out_name"));
        t->setColor(isBankruptcy ? kBrokeText : kLeftText);
    }
    if (auto* img = notice->getComponent<Image>()) img->setSprite(outNameBox[isBankruptcy ? 0 : 1]);
    // Limited to the six rows of outNamePosition: -1 uses row 0 at y 80, 2 gives -80, and 9 uses
    // row 5 at -320.
    const int p = posi < 0 ? 0 : (posi > 5 ? 5 : posi);
    notice->setLocalScale({1, 1, 1});
    notice->setLocalPosition({0, static_cast<float>(outNamePosition[p]), 0});
    // Made transparent before the sequence starts, so the notice fades in instead of flashing up
    // at full strength.
    notice->setAlpha(0);
    Tweens& tw = e.tweens();
    // Fades in for 0.3 s, holds for 1 s and fades out for 0.5 s, 1.8 s in all. The notice is then
    // invisible but still exists until clearUI destroys it.
    tw.sequence(notice).append(tw.fade(*notice, 1, 0.3f)).appendInterval(1.0f).append(tw.fade(*notice, 0, 0.5f));
}

}  // namespace velmora
