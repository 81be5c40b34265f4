// The presentation helpers: camera fit, blinks, the mover and its shared drawing order, sorting of text
// meshes, and the scene singletons with the panel managers built on them.
#include "../data/temp_folder.hpp"
#include "engine/testing.hpp"
#include "fx/c_camera_aspect_ratio.hpp"
#include "fx/c_fade_effect.hpp"
#include "fx/c_moving_object.hpp"
#include "fx/c_sprite_layer_order_manager.hpp"
#include "fx/fx_components.hpp"
#include "fx/panel_manager.hpp"
#include "fx/sorting_layer_in_mesh_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace velmora {
namespace {

TEST(CameraFit, KeepsSixteenByNineWithCentredBands) {
    struct Case {
        int w, h;
        Rect viewport;
    };
    // The ratio r is the screen's aspect divided by 16:9. Below 1 the view keeps the full width
    // and takes r of the height, with a band of (1 - r) / 2 on either side; above 1 it keeps the
    // full height and takes 1 / r of the width. For 1024x768, r = 1.333 / 1.778 = 0.75, which
    // leaves bands of 0.125.
    const float r920 = (1080.0f / 2400.0f) / (16.0f / 9.0f);  // 9:20, about 0.253
    const Case cases[] = {
        {1080, 2400, {0, (1 - r920) / 2, 1, r920}},
        {2400, 1080, {0.1f, 0, 0.8f, 1}},  // 20:9: r = 1.25, 80 % of the width
        {1920, 1080, {0, 0, 1, 1}},
        {1280, 720, {0, 0, 1, 1}},
        {1024, 768, {0, 0.125f, 1, 0.75f}},
    };
    for (const Case& c : cases) {
        Rect v = cameraAspectViewport(c.w, c.h);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-6) << c.w << "x" << c.h;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-6) << c.w << "x" << c.h;
        EXPECT_NEAR(v.w, c.viewport.w, 1e-6) << c.w << "x" << c.h;
        EXPECT_NEAR(v.h, c.viewport.h, 1e-6) << c.w << "x" << c.h;
    }
    EXPECT_NEAR(r920, 0.253f, 5e-4);
}

TEST(CameraFit, AFourByThreeScreenShowsTheWholeViewWithBlackBarsAboveAndBelow) {
    TestEngine t({ClockMode::Virtual, "ko", 400, 300});
    registerFxComponents();
    Scene& s = t.loadLayout(R"({"nodes": [
      {"name": "Main Camera", "Camera": {"background": "#336699"}, "CCameraAspectRatio": {}},
      {"name": "Edge", "pos": [9.5, 0], "size": [0.2, 10.8], "SpriteRenderer": {"color": "#FFFFFF"}}]})");
    Camera* cam = s.findComponent<Camera>("Main Camera");
    EXPECT_NEAR(cam->viewport.h, 0.75f, 1e-6);
    // The viewport is 400 by 225 pixels, which is 16:9 again, so a half height of 5.4 units gives
    // a half width of 5.4 * 16 / 9 = 9.6.
    EXPECT_NEAR(cam->halfWidth(400, 300), 9.6f, 1e-4);  // the full width of the table is in view
    velmora::testing::TempFolder folder;
    auto file = folder / "fit.png";
    t->step();
    ASSERT_TRUE(t->saveScreenshot(file));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    ASSERT_NE(raw, nullptr);
    // The loaded image may have another pixel layout. RGBA32 puts the bytes in the order r, g, b,
    // a on any platform, which the lookup below relies on.
    SDL_Surface* p = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch and not by width * 4, because a surface may pad its rows.
        const Uint8* q = static_cast<const Uint8*>(p->pixels) + y * p->pitch + x * 4;
        return std::array<int, 3>{q[0], q[1], q[2]};
    };
    // Each bar is 300 * 0.125 = 37.5 pixels high, so y = 10 and y = 290 lie well inside them.
    EXPECT_EQ(at(200, 10), (std::array<int, 3>{0, 0, 0}));   // bar above
    EXPECT_EQ(at(200, 290), (std::array<int, 3>{0, 0, 0}));  // bar below
    EXPECT_EQ(at(200, 150), (std::array<int, 3>{0x33, 0x66, 0x99}));
    // 400 pixels show 19.2 units, about 20.8 pixels a unit. The Edge sprite spans x = 9.4 to 9.6,
    // which is roughly pixels 396 to 400, so 397 is on it.
    EXPECT_EQ(at(397, 150), (std::array<int, 3>{255, 255, 255}));  // the right edge of the table is drawn
    SDL_FreeSurface(p);
    std::filesystem::remove(file);
}

