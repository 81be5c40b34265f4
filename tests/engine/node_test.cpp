// The scene graph: finding objects by name, transforms and tints, the components' lifecycle, copies.
#include "engine/graphics.hpp"
#include "engine/json_util.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "engine/testing.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Builds small node trees and checks what the engine makes of them. Trees come from inline JSON
// that loadLayout turns into a Scene, while the plain transform and tint tests use bare Node
// objects with no engine running. On a TestEngine, `t.` reaches the test harness and `t->` the
// engine behind it, which runs frames and makes copies. LookupLog and Log are reached through
// static calls, so the tests that read them clear or start capturing first and tidy up at the end.
const char* kTree = R"({"nodes": [
  {"name": "Root", "children": [
    {"name": "Panel", "active": false, "children": [
      {"name": "bt_ok"},
      {"name": "Row", "children": [{"name": "Money"}]}
    ]},
    {"name": "Money"}
  ]}
]})";

TEST(FindByName, DirectChildrenPathsAndAnywhereBelowIncludingHiddenOnes) {
    TestEngine t;
    Scene& s = t.loadLayout(kTree);
    Node* root = s.find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->find("Panel")->name(), "Panel");
    EXPECT_EQ(root->find("Panel/Row/Money")->path(), "TestScene/Root/Panel/Row/Money");
    EXPECT_EQ(root->find("bt_ok"), nullptr);  // not a direct child
    // Anywhere below: the nearer "Money" wins over the one deeper in an earlier branch.
    EXPECT_EQ(root->findDeep("Money")->parent(), root);
    EXPECT_EQ(root->findDeep("bt_ok")->parent()->name(), "Panel");  // found though its panel is hidden
}

TEST(FindByName, MissesAreRecordedWithTheLayoutTheSearchStartedIn) {
    // Misses are kept outside the engine, so one left by an earlier test in the same process would
    // break the count of exactly one below.
    LookupLog::clear();
    TestEngine t;
    Scene& s = t.loadLayout(kTree);
    EXPECT_EQ(s.find("Root")->findDeep("NoSuchChild"), nullptr);
    auto misses = LookupLog::misses();
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0].name, "NoSuchChild");
    // rfind with position 0 is a starts-with test: only the prefix of the generated layout name is
    // fixed, not what follows it.
    EXPECT_EQ(misses[0].origin.rfind("__test_layout_", 0), 0u);
    LookupLog::clear();
}

TEST(FindByName, DestroyedObjectsAreNotFound) {
    TestEngine t;
    Scene& s = t.loadLayout(kTree);
    // No frame runs after destroy(), so the lookup must skip the object at once. With the nearer
    // "Money" gone, the search goes on to the one under Panel/Row.
    s.find("Root")->find("Money")->destroy();
    EXPECT_EQ(s.find("Root")->findDeep("Money")->parent()->name(), "Row");
}

TEST(Transform, WorldPositionScaleAndParentMoves) {
    Node parent("p");
    parent.setLocalPosition({2, 1, 0});
    parent.setLocalScale({2, 2, 1});
    Node& c = parent.createChild("c");
    c.setLocalPosition({1, 0.5f, 0});
    // The parent's scale applies to the offset before its position is added: 2 + 2 * 1 = 4 and 1 +
    // 2 * 0.5 = 2.
    EXPECT_EQ(c.position().xy(), Vec2(4, 2));
    c.setPosition({0, 0, 0});
    // Setting a world position solves for the local one: (0 - 2) / 2 = -1 and (0 - 1) / 2 = -0.5.
    EXPECT_EQ(c.localPosition().xy(), Vec2(-1, -0.5f));
    // Rotation in the screen plane (counter-clockwise) turns the child's offset with it.
    parent.setLocalRotation({0, 0, 90});
    // Scaled by 2 the offset is (2, 0), a quarter turn makes it (0, 2), and adding the parent's
    // (2, 1) gives (2, 3).
    c.setLocalPosition({1, 0, 0});
    Vec2 w = c.position().xy();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
}

TEST(Transform, TurningAboutTheVerticalAxisNarrowsTheDrawingToAnEdge) {
    Node card("card");
    card.setLocalScale({0.72f, 0.72f, 1});
    struct Case {
        float angle, widthFactor;
    };
    for (Case k : {Case{0, 1.0f}, Case{60, 0.5f}, Case{90, 0.0f}}) {
        card.setLocalRotation({0, k.angle, 0});
        Affine m = card.worldMatrix();
        // The width shrinks with the cosine of the angle: at 60 degrees it is 0.72 * 0.5 = 0.36.
        EXPECT_NEAR(m.a, 0.72f * k.widthFactor, 1e-5) << k.angle;
        EXPECT_NEAR(m.d, 0.72f, 1e-6) << k.angle;  // the height does not change
    }
}

TEST(Transform, KeepingTheWorldPlaceWhenMovedToAnotherParent) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [
      {"name": "A", "pos": [3, 0], "scale": 2, "children": [{"name": "x", "pos": [1, 1]}]},
      {"name": "B", "pos": [-1, -1]}]})");
    Node* x = s.find("x");
    Vec2 before = x->position().xy();
    // Under A, x stands at (3 + 2 * 1, 0 + 2 * 1) = (5, 2) with a world scale of 2. B is unscaled,
    // so keeping that place means the local scale has to take over A's factor and become 2.
    x->setParent(*s.find("B"), true);
    EXPECT_EQ(x->parent()->name(), "B");
    EXPECT_NEAR(x->position().x, before.x, 1e-5);
    EXPECT_NEAR(x->position().y, before.y, 1e-5);
    EXPECT_NEAR(x->localScale().x, 2, 1e-5);
}

