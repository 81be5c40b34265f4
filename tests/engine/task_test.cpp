// Timed sequences: the virtual clock, waits, sub-sequences, and stopping with the owner.
#include "engine/testing.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

// Runs coroutine sequences on the engine's scheduler and checks when they resume and what stops
// them. A test starts a Task on the engine or on a node, drives the clock with runFor, runUntil or
// runFrames, then reads what the sequence wrote through the pointers it was given. A body runs
// inside startTask up to its first real suspension, so some checks come before a frame has run.
// Under ClockMode::FixedStep time moves frame by frame, while the default clock can jump to the
// next due timer.
Task waits(std::vector<double>* log, std::vector<double> steps) {
    // The list is taken by value so that it lives in the coroutine's frame. A reference would
    // dangle after the first wait, when the caller's temporary is gone.
    for (double s : steps) {
        co_await wait(s);
        log->push_back(Engine::current().time());
    }
}

TEST(VirtualClock, JumpsStraightToEachDueTimerSoLongSequencesCostFewFrames) {
    TestEngine t;
    t.loadLayout(R"({"nodes": []})");
    std::vector<double> at;
    double start = t->time();
    t->startTask(waits(&at, {0.3, 0.42, 2.5, 6.78}));  // 10 s in all
    std::uint64_t frames = t->frameCount();
    t->runUntil([&] { return at.size() == 4; }, 20);
    // Waits follow one another, so the due times add up: 0.3, 0.72, 3.22 and 10.0 seconds after
    // the start.
    ASSERT_EQ(at.size(), 4u);
    // Each step resumes exactly when due: the clock lands on the timer instead of rounding to frames.
    EXPECT_DOUBLE_EQ(at[0] - start, 0.3);
    EXPECT_DOUBLE_EQ(at[1] - start, 0.72);
    EXPECT_DOUBLE_EQ(at[2] - start, 3.22);
    EXPECT_DOUBLE_EQ(at[3] - start, 10.0);
    // At 60 frames a second these 10 seconds would take about 600 frames.
    EXPECT_LE(t->frameCount() - frames, 8u);
}

TEST(VirtualClock, StepsFrameByFrameWhileASequenceWaitsForFrames) {
    TestEngine t;
    t.loadLayout(R"({"nodes": []})");
    int frames = 0;
    bool done = false;
    // State comes in as parameters, which are copied into the coroutine's frame. Captures would
    // stay in the lambda object and be lost with it if that went first.
    auto perFrame = [](int* n, bool* finished) -> Task {
        for (int i = 0; i < 30; ++i) {
            co_await nextFrame();
            ++*n;
        }
        *finished = true;
    };
    double start = t->time();
    t->startTask(perFrame(&frames, &done));
    t->runUntil([&] { return done; }, 5);
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(t->time() - start, 0.5, 1e-9);  // 30 frames of 1/60 s, no jump in between
}

TEST(FixedStepClock, AWaitEndsOnTheFirstFrameAtOrAfterItsTime) {
    TestEngine t({ClockMode::FixedStep});
    t.loadLayout(R"({"nodes": []})");
    std::vector<double> at;
    std::uint64_t f0 = t->frameCount();
    t->startTask(waits(&at, {0.5}));
    std::uint64_t resumedAt = 0;
    t->runUntil(
        [&] {
            // Zero means not seen yet, so only the first frame on which the log is filled gets
            // recorded. At 1/60 s a frame, 0.5 s is 30 frames.
            if (!at.empty() && !resumedAt) resumedAt = t->frameCount();
            return !at.empty();
        },
        2);
    EXPECT_EQ(resumedAt - f0, 30u);
}

TEST(Sequences, UntilResumesOnTheFirstFrameTheConditionHoldsAndAtOnceWhenItAlreadyHolds) {
    TestEngine t({ClockMode::FixedStep});
    t.loadLayout(R"({"nodes": []})");
    bool flag = false;
    std::vector<std::uint64_t> resumed;
    auto body = [](bool* f, std::vector<std::uint64_t>* r) -> Task {
        co_await until([] { return true; });  // holds: no suspension
        r->push_back(Engine::current().frameCount());
        co_await until([f] { return *f; });
        r->push_back(Engine::current().frameCount());
    };
    t->startTask(body(&flag, &resumed));
    // The first entry is there before a frame has run, because a condition that already holds lets
    // the body go on within startTask.
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0], t->frameCount());
    t->runFrames(5);
    EXPECT_EQ(resumed.size(), 1u);
    flag = true;
    std::uint64_t set = t->frameCount();
    t->runFrames(1);
    ASSERT_EQ(resumed.size(), 2u);
    // The condition is looked at again on the next frame, so setting the flag between frames
    // resumes the body one frame later, not at once.
    EXPECT_EQ(resumed[1], set + 1);
}

