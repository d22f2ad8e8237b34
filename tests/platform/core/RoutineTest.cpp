// Routines: waits counted in frames of game time, NextFrame and EndOfFrame positions in the
// frame, nesting, and routines ending (with their frames freed) when their owner goes away.
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace marrowby;

namespace {
// Marks when the coroutine frame holding it is destroyed.
struct Sentinel {
    // Not owned. The flag must outlive the coroutine frame, because the destructor writes through
    // this pointer.
    bool* freed;
    ~Sentinel() { *freed = true; }
};

// Owns the routines under test. With a journal set, it also records its own update and lateUpdate,
// the marks against which resume points are ordered.
struct Runner : Component {
    std::vector<std::string>* journal = nullptr;
    void note(std::string s) {
        if (journal) journal->push_back(std::move(s));
    }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
};

// Callers preset the target to -1, so a wait that has not ended yet can be told from one that has.
Routine waitThenMark(float seconds, int64_t* doneOnFrame) {
    co_await Wait(seconds);
    *doneOnFrame = Engine::current().frameCount();
}

Routine forever(bool* freed) {
    // The loop below has no exit, so this destructor runs only when the suspended frame is
    // destroyed from outside.
    Sentinel s{freed};
    for (;;) co_await NextFrame();
}
} // namespace

TEST(Routines, WaitLastsTheFramesWhoseTimeAddsUpToIt) {
    // The count is seconds times 60, rounded up, and at least 1: 0.02 s is 1.2 frames and takes 2,
    // 0.24 s is 14.4 and takes 15. For exact multiples such as 0.05f, which as a float lies
    // slightly above 3 frames, the excess must not cost a fourth.
    struct Case {
        float seconds;
        int frames;
    } cases[] = {{0.0f, 1},   {1.0f / 60, 1}, {0.02f, 2}, {0.05f, 3}, {0.1f, 6},
                 {0.24f, 15}, {0.25f, 15},    {0.5f, 30}, {1.0f, 60}, {2.5f, 150}};
    for (const Case& c : cases)
        for (int startAfter : {0, 1, 2, 7}) {
            Harness h;
            auto* r = Element::create("r")->addComponent<Runner>();
            h.runFrames(startAfter);
            int64_t doneOn = -1;
            r->startRoutine(waitThenMark(c.seconds, &doneOn));
            // Stops one frame short, then runs the last one, so the wait is pinned from both
            // sides. For 0.1 s started after frame 7, the mark is still -1 on frame 12 and reads
            // 13 one frame later.
            h.runFrames(c.frames - 1);
            EXPECT_EQ(doneOn, -1) << c.seconds << " s from frame " << startAfter;
            h.runFrames(1);
            EXPECT_EQ(doneOn, startAfter + c.frames) << c.seconds << " s from frame " << startAfter;
        }
}

