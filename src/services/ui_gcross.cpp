/*
 * Fills the two promotion panels from the list held by GCross and opens the entry that is touched.
 * Each setData() first destroys the objects of the previous fill, then makes new ones from a
 * prefab and binds each button to its index in the list. Both panels end in openPromotionEntry(),
 * which looks the index up again at the time of the touch. Closing is left to callback_on_touch,
 * which the owner may leave unset.
 */
#include "services/ui_gcross.hpp"

#include <algorithm>

#include "data/sound_manager.hpp"
#include "engine/engine.hpp"
#include "engine/registry.hpp"
#include "services/gcross.hpp"
#include "services/services_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<UI_GCross> registerUiGCross{"UI_GCross"};
RegisterComponent<UI_MoreGame> registerUiMoreGame{"UI_MoreGame"};

using services_panel::CANCEL;
using services_panel::CLICK;

// The intro panel's icon grid: columns, and the distance between icons in panel pixels.
constexpr int GRID_COLUMNS = 5;
constexpr float GRID_STEP_X = 230;
constexpr float GRID_STEP_Y = 250;

// Empties the list as well as destroying the nodes, so the next fill starts from nothing; a
// reference that no longer yields a node is skipped.
void clear(std::vector<Ref<Node>>& made) {
    for (auto& r : made)
        if (Node* n = r.get()) n->destroy();
    made.clear();
}

// Badge pictures by new_best: none, the first, the second.
const char* badgeSprite(int newBest) { return newBest == 1 ? "badge_new" : newBest == 2 ? "badge_hot" : nullptr; }
}  // namespace

void openPromotionEntry(Engine& engine, int index) {
    SoundManager::Instance().Play(CLICK);
    const GCross& g = GCross::Instance();
    // The buttons keep an index, not the entry, so it is checked against the list as it is now; an
    // index out of range plays the click and opens nothing.
    if (index < 0 || index >= g.count()) return;
    const auto& e = g.dataList.list[static_cast<std::size_t>(index)];
    engine.platform().openUrl(g.trackingLink(e.package_name, GCross::GCROSS_AD, e.game_download_url));
}

// ---- UI_GCross ----

void UI_GCross::awake() {
    onClickWithSound(*this, "down_bt", CLICK, [this] {
        if (callback_on_touch) callback_on_touch();
    });
    // No sound is named here because openPromotionEntry() plays the click itself; naming one would
    // sound it twice.
    onClickWithSound(*this, "MainBanner", nullptr, [this] { selectIcon(0); });
}

void UI_GCross::setData(bool) {
    clear(icons);
    const GCross& g = GCross::Instance();
    const int n = g.count();
    Node* main = find("MainBanner");
    if (main) main->setActive(n > 0);
    // With an empty list the old title must be blanked too, and the return keeps list[0] below
    // from being read.
    if (n <= 0) {
        services_panel::setText(*this, "MainTitle", "");
        return;
    }
    const auto& first = g.dataList.list[0];
    services_panel::showPicture(main ? main->getComponent<Image>() : nullptr, first.game_banner_name);
    if (main) main->setActive(true);  // the banner stays touchable even without its picture
    services_panel::setFittedText(*this, "MainTitle", first.game_title);
    Node* grid = find("Grid");
    if (!grid) return;
    for (int i = 1; i < n; ++i) {
        Node* icon = engine().instantiate("Prefabs/gcross_icon", *grid);
        // If the template cannot be made, the icons already placed stay and the rest are left out.
        if (!icon) break;
        const auto& e = g.dataList.list[static_cast<std::size_t>(i)];
        // Rows of GRID_COLUMNS icons, each row centred (a short last row too).
        const int slot = i - 1;
        const int row = slot / GRID_COLUMNS;
        // Entry 0 is the banner, so n - 1 icons share the grid. With n = 8 there are seven: row 0
        // gets min(5, 7) = 5 and row 1 gets min(5, 2) = 2.
        const int inRow = std::min(GRID_COLUMNS, (n - 1) - row * GRID_COLUMNS);
        // Subtracting half the row's span centres it on x = 0: five icons run from -460 to 460 in
        // steps of 230, and a row of two stands at -115 and 115. Rows go down by 250.
        icon->setLocalPosition({(static_cast<float>(slot % GRID_COLUMNS) - (inRow - 1) / 2.0f) * GRID_STEP_X,
                                -static_cast<float>(row) * GRID_STEP_Y, 0});
        icon->setLocalScale({ICON_SCALE, ICON_SCALE, 1});
        services_panel::showPicture(icon->findComponent<Image>("icon"), e.game_icon_name);
        services_panel::setFittedText(*icon, "title", e.game_title);
        if (Node* badge = icon->find("n_b")) {
            const char* sprite = badgeSprite(e.new_best);
            if (sprite)
                if (auto* img = badge->getComponent<Image>()) img->setSprite(sprite);
            // A new_best other than 1 or 2 has no sprite, so the badge is hidden.
            badge->setActive(sprite != nullptr);
        }
        if (auto* bt = icon->getComponent<Button>()) bt->onClick([this, i] { selectIcon(i); });
        icons.emplace_back(icon);
    }
}

void UI_GCross::selectIcon(int index) { openPromotionEntry(engine(), index); }

// ---- UI_MoreGame ----

void UI_MoreGame::awake() {
    onClickWithSound(*this, "exit_bt", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch();
    });
}

void UI_MoreGame::setData() {
    clear(banners);
    const GCross& g = GCross::Instance();
    Node* content = find("Content");
    if (!content) return;
    for (int i = 0; i < g.count(); ++i) {
        Node* banner = engine().instantiate("Prefabs/gcross_banner", *content);
        if (!banner) break;
        const auto& e = g.dataList.list[static_cast<std::size_t>(i)];
        banner->setLocalScale({1, 1, 1});
        services_panel::showPicture(banner->findComponent<Image>("banner"), e.game_banner_name);
        services_panel::setFittedText(*banner, "title", e.game_title);
        if (auto* bt = banner->getComponent<Button>()) bt->onClick([this, i] { selectBanner(i); });
        banners.emplace_back(banner);
    }
    // Done after the banners exist, so a panel filled again starts at its first entry.
    if (auto* scroll = node().getComponentInChildren<ScrollRect>(true)) scroll->scrollToTop();
}

void UI_MoreGame::selectBanner(int index) { openPromotionEntry(engine(), index); }

}  // namespace velmora
