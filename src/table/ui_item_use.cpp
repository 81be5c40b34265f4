/*
 * Moves the item panel between an offer button and its OK and cancel group, and reports each step
 * through one callback. The card lists stay with the controller and are read through pointers;
 * update compares their sizes with the counts last drawn and redraws when they differ. The same
 * count tests decide how OK looks and whether its handler sends, so the two cannot follow
 * different rules.
 */
#include "table/ui_item_use.hpp"

#include "data/sound_manager.hpp"
#include "engine/registry.hpp"
#include "engine/ui.hpp"

namespace velmora {

namespace {
RegisterComponent<UI_ItemUse> registerItemUse{"UI_ItemUse"};

void setShown(Node* n, bool on) {
    if (n) n->setActive(on);
}
}  // namespace

bool pocketChangeConfirmable(std::size_t changeCards) { return changeCards > 0; }
// One card in and one out passes; two in and one out does not, and neither does an empty
// selection, although its counts are equal.
bool choiceConfirmable(std::size_t changeCards, std::size_t changePoketCards) {
    return changeCards > 0 && changeCards == changePoketCards;
}

// The pocket-card change looks at the first count alone. The returned hint key views a string
// literal, so it stays valid after the call.
ItemSelectionView itemSelectionView(bool choice, std::size_t changeCards, std::size_t changePoketCards) {
    if (!choice) {
        const bool ok = pocketChangeConfirmable(changeCards);
        return {ok, ok ? "ui_card_change_hint_ready" : "ui_card_change_hint"};
    }
    // Cards are swapped in pairs, a new card for one of the player's.
    if (choiceConfirmable(changeCards, changePoketCards)) return {true, "ui_card_choice_hint_ready"};
    // With two cards in and one out, the hint asks for another of the player's own cards; with one
    // in and two out, the next test asks for a new card. Only zero and zero gets past both.
    if (changeCards > changePoketCards) return {false, "ui_card_choice_hint_mine"};
    if (changePoketCards > changeCards) return {false, "ui_card_choice_hint_new"};
    return {false, "ui_card_choice_hint"};
}

void UI_ItemUse::awake() {
    myCardChange1 = find("MyCardChange1");
    myCardChange3 = find("MyCardChange3");
    myCardChangeBT = find("MyCardChangeBT");
    myCardChoiceBT = find("MyCardChoiceBT");
    // Both groups name their buttons bt_ok and bt_cancel, so the search starts from the group and
    // not from the panel.
    auto on = [](Node* parent, std::string_view name, std::function<void()> f) {
        if (!parent) return;
        if (Node* n = parent->find(name))
            if (auto* bt = n->getComponent<Button>()) bt->onClick(std::move(f));
    };
    if (myCardChange1)
        if (auto* bt = myCardChange1->getComponent<Button>())
            bt->onClick([this] {
                // The nodes are switched before the callback is called. If the controller answers
                // by calling setData, its choice of what is visible is then the one that stays.
                setShown(myCardChange1, false);
                setShown(myCardChangeBT, true);
                send("myCardChange1");
            });
    if (myCardChange3)
        if (auto* bt = myCardChange3->getComponent<Button>())
            bt->onClick([this] {
                setShown(myCardChange3, false);
                setShown(myCardChoiceBT, true);
                send("myCardChoice1");
            });
    on(myCardChangeBT, "bt_ok", [this] { on_touch_my_card_change_ok(); });
    on(myCardChangeBT, "bt_cancel", [this] { on_touch_my_card_change_cancel(); });
    on(myCardChoiceBT, "bt_ok", [this] { on_touch_my_card_choice_ok(); });
    on(myCardChoiceBT, "bt_cancel", [this] { on_touch_my_card_choice_cancel(); });
}

// Keeps the pointers, not copies, so the lists must stay alive until another setData replaces
// them; a null list counts as empty. A kind other than the three known ones hides all four nodes.
void UI_ItemUse::setData(const std::string& kind, const std::vector<CardPicture*>* cards,
                         const std::vector<CardPicture*>* poketCards) {
    itemKind = kind;
    changeCards = cards;
    changePoketCards = poketCards;
    setShown(myCardChange1, kind == "myCardChange1");
    setShown(myCardChange3, kind == "myCardChoice1");
    setShown(myCardChangeBT, false);
    setShown(myCardChoiceBT, kind == "myCardChoice2");
    // Redrawn at once, so a group that opens here does not first appear with the state of the
    // previous lists.
    refreshSelection();
}

// Comparing counts is enough: exchanging one chosen card for another changes neither OK nor the
// hint. The SIZE_MAX starting values differ from any real count, so the first update draws even
// without setData.
void UI_ItemUse::update(float) {
    const std::size_t change = changeCards ? changeCards->size() : 0;
    const std::size_t pocket = changePoketCards ? changePoketCards->size() : 0;
    if (change != shownChange_ || pocket != shownPocket_) refreshSelection();
}

void UI_ItemUse::refreshSelection() {
    shownChange_ = changeCards ? changeCards->size() : 0;
    shownPocket_ = changePoketCards ? changePoketCards->size() : 0;
    // Both groups are brought up to date, the hidden one too, so a group is already right when a
    // touch opens it.
    for (Node* group : {myCardChangeBT, myCardChoiceBT}) {
        if (!group) continue;
        const ItemSelectionView view = itemSelectionView(group == myCardChoiceBT, shownChange_, shownPocket_);
        if (Node* ok = group->find("bt_ok"))
            if (auto* bt = ok->getComponent<Button>()) bt->setInteractable(view.okEnabled);
        if (Node* hint = group->findDeep("hint"))
            if (auto* t = hint->getComponent<TextBase>()) t->setKey(std::string(view.hintKey));
    }
}

void UI_ItemUse::send(std::string_view kind) {
    if (callback_on_touch) callback_on_touch(kind);
}

void UI_ItemUse::on_touch_my_card_change_ok() {
    // Tested again at the touch, because the list may have changed since OK was last drawn.
    if (!changeCards || !pocketChangeConfirmable(changeCards->size())) return;
    setShown(myCardChangeBT, false);
    send("myCardChange1_ok");
}

void UI_ItemUse::on_touch_my_card_change_cancel() {
    setShown(myCardChangeBT, false);
    send("myCardChange1_cancel");
}

void UI_ItemUse::on_touch_my_card_choice_ok() {
    if (!changeCards || !changePoketCards || !choiceConfirmable(changeCards->size(), changePoketCards->size())) return;
    setShown(myCardChoiceBT, false);
    // One group serves two kinds of choice, and itemKind tells the controller which one ended.
    send(itemKind == "myCardChoice2" ? "myCardChoice_ok2" : "myCardChoice_ok1");
}

// Cancel has no count test: a selection can be abandoned at any point, even when it is empty or
// uneven.
void UI_ItemUse::on_touch_my_card_choice_cancel() {
    setShown(myCardChoiceBT, false);
    send(itemKind == "myCardChoice2" ? "myCardChoice_cancel2" : "myCardChoice_cancel1");
}

}  // namespace velmora
