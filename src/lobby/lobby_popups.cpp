/*
 * Wires the buttons of five lobby pop-ups so that a touch reaches the opener as a short word, or
 * as a bare call for PopupRating. Each awake names its buttons and ties them to callback_on_touch.
 * PopupReview also keeps a choice between touches: selectStar stores it in selectIndex and redraws
 * the row, and the yes button turns it into the answer.
 */
#include "lobby/lobby_popups.hpp"

#include "data/sound_manager.hpp"
#include "engine/registry.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/lobby_rules.hpp"

namespace velmora {

namespace {
RegisterComponent<PopupReview> registerPopupReview{"PopupReview"};
RegisterComponent<PopupRating> registerPopupRating{"PopupRating"};
RegisterComponent<PopupGameExit> registerPopupGameExit{"PopupGameExit"};
RegisterComponent<PopupCardChoice> registerPopupCardChoice{"PopupCardChoice"};
RegisterComponent<PopupSignIn> registerPopupSignIn{"PopupSignIn"};

using lobby_panel::CANCEL;
using lobby_panel::CLICK;

template <class Panel>
auto reporter(Panel* p, std::string kind) {
    // The callback is read at the touch, not when the button is wired, so the opener may set it
    // after awake; while it is unset, the touch reports nothing.
    return [p, kind] {
        if (p->callback_on_touch) p->callback_on_touch(kind);
    };
}
}  // namespace

// ---- PopupReview ----

void PopupReview::awake() {
    onClickWithSound(*this, "bt_no", CANCEL, reporter(this, "no"));
    onClickWithSound(*this, "bt_yes", CLICK, [this] {
        if (callback_on_touch) callback_on_touch(lobby_rules::reviewAnswerIsYes(selectIndex) ? "yes" : "no");
    });
    if (Node* stars = find("Stars")) {
        for (std::size_t i = 0; i < stars->childCount(); ++i) {
            Node* star = stars->child(i);
            // A child without an Image still takes a slot, so that ratingBT[i] stays the star at
            // child position i.
            ratingBT.push_back(star->getComponent<Image>());
            if (auto* bt = star->getComponent<Button>()) bt->onClick([this, i] { selectStar(static_cast<int>(i)); });
        }
    }
}

void PopupReview::setData() { selectStar(NONE); }

void PopupReview::selectStar(int index) {
    selectIndex = index;
    // Index 2 fills stars 0 to 2. NONE is 99 and needs its own test, or every star would count as
    // chosen.
    for (std::size_t i = 0; i < ratingBT.size(); ++i)
        if (ratingBT[i]) ratingBT[i]->setSprite(ratingSprite[index != NONE && static_cast<int>(i) <= index ? 1 : 0]);
}

// ---- PopupRating ----

void PopupRating::awake() {
    onClickWithSound(*this, "Button", nullptr, [this] {
        if (callback_on_touch) callback_on_touch();
    });
}

// ---- PopupGameExit ----

void PopupGameExit::awake() {
    onClickWithSound(*this, "bt_cancel", CANCEL, reporter(this, "cancel"));
    onClickWithSound(*this, "bt_ok", CLICK, reporter(this, "exit"));
}

// ---- PopupCardChoice ----

void PopupCardChoice::awake() {
    onClickWithSound(*this, "classic", CANCEL, reporter(this, "classic"));
    onClickWithSound(*this, "simple", CLICK, reporter(this, "simple"));
    onClickWithSound(*this, "four_colour", CLICK, reporter(this, "four-colour"));
}

// ---- PopupSignIn ----

void PopupSignIn::awake() {
    onClickWithSound(*this, "bt_cancel", CANCEL, reporter(this, "cancel"));
    onClickWithSound(*this, "bt_ok", CLICK, reporter(this, "ok"));
}

}  // namespace velmora
