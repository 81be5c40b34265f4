/*
 * Runs the coffer, where the player moves money between the purse and a separate store.
 * PopupCoffer keeps the chosen side in kind and the typed amount in moveMoneyText; each key goes
 * through lobby_rules, which returns the new amount and what to show. The two sides end
 * differently: a deposit is only reported to the callback, while a withdrawal is carried out and
 * saved here. The other two panels ask for the advertisement and tell the outcome.
 */
#include "lobby/popup_coffer.hpp"

#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/utility.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "lobby/lobby_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<PopupCoffer> registerPopupCoffer{"PopupCoffer"};
RegisterComponent<PopupCofferAD> registerPopupCofferAD{"PopupCofferAD"};
RegisterComponent<PopupCofferResult> registerPopupCofferResult{"PopupCofferResult"};

using lobby_panel::CANCEL;
using lobby_panel::CLICK;
using lobby_rules::PadKey;
using lobby_rules::PadState;

Money savedMoney() { return Money::parseOr(GameData::Instance().game.gameMoney, Money(0)); }
// An unreadable coffer value is shown as 0; confirm() reads the record again itself, so this 0 is
// never taken as a balance to write back.
Money savedCoffer() { return lobby_rules::cofferMoney(GameData::Instance().eventLog.eventLog1).value_or(Money(0)); }

// The first text of a button (its label).
TextBase* labelOf(Button* bt) { return bt ? bt->node().getComponentInChildren<TextBase>(true) : nullptr; }
}  // namespace

// ---- PopupCoffer ----

void PopupCoffer::awake() {
    myMoney = lobby_panel::textNamed(*this, "myMoney");
    cofferMoney = lobby_panel::textNamed(*this, "cofferMoney");
    moveMoney = lobby_panel::textNamed(*this, "moveMoney");
    move_money_text = lobby_panel::textNamed(*this, "moveMoneyText");
    // The pad types in units of 100,000: its label says so.
    std::string unit = tr("pad_unit");
    // The mark "{unit}" is six characters long; a translation without it keeps its text as it is.
    if (auto p = unit.find("{unit}"); p != std::string::npos)
        unit.replace(p, 6, WhaTooUtility::getMoneyTextBase(Money(lobby_rules::PAD_UNIT)));
    lobby_panel::setText(lobby_panel::textNamed(*this, "pad_unit"), unit);
    ad_image = find("ad_image");
    bt_input = findComponent<Button>("InputBT");
    bt_output = findComponent<Button>("OutputBT");
    bt_input_text = labelOf(bt_input);
    bt_output_text = labelOf(bt_output);
    inputArrow = find("input_arrow");
    outputArrow = find("output_arrow");
    bt_numbers = find("bt_numbers");
    if (auto* yes = findComponent<Button>("bt_yes")) {
        bt_text = labelOf(yes);
        yes->onClick([this] { confirm(); });
    }
    onClickWithSound(*this, "bt_exit", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("exit", "0");
    });
    // Touching the side already chosen does nothing, not even a sound. Without this check setData
    // would wipe the amount typed so far.
    auto side = [this](int k) {
        return [this, k] {
            if (kind == k) return;
            SoundManager::Instance().Play(CLICK);
            setData(k);
        };
    };
    if (bt_input) bt_input->onClick(side(0));
    if (bt_output) bt_output->onClick(side(1));
    // Builds the handler of one pad key. The digit matters for DIGIT alone; the other keys leave
    // it at 0.
    auto key = [this](PadKey k, int digit = 0) { return [this, k, digit] { pressKey(k, digit); }; };
    if (bt_numbers) {
        // The digit is the child's position, so the first child types 0 and the tenth types 9.
        // Reordering the buttons in the layout changes what they type, and children after the
        // tenth get no handler.
        for (std::size_t i = 0; i < bt_numbers->childCount() && i < 10; ++i)
            if (auto* bt = bt_numbers->child(i)->getComponent<Button>())
                onClickWithSound(*bt, CLICK, key(PadKey::DIGIT, static_cast<int>(i)));
    }
    onClickWithSound(*this, "double_ten", CLICK, key(PadKey::DOUBLE_ZERO));
    onClickWithSound(*this, "backspace", CLICK, key(PadKey::BACKSPACE));
    onClickWithSound(*this, "bt_clear", CLICK, key(PadKey::CLEAR));
    onClickWithSound(*this, "bt_max", CLICK, key(PadKey::MAX));
}

// Switches the whole panel to one side, 1 for withdrawal and any other value for deposit. The
// typed amount is dropped, since it was limited by the balance of the side before.
void PopupCoffer::setData(int k) {
    kind = k == 1 ? 1 : 0;
    moveMoneyText.clear();
    const bool deposit = kind == 0;
    // The first sprite of btImage belongs to the chosen side and the second to the other; the
    // label colours follow the same choice.
    auto paint = [this](Button* bt, TextBase* label, bool chosen) {
        if (bt)
            if (auto* img = bt->node().getComponent<Image>()) img->setSprite(btImage[chosen ? 0 : 1]);
        if (label) label->setColor(chosen ? lobby_panel::BLACK : lobby_panel::GREY);
    };
    paint(bt_input, bt_input_text, deposit);
    paint(bt_output, bt_output_text, !deposit);
    // Only a deposit leads to an advertisement, so its mark is hidden for withdrawals.
    if (ad_image) ad_image->setActive(deposit);
    if (bt_text) {
        bt_text->setText(tr(deposit ? "deposit_bt" : "withdraw_bt"));
        // Room for the advertisement mark beside the deposit label.
        bt_text->node().setLocalPosition({deposit ? 40.0f : 0.0f, 3.0f, 0});
    }
    lobby_panel::setText(move_money_text, tr(deposit ? "deposit_money" : "withdraw_money"));
    if (inputArrow) inputArrow->setActive(deposit);
    if (outputArrow) outputArrow->setActive(!deposit);
    GameData& gd = GameData::Instance();
    // An empty record becomes "0" in memory, so a player who never used the coffer starts from a
    // readable balance. Nothing is saved at this point.
    if (gd.eventLog.eventLog1.empty()) gd.eventLog.eventLog1 = "0";
    showBalances();
    showAmount(PadState::Show::ENTER_AMOUNT);
}