struct Blink : ::testing::Test {
    TestEngine t{{ClockMode::FixedStep}};
    Scene* s = nullptr;
    Node* node = nullptr;
    UIText* text = nullptr;
    void SetUp() override {
        // The layout below names CTextFadeEffect, so the fx components are registered before it is
        // loaded.
        registerFxComponents();
        s = &t.loadLayout(R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
            {"name": "touch", "Text": {"text": "TOUCH", "color": "#FF8000"}, "CTextFadeEffect": {"duration": 0.5}}]}]})");
        node = s->find("touch");
        text = node->getComponent<UIText>();
    }
};

TEST_F(Blink, FadesInThenOutLinearlyKeepingTheColourChannels) {
    EXPECT_FLOAT_EQ(text->alpha(), 0);  // starts fully transparent
    t->runFrames(15);                   // 0.25 s
    EXPECT_NEAR(text->alpha(), 0.5f, 1e-5);
    t->runFrames(15);  // 0.5 s: full, and turning round
    EXPECT_NEAR(text->alpha(), 1.0f, 1e-5);
    // The target has already flipped to 0 in the frame that reaches full alpha, so the way back
    // starts without a pause.
    EXPECT_EQ(node->getComponent<CTextFadeEffect>()->to(), 0);
    t->runFrames(15);
    EXPECT_NEAR(text->alpha(), 0.5f, 1e-5);
    t->runFrames(15);
    EXPECT_NEAR(text->alpha(), 0.0f, 1e-5);
    // The fade may change alpha alone: #FF8000 must still read as red 255 and green 128 after a
    // full blink.
    EXPECT_FLOAT_EQ(text->color().r, 1.0f);
    EXPECT_NEAR(text->color().g, 128 / 255.0f, 1e-6);
}

TEST_F(Blink, HidingAndShowingRestartsFromFullyTransparent) {
    // 27 frames are 0.45 s of the 0.5 s fade, so alpha is about 0.9 when the object is hidden.
    t->runFrames(27);
    EXPECT_GT(text->alpha(), 0.8f);
    node->setActive(false);
    node->setActive(true);
    EXPECT_FLOAT_EQ(text->alpha(), 0);
    // Half of a fresh fade gives 0.5. Had the old fade gone on from 0.9, it would have turned
    // round and been on its way down.
    t->runFrames(15);
    EXPECT_NEAR(text->alpha(), 0.5f, 1e-5);
}