Task child(std::vector<std::string>* log, double d) {
    log->push_back("child start");
    // With d at 0 the body reaches its end without suspending, which lets one helper cover both
    // the inline and the waiting case.
    if (d > 0) co_await wait(d);
    log->push_back("child end");
}

Task parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await child(log, 0);  // ends without suspending: the parent goes on at once
    log->push_back("after inline child");
    co_await child(log, 0.5);
    log->push_back("after waiting child " + std::to_string(Engine::current().time()));
}

TEST(Sequences, ASubSequenceRunsToItsEndBeforeTheCallerGoesOn) {
    TestEngine t;
    t.loadLayout(R"({"nodes": []})");
    std::vector<std::string> log;
    double start = t->time();
    auto h = t->startTask(parent(&log));
    // Written before a frame has run: the second "child start" is there because the body only
    // stops at that child's wait.
    std::vector<std::string> first{"parent start", "child start", "child end", "after inline child", "child start"};
    EXPECT_EQ(log, first);
    t->runUntil([&] { return h.done(); }, 2);
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[5], "child end");
    // std::to_string keeps six decimals, so tiny rounding differences in the clock do not matter
    // here.
    EXPECT_EQ(log[6], "after waiting child " + std::to_string(start + 0.5));
}

TEST(Sequences, AwaitingAHandleWaitsForAnotherTask) {
    TestEngine t;
    t.loadLayout(R"({"nodes": []})");
    std::vector<std::string> log;
    TaskHandle slow = t->startTask(child(&log, 1.0));
    auto waiter = [](TaskHandle h, std::vector<std::string>* l) -> Task {
        // Unlike awaiting a Task directly, this waits for a sequence that was started separately
        // and runs on its own.
        co_await h;
        l->push_back("waiter done");
    };
    t->startTask(waiter(slow, &log));
    t->runFor(2);
    std::vector<std::string> want{"child start", "child end", "waiter done"};
    EXPECT_EQ(log, want);
}

// A sequence's locals are destroyed when it is stopped; this records it.
struct Alive {
    bool* flag;
    explicit Alive(bool* f) : flag(f) { *flag = true; }
    ~Alive() { *flag = false; }
};

// Loops until it is stopped. Stopping destroys the suspended frame and with it `a`, which clears
// the flag, while the counter shows how many waits were completed.
Task guarded(bool* alive, int* steps) {
    Alive a(alive);
    for (;;) {
        co_await wait(0.1);
        ++*steps;
    }
}

TEST(Cancellation, DeactivatingTheOwnerStopsItsSequencesAndTheirChildrensAndDestroysTheirLocals) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Panel", "children": [{"name": "Inner"}]}]})");
    Node* panel = s.find("Panel");
    Node* inner = s.find("Inner");
    bool aliveP = false, aliveI = false;
    int stepsP = 0, stepsI = 0;
    panel->startTask(guarded(&aliveP, &stepsP));
    inner->startTask(guarded(&aliveI, &stepsI));
    // Steps fall at 0.1, 0.2 and 0.3 s. Ending halfway to the next one keeps the count of 3 clear
    // of rounding.
    t->runFor(0.35);
    EXPECT_EQ(stepsP, 3);
    EXPECT_TRUE(aliveP && aliveI);
    panel->setActive(false);
    // Checked with no frame in between: hiding the panel destroys the locals within setActive
    // itself.
    EXPECT_FALSE(aliveP);
    EXPECT_FALSE(aliveI);  // the child object left the hierarchy's active part too
    t->runFor(1);
    EXPECT_EQ(stepsP, 3);
    EXPECT_EQ(stepsI, 3);
    // Shown again, nothing resumes by itself.
    panel->setActive(true);
    t->runFor(1);
    EXPECT_EQ(stepsP, 3);
    EXPECT_EQ(panel->runningTaskCount(), 0u);
}

TEST(Cancellation, DestroyingTheOwnerStopsAtOnceAndStartingOnAHiddenObjectDoesNothing) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "A"}, {"name": "Hidden", "active": false}]})");
    bool alive = false;
    int steps = 0;
    s.find("A")->startTask(guarded(&alive, &steps));
    s.find("A")->destroy();
    EXPECT_FALSE(alive);
    t->runFor(1);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(s.find("A"), nullptr);  // gone at the end of the frame

    bool alive2 = false;
    TaskHandle h = s.find("Hidden")->startTask(guarded(&alive2, &steps));
    // Starting on a hidden object still returns a handle, and it already counts as done.
    EXPECT_TRUE(h.done());
    EXPECT_FALSE(alive2);
}

