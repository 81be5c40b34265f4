// Touch routing: what lies on top gets the touch; disabled and hidden controls; pixel-exact hits;
// colliders for the table's point query; toggles, text fields, scroll lists, the back key and the
// window's close button.
#include "engine/testing.hpp"
#include "engine/ui.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace velmora {
namespace {

// The pop-up comes after the lobby among the canvas's children, so it is drawn later and lies on
// top. Its dim picture covers the full 1920 x 1080 and therefore also both lobby buttons.
const char* kPanels = R"({"nodes": [
  {"name": "Main Camera", "Camera": {}},
  {"name": "Canvas", "layer": "UI", "Canvas": {}, "children": [
    {"name": "Lobby", "children": [
      {"name": "bt_room", "pos": [-300, 0], "size": [300, 120], "Image": {}, "Button": {},
       "children": [{"name": "label", "Text": {"text": "Room"}}]},
      {"name": "bt_off", "pos": [300, 0], "size": [300, 120], "Image": {}, "Button": {"interactable": false}}
    ]},
    {"name": "Popup", "active": false, "children": [
      {"name": "dim", "size": [1920, 1080], "Image": {"color": "#00000080"}},
      {"name": "bt_ok", "pos": [0, -200], "size": [240, 100], "Image": {}, "Button": {}}
    ]}
  ]}
]})";

// The counters tell which handler ran, apart from what touch() reports. SetUp() loads a new scene
// and replaces s but leaves the counters as they are, so a test that calls it again must reset
// them and fetch its nodes anew.
struct Panels : ::testing::Test {
    TestEngine t;
    Scene* s = nullptr;
    int room = 0, off = 0, ok = 0;
    void SetUp() override {
        s = &t.loadLayout(kPanels);
        s->findComponent<Button>("bt_room")->onClick([this] { ++room; });
        s->findComponent<Button>("bt_off")->onClick([this] { ++off; });
        s->findComponent<Button>("bt_ok")->onClick([this] { ++ok; });
    }
};

