#include "shop/item_store.hpp"

#include <algorithm>
#include <cmath>

#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_clock.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "engine/ui.hpp"
#include "shop/free_item.hpp"

namespace velmora {

namespace {
RegisterComponent<NewStore> registerNewStore{"NewStore"};
RegisterComponent<StoreEn> registerStoreEn{"StoreEn"};
RegisterComponent<PopupADView> registerPopupADView{"PopupADView"};

// The item text counts up at the whole difference per second.
constexpr double ITEM_COUNT_UP = 1.0;
}  // namespace

// ---- the item panel ----

void ItemStore::awake() {
    if (Node* n = find("myItem")) myItem = n->getComponent<TextBase>();
    if (Node* n = find("adBtTexts")) adBtTexts = n->getComponent<TextBase>();
    if (Node* n = find("freeCount")) freeCount = n->getComponent<TextBase>();
    onClickWithSound(*this, "FreeSlot", "button_click", [this] {
        if (!freeItemReady(GameClock::now())) return;
        const auto [a, b] = freeSlotIndexes();
        if (callback_on_touch) callback_on_touch("buy", a, b);
    });
    onClickWithSound(*this, "bt_exit", "button_cancel", [this] {
        if (callback_on_touch) callback_on_touch("exit", 0, 0);
    });
}

void ItemStore::update(float) { refreshLabel(); }

void ItemStore::refreshLabel() {
    if (!adBtTexts) return;
    std::string label = freeAdText(GameData::Instance().adTime.adTime4, GameClock::nowPrecise());
    // Setting the same text again would still count as a change of the screen.
    if (label != shownLabel_) {
        adBtTexts->setText(label);
        shownLabel_ = std::move(label);
    }
}

void ItemStore::setData(int index) {
    index_ = index;
    if (myItem) myItem->setText(itemCountText(GameData::Instance().game.myItem));
    if (freeCount) freeCount->setText("x" + std::to_string(shop::FREE_ITEM_COUNT));
    // Forgetting the last label makes the comparison in refreshLabel() fail, so the text is
    // written again even if it matches what the panel showed when last open.
    shownLabel_.clear();
    refreshLabel();
    SoundManager::Instance().Play("button_click");
}

void ItemStore::setIncreaseItemCount(int from, int to) {
    if (!myItem) return;
    // There is nothing to count when the panel is hidden or the number does not grow, so the final
    // count is written directly.
    if (!node().activeInHierarchy() || to <= from) {
        myItem->setText(itemCountText(to));
        return;
    }
    startTask(countUp(from, to));
}

Task ItemStore::countUp(int from, int to) {
    const double speed = (to - from) / ITEM_COUNT_UP;
    double value = from;
    int shown = from;
    myItem->setText(itemCountText(from));
    while (value < to) {
        co_await nextFrame();
        value += speed * engine().deltaTime();
        // Rounded up, so the new count shows from the first frame (as the table's and the lobby's
        // counts do, which change at once) and the count-up only runs through the ones between.
        const int whole = std::min(to, static_cast<int>(std::ceil(value)));
        if (whole != shown) {
            shown = whole;
            myItem->setText(itemCountText(whole));
        }
    }
    myItem->setText(itemCountText(to));
}

std::string itemCountText(long long count) {
    // Where the number goes is the language's: Korean puts the counter word right after it, English
    // says "items" (or "item" for one).
    std::string text = tr(count == 1 ? "item_count_one" : "item_count");
    const std::string n = std::to_string(count);
    // The three characters of "{n}" give way to the number; a text without the mark falls back to
    // the number followed by the "count" word.
    if (auto p = text.find("{n}"); p != std::string::npos) return text.replace(p, 3, n);
    return n + tr("count");
}

std::pair<int, int> NewStore::freeSlotIndexes() const { return {shop::FREE_SLOT, shop::FREE_SLOT}; }
std::pair<int, int> StoreEn::freeSlotIndexes() const { return {shop::STORE_EN_FREE_TAB, shop::FREE_SLOT}; }

// ---- the confirmation ----

void PopupADView::awake() {
    if (Node* n = find("count")) count = n->getComponent<TextBase>();
    onClickWithSound(*this, "bt_ok", "button_click", [this] {
        if (callback_on_touch) callback_on_touch("ad_view", tab_index, content_index);
    });
    onClickWithSound(*this, "bt_cancel", "button_cancel", [this] {
        if (callback_on_touch) callback_on_touch("cancel", tab_index, content_index);
    });
}

// The indexes are stored for the button handlers, which send them back with the answer, so call
// this before the popup can be touched.
void PopupADView::setData(int tabIndex, int contentIndex, int itemCount) {
    tab_index = tabIndex;
    content_index = contentIndex;
    if (count) count->setText("x" + std::to_string(itemCount));
}

}  // namespace velmora
