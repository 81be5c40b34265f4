#pragma once
// The two promotion panels over the cross-promotion list:
//   UI_GCross    over the intro: entry 0 featured (its banner and title), the others as icons in a
//                grid, each with its badge; "down_bt" reports the close
//   UI_MoreGame  the lobby's more-games panel: every entry as a banner in a scrolling list; "exit_bt"
//                reports the close
// Touching a game opens its tracking link outside the game. A picture that is missing, empty or not a
// picture shows nothing; the panel still opens.
#include <functional>
#include <vector>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class UI_GCross : public Component {
public:
    static constexpr float ICON_SCALE = 0.8f;
    std::function<void()> callback_on_touch;  // the close button
    std::vector<Ref<Node>> icons;             // the icons made by the last fill

    void awake() override;
    void setData(bool isIntro);
    void selectIcon(int index);
};

class UI_MoreGame : public Component {
public:
    std::function<void()> callback_on_touch;  // the close button
    std::vector<Ref<Node>> banners;

    void awake() override;
    void setData();
    void selectBanner(int index);
};

// Plays the click and opens the promotion entry `index` outside the game.
void openPromotionEntry(Engine& engine, int index);

}  // namespace velmora