TEST_F(Panels, TouchesReachOnlyWhatIsShownOnTopAndInteractable) {
    struct Case {
        const char* name;
        bool popupShown;
        TouchResult result;
        int room, off, ok;
    };
    // Each row gives the touched name, whether the pop-up is shown, the expected answer and the
    // expected clicks on room, off and ok.
    const Case cases[] = {
        {"bt_room", false, TouchResult::Clicked, 1, 0, 0},
        {"label", false, TouchResult::Clicked, 1, 0, 0},  // a button's label belongs to the button
        {"bt_off", false, TouchResult::Disabled, 0, 0, 0},
        {"bt_ok", false, TouchResult::Hidden, 0, 0, 0},
        {"bt_room", true, TouchResult::Blocked, 0, 0, 0},  // the pop-up's dim layer lies on top
        {"bt_ok", true, TouchResult::Clicked, 0, 0, 1},
        {"Popup/bt_ok", true, TouchResult::Clicked, 0, 0, 1},
        {"no_such_button", true, TouchResult::NotFound, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // All rows share one scene, so the counters and the pop-up's state are set afresh for each
        // of them.
        room = off = ok = 0;
        s->find("Popup")->setActive(c.popupShown);
        // No frame runs after setActive(): the touch has to see the pop-up's new state at once.
        EXPECT_EQ(t->touch(c.name), c.result) << c.name << " popup " << c.popupShown;
        EXPECT_EQ(room, c.room) << c.name;
        EXPECT_EQ(off, c.off) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
    }
}

TEST_F(Panels, AButtonTurnedOffLaterIgnoresTouchesAndLooksDimmed) {
    auto* b = s->findComponent<Button>("bt_room");
    b->setInteractable(false);
    EXPECT_EQ(t->touch("bt_room"), TouchResult::Disabled);
    EXPECT_EQ(room, 0);
    // The tint is read without a frame in between, so the state has to show on the button's
    // picture right after setInteractable().
    EXPECT_EQ(s->findComponent<Image>("bt_room")->stateTint(), Selectable::kDisabledTint);
    b->setInteractable(true);
    EXPECT_EQ(t->touch("bt_room"), TouchResult::Clicked);
    EXPECT_EQ(room, 1);
}

TEST_F(Panels, AButtonThatGoesAwayInItsOwnClickHandlerStillReportsTheClick) {
    // The answer is decided before the click is delivered: what the handler does to its own button
    // shows only in the next touch.
    struct Case {
        const char* what;
        std::function<void(Node&)> inHandler;
        TouchResult next;
    };
    const Case cases[] = {
        {"switches itself off", [](Node& b) { b.getComponent<Button>()->setInteractable(false); },
         TouchResult::Disabled},
        {"hides itself", [](Node& b) { b.setActive(false); }, TouchResult::Hidden},
        {"destroys itself", [](Node& b) { b.destroy(); }, TouchResult::NotFound},
    };
    for (const Case& c : cases) {
        // The row before has switched off, hidden or destroyed the button, so nothing of the old
        // scene can be used again.
        SetUp();  // a fresh scene
        room = 0;
        Node* bt = s->find("bt_room");
        // This handler joins the one from SetUp() and does not replace it: the count below still
        // reaches 1. The captured references stay valid because both touches happen within this
        // pass of the loop.
        bt->getComponent<Button>()->onClick([&] { c.inHandler(*bt); });
        EXPECT_EQ(t->touch("bt_room"), TouchResult::Clicked) << c.what;
        EXPECT_EQ(room, 1) << c.what;
        EXPECT_EQ(t->touch("bt_room"), c.next) << c.what;
        // The second touch found no working button, so the count has not moved.
        EXPECT_EQ(room, 1) << c.what;
        // Runs a frame on the changed scene, after the destroyed button too, before the next row
        // loads a new one.
        t->step();
    }
    // The same for a touch at a point.
    SetUp();
    room = 0;
    Node* bt = s->find("bt_room");
    bt->getComponent<Button>()->onClick([bt] { bt->getComponent<Button>()->setInteractable(false); });
    EXPECT_EQ(t->touchAt(bt->position().xy()), TouchResult::Clicked);
    EXPECT_EQ(t->touchAt(bt->position().xy()), TouchResult::Disabled);
    EXPECT_EQ(room, 1);
}

TEST_F(Panels, APressReleasedOutsideTheButtonDoesNotClick) {
    // Positions here are in world units, where one unit is 100 reference pixels. The button is 300
    // pixels wide, so it reaches 1.5 units to each side of this point.
    Vec2 on = s->find("bt_room")->position().xy();
    t->input().pressAt(on);
    t->input().releaseAt({on.x + 5, on.y});  // 500 reference pixels away
    EXPECT_EQ(room, 0);
    // The abandoned press must leave nothing behind: a full press and release on the same spot
    // clicks once.
    t->input().pressAt(on);
    t->input().releaseAt(on);
    EXPECT_EQ(room, 1);
}

TEST_F(Panels, TheFrameAfterATouchSeesItOnceAndKnowsItLandedOnUi) {
    t->touch("bt_room");
    // The touch was made between frames. This step is the frame that sees it, and the next one
    // must not see it again.
    t->step();
    EXPECT_TRUE(t->input().touchBegan());
    EXPECT_TRUE(t->input().touchOverUI());
    EXPECT_EQ(t->input().touchedNode()->name(), "bt_room");
    t->step();
    EXPECT_FALSE(t->input().touchBegan());
    // The back key follows the same rule: it is pressed between frames and seen by exactly one of
    // them.
    t->pressBack();
    t->step();
    EXPECT_TRUE(t->input().backPressed());
    t->step();
    EXPECT_FALSE(t->input().backPressed());
}

// A round button: a 20 x 20 picture whose corners are transparent.
Sprite roundPicture() {
    // In SDL, RGBA32 means the byte order R, G, B, A on every platform, so p[3] below is the
    // alpha.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            int dx = x - 10, dy = y - 10;
            // Rows are stepped by the surface's pitch, which may be larger than the 20 x 4 bytes
            // of pixels in a row.
            Uint8* p = px + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            // Opaque within a radius of 9 pixels, as 9 x 9 = 81. The corner pixel (0, 0) gives 100
            // + 100 = 200 and is transparent; the middle gives 0.
            p[3] = dx * dx + dy * dy <= 81 ? 255 : 0;
        }
    auto sd = std::make_shared<SpriteData>();
    sd->name = "round";
    sd->image = std::make_shared<ImageSource>(s);
    sd->w = sd->h = 20;
    return sd;
}