// The balance the money would leave: the purse for a deposit, the coffer for a withdrawal. It is
// the limit given to both the pad and the final check.
Money PopupCoffer::available() const { return kind == 0 ? savedMoney() : savedCoffer(); }

void PopupCoffer::pressKey(PadKey key, int digit) {
    // The balance is read anew for each key, so the limit follows the records and not the number
    // on the panel.
    PadState s = lobby_rules::pressPadKey(moveMoneyText, key, digit, available());
    moveMoneyText = s.amount;
    showAmount(s.show);
}

void PopupCoffer::confirm() {
    const auto side = kind == 0 ? lobby_rules::CofferSide::DEPOSIT : lobby_rules::CofferSide::WITHDRAW;
    // The amount is checked again against the present balance, which may have changed since the
    // last key.
    if (!lobby_rules::canConfirm(moveMoneyText, side, available())) return;
    SoundManager::Instance().Play(CLICK);
    // A copy is taken because the callback may lead back to setData, which clears moveMoneyText.
    const std::string amount = moveMoneyText;
    if (kind == 0) {
        // No record changes here. The typed amount goes out as text, and the money stays in the
        // purse until the owner of the callback acts.
        if (callback_on_touch) callback_on_touch("input", amount);
        return;
    }
    GameData& gd = GameData::Instance();
    auto coffer = lobby_rules::cofferMoney(gd.eventLog.eventLog1);
    if (!coffer) return;  // a damaged coffer value is never overwritten
    // The result carries both new balances and the amount moved. The log and the callback use that
    // amount instead of the typed text, so they agree with the records.
    auto move = lobby_rules::moveCoffer(lobby_rules::CofferSide::WITHDRAW, Money::parseOr(amount, Money(0)),
                                        savedMoney(), *coffer);
    gd.game.gameMoney = move.money.str();
    gd.eventLog.eventLog1 = move.coffer.str();
    RunLog::write("coffer", {{"side", "withdraw"},
                             {"amount", move.moved.str()},
                             {"gameMoney", gd.game.gameMoney},
                             {"coffer", gd.eventLog.eventLog1}});
    // Purse and coffer lie in different records, and both are passed in one call. With only one of
    // them saved, the amount would be lost or doubled after a restart.
    lobby_panel::saveRecords({GameData::GAME, GameData::EVENT_LOG});
    if (callback_on_touch) callback_on_touch("output", move.moved.str());
    // The panel can stay open after a withdrawal, so it is reset for the next amount with the new
    // balances.
    moveMoneyText.clear();
    showBalances();
    showAmount(PadState::Show::ENTER_AMOUNT);
}

void PopupCoffer::showAmount(PadState::Show show) {
    if (!moveMoney) return;
    switch (show) {
        case PadState::Show::ENTER_AMOUNT: moveMoney->setText(tr("enter_amount")); break;
        // The text names the side that has nothing to move, so it depends on kind, which setData
        // sets before any key is handled.
        case PadState::Show::NOTHING_TO_MOVE: moveMoney->setText(tr(kind == 0 ? "no_deposit" : "no_withdraw")); break;
        case PadState::Show::AMOUNT: moveMoney->setText(WhaTooUtility::getMoneyTextBase(moveMoneyText)); break;
    }
}

void PopupCoffer::showBalances() {
    lobby_panel::setText(myMoney, WhaTooUtility::getMoneyTextBase(savedMoney()));
    lobby_panel::setText(cofferMoney, WhaTooUtility::getMoneyTextBase(savedCoffer()));
}

// ---- PopupCofferAD ----

void PopupCofferAD::awake() {
    money = lobby_panel::textNamed(*this, "money");
    onClickWithSound(*this, "bt_ok", CLICK, [this] {
        if (callback_on_touch) callback_on_touch("ad_view");
    });
    onClickWithSound(*this, "bt_cancel", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("cancel");
    });
}

// Only shows the amount; the panel does not keep it, and its answers carry no number.
void PopupCofferAD::setData(const std::string& amount) {
    lobby_panel::setText(money, WhaTooUtility::getMoneyTextBase(amount));
}

// ---- PopupCofferResult ----

void PopupCofferResult::awake() {
    text1 = lobby_panel::textNamed(*this, "Text_1");
    text2 = lobby_panel::textNamed(*this, "Text_2");
    onClickWithSound(*this, "bt_ok", CLICK, [this] {
        // Sends back the kind from the last accepted setData, so the callback can tell a finished
        // deposit from a withdrawal.
        if (callback_on_touch) callback_on_touch(kind);
    });
}

void PopupCofferResult::setData(const std::string& k, const std::string& amount) {
    // One key serves as both the language entry and the analytics event name, so renaming it
    // affects both.
    const char* key = k == "input" ? "coffer_deposit" : k == "output" ? "coffer_withdraw" : nullptr;
    // An unknown kind leaves the texts and the stored kind as they were and logs no event.
    if (!key) return;
    kind = k;
    lobby_panel::setText(text1, WhaTooUtility::getMoneyTextBase(amount));
    lobby_panel::setText(text2, tr(key));
    Utility::LogAnalyticsEvent(key);
}

}  // namespace velmora
