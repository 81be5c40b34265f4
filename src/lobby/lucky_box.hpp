#pragma once
// The lucky box: LuckyBox with its two boxes (0 the money box, 1 the item box), each ready or cooling
// down with a running mm:ss label; LuckyBoxAD, the confirmation before the advertisement; and
// LuckyBoxResult, which pays the prize as it is filled, counts the money or items up and pops its
// centre picture.
//
// LuckyBox reports ("select", box) for a ready box, ("store", 1) for its item counter and ("exit", 0).
// LuckyBoxAD reports ("ad_view", box) or ("cancel", box); LuckyBoxResult reports "exit".
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/money.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

namespace lucky_timing {
inline constexpr double COUNT_UP = 2.0;   // the result's money or items count up this long
inline constexpr double SPINNER = 2.0;    // the spinner turns over the chosen box this long
inline constexpr float POP_START = 0.3f;  // the centre picture's scale as the result opens
inline constexpr float POP_OVER = 1.2f, POP_OVER_TIME = 0.3f;
inline constexpr float POP_UNDER = 0.9f, POP_UNDER_TIME = 0.2f;
inline constexpr float POP_REST_TIME = 0.2f;
}  // namespace lucky_timing

class LuckyBox : public Component {
public:
    std::function<void(std::string_view, int)> callback_on_touch;
    TextBase *myItem = nullptr, *myMoney = nullptr, *lucky_money = nullptr, *lucky_item = nullptr;
    TextBase *money_bt = nullptr, *itme_bt = nullptr;

    void awake() override;
    // The player's items and money and the top prize of each box.
    void setData();
    // The boxes' labels follow their cool-downs while the panel is open.
    void update(float dt) override;
    // Box `index` is ready now.
    static bool ready(int index);
    void on_touch_lucky(int index);

private:
    void refreshLabels();
};

class LuckyBoxAD : public Component {
public:
    std::function<void(std::string_view, int)> callback_on_touch;
    int index = 0;
    void awake() override;
    void setData(int box);
};

class LuckyBoxResult : public Component {
public:
    std::function<void()> callback_on_touch;
    TextBase *myItem = nullptr, *myMoney = nullptr, *count = nullptr;
    Node *itemImg = nullptr, *centerImg = nullptr;

    void awake() override;
    // Draws and pays the prize of box `index`, starts its cool-down and saves; then counts up and pops.
    void setData(int index);
};

}  // namespace velmora
