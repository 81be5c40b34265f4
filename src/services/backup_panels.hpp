#pragma once
// The server backup's panels over the lobby, each reporting to the online lobby flow:
//   PopupDataBackup        the player's id ("id"); "bt_exit" → "close", "bt_data_save" → "save",
//                          "bt_data_load" → "load" (the flow opens the matching confirmation)
//   PopupDataSave          "bt_yes" → "save", "bt_no" → "exit"
//   PopupDataLoad          "bt_yes" → "load", "bt_no" → "exit"
//   PopupDataBackupResult  kind 0 done ("bt_yes" → "exit"), 1 confirm overwrite ("bt_yes" → "update",
//                          "bt_no" → "cancel"), 2 a message ("bt_yes" → "ok")
#include <functional>
#include <string>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class PopupDataBackup : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
    void onEnable() override;
};

// The two confirmations share their shape: "bt_yes" reports `yesKind`, "bt_no" reports "exit".
class PopupDataSave : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
};

class PopupDataLoad : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
};

class PopupDataBackupResult : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    int kind = 2;
    void awake() override;
    void setData(int kind, const std::string& text);
};

}  // namespace velmora
