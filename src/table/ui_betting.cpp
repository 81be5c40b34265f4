/*
 * Puts the betting rules on the table's widgets and turns presses back into action names. On the
 * human's turn the race state, money and prices are gathered from the manager into one input, the
 * rules turn that into a view, and apply copies the view to the six buttons and keeps it. A press
 * is tested against the kept view before the callback is called, so what is drawn and what can be
 * sent have one source. The second panel only displays: it finds its nodes by seat number in
 * awake, its setters show and fill them, and its clear calls hide them. Both panels must be awake
 * before they are given anything to show, since nodes that have not been found are skipped
 * silently.
 */
#include "table/ui_betting.hpp"

#include <cctype>

#include "core/language.hpp"
#include "core/poker_manager.hpp"
#include "core/whatoo_utility.hpp"
#include "engine/engine.hpp"
#include "engine/registry.hpp"

namespace velmora {

namespace {
RegisterComponent<UI_BettingButton> registerBettingButton{"UI_BettingButton"};
RegisterComponent<UI_BettingUI> registerBettingUI{"UI_BettingUI"};

// A label is either a language key or finished text, and each kind has its own setter. Text such
// as a money amount must not go through setKey.
void setLabel(TextBase* t, const BetLabel& l) {
    if (!t) return;
    if (l.isKey)
        t->setKey(l.text);
    else
        t->setText(l.text);
}
}  // namespace

Color toColor(const TableColor& c) { return {c.r, c.g, c.b, c.a}; }

// Worked out anew at each call, so the English text follows the value pan_money has at that
// moment.
std::string bbingLiteral() {
    if (textSource().isSystemLanguageKorean()) return "삥";
    return WhaTooUtility::getMoneyTextEN(Money(PokerInfo::pan_money));
}

// ---- UI_BettingButton ----

void UI_BettingButton::awake() {
    // The keys: the number keys in the buttons' reading order (die, call, bbing on the upper row,
    // quarter, half, all-in below), and each button's initial.
    struct Part {
        BetButton b;
        Button** button;
        Image** image;
        UIText** text;
        char digit, letter;
    };
    // Each entry carries the addresses of the members it fills, so one loop can wire all six
    // buttons. The entries need not follow the order of BetButton, because everything later is
    // indexed by p.b and not by the place in this table.
    const Part parts[] = {{BetButton::CALL, &bt_call, &img_call, &callText, '2', 'c'},
                          {BetButton::DIE, &bt_die, &img_die, &dieText, '1', 'd'},
                          {BetButton::BBING, &bt_bbing, &img_bbing, &bbingText, '3', 'b'},
                          {BetButton::QUARTER, &bt_quarter, &img_quarter, &quarterText, '4', 'q'},
                          {BetButton::HALF, &bt_half, &img_half, &halfText, '5', 'h'},
                          {BetButton::ALLIN, &bt_allin, &img_allin, &allinText, '6', 'a'}};
    for (const auto& p : parts) {
        Node* n = find(betButtonObjectName(p.b));
        // A button absent from the scene keeps its null pointers and gets no mark; apply tests for
        // both.
        if (!n) continue;
        if (Button* bt = n->getComponent<Button>())
            bt->shortcutKeys = {std::string(1, p.digit), std::string(1, p.letter)};
        // The keys in the button's upper left corner, made once the player has used a key (or from
        // the start when asked), so a game played by touch alone carries none of them.
        std::string keys = std::string(1, p.digit) + " " +
                           static_cast<char>(std::toupper(static_cast<unsigned char>(p.letter)));
        // The callback may run long after awake, when the panel or the button may be gone. It
        // therefore holds Refs and checks them both, and takes its own copy of the key text.
        engine().input().whenShortcutsShown([panel = Ref<Node>(&node()), button = Ref<Node>(n), keys] {
            Node* parent = panel.get();
            Node* bt = button.get();
            if (!parent || !bt) return;
            Node& hint = parent->createChild("KeyHint");
            // The hint is a child of the panel, not of the button, so it starts from the button's
            // own position: a button at (100, 0) gets its hint at (38, 27).
            hint.setLocalPosition(bt->localPosition() + Vec3{-62, 27, 0});
            auto& ht = hint.addComponent<UIText>();
            ht.setText(keys);
            ht.fontSize = 20;
            ht.bold = true;
            ht.setColor({1.0f, 0.93f, 0.55f, 1.0f});
            // The hint lies over the button's corner and must not catch touches meant for the
            // button.
            ht.setRaycastTarget(false);
        });
        // A button that cannot be pressed has its label struck through, besides its paler colour.
        Node& off = n->createChild("OffMark");
        auto& bar = off.addComponent<Image>();
        bar.setSprite("strike");
        bar.setRaycastTarget(false);
        bar.setColor({0.92f, 0.92f, 0.92f, 1.0f});
        // The bar spans 78% of the button's width: 156 for a button 200 wide. It stays hidden
        // until apply finds the button disabled.
        off.setSize({n->size().x * 0.78f, 12});
        off.setActive(false);
        offMark[static_cast<std::size_t>(p.b)] = &off;
        *p.button = n->getComponent<Button>();
        *p.image = n->getComponent<Image>();
        Node* t = n->find("Text");
        *p.text = t ? t->getComponent<UIText>() : nullptr;
        if (*p.image) (*p.image)->setAlphaHitThreshold(0.1f);
        if (*p.button) {
            // The lambda outlives this loop and the local table, so it captures a copy of the enum
            // value rather than the reference p.
            const BetButton b = p.b;
            (*p.button)->onClick([this, b] { touched(b); });
        }
    }
}

// Runs after awake because it needs the pointers found there. The call label is set first, so that
// a label carried by the disabled view would replace it.
void UI_BettingButton::start() {
    if (callText) callText->setKey("call");
    playerBettingBT_Disabled();
}

Button* UI_BettingButton::button(BetButton b) const {
    switch (b) {
        case BetButton::CALL: return bt_call;
        case BetButton::DIE: return bt_die;
        case BetButton::BBING: return bt_bbing;
        case BetButton::QUARTER: return bt_quarter;
        case BetButton::HALF: return bt_half;
        case BetButton::ALLIN: return bt_allin;
    }
    // Reached only by a value outside the enum. Callers also get null for a button the scene
    // lacks, so they must test the result.
    return nullptr;
}

UIText* UI_BettingButton::label(BetButton b) const {
    switch (b) {
        case BetButton::CALL: return callText;
        case BetButton::DIE: return dieText;
        case BetButton::BBING: return bbingText;
        case BetButton::QUARTER: return quarterText;
        case BetButton::HALF: return halfText;
        case BetButton::ALLIN: return allinText;
    }
    return nullptr;
}

// After construction this is the one place where view_ changes, which keeps the widgets, touched
// and anyEnabled in agreement. A view entry without a label leaves the text as it was, while the
// colour is set each time.
void UI_BettingButton::apply(const BettingButtonsView& v) {
    view_ = v;
    for (int i = 0; i < BET_BUTTON_COUNT; ++i) {
        // The cast relies on BetButton running from 0 to BET_BUTTON_COUNT - 1 in the same order as
        // v.buttons.
        const auto b = static_cast<BetButton>(i);
        const auto& bv = v.buttons[i];
        if (Button* bt = button(b)) bt->setInteractable(bv.enabled);
        if (Node* off = offMark[static_cast<std::size_t>(i)]) off->setActive(!bv.enabled);
        if (UIText* t = label(b)) {
            if (bv.label) setLabel(t, *bv.label);
            t->setColor(toColor(bv.color));
        }
    }
}

// Takes a snapshot: nothing here follows later changes of money or race, so it has to be called
// again for each turn, after now_player has been set. Without a manager the previous view stays.
void UI_BettingButton::playerBettingSet() {
    if (!pokerManager) return;
    PokerManager& pm = *pokerManager;
    const int who = PokerInfo::now_player;
    BettingButtonsInput in;
    in.firstRace = pm.isFirstRace();
    in.raceState = pm.getRaceState(who);
    in.money = pm.getPlayerMoney(who);
    in.bet = pm.getPlayerBettingMoney(who);
    in.priceCall = pm.getBettingMoney(BETTING_TYPE::CALL);
    in.priceDdadang = pm.getBettingMoney(BETTING_TYPE::DDADANG);
    in.priceQuarter = pm.getBettingMoney(BETTING_TYPE::QUARTER);
    in.priceHalf = pm.getBettingMoney(BETTING_TYPE::HALF);
    in.bbingLiteral = bbingLiteral();
    apply(bettingButtonsFor(in));
}

void UI_BettingButton::playerBettingBT_Disabled() { apply(bettingButtonsDisabled()); }

// Answers from the kept view and not from the widgets, so it does not depend on which buttons the
// scene has.
bool UI_BettingButton::anyEnabled() const {
    for (const auto& b : view_.buttons)
        if (b.enabled) return true;
    return false;
}

void UI_BettingButton::touched(BetButton b) {
    // A disabled button never reaches here (the engine swallows the touch), but a stale view must
    // not send either.
    if (!view_[b].enabled) return;
    // The action name can differ in the first race, so the race is asked for at the moment of the
    // touch. Without a manager it counts as a later race.
    const bool first = pokerManager ? pokerManager->isFirstRace() : false;
    if (callback_on_touch) callback_on_touch(betButtonKind(b, first));
}

// ---- UI_BettingUI ----

void UI_BettingUI::awake() {
    // Seats 0 to 6 map to nodes named with the same digit, such as BetIcon0. A holder and its text
    // are looked up separately, so a holder without text can still be shown and hidden.
    for (int i = 0; i < 7; ++i) {
        betIcon[i] = find("BetIcon" + std::to_string(i));
        if (betIcon[i])
            if (Node* t = betIcon[i]->find("Text")) betIconText[i] = t->getComponent<UIText>();
        betMoneyHolder[i] = find("BetMoney" + std::to_string(i));
        if (betMoneyHolder[i])
            if (Node* t = betMoneyHolder[i]->find("Text")) betMoney[i] = t->getComponent<UIText>();
    }
    callMoneyHolder = find("CallMoney");
    if (callMoneyHolder)
        if (Node* t = callMoneyHolder->find("Text")) callMoney = t->getComponent<UIText>();
}

void UI_BettingUI::setBetIcon(int player, BETTING_TYPE betting) {
    if (player < 0 || player > 6 || !betIcon[player]) return;
    Node& mark = *betIcon[player];
    mark.setActive(true);
    if (UIText* t = betIconText[player]) setLabel(t, betMarkLabel(betting, bbingLiteral()));
    // The pulse: the bright mark at 1.5 times its size, back to normal after half a second.
    pulse_[player].kill();
    // Sprite and scale are set outright here, so a second bet during a running pulse starts again
    // from the bright, enlarged mark instead of from a half-shrunk one.
    Image* img = mark.getComponent<Image>();
    if (img) img->setSprite(MARK_NOW);
    mark.setLocalScale({1.5f, 1.5f, 1});
    Tweens& tw = engine().tweens();
    Ref<Image> imgRef(img);
    // The shrink waits 0.5 s and then takes 0.1 s, so the normal sprite returns about 0.6 s after
    // the bet. The image is held by Ref because it may be gone by then.
    pulse_[player] = tw.scale(mark, {1, 1, 1}, 0.1f).delay(0.5f).onComplete([imgRef] {
        if (Image* i = imgRef.get()) i->setSprite(MARK);
    });
}

void UI_BettingUI::setBetMoney(int player, const std::string& money) {
    if (player < 0 || player > 6 || !betMoneyHolder[player]) return;
    betMoneyHolder[player]->setActive(true);
    if (betMoney[player]) betMoney[player]->setText(WhaTooUtility::getMoneyTextBase(money));
}

void UI_BettingUI::setCallMoney(const std::string& money) {
    if (!callMoneyHolder) return;
    callMoneyHolder->setActive(true);
    if (callMoney) callMoney->setText(WhaTooUtility::getMoneyTextBase(money));
}

// The pulses are stopped as well as the marks hidden, so none goes on working on a hidden mark. A
// mark may stay enlarged this way, but setBetIcon sets the scale anew when it next shows it.
void UI_BettingUI::betIconClearUI() {
    for (int i = 0; i < 7; ++i) {
        pulse_[i].kill();
        if (betIcon[i]) betIcon[i]->setActive(false);
    }
}

// Hides the holders and leaves the old text in them; setBetMoney shows a holder and writes its new
// amount in the same call.
void UI_BettingUI::betMoneyClearUI() {
    for (Node* n : betMoneyHolder)
        if (n) n->setActive(false);
}

void UI_BettingUI::callMoneyClearUI() {
    if (callMoneyHolder) callMoneyHolder->setActive(false);
}

void UI_BettingUI::allClearUI() {
    betIconClearUI();
    betMoneyClearUI();
    callMoneyClearUI();
}

}  // namespace velmora