TEST(HitTest, PixelsBelowTheAlphaThresholdLetTouchesThrough) {
    TestEngine t;
    // The round button is the later child and lies on top. The one below is twice as wide, so it
    // is also there under the round one's corners.
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
        {"name": "under", "size": [400, 400], "Image": {}, "Button": {}},
        {"name": "round", "size": [200, 200], "Image": {"alphaHit": 0.1}, "Button": {}}]}]})");
    auto* img = s.findComponent<Image>("round");
    img->setSprite(roundPicture());
    int round = 0, under = 0;
    s.findComponent<Button>("round")->onClick([&] { ++round; });
    s.findComponent<Button>("under")->onClick([&] { ++under; });
    Node* n = s.find("round");
    EXPECT_EQ(t->touchAt(n->localToWorld({0, 0})), TouchResult::Clicked);  // the middle
    EXPECT_EQ(round, 1);
    // The picture's 20 pixels are stretched over 200, so each covers 10. The point 95 from the
    // middle falls in a corner pixel, where the squared distance is at least 81 + 81 = 162, more
    // than the 81 of the disc. The button below gets the click.
    EXPECT_EQ(t->touchAt(n->localToWorld({95, 95})), TouchResult::Clicked);  // a transparent corner
    EXPECT_EQ(round, 1);
    EXPECT_EQ(under, 1);
    // A threshold of 0 turns the pixel check off, so the same corner now counts for the round
    // button.
    img->setAlphaHitThreshold(0);  // the whole rectangle hits again
    t->touchAt(n->localToWorld({95, 95}));
    EXPECT_EQ(round, 2);
}

TEST(HitTest, ThePointQueryFindsTheTopmostEnabledColliderByDrawingOrder) {
    TestEngine t;
    // Away from a canvas the sizes are world units. "low" covers x from -0.7 to 0.7, "high" and
    // "off" from -0.2 to 1.2. The disabled collider has the highest order, so it would win if it
    // were not skipped.
    Scene& s = t.loadLayout(R"({"nodes": [
      {"name": "low", "tag": "card", "layer": "Default", "order": 1, "size": [1.4, 2], "BoxCollider2D": {}},
      {"name": "high", "tag": "card", "pos": [0.5, 0], "layer": "Default", "order": 5, "size": [1.4, 2], "BoxCollider2D": {}},
      {"name": "off", "pos": [0.5, 0], "layer": "Default", "order": 9, "size": [1.4, 2], "BoxCollider2D": {"enabled": false}}]})");
    // x = 0.3 lies inside all three, so the order decides: 5 beats 1, and 9 is disabled.
    BoxCollider2D* hit = t->overlapPoint({0.3f, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node().name(), "high");
    // Order 0 puts it below the 1 of "low", and the next query has to follow without a frame.
    s.find("high")->setSortingOrder(0);
    EXPECT_EQ(t->overlapPoint({0.3f, 0})->node().name(), "low");
    // x = -0.6 is inside "low" alone, so switching that one off leaves nothing there.
    EXPECT_EQ(t->overlapPoint({-0.6f, 0})->node().name(), "low");
    EXPECT_EQ(t->overlapPoint({3, 3}), nullptr);
    s.find("low")->getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(t->overlapPoint({-0.6f, 0}), nullptr);
    // A scripted touch on a collider reaches the table's per-frame check.
    EXPECT_EQ(t->touch("high"), TouchResult::Clicked);
    t->step();
    EXPECT_TRUE(t->input().touchBegan());
    // The touch began but hit no UI, which is how table code can tell a card from a button.
    EXPECT_FALSE(t->input().touchOverUI());
    EXPECT_EQ(t->input().touchedNode()->tag(), "card");
}

