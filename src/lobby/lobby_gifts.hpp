#pragma once
// The two gifts that keep a player going: Bankruptcy, the refill of a broke player for one rewarded
// advertisement ("ad_view", "exit"), and DayGiftItem, the daily gift of items, granted as the panel is
// filled (its "bt_ok" only closes it).
#include <functional>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class Bankruptcy : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    TextBase* money = nullptr;
    void awake() override;
    // Names the refill of the room last chosen.
    void setData();
};

class DayGiftItem : public Component {
public:
    static constexpr int GIFT_ITEMS = 5;
    std::function<void()> callback_on_touch;
    TextBase* item = nullptr;
    void awake() override;
    // Shows the gift (the controller has granted and saved it before the panel opens).
    void setData();
};

}  // namespace velmora
