#pragma once
// The intro's own panels. Each reports its touches to the intro controller and never hides itself:
//   UI_Intro            the intro screen: title, version, the maker's notice and "StartButton" (start)
//   PopupVersionUpdate  the update prompt: "yes"; "bt_no" reports "exit" for a required update
//                       ("main") and "no" for a recommended one ("sub")
//   PopupPlayLimitView  the play-limit notice: its only button quits the game at once
//   HouseAD             the house advertisement: "exit", or "play" from "bt_play" and the banner
#include <functional>
#include <string>
#include <string_view>

#include "engine/assets.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class UI_Intro : public Component {
public:
    std::function<void()> callback_on_touch;  // the start button
    void awake() override;
    // The title picture for the device's language: Korean, or any other.
    void showTitle(bool systemLanguageKorean);
};

class PopupVersionUpdate : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
    // `kind` "main" or "sub".
    void setData(const std::string& kind);
    const std::string& kind() const { return kind_; }

private:
    std::string kind_ = "sub";
};

class PopupPlayLimitView : public Component {
public:
    void awake() override;
    void setData(const std::string& limitDate);
};

class HouseAD : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
    void setData(const std::string& title, Sprite banner);
};

}  // namespace velmora
