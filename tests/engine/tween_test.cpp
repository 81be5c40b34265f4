// Tweens: easing values, sequences with intervals and callbacks, loops, and their lifetime.
#include "engine/graphics.hpp"
#include "engine/testing.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

TEST(Easing, ExponentialCurvesMatchTheirFormulasAndEndExactly) {
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        // The endpoint needs its own case because the bare formula misses it: 1 - 2^-10 is about
        // 0.99902 at t = 1, far outside the tolerance of 1e-6.
        EXPECT_NEAR(applyEase(Ease::OutExpo, t), t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t), 1e-6) << t;
        // The mirror case: at t = 0 the formula would give 2^-10, about 0.00098, instead of 0.
        EXPECT_NEAR(applyEase(Ease::InExpo, t), t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1)), 1e-6) << t;
    }
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InSine, Ease::OutSine,
                   Ease::InOutExpo, Ease::OutBack, Ease::InOutCubic}) {
        EXPECT_FLOAT_EQ(applyEase(e, 0), 0) << int(e);
        EXPECT_FLOAT_EQ(applyEase(e, 1), 1) << int(e);
    }
}

struct Tw : ::testing::Test {
    // The fixed step makes a frame 1/60 s, so the frame counts in these tests are durations: 30
    // frames are 0.5 s.
    TestEngine t{{ClockMode::FixedStep}};
    Scene* s = nullptr;
    Node* box = nullptr;
    void SetUp() override {
        s = &t.loadLayout(R"({"nodes": [{"name": "box", "children": [{"name": "label", "Text": {"text": "x"}}]}]})");
        box = s->find("box");
    }
};

TEST_F(Tw, AMoveStartsFromWhereTheObjectIsWhenItBeginsAndLandsOnTheTarget) {
    box->setLocalPosition({1, 0, 0});
    t->tweens().move(*box, {3, 2, 0}, 0.5f).ease(Ease::Linear);
    box->setLocalPosition({1, 0, 0});  // before its first frame: still the start
    t->runFrames(15);                  // 0.25 s
    // Halfway through 0.5 s on a linear curve: 1 + (3 - 1) * 0.5 = 2.
    EXPECT_NEAR(box->localPosition().x, 2, 1e-4);
    t->runFrames(20);
    // 35 frames are past the 30 the move needs. The comparison is exact, so the last step has to
    // set the target itself and not a rounded value near it.
    EXPECT_EQ(box->localPosition().xy(), Vec2(3, 2));
    EXPECT_EQ(t->tweens().activeCount(), 0u);
}

TEST_F(Tw, ASequenceFadesInWaitsFadesOutAndCallsBackInOrder) {
    std::vector<std::string> log;
    auto& tw = t->tweens();
    box->setAlpha(0);
    tw.sequence(box)
        .append(tw.fade(*box, 1, 0.3f).ease(Ease::Linear))
        .appendCallback([&] { log.push_back("in " + std::to_string(box->alpha())); })
        .appendInterval(1.0f)
        .append(tw.fade(*box, 0, 0.5f).ease(Ease::Linear))
        .appendCallback([&] { log.push_back("out " + std::to_string(box->alpha())); })
        .onComplete([&] { log.push_back("complete"); });
    t->runFrames(18 + 30);  // 0.3 s in, 0.5 s of the interval
    EXPECT_FLOAT_EQ(box->alpha(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"in 1.000000"}));
    // The sequence lasts 0.3 + 1.0 + 0.5 = 1.8 s, or 108 frames. 48 + 61 = 109 leaves one frame
    // for rounding.
    t->runFrames(61);
    EXPECT_EQ(log, (std::vector<std::string>{"in 1.000000", "out 0.000000", "complete"}));
}

TEST_F(Tw, AJoinedTweenPlaysAlongsideAndDelaysAddUp) {
    auto& tw = t->tweens();
    tw.sequence(box)
        .append(tw.move(*box, {1, 0, 0}, 0.5f).ease(Ease::Linear))
        .join(tw.scale(*box, {2, 2, 1}, 0.5f).ease(Ease::Linear))
        .delay(0.5f);
    t->runFrames(30);
    EXPECT_NEAR(box->localPosition().x, 0, 1e-4);  // the delay just ended
    t->runFrames(15);
    // 15 frames after the shared delay both tweens are half done: x is 0.5 and the scale 1 + (2 -
    // 1) * 0.5 = 1.5.
    EXPECT_NEAR(box->localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(box->localScale().x, 1.5f, 1e-4);
}

TEST_F(Tw, ABackAndForthLoopReturnsAndKeepsGoingUntilKilled) {
    // With -1 the loop has no end, and Yoyo plays each second pass backwards: 1 to 2 in 30 frames,
    // then 2 back to 1.
    auto h = t->tweens().scale(*box, {2, 2, 1}, 0.5f).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
    t->runFrames(30);
    EXPECT_NEAR(box->localScale().x, 2, 1e-4);
    t->runFrames(15);
    EXPECT_NEAR(box->localScale().x, 1.5f, 1e-4);
    t->runFrames(15);
    EXPECT_NEAR(box->localScale().x, 1, 1e-4);
    EXPECT_TRUE(h.active());
    h.kill();
    t->runFrames(10);
    // Had the loop gone on, 10 more frames would have brought the scale to about 1.33.
    EXPECT_NEAR(box->localScale().x, 1, 1e-4);
}

TEST_F(Tw, ATweenDiesWithItsObjectWithoutItsCallback) {
    bool completed = false;
    // The tween's target is the text on the child, while the object destroyed below is its parent,
    // so the tween must also end when an ancestor goes.
    t->tweens().fade(*s->findComponent<UIText>("label"), 0, 1).onComplete([&] { completed = true; });
    t->runFrames(10);
    box->destroy();
    // Longer than the 50 frames the fade had left, so a surviving tween would have completed by
    // now.
    t->runFrames(100);
    EXPECT_FALSE(completed);
    EXPECT_EQ(t->tweens().activeCount(), 0u);
}

TEST(TweenClock, TheVirtualClockStopsAtEveryCallbackOfASequence) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "notice"}]})");
    Node* n = s.find("notice");
    auto& tw = t->tweens();
    std::vector<double> at;
    t->step();
    double start = t->time();
    tw.sequence(n)
        .append(tw.fade(*n, 1, 0.3f))
        .appendCallback([&] { at.push_back(t->time() - start); })
        .appendInterval(1.0f)
        .appendCallback([&] { at.push_back(t->time() - start); });
    std::uint64_t f0 = t->frameCount();
    t->runFor(3);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.3, 1e-4);
    EXPECT_NEAR(at[1], 1.3, 1e-4);
    // At 60 frames a second, 3 s would take 180 frames. Fewer than 12 shows that the clock jumps
    // over idle time, yet both callbacks above still ran at their exact times.
    EXPECT_LT(t->frameCount() - f0, 12u);
}

}  // namespace
}  // namespace velmora
