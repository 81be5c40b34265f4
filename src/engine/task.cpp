/*
 * Runs coroutine tasks in slots of records_, each addressed by an id and a generation, so a handle
 * or queue entry goes stale once its slot is released. start() runs a task at once up to its first
 * suspension; the awaitables then call the suspend functions, which set the record's state and
 * register what it waits for. tick() moves tasks whose wait is over into ready_ and resumes them.
 * Every ending goes through release(), which also wakes the waiters. Errors collect in
 * pendingError_ and are thrown only from the outermost start() or tick().
 */
#include "engine/task.hpp"

#include "engine/log.hpp"

#include <algorithm>
#include <stdexcept>

namespace velmora {

// --- awaitables -----------------------------------------------------------------------------------------

bool Task::ChildAwaiter::await_suspend(Handle parent) {
    // The scheduler takes over the child's coroutine here. A false result resumes the parent at
    // once, without a trip through ready_.
    auto& p = parent.promise();
    return p.scheduler->suspendOnChild(p.id, std::move(child));
}

bool TaskHandle::done() const { return s_ == nullptr || s_->isDone(*this); }
void TaskHandle::stop() const {
    if (s_) s_->stop(*this);
}
bool TaskHandle::Awaiter::await_suspend(Task::Handle h) {
    auto& p = h.promise();
    return p.scheduler->suspendOnTask(p.id, target);
}

void WaitSeconds::await_suspend(Task::Handle h) const { h.promise().scheduler->suspendFor(h.promise().id, seconds); }
void WaitNextFrame::await_suspend(Task::Handle h) const { h.promise().scheduler->suspendFrame(h.promise().id); }
void WaitUntil::await_suspend(Task::Handle h) {
    h.promise().scheduler->suspendUntil(h.promise().id, std::move(condition));
}

TaskOwner::~TaskOwner() { stopAllTasks(); }
// release() takes each id out of owned_, so after the scheduler's stopAll() has released an
// owner's tasks the list is empty and scheduler_ is not followed.
void TaskOwner::stopAllTasks() {
    if (scheduler_ && !owned_.empty()) scheduler_->stopOwned(*this);
}

// --- scheduler ------------------------------------------------------------------------------------------

Scheduler::Scheduler(const Ticks* clock) : clock_(clock) {}

Scheduler::~Scheduler() {
    // Destroying a sequence's locals can call start(), whose checkError() would otherwise throw
    // out of this destructor.
    rethrow_ = false;
    stopAll();
}

std::uint32_t Scheduler::adopt(Task task, TaskOwner* owner) {
    std::uint32_t id;
    if (!free_.empty()) {
        // A reused slot keeps the generation release() gave it; resetting it would bring handles
        // to the earlier task back to life.
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[id];
    r.h = task.release();
    // The awaitables find their way back to this record through these two promise fields, so they
    // must be set before the first resume.
    r.h.promise().scheduler = this;
    r.h.promise().id = id;
    r.state = State::Ready;
    r.stopRequested = false;
    r.owner = owner;
    r.condition = nullptr;
    r.waiters.clear();
    r.childId = r.childGen = 0;
    ++live_;
    if (owner) {
        owner->scheduler_ = this;
        owner->owned_.push_back(id);
    }
    return id;
}

TaskHandle Scheduler::start(Task task, TaskOwner* owner) {
    if (!task.valid()) return {};
    std::uint32_t id = adopt(std::move(task), owner);
    // The generation is read before resuming: a task that ends without suspending has already
    // bumped it, and the handle then reports done.
    TaskHandle handle(this, id, records_[id].gen);
    ++depth_;
    resume(id);
    --depth_;
    // Inside another sequence depth_ is still above 0, so the error waits for the outermost call
    // instead of being thrown into that sequence.
    if (depth_ == 0) checkError();
    return handle;
}

void Scheduler::resume(std::uint32_t id) {
    records_[id].state = State::Running;
    records_[id].h.resume();  // may start, stop or finish other tasks; records_ is a deque, so r stays put
    afterResume(id);
}

// Decides what a return from the coroutine meant. Completion is tested before stopRequested, so a
// task that ran to its end after being told to stop still has its error recorded.
void Scheduler::afterResume(std::uint32_t id) {
    Record& r = records_[id];
    if (r.h.done()) {
        if (auto err = r.h.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                logError("a timed sequence stopped with an error: {}", e.what());
            } catch (...) {
                logError("a timed sequence stopped with an unknown error");
            }
            // Only the first error is kept for rethrowing; later ones are just logged.
            if (!pendingError_) pendingError_ = err;
        }
        release(id, true);
    } else if (r.stopRequested) {
        release(id, false);
    } else if (r.state == State::Running) {
        // Suspended on something that is not ours (should not happen with the awaitables above).
        logError("a timed sequence suspended on an unknown awaitable; it is stopped");
        release(id, false);
    }
}

// Frees the slot before destroying the coroutine, because destructors of its locals may re-enter
// the scheduler. By then the state is Free, so a nested release of the same task returns early,
// and the slot may already be reused, which is why waiters and child are copied out first.
void Scheduler::release(std::uint32_t id, bool /*finished*/) {
    Record& r = records_[id];
    if (r.state == State::Free) return;
    Task::Handle h = std::exchange(r.h, {});
    auto waiters = std::move(r.waiters);
    r.waiters.clear();
    r.condition = nullptr;
    const std::uint32_t childId = r.childId, childGen = r.childGen;
    r.childId = r.childGen = 0;
    if (r.owner) {
        // Swap with the last and pop, so the order is not kept: releasing 4 from {4, 7, 9} leaves
        // {9, 7}.
        auto& v = r.owner->owned_;
        auto it = std::find(v.begin(), v.end(), id);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
        r.owner = nullptr;
    }
    r.state = State::Free;
    ++r.gen;
    --live_;
    free_.push_back(id);
    if (h) h.destroy();  // destroys the sequence's locals; may stop other tasks
    // A sub-sequence is part of its caller: it ends with it.
    if (childGen != 0 && alive(childId, childGen)) stop(TaskHandle(this, childId, childGen));
    // Waiters wake whether the task finished, failed or was stopped. They are only queued here;
    // tick() resumes them.
    for (auto [wid, wgen] : waiters) makeReady(wid, wgen);
}

void Scheduler::makeReady(std::uint32_t id, std::uint32_t gen) {
    // The waiter may itself have been stopped since it registered, and its slot given to another
    // task.
    if (!alive(id, gen)) return;
    Record& r = records_[id];
    if (r.state != State::WaitTask) return;
    r.childId = r.childGen = 0;
    r.state = State::Ready;
    ready_.emplace_back(id, gen);
}

void Scheduler::stop(TaskHandle h) {
    if (h.s_ != this || !alive(h.id_, h.gen_)) return;
    Record& r = records_[h.id_];
    if (r.state == State::Running) {
        r.stopRequested = true;  // the task is on the stack; it is released when it next suspends
    } else {
        release(h.id_, false);
    }
}

void Scheduler::stopOwned(TaskOwner& owner) {
    // The list is moved out because the releases below can run code that changes it.
    auto ids = std::move(owner.owned_);
    owner.owned_.clear();
    for (auto id : ids) {
        if (id >= records_.size()) continue;
        Record& r = records_[id];
        if (r.state == State::Free || r.owner != &owner) continue;
        // A running task is released only later, when the owner may be gone, so it must not keep
        // the pointer.
        r.owner = nullptr;  // already removed from the owner's list
        if (r.state == State::Running) {
            r.stopRequested = true;
        } else {
            release(id, false);
        }
    }
}

void Scheduler::stopAll() {
    // The size is read again on each pass, since destroying locals can add records.
    for (std::uint32_t id = 0; id < records_.size(); ++id) {
        Record& r = records_[id];
        if (r.state == State::Free) continue;
        if (r.state == State::Running) {
            r.stopRequested = true;
        } else {
            release(id, false);
        }
    }
}

void Scheduler::suspendFor(std::uint32_t id, double seconds) {
    // A zero or negative wait still gives up one frame.
    if (seconds <= 0) {
        suspendFrame(id);
        return;
    }
    Record& r = records_[id];
    r.state = State::WaitTime;
    // At least one tick ahead: with the clock at 500, a wait that converts to 0 ticks is due at
    // 501, one of 20 ticks at 520.
    r.due = *clock_ + std::max<Ticks>(1, secondsToTicks(seconds));
    timers_.push_back(TimerEntry{r.due, seq_++, id, r.gen});
    // std::greater turns the heap around, so front() is the earliest due time.
    std::push_heap(timers_.begin(), timers_.end(), std::greater<>{});
}

void Scheduler::suspendFrame(std::uint32_t id) {
    Record& r = records_[id];
    r.state = State::WaitFrame;
    frameWaiters_.emplace_back(id, r.gen);
}

// The condition is not tested here; even one that already holds waits for the next tick().
void Scheduler::suspendUntil(std::uint32_t id, std::function<bool()> condition) {
    Record& r = records_[id];
    r.state = State::WaitUntil;
    r.condition = std::move(condition);
    untilWaiters_.emplace_back(id, r.gen);
}

// Runs the child at once under the parent's owner. The parent is registered as a waiter only if
// the child is still alive afterwards, and childId lets release() stop the child along with the
// parent.
bool Scheduler::suspendOnChild(std::uint32_t parent, Task child) {
    std::uint32_t pgen = records_[parent].gen;
    TaskOwner* owner = records_[parent].owner;
    std::uint32_t cid = adopt(std::move(child), owner);
    std::uint32_t cgen = records_[cid].gen;
    ++depth_;
    resume(cid);
    --depth_;
    if (!alive(parent, pgen)) return true;  // cannot happen while it is running, but be safe
    Record& p = records_[parent];
    if (p.stopRequested) return true;     // suspend; the scheduler releases it right after
    if (!alive(cid, cgen)) return false;  // the child ended without suspending: continue at once
    records_[cid].waiters.emplace_back(parent, pgen);
    p.state = State::WaitTask;
    p.childId = cid;
    p.childGen = cgen;
    return true;
}

// False lets the caller carry on at once, as when the target has already ended. Unlike a child,
// the target is not recorded in childId, so stopping the waiter leaves it running.
bool Scheduler::suspendOnTask(std::uint32_t id, TaskHandle target) {
    if (target.s_ != this || !alive(target.id_, target.gen_)) return false;
    if (target.id_ == id) return false;  // waiting on itself would never end
    Record& r = records_[id];
    records_[target.id_].waiters.emplace_back(id, r.gen);
    r.state = State::WaitTask;
    return true;
}

bool Scheduler::isDone(const TaskHandle& h) const { return !alive(h.id_, h.gen_); }

std::optional<Ticks> Scheduler::nextDue() const {
    // Stale entries (stopped tasks) may sit on top; scanning for a live one keeps this exact.
    if (timers_.empty()) return std::nullopt;
    const TimerEntry& top = timers_.front();
    if (alive(top.id, top.gen) && records_[top.id].state == State::WaitTime) return top.due;
    // With a stale front due at 100 and live timers at 300 and 200, the scan returns 200.
    std::optional<Ticks> best;
    for (const auto& t : timers_)
        if (alive(t.id, t.gen) && records_[t.id].state == State::WaitTime && (!best || t.due < *best)) best = t.due;
    return best;
}

// Conditions have to be polled, so they count like frame waits; timers do not, as nextDue() covers
// them. ready_ has entries between ticks when a release outside tick() woke a waiter.
bool Scheduler::needsEveryFrame() const {
    for (auto [id, gen] : frameWaiters_)
        if (alive(id, gen)) return true;
    for (auto [id, gen] : untilWaiters_)
        if (alive(id, gen)) return true;
    return !ready_.empty();
}

void Scheduler::tick() {
    ++depth_;
    const Ticks now = *clock_;
    // Tasks that asked for the next frame before this tick; ones that ask again during it wait a frame more.
    frameNow_.swap(frameWaiters_);
    for (auto [id, gen] : frameNow_) {
        if (alive(id, gen) && records_[id].state == State::WaitFrame) {
            records_[id].state = State::Ready;
            ready_.emplace_back(id, gen);
        }
    }
    frameNow_.clear();
    while (!timers_.empty() && timers_.front().due <= now) {
        TimerEntry t = timers_.front();
        std::pop_heap(timers_.begin(), timers_.end(), std::greater<>{});
        timers_.pop_back();
        // Stopping a task leaves its timer in the heap; the entry is dropped here when it comes
        // due.
        if (alive(t.id, t.gen) && records_[t.id].state == State::WaitTime) {
            records_[t.id].state = State::Ready;
            ready_.emplace_back(t.id, t.gen);
        }
    }
    if (!untilWaiters_.empty()) {
        // Conditions can start tasks that wait on conditions of their own. Those land in the
        // emptied list, leaving this loop undisturbed, and are first tested next tick.
        auto waiting = std::move(untilWaiters_);
        untilWaiters_.clear();
        for (auto [id, gen] : waiting) {
            if (!alive(id, gen) || records_[id].state != State::WaitUntil) continue;
            bool holds = false;
            try {
                holds = records_[id].condition();
            } catch (...) {
                logError("a sequence's wait condition threw; the sequence is stopped");
                if (!pendingError_) pendingError_ = std::current_exception();
                release(id, false);
                continue;
            }
            if (!alive(id, gen)) continue;  // the condition stopped its own task
            if (holds) {
                records_[id].state = State::Ready;
                records_[id].condition = nullptr;
                ready_.emplace_back(id, gen);
            } else {
                untilWaiters_.emplace_back(id, gen);
            }
        }
    }
    // Indexed because resuming can append: if A ends at index 0 and B waits for it, B is queued
    // behind and still runs in this tick.
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        auto [id, gen] = ready_[i];
        if (alive(id, gen) && records_[id].state == State::Ready) resume(id);
    }
    ready_.clear();
    --depth_;
    if (depth_ == 0) checkError();
}

void Scheduler::checkError() {
    if (!pendingError_) return;
    // Cleared before throwing, so the next tick does not throw the same error again.
    auto err = std::exchange(pendingError_, nullptr);
    if (rethrow_) std::rethrow_exception(err);
}

}  // namespace velmora
