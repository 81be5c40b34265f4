#pragma once
// Timed sequences as C++20 coroutines.
//
//   Task dealCards(GameManager* self) {        // parameters by value: references dangle after a suspension
//       for (int i = 0; i < 3; ++i) {
//           self->moveCard(i);
//           co_await wait(0.3);                 // resume 0.3 s later
//       }
//       co_await nextFrame();                   // resume on the next frame
//       co_await until([self] { return self->ready; });  // resume on the first frame the condition holds
//       co_await turnCard(self, 0);             // run a sub-sequence and continue when it has finished
//   }
//   node.startTask(dealCards(this));            // runs at once up to the first suspension
//
// A task started on a scene object is owned by it: it is stopped (its frame destroyed) when the object
// is deactivated or destroyed, so a late step never touches a closed panel. Several tasks run at once;
// all run on the frame loop's thread.

#include "engine/time.hpp"

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class Scheduler;
class TaskOwner;

class [[nodiscard]] Task {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t id = 0;
        std::exception_ptr error;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }

    // co_await on a sub-sequence: it runs as a task of the same owner; the caller continues once it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    friend class Scheduler;
    explicit Task(Handle h) : h_(h) {}
    Handle release() { return std::exchange(h_, {}); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Refers to a started task; stays valid (reporting done) after the task has ended.
class TaskHandle {
public:
    TaskHandle() = default;
    bool done() const;
    bool running() const { return !done(); }
    void stop() const;

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    friend class Scheduler;
    TaskHandle(Scheduler* s, std::uint32_t id, std::uint32_t gen) : s_(s), id_(id), gen_(gen) {}
    Scheduler* s_ = nullptr;
    std::uint32_t id_ = 0;
    std::uint32_t gen_ = 0;
};

struct Task::ChildAwaiter {
    Task child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Task::ChildAwaiter Task::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

struct TaskHandle::Awaiter {
    TaskHandle target;
    bool await_ready() const { return target.done(); }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};
inline TaskHandle::Awaiter TaskHandle::operator co_await() const { return Awaiter{*this}; }

// --- awaitables ---------------------------------------------------------------------------------------

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Resume after `seconds` of engine time (a wait of 0 or less resumes on the next frame).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
// Resume on the first frame at which `condition` holds (at once when it already holds).
inline WaitUntil until(std::function<bool()> condition) { return WaitUntil{std::move(condition)}; }

// Everything that can own tasks (scene objects). Destroying or deactivating the owner stops its tasks.
class TaskOwner {
public:
    TaskOwner() = default;
    TaskOwner(const TaskOwner&) = delete;
    TaskOwner& operator=(const TaskOwner&) = delete;
    virtual ~TaskOwner();
    void stopAllTasks();
    std::size_t runningTaskCount() const { return owned_.size(); }

private:
    friend class Scheduler;
    Scheduler* scheduler_ = nullptr;
    std::vector<std::uint32_t> owned_;
};

class Scheduler {
public:
    // `clock` is the engine's current frame time; the scheduler only reads it.
    explicit Scheduler(const Ticks* clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the task at once up to its first suspension. With an owner the task belongs to it.
    TaskHandle start(Task task, TaskOwner* owner = nullptr);
    // Resumes every task that is due at the current time: frame waiters, timers that ran out, conditions
    // that hold, and callers of sub-sequences that ended meanwhile.
    void tick();

    void stop(TaskHandle h);
    void stopOwned(TaskOwner& owner);
    void stopAll();

    std::optional<Ticks> nextDue() const;  // earliest timer, if any
    bool needsEveryFrame() const;          // a task waits for the next frame or a condition
    bool hasReadyWork() const { return !ready_.empty(); }
    std::size_t liveCount() const { return live_; }

    // Errors thrown inside tasks are logged; with rethrow on they are also thrown from tick()/start().
    void setRethrow(bool on) { rethrow_ = on; }

    // Used by the awaitables.
    void suspendFor(std::uint32_t id, double seconds);
    void suspendFrame(std::uint32_t id);
    void suspendUntil(std::uint32_t id, std::function<bool()> condition);
    bool suspendOnChild(std::uint32_t parent, Task child);
    bool suspendOnTask(std::uint32_t id, TaskHandle target);
    bool isDone(const TaskHandle& h) const;

private:
    enum class State : std::uint8_t { Free, Running, Ready, WaitTime, WaitFrame, WaitUntil, WaitTask };
    struct Record {
        Task::Handle h;
        std::uint32_t gen = 1;
        State state = State::Free;
        bool stopRequested = false;
        TaskOwner* owner = nullptr;
        Ticks due = 0;
        std::function<bool()> condition;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> waiters;  // (id, gen) of callers
        std::uint32_t childId = 0, childGen = 0;                       // the sub-sequence it runs, stopped with it
    };
    struct TimerEntry {
        Ticks due;
        std::uint64_t seq;
        std::uint32_t id, gen;
        bool operator>(const TimerEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    std::uint32_t adopt(Task task, TaskOwner* owner);
    void resume(std::uint32_t id);
    void afterResume(std::uint32_t id);
    void release(std::uint32_t id, bool finished);
    void makeReady(std::uint32_t id, std::uint32_t gen);
    void checkError();
    bool alive(std::uint32_t id, std::uint32_t gen) const {
        return id < records_.size() && records_[id].gen == gen && records_[id].state != State::Free;
    }

    const Ticks* clock_;
    std::deque<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<TimerEntry> timers_;  // min-heap
    std::vector<std::pair<std::uint32_t, std::uint32_t>> frameWaiters_, frameNow_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> untilWaiters_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ready_;
    std::uint64_t seq_ = 0;
    std::size_t live_ = 0;
    int depth_ = 0;
    bool rethrow_ = false;
    std::exception_ptr pendingError_;
};

}  // namespace velmora