TEST(Mover, EasesOutForCoinsAndInForCardsAndLandsExactlyOnTheTarget) {
    // At half time a coin has covered 1 - 2^-5 = 0.969 of its way and a card 2^-5 = 0.031.
    EXPECT_FLOAT_EQ(CMovingObject::easedFraction("coin", 0.5f), 1 - std::pow(2.0f, -5.0f));
    EXPECT_FLOAT_EQ(CMovingObject::easedFraction("card", 0.5f), std::pow(2.0f, -5.0f));
    EXPECT_FLOAT_EQ(CMovingObject::easedFraction("anything", 1.0f), 1.0f);

    TestEngine t({ClockMode::FixedStep});
    registerFxComponents();
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "card", "children": [{"name": "face", "SpriteRenderer": {}}],
        "CMovingObject": {}}]})");
    auto* mover = s.findComponent<CMovingObject>("card");
    // The card has no sprite of its own, so the one found is on its child "face".
    ASSERT_NE(mover->sprite_renderer, nullptr);  // the first sprite below the object
    // Both kinds run on the same mover. The second run starts with the object at the first one's
    // target and must go back to begin.
    for (const char* kind : {"card", "coin"}) {
        mover->begin = {-6.95f, 0.04f};
        mover->to = {0.8f + 1.45f, -3.45f};
        mover->duration = 0.3f;
        mover->run(kind);
        Vec3 last{};
        for (int f = 0; f < 18; ++f) {  // up to exactly 0.3 s: still under way
            t->step();
            last = s.find("card")->position();
        }
        EXPECT_TRUE(mover->isMoving()) << kind;
        // The expected place comes from the eased fraction at full time and not from the target,
        // so this check also holds for a curve that ends slightly short of 1.
        float expect = mover->begin.x + (mover->to.x - mover->begin.x) * CMovingObject::easedFraction(kind, 1.0f);
        EXPECT_NEAR(last.x, expect, 1e-4) << kind;
        t->step();  // the first frame after the time is up
        Vec3 end = s.find("card")->position();
        // These comparisons are exact: the closing frame has to place the object on the target,
        // whatever the curve left over.
        EXPECT_EQ(end.x, mover->to.x) << kind;
        EXPECT_EQ(end.y, mover->to.y) << kind;
        EXPECT_EQ(end.z, 0) << kind;
        EXPECT_FALSE(mover->isMoving()) << kind;
    }
}

TEST(Mover, ANewRunReplacesTheMoveAndTheLastMovedIsDrawnOnTop) {
    TestEngine t({ClockMode::FixedStep});
    registerFxComponents();
    Scene& s = t.loadLayout(R"({"nodes": [
      {"name": "a", "layer": "Default", "order": 50, "SpriteRenderer": {}, "CMovingObject": {}},
      {"name": "b", "layer": "Default", "order": 0, "SpriteRenderer": {}, "CMovingObject": {}}]})");
    auto& orders = CSpriteLayerOrderManager::Instance();
    // The order counter is shared through Instance(), so moves made earlier in the same process
    // would shift the numbers expected below.
    orders.reset();
    auto* a = s.findComponent<CMovingObject>("a");
    auto* b = s.findComponent<CMovingObject>("b");
    a->to = {5, 0};
    a->run("card");
    b->to = {5, 0};
    b->run("card");
    // A run takes the next shared order and drops the object's own: a goes from 50 to 1, and b,
    // started later, from 0 to 2.
    EXPECT_EQ(s.find("a")->sortingOrder(), 1);
    EXPECT_EQ(s.find("b")->sortingOrder(), 2);  // drawn over a, whatever its order was before
    EXPECT_EQ(t->overlapPoint({0, 0}), nullptr);
    a->begin = {1, 1};
    a->to = {-3, -3};
    a->duration = 0.2f;
    a->run("coin");  // replaces the first move: from the new start to the new target
    // 20 frames cover the new 0.2 s, which is 12 frames. If the first move were still running it
    // would pull the object towards (5, 0).
    t->runFrames(20);
    EXPECT_EQ(s.find("a")->position().xy(), Vec2(-3, -3));
    b->setSortingName("Card");
    EXPECT_EQ(s.find("b")->sortingLayer(), "Card");
    orders.reset();
    EXPECT_EQ(orders.Order(), 1);
}

TEST(SortingOfTextMeshes, TheLayoutsLayerAndOrderApplyWhenTheSceneStarts) {
    TestEngine t;
    registerFxComponents();
    // The layers are listed from back to front. The layer counts before the order, so the text
    // with order 4 in PokerUI is drawn after the card with order 40 in Card.
    t->sortingLayers().set({"Default", "Card", "PokerUI"});
    Scene& s = t.loadLayout(R"({"nodes": [
      {"name": "name", "TextMesh": {"text": "Kim"}, "SortingLayerInMeshRenderer": {"sortingLayerName": "PokerUI", "sortingOrder": 4}},
      {"name": "card", "layer": "Card", "order": 40, "SpriteRenderer": {}}]})");
    t->step();
    Node* text = s.find("name");
    EXPECT_EQ(text->sortingLayer(), "PokerUI");
    EXPECT_EQ(text->sortingOrder(), 4);
    const auto& items = t->drawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.back().node, text);  // drawn after the card: its layer is further front
}