TEST(HitTest, AChangeToTheSceneIsSeenByTheNextTouchWithoutWaitingForAFrame) {
    // "over" lies on "under" at the middle of the screen, a table card behind the canvas; each change
    // between two hit tests (no frame in between) decides which of them, or what else, takes the touch.
    const char* layout = R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
        {"name": "under", "size": [400, 400], "Image": {}, "Button": {}},
        {"name": "over", "size": [200, 200], "Image": {}, "Button": {}},
        {"name": "Popup", "active": false, "children": [{"name": "dim", "size": [1920, 1080], "Image": {}}]}]},
      {"name": "card", "layer": "Default", "order": -1, "size": [1.4, 2], "BoxCollider2D": {}}]})";
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
        // The name of the node expected at the middle of the screen after the change.
        const char* hit;  // nullptr: nothing
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, "over"},
        {"hidden", [](Scene& s) { s.find("over")->setActive(false); }, "under"},
        {"picture switched off", [](Scene& s) { s.findComponent<Image>("over")->setEnabled(false); }, "under"},
        {"moved away",
         [](Scene& s) {
             // Half of its 200 pixels is 100, so it now covers 500 to 700 and is clear of the
             // middle.
             s.find("over")->setLocalPosition({600, 0, 0});
         },
         "under"},
        {"shrunk to nothing",
         [](Scene& s) {
             // With a scale of 0 the button has no area left to hit, although it is still active.
             s.find("over")->setLocalScale({0, 0, 1});
         },
         "under"},
        {"sent behind", [](Scene& s) { s.find("over")->setSiblingIndex(0); }, "under"},
        {"destroyed", [](Scene& s) { s.find("over")->destroy(); }, "under"},
        {"covered by a pop-up", [](Scene& s) { s.find("Popup")->setActive(true); }, "dim"},
        {"moved below a hidden parent", [](Scene& s) { s.find("over")->setParent(*s.find("Popup")); }, "under"},
        {"a new object on top",
         [](Scene& s) {
             // A new child goes to the end of the canvas's children and is therefore drawn on top.
             Node& n = s.find("Canvas")->createChild("new");
             n.setSize({100, 100});
             // A picture without a button is enough to take the hit, like the pop-up's dim layer.
             n.addComponent<Image>();
         },
         "new"},
        {"everything on the canvas hidden, a collider below",
         [](Scene& s) {
             // The card's 1.4 x 2 units also cover the middle, so it is found as soon as no
             // picture lies before it.
             for (const char* n : {"over", "under"}) s.find(n)->setActive(false);
         },
         "card"},
        {"the collider switched off as well",
         [](Scene& s) {
             for (const char* n : {"over", "under"}) s.find(n)->setActive(false);
             s.findComponent<BoxCollider2D>("card")->setEnabled(false);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // Each row gets its own engine, so no change carries over into the next row.
        TestEngine t;
        Scene& s = t.loadLayout(layout);
        ASSERT_NE(t->hitTest({0, 0}).node, nullptr);  // the list is collected once before the change
        c.apply(s);
        // The same point is asked again with no frame in between. An answer left over from the
        // first query would still name "over" and fail nearly every row.
        Node* hit = t->hitTest({0, 0}).node;
        if (c.hit) {
            ASSERT_NE(hit, nullptr) << c.change;
            EXPECT_EQ(hit->name(), c.hit) << c.change;
        } else {
            EXPECT_EQ(hit, nullptr) << c.change;
        }
    }
}

TEST(Toggles, AGroupKeepsExactlyOneOnAndReportsTheOneTurnedOffFirst) {
    TestEngine t;
    // The toggles name their group by its node, "Designs". The first starts on and the second off.
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
      {"name": "Designs", "ToggleGroup": {}, "children": [
        {"name": "toggle1", "pos": [-200, 0], "size": [100, 100], "Image": {}, "Toggle": {"group": "Designs", "isOn": true},
         "children": [{"name": "Checkmark"}]},
        {"name": "toggle2", "pos": [200, 0], "size": [100, 100], "Image": {}, "Toggle": {"group": "Designs"},
         "children": [{"name": "Checkmark"}]}]}]}]})");
    auto* t1 = s.findComponent<Toggle>("toggle1");
    auto* t2 = s.findComponent<Toggle>("toggle2");
    std::vector<std::string> events;
    // Both listeners write into one list, so it also records the order between the two toggles.
    t1->onValueChanged([&](bool on) { events.push_back(std::string("1:") + (on ? "on" : "off")); });
    t2->onValueChanged([&](bool on) { events.push_back(std::string("2:") + (on ? "on" : "off")); });
    // The checkmark follows the state from loading on: this toggle starts off, so its mark is
    // hidden before any touch.
    EXPECT_FALSE(s.find("toggle2")->find("Checkmark")->activeSelf());
    t->touch("toggle2");
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"1:off", "2:on"}));
    EXPECT_TRUE(s.find("toggle2")->find("Checkmark")->activeSelf());
    events.clear();
    t->touch("toggle2");  // the only one on stays on
    EXPECT_TRUE(t2->isOn());
    EXPECT_TRUE(events.empty());
    // Setting a toggle silently still keeps the group's rule: the other one goes off, and neither
    // listener is called.
    t1->setIsOnWithoutNotify(true);
    EXPECT_FALSE(t2->isOn());
    EXPECT_TRUE(events.empty());
}

TEST(TextFields, TypingGoesToTheTouchedFieldWithItsFilterAndLimit) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
      {"name": "InputField", "size": [500, 90], "Image": {}, "InputField": {"content": "integer", "characterLimit": 4},
       "children": [{"name": "Text", "Text": {}}, {"name": "Placeholder", "Text": {"text": "id"}}]},
      {"name": "elsewhere", "pos": [0, 300], "size": [100, 100], "Image": {}}]}]})");
    auto* f = s.findComponent<InputField>("InputField");
    std::string ended;
    f->onEndEdit([&](const std::string& v) { ended = v; });
    // Text typed while no field has the focus is dropped; it does not turn up later when the field
    // is touched.
    t->typeText("12");  // not focused yet
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(s.find("Placeholder")->activeSelf());
    t->touch("InputField");
    EXPECT_TRUE(f->focused());
    // The filter drops "a" and the "-" between digits, which leaves 123456, and the limit of 4
    // cuts that to 1234.
    t->typeText("1a2-3456");
    EXPECT_EQ(f->text(), "1234");
    t->input().backspaceKey();
    EXPECT_EQ(f->text(), "123");
    // The target is a plain picture with neither a button nor a field: a touch on anything else is
    // enough to take the focus away and deliver the final text.
    t->touch("elsewhere");  // a touch elsewhere ends the edit
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(ended, "123");
    // The field holds text, so the placeholder stays hidden after the focus is gone.
    EXPECT_FALSE(s.find("Placeholder")->activeSelf());
}

