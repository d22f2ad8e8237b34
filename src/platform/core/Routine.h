// Routines: C++20 coroutines that a component runs across frames.
//
//   Routine Blink(Ref<Element> e) {            // a member or free function returning Routine
//       for (int i = 0; i < 3; ++i) {
//           e->setActive(false);
//           co_await Wait(0.25f);              // game time, in seconds
//           e->setActive(true);
//           co_await NextFrame();              // resumes after update() of the next frame
//       }
//       co_await EndOfFrame();                 // resumes after lateUpdate() and rendering
//       co_await Fade(e);                      // another Routine runs inline to its end
//   }
//   startRoutine(Blink(label));                // from inside the owning component
//
// A routine belongs to the component that started it and is destroyed (its frame and locals
// freed) when it finishes, is stopped, or its component is destroyed or its element deactivated.
// Any waiting lasts until the next frame at least. Write routines as functions taking their
// inputs by value: a capturing lambda's captures die before its routine runs.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace marrowby {

class Component;
struct RoutineTask;
class RoutineScheduler;

using RoutineId = uint64_t;

// The coroutine return type. Owns its coroutine frame until handed to startRoutine or awaited.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a Routine inside another runs it inline; the outer one continues when it ends.
    auto operator co_await() && noexcept;

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// ---------------------------------------------------------------------------------------------
// What a routine can wait for
// ---------------------------------------------------------------------------------------------

enum class WakeKind { Time, NextFrame, EndOfFrame };

struct RoutineWait {
    WakeKind kind;
    int64_t micros = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame whose game time is at least `seconds` past now (to the
// microsecond: at 60 frames a second, Wait(0.5f) lasts exactly 30 frames from any frame).
RoutineWait Wait(float seconds);
// Resumes in the next frame, after update().
RoutineWait NextFrame();
// Resumes after lateUpdate() and rendering of this frame (of the next one if that point has
// already passed).
RoutineWait EndOfFrame();

// ---------------------------------------------------------------------------------------------
// Machinery (the engine's side)
// ---------------------------------------------------------------------------------------------

struct Routine::promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// Runs an awaited Routine inline inside the awaiting one.
struct RoutineAwaiter {
    Routine::Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline auto Routine::operator co_await() && noexcept {
    return RoutineAwaiter{h_};
}

// One started routine: the root coroutine (owning any routines it awaits) and what it waits for.
struct RoutineTask {
    RoutineId id = 0;
    RoutineScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf; // the innermost awaiting coroutine, resumed on wake
    WakeKind wake = WakeKind::NextFrame;
    int64_t wakeFrame = 0;
    int64_t wakeTime = 0;
    bool running = false;
    bool finished = false;
    bool failed = false;
    bool stopped = false;
};

// Keeps every running routine and resumes them at their points in the frame. Owned by Engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine to its first suspension; returns its id (0 when it finished at once).
    RoutineId start(const Component* owner, Routine routine);
    void stop(RoutineId id);
    void stopOwnedBy(const Component* owner);
    void stopAll();

    // The frame clock, set by the engine at the start of every frame.
    void beginFrame(int64_t frame, int64_t timeMicros);
    void endFrame() { inFrame_ = false; }
    // Resumes routines waiting for a time or the next frame.
    void resumeWaiting();
    // Resumes routines waiting for the end of this frame.
    void resumeEndOfFrame();

    // Routines started and not yet ended.
    int count() const;
    int countOwnedBy(const Component* owner) const;

private:
    friend struct RoutineWait;
    void resume(RoutineTask& t);
    void sweep();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineId nextId_ = 1;
    int64_t frame_ = 0;
    int64_t time_ = 0;
    bool inFrame_ = false;
    bool pastEndOfFrame_ = false;
    int depth_ = 0; // > 0 while a routine runs; tasks are only erased at depth 0
};

} // namespace marrowby
