/*
 * Runs coroutines across frames. start() wraps a Routine in a RoutineTask and runs it to its first
 * suspension; each wait then records on the task when to wake and which coroutine to continue, and
 * the two resume passes continue the tasks that are due. Awaiting another Routine moves the task's
 * leaf to the child, and the child's end moves it back. beginFrame() has to come before a frame's
 * passes, which compare against the frame and time it sets. Ended tasks stay in the list until
 * sweep() runs with no routine active.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace marrowby {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(Handle h) const noexcept {
    RoutineTask* t = h.promise().task;
    auto next = h.promise().continuation;
    // A child that ended normally hands control straight to the coroutine awaiting it. A root has
    // no continuation, and a failed child must not continue its parent, so both end the whole task
    // and return to resume().
    if (t && next && !t->failed) {
        t->leaf = next;
        return next;
    }
    if (t) t->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrowing the current exception is the way to reach its type and message here.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    Log::line("ROUTINE FAILED AND STOPPED: " + what);
    // Set before the final suspension, where it keeps the awaiting coroutines from continuing.
    if (task) task->failed = true;
}

std::coroutine_handle<> RoutineAwaiter::await_suspend(Routine::Handle parent) noexcept {
    RoutineTask* t = parent.promise().task;
    // The child shares the parent's task, so a wait inside it suspends the whole chain and a wake
    // resumes the innermost coroutine directly.
    child.promise().task = t;
    child.promise().continuation = parent;
    if (t) t->leaf = child;
    return child;
}

RoutineWait Wait(float seconds) {
    // Wait(0.25f) gives 250000 microseconds. A negative time becomes 0, which still waits for the
    // next frame.
    double us = std::llround(static_cast<double>(seconds) * 1e6);
    return {WakeKind::Time, static_cast<int64_t>(us < 0 ? 0 : us)};
}
RoutineWait NextFrame() {
    return {WakeKind::NextFrame, 0};
}
RoutineWait EndOfFrame() {
    return {WakeKind::EndOfFrame, 0};
}

void RoutineWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineTask* t = h.promise().task;
    if (!t) return; // a routine resumed by hand outside the scheduler simply stays suspended
    RoutineScheduler& s = *t->scheduler;
    t->leaf = h;
    t->wake = kind;
    // Awaited in frame 7 before its end-of-frame pass, this wakes in frame 7; awaited during that
    // pass, after it or between frames, it wakes in frame 8.
    if (kind == WakeKind::EndOfFrame)
        t->wakeFrame = s.inFrame_ && !s.pastEndOfFrame_ ? s.frame_ : s.frame_ + 1;
    else
        t->wakeFrame = s.frame_ + 1;
    // Counted from the time of the current frame, not from a clock read now.
    t->wakeTime = s.time_ + micros;
}

// ---------------------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    stopAll();
}

RoutineId RoutineScheduler::start(const Component* owner, Routine routine) {
    if (!routine.h_) return 0;
    auto t = std::make_unique<RoutineTask>();
    t->id = nextId_++;
    t->scheduler = this;
    t->owner = owner;
    t->root = routine.h_;
    // The task owns the coroutine from here on; without this the Routine's destructor would
    // destroy it as well.
    routine.h_ = nullptr;
    t->root.promise().task = t.get();
    t->leaf = t->root;
    // The reference survives the routine starting others: tasks_ may reallocate, but it holds
    // pointers and the task itself stays put.
    RoutineTask& ref = *t;
    tasks_.push_back(std::move(t));
    RoutineId id = ref.id;
    resume(ref);
    // Read before sweep(), which may free the task.
    bool ended = ref.finished || ref.stopped;
    sweep();
    return ended ? 0 : id;
}

void RoutineScheduler::resume(RoutineTask& t) {
    if (t.finished || t.stopped) return;
    t.running = true;
    ++depth_;
    t.leaf.resume();
    --depth_;
    t.running = false;
    // The coroutine is suspended again by now, so its frame can be destroyed. Destroying the root
    // also destroys the routines it awaits, which live in its frame.
    if ((t.finished || t.stopped) && t.root) {
        t.root.destroy();
        t.root = nullptr;
        t.finished = true;
    }
}

// Marks the task and leaves it in tasks_, so callers can loop over the list while stopping;
// sweep() erases it later.
void RoutineScheduler::stop(RoutineId id) {
    for (auto& t : tasks_) {
        if (t->id != id || t->finished || t->stopped) continue;
        t->stopped = true;
        // A routine stopping itself is destroyed when it next suspends (in resume()).
        if (!t->running && t->root) {
            t->root.destroy();
            t->root = nullptr;
        }
    }
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) stop(t->id);
}

void RoutineScheduler::stopAll() {
    for (auto& t : tasks_) stop(t->id);
    sweep();
}

void RoutineScheduler::beginFrame(int64_t frame, int64_t timeMicros) {
    frame_ = frame;
    time_ = timeMicros;
    inFrame_ = true;
    pastEndOfFrame_ = false;
}

void RoutineScheduler::resumeWaiting() {
    // Routines started while resuming are appended and wait at least until the next frame.
    size_t n = tasks_.size();
    // Indexing is needed because a resumed routine may start another, and the growing vector would
    // invalidate iterators.
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.stopped || t.wake == WakeKind::EndOfFrame) continue;
        if (t.wakeFrame > frame_) continue;
        // Frame times are whole microseconds rounded down, so a wait of exactly k frames may
        // see k frames add up to a microsecond less than its own rounded length.
        if (t.wake == WakeKind::Time && time_ + 1 < t.wakeTime) continue;
        resume(t);
    }
    sweep();
}

void RoutineScheduler::resumeEndOfFrame() {
    // Set before the loop, so a routine awaiting EndOfFrame() again during this pass is given the
    // next frame.
    pastEndOfFrame_ = true;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.stopped || t.wake != WakeKind::EndOfFrame) continue;
        if (t.wakeFrame > frame_) continue;
        resume(t);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    // Inside a running routine, a pass further up the stack may still be indexing tasks_ or
    // holding a reference to a task.
    if (depth_ > 0) return;
    // A task still running (this sweep came from inside it) is kept until it returns.
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) {
        return (t->finished || t->stopped) && !t->running;
    });
}

int RoutineScheduler::count() const {
    return static_cast<int>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished && !t->stopped; }));
}

int RoutineScheduler::countOwnedBy(const Component* owner) const {
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [&](const auto& t) {
        return t->owner == owner && !t->finished && !t->stopped;
    }));
}

} // namespace marrowby