TEST(ScrollLists, ContentOutsideTheViewportTakesNoTouchesAndDraggingScrolls) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
      {"name": "List", "size": [600, 300], "ScrollRect": {}, "children": [
        {"name": "Content", "VerticalLayout": {"spacing": 10}, "children": [
          {"name": "row0", "size": [600, 100], "Image": {}, "Button": {}},
          {"name": "row1", "size": [600, 100], "Image": {}, "Button": {}},
          {"name": "row2", "size": [600, 100], "Image": {}, "Button": {}},
          {"name": "row3", "size": [600, 100], "Image": {}, "Button": {}}]}]}]}]})");
    // A frame runs first, so that the rows are laid out before the list is measured.
    t->step();
    auto* list = s.findComponent<ScrollRect>("List");
    // Four rows of 100 with three gaps of 10 make 430, and the viewport shows 300 of them, which
    // leaves 130 to scroll.
    EXPECT_FLOAT_EQ(list->maxOffset(), 430 - 300);
    int row3 = 0, row0 = 0;
    s.findComponent<Button>("row3")->onClick([&] { ++row3; });
    s.findComponent<Button>("row0")->onClick([&] { ++row0; });
    // The last row covers 330 to 430 from the top of the content, wholly below the 300 that are
    // visible.
    EXPECT_EQ(t->touch("row3"), TouchResult::NoTarget);  // below the viewport: clipped away
    EXPECT_EQ(row3, 0);
    // Drag up by 200 pixels: the list moves, nothing is clicked.
    Node* listNode = s.find("List");
    t->input().pressAt(listNode->localToWorld({0, 0}));
    t->input().moveTo(listNode->localToWorld({0, 100}));
    t->input().moveTo(listNode->localToWorld({0, 200}));
    // The viewport ends 150 above its middle, so the finger lifts outside it and the drag still
    // counts.
    t->input().releaseAt(listNode->localToWorld({0, 200}));
    // The finger moved 200 but the list can scroll only 130. The last row now covers 200 to 300 of
    // the viewport, so the same touch that found no target before reaches it.
    EXPECT_FLOAT_EQ(list->offset(), 130);  // held at the end of the content
    EXPECT_EQ(row0 + row3, 0);
    EXPECT_EQ(t->touch("row3"), TouchResult::Clicked);
    EXPECT_EQ(row3, 1);
}

// A scene that asks before it quits: it takes every close request.
struct AsksBeforeClosing : Component {
    int asked = 0;
    void update(float) override {
        // Taking the request uses it up: the engine no longer quits for it, and the next frame's
        // call finds nothing.
        if (engine().input().takeCloseRequest()) ++asked;
    }
};

TEST(WindowClose, QuitsAtTheEndOfItsFrameUnlessTheSceneTakesIt) {
    {
        // This engine lives in its own block, so it is gone before the second one is made.
        TestEngine t;
        t.loadLayout(R"({"nodes": [{"name": "plain"}]})");
        t->pressClose();
        t->step();
        EXPECT_TRUE(t->quitting()) << "nobody asks: the game quits";
    }
    TestEngine t;
    AsksBeforeClosing* scene = nullptr;
    // The callback adds the component while the layout is loading and keeps a plain pointer to it
    // for the checks. The node owns the component.
    t.loadLayout(R"({"nodes": [{"name": "asks"}]})",
                 [&](Scene& s) { scene = &s.root().findDeep("asks")->addComponent<AsksBeforeClosing>(); });
    ASSERT_NE(scene, nullptr);
    t->pressClose();
    // pressClose() only leaves a request. The scene's update gets to take it during this frame,
    // before the engine decides about quitting.
    t->step();
    EXPECT_FALSE(t->quitting());
    EXPECT_EQ(scene->asked, 1);
    t->step();
    EXPECT_EQ(scene->asked, 1) << "one press is seen by one frame";
    EXPECT_FALSE(t->quitting());
}

}  // namespace
}  // namespace velmora