TEST(Tint, AnObjectsTintMultipliesIntoItsSubtree) {
    Node p("p");
    p.setColor({1, 0.5f, 1, 0.5f});
    Node& c = p.createChild("c");
    c.setColor({0.5f, 1, 1, 0.5f});
    Color w = c.worldColor();
    // Channels multiply separately, alpha included: red 1 * 0.5, green 0.5 * 1, alpha 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(w.r, 0.5f);
    EXPECT_FLOAT_EQ(w.g, 0.5f);
    EXPECT_FLOAT_EQ(w.a, 0.25f);
}

struct Probe : Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l) : log(l) {}
    void awake() override { log->push_back("awake"); }
    void onEnable() override { log->push_back("enable"); }
    void start() override { log->push_back("start"); }
    void update(float) override {
        // A run of updates is logged once, so the expected list does not depend on how many frames
        // were run between two other events.
        if (log->empty() || log->back() != "update") log->push_back("update");
    }
    void onDisable() override { log->push_back("disable"); }
    void onDestroy() override { log->push_back("destroy"); }
};

TEST(Lifecycle, AwakeOnceStartBeforeTheFirstUpdateAndEnableDisablePairs) {
    TestEngine t;
    std::vector<std::string> log;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Holder", "active": false, "children": [{"name": "Obj"}]}]})");
    Node* holder = s.find("Holder");
    s.find("Obj")->addComponent<Probe>(&log);
    t->runFrames(2);  // hidden: no start, no update
    // A hidden parent holds back enable, start and update, but awake has already run.
    EXPECT_EQ(log, (std::vector<std::string>{"awake"}));
    holder->setActive(true);
    t->runFrames(2);
    // Off and on again with no frame between must still log a disable and an enable. Start is not
    // repeated, since the component has already started.
    holder->setActive(false);
    holder->setActive(true);
    t->runFrames(1);
    // The log is declared after the engine and so is destroyed before it. Removing the object and
    // running one more frame gets the last callbacks written while the log still exists.
    holder->destroy();
    t->runFrames(1);
    std::vector<std::string> want{"awake",  "enable", "start",   "update", "disable",
                                  "enable", "update", "disable", "destroy"};
    EXPECT_EQ(log, want);
}

TEST(Copies, ACopyGetsItsOwnComponentsAndIsBroughtToLifeWhereItIsPut) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [
      {"name": "TotalCoin", "active": false, "children": [
        {"name": "chip", "pos": [0.4, 2.9], "layer": "Default", "order": 3, "SpriteRenderer": {"sprite": "coin_red_1k"}}]},
      {"name": "Winner"}]})");
    Node* pile = s.find("TotalCoin");
    Node* copy = t->instantiate(*pile, *s.find("Winner"));
    ASSERT_NE(copy, nullptr);
    // The source is hidden, so the copy is switched on here. The last two checks show that this
    // reaches the copy's child and leaves the source hidden.
    copy->setActive(true);
    Node* chip = copy->find("chip");
    ASSERT_NE(chip, nullptr);
    auto* sr = chip->getComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_NE(sr, s.find("TotalCoin")->find("chip")->getComponent<SpriteRenderer>());
    EXPECT_EQ(sr->spriteName(), "coin_red_1k");
    EXPECT_EQ(chip->sortingOrder(), 3);
    EXPECT_TRUE(chip->activeInHierarchy());
    EXPECT_FALSE(pile->activeInHierarchy());
}

TEST(Templates, ATemplateCopyTakesTheLayoutsValuesOnTop) {
    TestEngine t;
    // The template has to be stored before loadLayout refers to it. Layouts name it "Prefabs/Row",
    // without the "layouts/" folder and the ".json" ending.
    t->assets().putJson("layouts/Prefabs/Row.json", Json::parse(R"({"name": "Row", "size": [600, 80],
        "children": [{"name": "Money", "Text": {"text": "0", "size": 30}}]})"));
    Scene& s = t.loadLayout(R"({"nodes": [
      {"template": "Prefabs/Row", "name": "First", "pos": [0, 100], "children": [{"name": "Extra"}]}]})");
    Node* first = s.find("First");
    ASSERT_NE(first, nullptr);
    // Name and position come from the layout, the size from the template, and the children of both
    // are kept side by side.
    EXPECT_EQ(first->localPosition().y, 100);
    EXPECT_EQ(first->size().x, 600);
    ASSERT_NE(first->find("Money"), nullptr);
    EXPECT_NE(first->find("Extra"), nullptr);
    // At run time: more copies under any parent.
    Node* more = t->instantiate("Prefabs/Row", *first);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->findComponent<UIText>("Money")->text(), "0");
    EXPECT_EQ(t->instantiate("Prefabs/NoSuchTemplate", *first), nullptr);
}

TEST(Layouts, UnknownComponentTypesAreReportedAndTheRestStillBuilds) {
    // Capturing starts before the layout is loaded because the report is written during the build.
    Log::startCapture();
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "A", "NoSuchPart": {}, "Image": {}}]})");
    EXPECT_NE(s.find("A")->getComponent<Image>(), nullptr);
    EXPECT_TRUE(Log::capturedContains("unknown component type 'NoSuchPart'"));
    Log::stopCapture();
}

}  // namespace
}  // namespace velmora
