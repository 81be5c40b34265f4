#pragma once
// The item panel both scenes open: the player's item count and the free slot, whose label shows the
// free item's cool-down ("09:59", recomputed every frame while the panel is open) or, when ready, the
// localized "bt_view_ad". NewStore is the panel of a Korean system, StoreEn of any other; both behave
// alike and differ only in the indexes they report for the free slot.
//
// Touches go to `callback_on_touch(kind, index1, index2)`:
//   "buy"  the free slot touched while ready ("button_click"); NewStore reports (FREE_SLOT, FREE_SLOT),
//          StoreEn (STORE_EN_FREE_TAB, FREE_SLOT). A slot cooling down plays the click and reports
//          nothing.
//   "exit" "bt_exit" ("button_cancel").
// Like every panel it never hides itself.
#include <functional>
#include <string>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/node.hpp"

namespace velmora {

// An item count as every panel shows it, in the player's language: "10개", "10 items", "1 item".
std::string itemCountText(long long count);

class ItemStore : public Component {
public:
    std::function<void(std::string_view kind, int index1, int index2)> callback_on_touch;
    TextBase* myItem = nullptr;     // the item count, "12개" / "12 items"
    TextBase* adBtTexts = nullptr;  // the free slot's label
    TextBase* freeCount = nullptr;  // what the free slot gives, "x1"

    void awake() override;
    void update(float dt) override;
    // Fills the panel for its opener (1 from the table and the lobby) and plays "button_click".
    void setData(int index);
    // Counts the item text up from `from` to `to` in one second.
    void setIncreaseItemCount(int from, int to);
    int openedWith() const { return index_; }

protected:
    // The indexes reported for the free slot.
    virtual std::pair<int, int> freeSlotIndexes() const = 0;

private:
    void refreshLabel();
    Task countUp(int from, int to);
    int index_ = 0;
    std::string shownLabel_;
};

class NewStore : public ItemStore {
protected:
    std::pair<int, int> freeSlotIndexes() const override;
};

class StoreEn : public ItemStore {
protected:
    std::pair<int, int> freeSlotIndexes() const override;
};

// The confirmation before the free item's advertisement: "count" shows what is offered; "bt_ok"
// reports "ad_view" ("button_click"), "bt_cancel" reports "cancel" ("button_cancel"), each with the
// slot's two indexes passed through unchanged.
class PopupADView : public Component {
public:
    std::function<void(std::string_view kind, int tab_index, int content_index)> callback_on_touch;
    TextBase* count = nullptr;
    int tab_index = 0, content_index = 0;

    void awake() override;
    void setData(int tabIndex, int contentIndex, int itemCount = 1);
};

}  // namespace velmora
