#pragma once
// The two betting panels: UI_BettingButton, the human's six betting buttons, and UI_BettingUI, every
// seat's mark with its last action and its bet of the race, and the human's amount to call.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "table/betting_rules.hpp"

namespace velmora {

class PokerManager;

Color toColor(const TableColor& c);

// The bbing label while nobody has bet: "삥" on a Korean system, else the base stake in English
// money text.
std::string bbingLiteral();

class UI_BettingButton : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;

    Button *bt_call = nullptr, *bt_die = nullptr, *bt_bbing = nullptr, *bt_quarter = nullptr, *bt_half = nullptr,
           *bt_allin = nullptr;
    Image *img_call = nullptr, *img_die = nullptr, *img_bbing = nullptr, *img_quarter = nullptr, *img_half = nullptr,
          *img_allin = nullptr;
    UIText *callText = nullptr, *dieText = nullptr, *bbingText = nullptr, *quarterText = nullptr, *halfText = nullptr,
           *allinText = nullptr;
    PokerManager* pokerManager = nullptr;
    // The bar through each button's label while it cannot be pressed (in the order of BetButton).
    std::array<Node*, BET_BUTTON_COUNT> offMark{};

    void awake() override;
    void start() override;

    void setData(PokerManager* manager) { pokerManager = manager; }
    // Enables the buttons for the seat now_player (always the human when it runs).
    void playerBettingSet();
    void playerBettingBT_Disabled();

    // What the buttons show now (the autoplay reads it).
    const BettingButtonsView& view() const { return view_; }
    bool anyEnabled() const;
    Button* button(BetButton b) const;

private:
    void apply(const BettingButtonsView& v);
    void touched(BetButton b);
    UIText* label(BetButton b) const;
    BettingButtonsView view_ = bettingButtonsDisabled();
};

class UI_BettingUI : public Component {
public:
    std::array<Node*, 7> betIcon{};
    std::array<UIText*, 7> betIconText{};
    std::array<UIText*, 7> betMoney{};
    std::array<Node*, 7> betMoneyHolder{};
    UIText* callMoney = nullptr;
    Node* callMoneyHolder = nullptr;

    static constexpr std::string_view MARK_NOW = "Texture/Game/Betting_mark_now_2";
    static constexpr std::string_view MARK = "Texture/Game/Betting_mark_2";

    void awake() override;
    void start() override { allClearUI(); }

    void setBetIcon(int player, BETTING_TYPE betting);
    // `money` is decimal text.
    void setBetMoney(int player, const std::string& money);
    void setCallMoney(const std::string& money);
    void betIconClearUI();
    void betMoneyClearUI();
    void callMoneyClearUI();
    void allClearUI();

private:
    std::array<TweenHandle, 7> pulse_{};
};

}  // namespace velmora
