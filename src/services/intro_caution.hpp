#pragma once
// The start-up caution notice with its "don't show again" tick box: reports ("ok", ticked).
#include <functional>
#include <string_view>

#include "engine/ui.hpp"

namespace velmora {

class PopupCaution : public Component {
public:
    std::function<void(std::string_view, bool)> callback_on_touch;
    Toggle* toggle1 = nullptr;
    bool check = false;
    void awake() override;
};

}  // namespace velmora
