#pragma once
// The VIP room's stake choice: up and down through the VIP stakes, starting at the smallest each time
// it opens; reports ("start", chosen) or ("no", chosen).
#include <functional>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class PopupRoomSetupVip : public Component {
public:
    std::function<void(std::string_view, int)> callback_on_touch;
    TextBase *seed_money = nullptr, *sbbb = nullptr;
    Button *up_bt = nullptr, *down_bt = nullptr;
    int select = 0;

    void awake() override;
    void setData();
    // 1 up, 0 down; shows the choice (with its tick) even when it did not change.
    void bt_up_down(int direction);
    void setSeedMoney(int index);
};

}  // namespace velmora