class ScenePanels;
enum class UI_TEST { POKER_UI, POPUP_EXIT, MISSING };

// The manager passes its own type to the base, so Instance() hands out a TestUIManager. The base
// finds the panels by the object names that panelNames() returns.
class TestUIManager : public PanelManager<TestUIManager, UI_TEST> {
protected:
    Bindings panelNames() const override {
        return {{UI_TEST::POKER_UI, "PokerUI"}, {UI_TEST::POPUP_EXIT, "PopupExit"}};
    }
};

struct ExitPanel : Component {
    int filled = 0;
    void setData() { ++filled; }
};

TEST(PanelManagers, BindEveryPanelByNameAndShowHideAndHandThemOut) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "UIManager", "children": [
        {"name": "PokerUI"}, {"name": "PopupExit", "active": false}]}]})");
    s.find("UIManager")->addComponent<TestUIManager>();
    s.find("PopupExit")->addComponent<ExitPanel>();
    auto& ui = TestUIManager::Instance();
    EXPECT_EQ(&ui, s.findComponent<TestUIManager>("UIManager"));
    EXPECT_EQ(ui.get_uipage(UI_TEST::POKER_UI), s.find("PokerUI"));
    // MISSING has no entry in panelNames(), and a panel without one is answered with null.
    EXPECT_EQ(ui.get_uipage(UI_TEST::MISSING), nullptr);
    EXPECT_FALSE(ui.isShown(UI_TEST::POPUP_EXIT));
    ui.show(UI_TEST::POPUP_EXIT);
    // Showing a panel twice must leave the same state as showing it once, so one hide is enough to
    // undo it; the doubled hide below checks the reverse.
    ui.show(UI_TEST::POPUP_EXIT);
    EXPECT_TRUE(s.find("PopupExit")->activeInHierarchy());
    ui.get_uipage<ExitPanel>(UI_TEST::POPUP_EXIT)->setData();
    // The count is read through the scene, which proves that the typed lookup returned the
    // object's own component.
    EXPECT_EQ(s.findComponent<ExitPanel>("PopupExit")->filled, 1);
    ui.hide(UI_TEST::POPUP_EXIT);
    ui.hide(UI_TEST::POPUP_EXIT);
    EXPECT_FALSE(s.find("PopupExit")->activeSelf());
}

enum class UI_STACK { TABLE, STORE, AD_VIEW, EXIT };

class StackUIManager : public PanelManager<StackUIManager, UI_STACK> {
protected:
    Bindings panelNames() const override {
        return {{UI_STACK::TABLE, "Table"},
                {UI_STACK::STORE, "Store"},
                {UI_STACK::AD_VIEW, "AdView"},
                {UI_STACK::EXIT, "Exit"}};
    }
    // Table belongs to the main screen. The other panels count as pop-ups, which are stacked in
    // the order they were opened and reported to watchers.
    std::vector<UI_STACK> screenPanels() const override { return {UI_STACK::TABLE}; }
};

struct TouchFlag : Component {
    bool ableToTouch = true;
};

