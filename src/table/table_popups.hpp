#pragma once
// The table's pop-ups: PopupExit (leave the table or quit the game), ResultMoneyCharge (half of a
// heavy loss back for watching an advertisement), PopupHidenChange (the hidden change for watching an
// advertisement) and ShowDown, the showdown banner. Each reports its buttons to the controller as a
// kind string and never closes itself.
#include <functional>
#include <string>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class PopupExit : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    TextBase* text = nullptr;
    std::string exitKind;

    void awake() override;
    // "loby" asks about leaving the table ("quit_game"), anything else about quitting the program
    // ("game_exit", which says so plainly: the table's back key quits, it does not leave).
    void setData(const std::string& kind);
};

class ResultMoneyCharge : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    TextBase* money = nullptr;

    void awake() override;
    // `chargeMoney` is the amount already in money text form.
    void setData(const std::string& chargeMoney);
};

class PopupHidenChange : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
};

// The showdown banner: "show" and "down" slide in, a flash, and both fade out; the panel reports the
// end 3 s after it started.
class ShowDown : public Component {
public:
    std::function<void()> callback_on_end;
    void awake() override;
    void setData();

private:
    Node *show_ = nullptr, *down_ = nullptr, *backlight_ = nullptr, *plash_ = nullptr;
};

}  // namespace velmora
