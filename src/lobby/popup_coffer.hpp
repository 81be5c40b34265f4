#pragma once
// The coffer: PopupCoffer with its two sides (deposit 0, withdraw 1) and its number pad, the deposit
// confirmation PopupCofferAD and the result PopupCofferResult.
//
// PopupCoffer reports ("exit", "0"), ("input", amount) on the deposit side's confirm (nothing has moved
// yet: the deposit waits for its advertisement), and ("output", amount) on the withdraw side's confirm,
// after the money has moved and been saved. Amounts are decimal digit strings.
#include <functional>
#include <string>
#include <string_view>

#include "core/money.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"
#include "lobby/lobby_rules.hpp"

namespace velmora {

class PopupCoffer : public Component {
public:
    std::function<void(std::string_view kind, const std::string& money)> callback_on_touch;
    TextBase *myMoney = nullptr, *cofferMoney = nullptr, *moveMoney = nullptr;
    std::string btImage[2] = {"btn_gold_normal", "btn_gray_normal"};  // the chosen side, the other
    Node* ad_image = nullptr;
    TextBase* bt_text = nullptr;
    Node* bt_numbers = nullptr;
    Button *bt_input = nullptr, *bt_output = nullptr;
    TextBase *bt_input_text = nullptr, *bt_output_text = nullptr, *move_money_text = nullptr;
    Node *inputArrow = nullptr, *outputArrow = nullptr;
    int kind = 0;
    std::string moveMoneyText;

    void awake() override;
    // Shows side `kind` (0 deposit, 1 withdraw) with the current balances and an empty amount.
    void setData(int kind);
    void pressKey(lobby_rules::PadKey key, int digit = 0);
    void confirm();

private:
    Money available() const;
    void showAmount(lobby_rules::PadState::Show show);
    void showBalances();
};

class PopupCofferAD : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    TextBase* money = nullptr;
    void awake() override;
    void setData(const std::string& amount);
};

class PopupCofferResult : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    TextBase *text1 = nullptr, *text2 = nullptr;
    std::string kind;
    void awake() override;
    // kind "input" or "output" with the amount moved; any other kind leaves the panel as it was.
    void setData(const std::string& kind, const std::string& amount);
};

}  // namespace velmora
