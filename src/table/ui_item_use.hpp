#pragma once
// UI_ItemUse: the item offers during a hand. It shows the button of the offer it was opened with
// (the pocket-card change, the sixth-card choice) or, for the hidden change, the choice's OK and
// cancel at once; touching an offer swaps it for its OK and cancel. OK is ignored while the selection
// cannot be confirmed: the pocket-card change needs at least one card; a choice needs as many offered
// cards as pocket cards, at least one. Every touch goes to the controller as a kind:
//   "myCardChange1"                          the pocket-card change started
//   "myCardChange1_ok" / "myCardChange1_cancel"
//   "myCardChoice1"                          the sixth-card choice started
//   "myCardChoice_ok1" / "myCardChoice_cancel1"  (opened as "myCardChoice1")
//   "myCardChoice_ok2" / "myCardChoice_cancel2"  (opened as "myCardChoice2", the hidden change)
// While a selection is open, its OK looks disabled and its hint says what is still to be chosen.
// The panel never hides itself.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card.hpp"
#include "engine/node.hpp"

namespace velmora {

// Whether OK may be sent for a selection: `changeCards` are the cards chosen to come in (the pocket
// cards to give up, in a pocket-card change), `changePoketCards` the pocket cards chosen to go out
// in a choice.
bool pocketChangeConfirmable(std::size_t changeCards);
bool choiceConfirmable(std::size_t changeCards, std::size_t changePoketCards);

// What the open selection shows: whether OK looks (and is) enabled, and the hint's string key, which
// says what is still missing.
struct ItemSelectionView {
    bool okEnabled = false;
    std::string_view hintKey;
};
// `choice` is a sixth-card choice or a hidden change; otherwise the pocket-card change.
ItemSelectionView itemSelectionView(bool choice, std::size_t changeCards, std::size_t changePoketCards);

class UI_ItemUse : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    Node* myCardChange1 = nullptr;
    Node* myCardChange3 = nullptr;
    Node* myCardChangeBT = nullptr;
    Node* myCardChoiceBT = nullptr;
    const std::vector<CardPicture*>* changeCards = nullptr;
    const std::vector<CardPicture*>* changePoketCards = nullptr;
    std::string itemKind;

    void awake() override;
    // Follows the selection lists: OK's look and the hint change as cards are chosen.
    void update(float dt) override;
    // "myCardChange1", "myCardChoice1" or "myCardChoice2"; the lists are the controller's.
    void setData(const std::string& kind, const std::vector<CardPicture*>* cards,
                 const std::vector<CardPicture*>* poketCards);

private:
    void send(std::string_view kind);
    void on_touch_my_card_change_ok();
    void on_touch_my_card_change_cancel();
    void on_touch_my_card_choice_ok();
    void on_touch_my_card_choice_cancel();
    void refreshSelection();

    std::size_t shownChange_ = SIZE_MAX, shownPocket_ = SIZE_MAX;  // the counts the view was built for
};

}  // namespace velmora