TEST(PanelManagers, ThePopUpOpenedLastTakesTheTouchesAndAWatcherFollowsEveryChange) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "UIManager", "children": [{"name": "Table"},
        {"name": "Store", "active": false}, {"name": "AdView", "active": false}, {"name": "Exit", "active": false}]},
        {"name": "Controller"}]})");
    s.find("UIManager")->addComponent<StackUIManager>();
    s.find("Exit")->addComponent<ExitPanel>();
    auto& flag = s.find("Controller")->addComponent<TouchFlag>();
    auto& ui = StackUIManager::Instance();
    int calls = 0;
    // The flag is passed as the watcher's owner, and the callback writes to it, so the watcher
    // must not outlive it.
    ui.watchPopups(flag, [&] {
        ++calls;
        flag.ableToTouch = !ui.popupOpen();
    });
    using P = UI_STACK;
    EXPECT_TRUE(ui.takesTouches(P::TABLE));
    EXPECT_EQ(ui.topPopup(), std::nullopt);

    ui.show(P::STORE);
    ui.show(P::AD_VIEW);
    EXPECT_FALSE(flag.ableToTouch);
    EXPECT_EQ(ui.topPopup(), P::AD_VIEW);
    EXPECT_TRUE(ui.takesTouches(P::AD_VIEW));
    EXPECT_FALSE(ui.takesTouches(P::STORE)) << "covered by the confirmation";
    EXPECT_FALSE(ui.takesTouches(P::TABLE));
    EXPECT_FALSE(ui.takesTouches(P::EXIT)) << "not shown";

    // open() shows the panel on top and hands out its component in one step; a shown panel opened
    // again comes back to the top.
    ExitPanel* exit = ui.open<ExitPanel>(P::EXIT);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit, s.findComponent<ExitPanel>("Exit"));
    EXPECT_EQ(ui.topPopup(), P::EXIT);
    // Store is already shown, below AdView and Exit. Opening it again moves it, so the order from
    // the bottom becomes AdView, Exit, Store.
    ui.open<Component>(P::STORE);
    EXPECT_EQ(ui.topPopup(), P::STORE);

    // Closing the top one hands the touches to the one opened before it; a panel hidden behind the
    // manager's back is skipped.
    ui.close(P::STORE);
    EXPECT_EQ(ui.topPopup(), P::EXIT);
    s.find("Exit")->setActive(false);
    // Exit was hidden without a call to the manager, so topPopup() has to look at whether a panel
    // is really shown and not just at the order of opening.
    EXPECT_EQ(ui.topPopup(), P::AD_VIEW);
    ui.close(P::AD_VIEW);
    EXPECT_FALSE(ui.popupOpen());
    EXPECT_TRUE(flag.ableToTouch);
    EXPECT_TRUE(ui.takesTouches(P::TABLE));

    // The main screen's panels are no pop-ups: showing them tells no watcher.
    const int before = calls;
    ui.hide(P::TABLE);
    ui.show(P::TABLE);
    EXPECT_EQ(calls, before);

    // A watcher goes with its owner.
    s.find("Controller")->destroy();
    // The frame lets the destruction take effect before the next pop-up is shown.
    t->runFrames(1);
    ui.show(P::STORE);
    EXPECT_EQ(calls, before);
}

TEST(SceneSingletons, AreFoundInTheSceneCreatedWhenAbsentAndFoundAgainAfterASceneChange) {
    TestEngine t;
    Scene& first = t.loadLayout(
        R"({"nodes": [{"name": "UIManager", "children": [{"name": "PokerUI"}, {"name": "PopupExit"}]}]})",
        [](Scene& sc) { sc.find("UIManager")->addComponent<TestUIManager>(); }, "First");
    TestUIManager* a = &TestUIManager::Instance();
    EXPECT_EQ(&a->node(), first.find("UIManager"));
    Scene& second = t.loadLayout(R"({"nodes": [{"name": "Other", "children": [{"name": "PokerUI"}]}]})",
                                 [](Scene& sc) { sc.find("Other")->addComponent<TestUIManager>(); }, "Second");
    TestUIManager* b = &TestUIManager::Instance();
    // The nodes are compared, not the pointers a and b: the first manager is gone, and its address
    // could be used again.
    EXPECT_EQ(&b->node(), second.find("Other"));  // the first one went with its scene
    t.loadLayout(R"({"nodes": []})", {}, "Third");
    Log::startCapture();
    TestUIManager* c = &TestUIManager::Instance();
    Log::stopCapture();
    EXPECT_EQ(c->node().name(), "TestUIManager");  // none in the scene: made on a new object
    EXPECT_EQ(c->node().parent(), &t->scene()->root());
    // The manager made on demand is kept, so a second call finds it and does not create another.
    EXPECT_EQ(&TestUIManager::Instance(), c);
}

}  // namespace
}  // namespace velmora
