// The loading overlay reports once to the owner that showed it, and the loading scene moves on.
#include "engine/loading.hpp"
#include "engine/registry.hpp"
#include "engine/testing.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The overlay starts hidden, as its owners expect to find it; its child "loading" is the spinner
// that the last fixture test checks.
const char* kOverlay = R"({"nodes": [{"name": "Loading", "active": false, "size": [1920, 1080], "Loading": {},
    "children": [{"name": "loading", "size": [140, 140]}]}]})";

struct Overlay : ::testing::Test {
    TestEngine t;
    Node* node = nullptr;
    Loading* loading = nullptr;
    std::vector<std::string> reports;
    void SetUp() override {
        Scene& s = t.loadLayout(kOverlay);
        node = s.find("Loading");
        loading = node->getComponent<Loading>();
    }
    // Plays the part of one owner: it shows the node, installs a callback that carries its own
    // name, then sets the index and time. A report by "intro" with index 99 is recorded as
    // "intro:99", so a report reaching the wrong owner would be seen.
    void open(const std::string& owner, int index, double time) {
        node->setActive(true);
        loading->callback_on_touch = [this, owner](int i) {
            reports.push_back(owner + ":" + std::to_string(i));
            // The node is switched off while its own component is still inside the callback, so
            // the component has to cope with being disabled at that point.
            node->setActive(false);  // the owner hides it in its callback
        };
        loading->setData(index, time);
    }
};

TEST_F(Overlay, ReportsTheIndexOnceAfterItsTime) {
    double start = t->time();
    open("intro", 99, 2.0);
    t->runFor(1.99);
    EXPECT_TRUE(reports.empty());
    t->runUntil([&] { return !reports.empty(); }, 1);
    EXPECT_GE(t->time() - start, 2.0);
    EXPECT_LE(t->time() - start, 2.0 + 1.0 / 60 + 1e-9);  // the first frame at or after its time
    // Runs well past the report, since a timer that was not cleared would add a second entry here.
    t->runFor(10);
    EXPECT_EQ(reports, (std::vector<std::string>{"intro:99"}));
}

TEST_F(Overlay, HiddenEarlyByAReplyItNeverReportsAndAnotherOwnerGetsOnlyItsOwnReport) {
    open("lobby", 100, 10.0);
    t->runFor(1.0);
    node->setActive(false);  // the server replied
    // Hiding drops the pending report altogether; showing the node again does not bring it back.
    EXPECT_FALSE(loading->reportPending());
    open("luckybox", 0, 2.0);  // shown again before the first 10 s ran out
    // 20 s is past both the 2 s of the second owner and what was left of the first owner's 10 s,
    // so a leftover report would have had time to appear.
    t->runFor(20);
    EXPECT_EQ(reports, (std::vector<std::string>{"luckybox:0"}));
}

TEST_F(Overlay, ASecondSetDataReplacesTheFirstReport) {
    open("a", 1, 1.0);
    // The callback stays the one installed by open, so the owner is still "a", but the new index
    // and time replace the old ones: "a:7" and no "a:1".
    loading->setData(7, 3.0);
    t->runFor(5);
    EXPECT_EQ(reports, (std::vector<std::string>{"a:7"}));
}

TEST_F(Overlay, TheSpinnerSitsOverTheChosenBoxAndTurns) {
    struct Case {
        int index;
        float x;
    };
    Node* spinner = node->find("loading");
    // Only 0 and 1 stand for a box, at the left and the right; other indices, a negative one
    // included, put the spinner in the centre.
    for (Case c : {Case{0, -400}, Case{1, 400}, Case{99, 0}, Case{100, 0}, Case{-1, 0}}) {
        open("box", c.index, 1.0);
        EXPECT_EQ(spinner->localPosition().x, c.x) << c.index;
        EXPECT_EQ(spinner->localPosition().y, 0) << c.index;
    }
    float before = spinner->localRotation().z;
    // With a fixed step, six frames are exactly 6/60 s, so the turn is 500 * 0.1 = 50 degrees
    // however fast the machine runs.
    t->setClockMode(ClockMode::FixedStep);
    t->runFrames(6);  // 0.1 s at 500 degrees per second
    EXPECT_NEAR(spinner->localRotation().z - before, 50.0f, 1e-3);
}

TEST(LoadingScene, LoadsTheTargetScene0_3SecondsAfterItStarts) {
    TestEngine t({ClockMode::FixedStep});
    t->assets().putJson("layouts/LoadingScene.json",
                        Json::parse(R"({"nodes": [{"name": "loading", "size": [160, 160]}]})"));
    t->assets().putJson("layouts/__target.json", Json::parse(R"({"nodes": [{"name": "arrived"}]})"));
    SceneRegistry::instance().add(SceneDefinition{"TargetScene", "__target", {}});
    t.loadLayout(R"({"nodes": []})", {}, "Leaving");
    SceneLoading::loadThrough("TargetScene");
    // The scene change asked for above takes effect during this step, so the waiting time is
    // measured from the clock after it.
    t->step();
    ASSERT_EQ(t->sceneName(), "LoadingScene");
    double loadedAt = t->time();
    Node* spinner = t->scene()->find("loading");
    t->runUntil([&] { return t->sceneName() == "TargetScene"; }, 2);
    EXPECT_EQ(t->sceneName(), "TargetScene");
    EXPECT_NEAR(t->time() - loadedAt, 0.3 + 1.0 / 60, 1e-9);  // the load happens at the end of that frame
    EXPECT_NE(t->scene()->find("arrived"), nullptr);
    (void)spinner;
}

}  // namespace
}  // namespace velmora