TEST(Cancellation, ASequenceThatHidesItsOwnObjectStopsAtItsNextWait) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Popup"}]})");
    Node* popup = s.find("Popup");
    std::vector<std::string> log;
    auto body = [](Node* self, std::vector<std::string>* l) -> Task {
        l->push_back("shown");
        co_await wait(0.2);
        // A coroutine's frame must not be destroyed while its body is running, so here the stop
        // takes effect only at the wait that follows.
        self->setActive(false);   // the owner closes itself
        l->push_back("closing");  // the rest of this step still runs
        co_await wait(0.2);
        l->push_back("never");
    };
    popup->startTask(body(popup, &log));
    t->runFor(1);
    std::vector<std::string> want{"shown", "closing"};
    EXPECT_EQ(log, want);
}

TEST(Cancellation, AGuardedCallbackIsDroppedOnceItsObjectWasClosedEvenIfOpenedAgain) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Panel"}]})");
    Node* panel = s.find("Panel");
    int replies = 0;
    // The guard belongs to the panel's present opening. The amounts are different powers of ten,
    // so the sum tells which calls got through: 1001 is the first and the fresh one.
    auto reply = panel->guard([&](int n) { replies += n; });
    reply(1);
    EXPECT_EQ(replies, 1);
    panel->setActive(false);
    reply(10);
    panel->setActive(true);
    reply(100);  // a reply to the earlier opening
    EXPECT_EQ(replies, 1);
    auto fresh = panel->guard([&](int n) { replies += n; });
    fresh(1000);
    EXPECT_EQ(replies, 1001);
}

TEST(Cancellation, StoppingASequenceStopsTheSubSequenceItRunsButNotATaskItWaitsFor) {
    TestEngine t;
    t.loadLayout(R"({"nodes": []})");
    bool subAlive = false, otherAlive = false;
    int subSteps = 0, otherSteps = 0;
    TaskHandle other = t->startTask(guarded(&otherAlive, &otherSteps));
    auto outer = [](bool* a, int* n, TaskHandle o) -> Task {
        co_await guarded(a, n);  // never ends by itself
        co_await o;
    };
    TaskHandle h = t->startTask(outer(&subAlive, &subSteps, other));
    t->runFor(0.25);
    EXPECT_TRUE(subAlive);
    // The stop reaches the nested sequence at once. The other one was started on its own, so it
    // goes on to 0.75 s and 7 steps, while the nested one stays at the 2 made by 0.25 s.
    h.stop();
    EXPECT_FALSE(subAlive);
    EXPECT_TRUE(otherAlive);
    t->runFor(0.5);
    EXPECT_EQ(subSteps, 2);
    EXPECT_EQ(otherSteps, 7);
}

TEST(Sequences, ManyRunAtOnceAndResumeInDueOrder) {
    TestEngine t;
    t.loadLayout(R"({"nodes": []})");
    std::vector<int> order;
    auto one = [](int i, std::vector<int>* o) -> Task {
        // 7919 shares no factor with 1000, so the delays are the whole milliseconds from 1 to
        // 1000, one each in scrambled order: i = 0 waits 1 ms, i = 1 waits 920 ms. The last is due
        // at 1.0 s, inside the 1.1 s run.
        co_await wait(0.001 * ((i * 7919) % 1000 + 1));
        o->push_back(i);
    };
    for (int i = 0; i < 1000; ++i) t->startTask(one(i, &order));
    t->runFor(1.1);
    ASSERT_EQ(order.size(), 1000u);
    for (std::size_t k = 1; k < order.size(); ++k)
        EXPECT_LE((order[k - 1] * 7919) % 1000, (order[k] * 7919) % 1000) << k;
    EXPECT_EQ(t->scheduler().liveCount(), 0u);
}

TEST(Sequences, AnErrorInsideASequenceIsReportedNotSwallowed) {
    TestEngine t;
    t.loadLayout(R"({"nodes": []})");
    auto bad = []() -> Task {
        co_await wait(0.1);
        throw std::runtime_error("broken step");
    };
    t->startTask(bad());
    // The throw comes after a wait, so it surfaces from the call that drives the clock, not from
    // startTask. The failed sequence must then be gone from the scheduler.
    EXPECT_THROW(t->runFor(0.5), std::runtime_error);
    EXPECT_EQ(t->scheduler().liveCount(), 0u);
}

}  // namespace
}  // namespace velmora
