/*
 * Fills in the intro's panels and turns their button presses into short words for the owner. Each
 * awake() wires the buttons, and the owner then calls setData() where there is one and sets
 * callback_on_touch. The callback is looked up at the press, so it may be set after awake(), and a
 * press without one does nothing more. The panels do not close themselves; the owner hides them
 * when it gets the word.
 */
#include "services/intro_panels.hpp"

#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "services/intro_rules.hpp"
#include "services/intro_ui_manager.hpp"
#include "services/services_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<UI_Intro> registerUiIntro{"UI_Intro"};
RegisterComponent<PopupVersionUpdate> registerVersionUpdate{"PopupVersionUpdate"};
RegisterComponent<PopupPlayLimitView> registerPlayLimitView{"PopupPlayLimitView"};
RegisterComponent<HouseAD> registerHouseAd{"HouseAD"};
RegisterComponent<IntroUIManager> registerIntroUi{"IntroUIManager"};

using services_panel::CANCEL;
using services_panel::CLICK;

// The two title pictures: their place and size on the intro screen.
struct TitlePicture {
    const char* sprite;
    Vec3 pos;
    Vec2 size;
};
constexpr TitlePicture TITLE_KOREAN{"title_ko", {0, 0, 0}, {826, 734}};
constexpr TitlePicture TITLE_OTHER{"title_en", {0, 40, 0}, {1204, 665}};
}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// may be kept.
const IntroUIManager::Bindings& IntroUIManager::panelTable() {
    static const Bindings table{
        {UI_INTRO::INTRO, "Intro"},
        {UI_INTRO::POPUP_CAUTION, "Caution"},
        {UI_INTRO::POPUP_VERSION_UPDATE, "PopupVersionUpdate"},
        {UI_INTRO::POPUP_PLAY_LIMIT_VIEW, "PopupPlayLimitView"},
        {UI_INTRO::HOUSE_AD, "HouseAD"},
        {UI_INTRO::POPUP_GOOGLE_LOGIN, "PopupGoogleLogin"},
        {UI_INTRO::GCROSS, "GCross"},
        {UI_INTRO::LOADING, "Loading"},
    };
    return table;
}

// ---- UI_Intro ----

void UI_Intro::awake() {
    services_panel::setText(*this, "notice", tr("intro_notice"));
    services_panel::setText(*this, "version", std::string(GameInfo::VERSION));
    showTitle(engine().language().isSystemLanguageKorean());
    onClickWithSound(*this, "StartButton", CLICK, [this] {
        if (callback_on_touch) callback_on_touch();
    });
}

// Picture, place and size change together because the two titles differ in shape: 826 by 734 for
// Korean, 1204 by 665 and 40 along y for any other system language.
void UI_Intro::showTitle(bool systemLanguageKorean) {
    Node* title = find("Title");
    if (!title) return;
    const TitlePicture& t = systemLanguageKorean ? TITLE_KOREAN : TITLE_OTHER;
    if (auto* img = title->getComponent<Image>()) img->setSprite(t.sprite);
    title->setLocalPosition(t.pos);
    title->setSize(t.size);
}

// ---- PopupVersionUpdate ----

void PopupVersionUpdate::awake() {
    onClickWithSound(*this, "bt_yes", CLICK, [this] {
        if (callback_on_touch) callback_on_touch("yes");
    });
    onClickWithSound(*this, "bt_no", CANCEL, [this] {
        // kind_ is read at the press, since setData() runs after this wiring. With "main" the
        // button sends "exit", on which IntoManager quits the game; with another kind it sends
        // "no", which only hides the prompt.
        if (callback_on_touch) callback_on_touch(kind_ == "main" ? "exit" : "no");
    });
}

void PopupVersionUpdate::setData(const std::string& kind) {
    kind_ = kind;
    services_panel::setText(*this, "Text_2", updatePromptText(kind));
    // Without a required update the game cannot go on: the other button quits.
    if (Node* no = find("bt_no")) services_panel::setText(*no, "label", tr(kind == "main" ? "exit_game" : "ui_later"));
}

// ---- PopupPlayLimitView ----

void PopupPlayLimitView::awake() {
    // Quits directly and offers no callback, so the owner gets no press on which it could close
    // the notice and let the player go on.
    onClickWithSound(*this, "bt_ok", CLICK, [this] { engine().platform().quit(); });
}

void PopupPlayLimitView::setData(const std::string& limitDate) {
    services_panel::setText(*this, "limit_date", limitDate);
}

// ---- HouseAD ----

void HouseAD::awake() {
    onClickWithSound(*this, "bt_exit", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("exit");
    });
    // One handler serves both the button and the banner, so a touch on the picture counts as
    // "play" too.
    auto play = [this] {
        if (callback_on_touch) callback_on_touch("play");
    };
    onClickWithSound(*this, "bt_play", CLICK, play);
    onClickWithSound(*this, "Banner", CLICK, play);
}

void HouseAD::setData(const std::string& title, Sprite banner) {
    services_panel::setFittedText(*this, "Title", title);
    if (auto* img = findComponent<Image>("Banner")) {
        img->setSprite(std::move(banner));
        // The banner is fetched at run time and may have other proportions than its node, so it
        // keeps its own.
        img->preserveAspect = true;
    }
}

}  // namespace velmora
