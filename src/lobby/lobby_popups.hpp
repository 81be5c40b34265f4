#pragma once
// The lobby's small pop-ups, each one question reported to whoever opened it:
//   PopupReview      the store review prompt with a row of stars: "yes" only from the fourth star on
//   PopupRating      the game's rating information (reports its close)
//   PopupGameExit    quit the game? "exit" or "cancel"
//   PopupCardChoice  the card design before the first table: "classic", "simple" or "four-colour"
//   PopupSignIn      the game service's sign-in prompt (backup, referral): "ok" or "cancel"
// None of them closes itself.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class PopupReview : public Component {
public:
    static constexpr int NONE = 99;
    std::function<void(std::string_view)> callback_on_touch;
    std::vector<Image*> ratingBT;                                    // the stars, left to right
    std::string ratingSprite[2] = {"icon_star_empty", "icon_star"};  // empty, full
    int selectIndex = NONE;

    void awake() override;
    // Every opening starts with no star chosen.
    void setData();
    void selectStar(int index);
};

class PopupRating : public Component {
public:
    std::function<void()> callback_on_touch;
    void awake() override;
};

class PopupGameExit : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
};

class PopupCardChoice : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
};

class PopupSignIn : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
};

}  // namespace velmora