TEST(Routines, GameTimeIsExactWholeMicroseconds) {
    Harness h;
    h.runFrames(60);
    // A sixtieth of a second is 16,666.67 microseconds. Adding a rounded 16,667 each frame would
    // give 1,000,020 here.
    EXPECT_EQ(h.engine().timeMicros(), 1'000'000);
    EXPECT_FLOAT_EQ(h.engine().deltaTime(), 1.0f / 60);
    // Brings the total to 216,000 frames, one hour; an error of a third of a microsecond per frame
    // would have grown to 72 milliseconds.
    h.runFrames(3600 * 60 - 60);
    EXPECT_EQ(h.engine().timeMicros(), 3'600'000'000);
}

namespace {
Routine phases(std::vector<std::string>* j) {
    j->push_back("started");
    co_await NextFrame();
    j->push_back("next-frame");
    co_await EndOfFrame();
    j->push_back("end-of-frame");
    // Awaited while already at the end of a frame, so it must hold until the next frame's end
    // instead of resuming at once.
    co_await EndOfFrame();
    j->push_back("end-of-next-frame");
}
} // namespace

TEST(Routines, NextFrameResumesAfterUpdateAndEndOfFrameAfterLateUpdateAndRender) {
    std::vector<std::string> j;
    Harness h;
    h.engine().setRenderHook([&] { j.push_back("render"); });
    auto* r = Element::create("r")->addComponent<Runner>([&](Runner& c) { c.journal = &j; });
    r->startRoutine(phases(&j));
    // startRoutine runs the body up to its first co_await before it returns, so this entry needs
    // no frame.
    EXPECT_EQ(j, std::vector<std::string>{"started"});
    h.runFrames(2);
    // Frame 1 gives the entries from the first "update" to "end-of-frame", frame 2 the rest.
    EXPECT_EQ(j, (std::vector<std::string>{"started", "update", "next-frame", "late", "render",
                                           "end-of-frame", "update", "late", "render",
                                           "end-of-next-frame"}));
    EXPECT_EQ(h.engine().routines().count(), 0);
}

namespace {
Routine inner(std::vector<std::string>* j, bool* freed) {
    Sentinel s{freed};
    j->push_back("inner begins");
    co_await Wait(0.1f);
    j->push_back("inner ends");
}
Routine outer(std::vector<std::string>* j, bool* innerFreed) {
    j->push_back("outer begins");
    // The inner body begins at once, up to its own wait, and this routine goes on only when the
    // inner one has ended.
    co_await inner(j, innerFreed);
    j->push_back("outer continues on frame " + std::to_string(Engine::current().frameCount()));
}
} // namespace

TEST(Routines, AnAwaitedRoutineRunsInlineToItsEnd) {
    std::vector<std::string> j;
    Harness h;
    auto* r = Element::create("r")->addComponent<Runner>();
    bool freed = false;
    r->startRoutine(outer(&j, &freed));
    EXPECT_EQ(j, (std::vector<std::string>{"outer begins", "inner begins"}));
    // 0.1 s is 6 frames. The outer routine continues on that same sixth frame, so returning from
    // the inner one costs no extra frame.
    h.runFrames(6);
    EXPECT_EQ(j, (std::vector<std::string>{"outer begins", "inner begins", "inner ends",
                                           "outer continues on frame 6"}));
    EXPECT_TRUE(freed);
    EXPECT_EQ(h.engine().routines().count(), 0);
}

TEST(Routines, StopWithTheirOwner) {
    enum class How {
        DestroyElement,
        DestroyParent,
        DestroyComponent,
        Deactivate,
        DeactivateParent,
        StopAll,
        StopOne
    };
    for (How how : {How::DestroyElement, How::DestroyParent, How::DestroyComponent, How::Deactivate,
                    How::DeactivateParent, How::StopAll, How::StopOne}) {
        Harness h;
        Element* parent = Element::create("parent");
        Element* e = Element::create("e", parent);
        auto* r = e->addComponent<Runner>();
        bool freed = false, nestedFreed = false;
        std::vector<std::string> j;
        RoutineId id = r->startRoutine(forever(&freed));
        r->startRoutine(outer(&j, &nestedFreed)); // stopped while inside the inner routine
        // Fewer than the 6 frames the inner routine waits, so both are still suspended when the
        // stop comes.
        h.runFrames(2);
        // The awaited inner routine is not counted on its own: it and its outer one make a single
        // entry.
        ASSERT_EQ(h.engine().routines().count(), 2);
        switch (how) {
        case How::DestroyElement: e->destroy(); break;
        case How::DestroyParent: parent->destroy(); break;
        case How::DestroyComponent: r->destroy(); break;
        case How::Deactivate: e->setActive(false); break;
        case How::DeactivateParent: parent->setActive(false); break;
        case How::StopAll: r->stopAllRoutines(); break;
        // Stopping by id must leave the other routine alone, hence the count of 1. The second call
        // then ends that one too, as the checks after the switch expect.
        case How::StopOne:
            r->stopRoutine(id);
            EXPECT_TRUE(freed);
            EXPECT_EQ(h.engine().routines().count(), 1);
            r->stopAllRoutines();
            break;
        }
        // Checked before another frame runs: the stop itself must free the frames, nested one
        // included.
        EXPECT_TRUE(freed) << static_cast<int>(how);
        EXPECT_TRUE(nestedFreed) << static_cast<int>(how);
        // Long enough for the inner wait to run out, so a surviving routine would have added
        // "inner ends" to the journal.
        h.runFrames(10);
        EXPECT_EQ(h.engine().routines().count(), 0) << static_cast<int>(how);
        EXPECT_EQ(j, std::vector<std::string>({"outer begins", "inner begins"}));
    }
}

TEST(Routines, DisablingTheComponentAloneDoesNotStopThem) {
    Harness h;
    auto* r = Element::create("e")->addComponent<Runner>();
    int64_t doneOn = -1;
    r->startRoutine(waitThenMark(0.05f, &doneOn));
    // Only the component is switched off; its element stays active, and the wait still ends on
    // frame 3 as usual.
    r->setEnabled(false);
    h.runFrames(3);
    EXPECT_EQ(doneOn, 3);
}

TEST(Routines, RefusedOnAnInactiveElement) {
    Harness h;
    Element* e = Element::create("sleeper");
    auto* r = e->addComponent<Runner>();
    e->setActive(false);
    bool freed = false;
    EXPECT_EQ(r->startRoutine(forever(&freed)), 0u);
    // Sentinel is created inside the body, so freeing a frame that never began leaves the flag
    // false.
    EXPECT_FALSE(freed); // its body never began (and its frame is freed: see the sanitizer run)
    EXPECT_TRUE(h.logged("Routine not started: element 'sleeper'"));
    EXPECT_EQ(h.engine().routines().count(), 0);
}

namespace {
Routine failing(bool* freed) {
    Sentinel s{freed};
    co_await NextFrame();
    // Thrown after a wait, so the exception surfaces while the engine resumes the routine, not
    // inside startRoutine.
    throw std::runtime_error("bad step");
}
struct SelfStopper : Component {
    bool freed = false;
    int steps = 0;
    RoutineId id = 0;
    Routine run() {
        Sentinel s{&freed};
        for (;;) {
            ++steps;
            // On the first step id is still 0, because start() assigns it only after startRoutine
            // has returned; by step 3 it is valid. The call comes from the running frame itself,
            // which must stay intact until the co_await below suspends it.
            if (steps == 3) stopRoutine(id);
            co_await NextFrame();
        }
    }
    void start() override { id = startRoutine(run()); }
};
} // namespace

TEST(Routines, AFailingRoutineIsLoggedAndEnds) {
    Harness h;
    auto* r = Element::create("e")->addComponent<Runner>();
    bool freed = false;
    r->startRoutine(failing(&freed));
    h.runFrames(2);
    EXPECT_TRUE(h.logged("ROUTINE FAILED AND STOPPED: bad step"));
    EXPECT_TRUE(freed);
    EXPECT_EQ(h.engine().routines().count(), 0);
}

TEST(Routines, ARoutineCanStopItself) {
    Harness h;
    auto* s = Element::create("e")->addComponent<SelfStopper>();
    h.runFrames(10);
    EXPECT_EQ(s->steps, 3);
    EXPECT_TRUE(s->freed);
    EXPECT_EQ(h.engine().routines().count(), 0);
}
