#pragma once
// The referral's panels over the lobby, each reporting to the online lobby flow:
//   PopupRecommend        the player's id ("id"), "exit_bt" → "exit", "bt_copy" copies the id,
//                         "bt_id_enter" → "id_enter", "bt_share" shares the invitation link and shows it
//                         in its share box ("SharePanel", closed by "bt_share_close")
//   PopupRecommendInput   the inviter's id in "InputField": "bt_ok" → ("ok", text) when it holds
//                         something, "bt_cancel" → ("cancel", "")
//   PopupRecommendReward  a reward or a message: "bt_ok" → ("ok", kind)
#include <functional>
#include <string>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class PopupRecommend : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
    void onEnable() override;
    // Shares the invitation link; on the desktop the link is copied to the clipboard and shown.
    void share();
};

class PopupRecommendInput : public Component {
public:
    std::function<void(std::string_view, const std::string&)> callback_on_touch;
    InputField* inputField = nullptr;
    void awake() override;
    // The field starts with the inviter from the deep link, when there is one.
    void setData();
};

class PopupRecommendReward : public Component {
public:
    std::function<void(std::string_view, int)> callback_on_touch;
    int index = 0;
    void awake() override;
    // Kind 0: `msg` (the money paid) followed by the "received" word; other kinds: `msg` alone.
    void setData(int kind, const std::string& msg);
};

}  // namespace velmora
