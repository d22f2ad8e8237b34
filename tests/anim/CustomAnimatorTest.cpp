// The animation sequencer, frame by frame. The table's hand flow continues from end callbacks,
// so these tests pin the frame on which each step starts, moves, completes and calls back.
// Frame numbers are the engine's: the animator is created before frame 1, so a step queued
// then gets its first visit in frame 1.
#include "anim/CustomAnimator.h"
#include "anim/StepSounds.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include "support/SoundRequests.h"
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace marrowby;

namespace {

// A harness with one animator and a journal of callbacks with the frames they ran on.
struct Table {
    Harness h;
    CustomAnimator* anim = nullptr;
    // A multimap keeps a second run of the same tag beside the first, which is how frameOf can
    // tell that a callback ran twice.
    std::multimap<std::string, int64_t> fired; // tag → frame
    std::vector<std::string> order;            // tags (with their argument) in call order

    explicit Table(Harness::Options o = {}) : h(o) {
        anim = Element::create("Animator")->addComponent<CustomAnimator>();
    }

    // The callback returned here holds a pointer to this table, so the table has to outlive the
    // steps that carry it.
    CustomAnimation::StartEndMethod record(std::string tag) {
        return [this, tag](const std::string& arg) {
            fired.emplace(tag, h.engine().frameCount());
            order.push_back(arg.empty() ? tag : tag + "(" + arg + ")");
        };
    }
    // The frame the tag's callback ran on; -1 if it has not run, -2 if it ran twice.
    int64_t frameOf(const std::string& tag) const {
        // A tag that has not run gives an empty range. That case returns first, so std::next is
        // not applied to the end iterator.
        auto [lo, hi] = fired.equal_range(tag);
        if (lo == hi) return -1;
        return std::next(lo) == hi ? lo->second : -2;
    }
    // A card-like element: a world sprite at the origin.
    Element* card(const std::string& name) {
        Element* e = Element::create(name);
        e->addComponent<WorldSprite>();
        return e;
    }
    // A move of e from where it is to x = toX over seconds.
    CustomAnimationPtr move(Element* e, float toX, float seconds) {
        // The constructor captures the element's current state as both start and end. Changing x
        // alone therefore leaves the other channels equal, and the step does not touch them.
        auto step = std::make_shared<CustomAnimation>(e, seconds);
        step->position2.x = toX;
        return step;
    }
    // Gives the first request of the clip, or -1 without one. Repeats do not show here; tests that
    // care about them use soundRequestCount.
    int64_t soundFrame(const std::string& clip) {
        const std::vector<int64_t> frames = marrowby::testing::soundRequests(h, clip);
        return frames.empty() ? -1 : frames.front();
    }
};

// Lookups go by the name, while the tests compare the shared pointers, so two sprites with the
// same name still count as different.
SpritePtr sprite(std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    return s;
}

} // namespace

// ---- timing of one step --------------------------------------------------------------------

TEST(CustomAnimator, StepCompletesOnTheVisitAfterItsFramesAddUpToItsDuration) {
    // The first visit stands at time 0 and each later one adds a frame. At 60 fps, 0.02 s is 1.2
    // frames, rounded up to 2, so it completes on visit 3. 0.1 s is 6 whole frames and must give
    // 7, so rounding in the summed time may neither add nor drop a visit.
    struct Case {
        int fps;
        float seconds;
        int completesOnVisit; // ceil(d / dt) + 1
    } cases[] = {
        {60, 1.0f / 60, 2}, {60, 0.01f, 2}, {60, 0.02f, 3}, {60, 0.1f, 7},  {60, 0.15f, 10},
        {60, 0.25f, 16},    {60, 0.5f, 31}, {60, 1.0f, 61}, {30, 0.1f, 4},  {30, 0.5f, 16},
        {50, 0.1f, 6},      {50, 0.3f, 16}, {50, 1.0f, 51}, {50, 0.03f, 3},
    };
    for (const Case& c : cases)
        for (int startAfter : {0, 1, 7}) {
            Harness::Options o;
            o.fps = c.fps;
            Table t(o);
            t.h.runFrames(startAfter);
            Element* e = t.card("card");
            auto step = t.move(e, 100, c.seconds);
            step->endMethod = t.record("end");
            t.anim->AddAnimation(step);
            // Frames run before queueing do not count towards the step: with startAfter 7, 0.1 s
            // at 60 fps ends on frame 7 + 7 = 14.
            const int64_t expected = startAfter + c.completesOnVisit;
            // Stopping one frame short shows that the final position arrives together with the
            // callback and not on the visit before it.
            t.h.runFrames(c.completesOnVisit - 1);
            EXPECT_EQ(t.frameOf("end"), -1) << c.fps << " fps, " << c.seconds << " s";
            EXPECT_LT(e->localPosition().x, 100) << c.fps << " fps, " << c.seconds << " s";
            t.h.runFrames(1);
            EXPECT_EQ(t.frameOf("end"), expected) << c.fps << " fps, " << c.seconds << " s";
            EXPECT_EQ(e->localPosition().x, 100) << c.fps << " fps, " << c.seconds << " s";
            EXPECT_TRUE(t.anim->animations.empty());
        }
}

TEST(CustomAnimator, FirstVisitShowsTheStartStateAndProgressIsLinear) {
    Table t;
    Element* e = t.card("card");
    e->setLocalPosition({10, 20, 5});
    auto step = t.move(e, 70, 0.5f); // 30 frames
    step->scale2 = {3, 3, 1};
    step->rotation2 = {0, 0, 90};
    // alpha2 keeps the 1 captured from the sprite, so this makes the step a fade-in.
    step->alpha1 = 0;
    t.anim->AddAnimation(step);
    t.h.runFrames(1);
    EXPECT_EQ(e->localPosition(), (Vec3{10, 20, 5}));
    EXPECT_EQ(e->localScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(e->findComponent<WorldSprite>()->color.a, 0);
    t.h.runFrames(15); // visit 16: t = 15 / 30
    // Halfway, x is 10 + 60 · 0.5 = 40, scale is 1 + 2 · 0.5 = 2 and the rotation is 90 · 0.5 =
    // 45.
    EXPECT_NEAR(e->localPosition().x, 40, 1e-3);
    EXPECT_FLOAT_EQ(e->localPosition().y, 20); // equal start and end: left alone
    EXPECT_NEAR(e->localScale().x, 2, 1e-5);
    EXPECT_NEAR(e->localEulerAngles().z, 45, 1e-3);
    EXPECT_NEAR(e->findComponent<WorldSprite>()->color.a, 0.5f, 1e-5);
    t.h.runFrames(15);
    // The end state is compared exactly, unlike the midpoint: the completing visit has to land on
    // the end values with no interpolation error left.
    EXPECT_EQ(e->localPosition(), (Vec3{70, 20, 5}));
    EXPECT_EQ(e->localScale(), (Vec3{3, 3, 1}));
    EXPECT_EQ(e->localEulerAngles(), (Vec3{0, 0, 90}));
    EXPECT_EQ(e->findComponent<WorldSprite>()->color.a, 1);
}

TEST(CustomAnimator, StepWithEqualStartAndEndLeavesTheElementAloneButKeepsItsTime) {
    Table t;
    Element* e = t.card("card");
    // Start and end are both the captured state, so the step has nothing to interpolate on any
    // channel.
    auto still = std::make_shared<CustomAnimation>(e, 0.1f); // 6 frames
    still->endMethod = t.record("end");
    t.anim->AddAnimation(still);
    for (int i = 1; i <= 7; ++i) {
        e->setLocalPosition({float(i), 0, 0}); // someone else moves it meanwhile
        t.h.runFrames(1);
        // The position set from outside survives each of the 7 visits, the completing one
        // included, so even the final values are not written over it.
        EXPECT_EQ(e->localPosition().x, float(i));
    }
    EXPECT_EQ(t.frameOf("end"), 7);
}

TEST(CustomAnimator, WorldPositionsAreInterpolatedInWorldSpace) {
    Table t;
    Element* parent = Element::create("seat");
    parent->setLocalPosition({100, 0, 0});
    parent->setLocalScale({2, 2, 1});
    Element* e = Element::create("chip", parent);
    e->addComponent<WorldSprite>();
    auto step = std::make_shared<CustomAnimation>(e, 0.1f);
    // The start is the captured world position (100, 0, 0), which comes from the parent, since the
    // element's own local position is zero.
    step->worldPosition2 = {0, 50, 0};
    t.anim->AddAnimation(step);
    // Visit 4 is 3 of 6 frames in, which gives (50, 25, 0) in world space.
    t.h.runFrames(4); // t = 0.5
    EXPECT_TRUE(approxEqual(e->position(), Vec3{50, 25, 0}));
    t.h.runFrames(3);
    EXPECT_TRUE(approxEqual(e->position(), Vec3{0, 50, 0}));
    // The parent's shift and scale are undone for the local position: (0 − 100) / 2 = −50 and 50 /
    // 2 = 25.
    EXPECT_TRUE(approxEqual(e->localPosition(), Vec3{-50, 25, 0}));
}

// ---- zero-duration steps, delays and end callbacks -----------------------------------------

TEST(CustomAnimator, ZeroDurationStepsCompleteOnTheirSecondVisit) {
    Table t;
    t.anim->AddSound("deal_hero"); // plays frame 1, holds the queue through frame 2
    t.anim->AddEndMethod(t.record("first"), "7");
    t.anim->AddEndMethod(t.record("second"));
    // Each blocking step takes two frames: the sound has 1 and 2, "first" has 3 and 4, "second"
    // has 5 and 6. After frame 3, "first" has had its first visit but has not called back.
    t.h.runFrames(3);
    EXPECT_EQ(t.soundFrame("deal_hero"), 1);
    EXPECT_EQ(t.frameOf("first"), -1);
    t.h.runFrames(3);
    EXPECT_EQ(t.frameOf("first"), 4);
    EXPECT_EQ(t.frameOf("second"), 6);
    EXPECT_EQ(t.order, (std::vector<std::string>{"first(7)", "second"}));
    // The sound step is visited twice but asks for its clip once.
    EXPECT_EQ(marrowby::testing::soundRequestCount(t.h), 1);
}

TEST(CustomAnimator, DelayFollowedByEndCallbackContinuesAfterTheDelaysFrames) {
    // [end A, delay d, end B]: A runs on frame 2; the delay gets its first visit on frame 3
    // and completes ceil(d / dt) visits later; B is first visited on the next frame and runs
    // one frame after that.
    struct Case {
        float delay;
        int delayFrames; // ceil(d / dt); 0: nothing is queued
    } cases[] = {{0, 0}, {0.05f, 3}, {0.1f, 6}, {0.5f, 30}, {1.2f, 72}};
    for (const Case& c : cases) {
        Table t;
        t.anim->AddEndMethod(t.record("A"));
        t.anim->AddDelay(c.delay);
        t.anim->AddEndMethod(t.record("B"));
        // A zero delay queues no step at all; a queued one would cost two frames even without a
        // duration.
        EXPECT_EQ(t.anim->animations.size(), c.delay == 0 ? 2u : 3u);
        // Stops one frame before B is due when there is a delay. For 0.1 s the delay is first
        // visited on frame 3 and completes on 9, B is first visited on 10 and runs on 11 = 2 + 6 +
        // 3. Without a delay B has already run on frame 4.
        t.h.runFrames(2 + c.delayFrames + 2);
        EXPECT_EQ(t.frameOf("A"), 2) << c.delay;
        const int64_t expectedB = c.delay == 0 ? 4 : 2 + c.delayFrames + 3;
        EXPECT_EQ(t.frameOf("B"), c.delayFrames == 0 ? 4 : -1) << c.delay;
        t.h.runFrames(1);
        EXPECT_EQ(t.frameOf("B"), expectedB) << c.delay;
    }
}

TEST(CustomAnimator, EndCallbackRunsAfterFinalValuesAndDestroyWithTheElementsStillReadable) {
    Table t;
    Element* e = t.card("card");
    Element* shadow = t.card("shadow");
    // The refs turn empty once the elements are gone, so they can be tested after the frame in
    // which the raw pointers stop being valid.
    Ref<Element> eRef(e), shadowRef(shadow);
    auto step = t.move(e, 30, 0.05f);
    step->target2 = shadow;
    // Covers the follower as well as the target; both refs are checked below.
    step->destroyWhenDone = true;
    bool sawFinal = false;
    step->endMethod = [&](const std::string&) {
        // Destroy takes effect at the end of the frame: the callback still sees the pair.
        sawFinal = eRef && eRef->localPosition().x == 30 && eRef->destroyRequested() && shadowRef &&
                   shadowRef->destroyRequested();
    };
    t.anim->AddAnimation(step);
    // 0.05 s is 3 frames, so visit 4 completes the step, runs the callback and ends with both
    // elements destroyed.
    t.h.runFrames(4);
    EXPECT_TRUE(sawFinal);
    EXPECT_FALSE(eRef);
    EXPECT_FALSE(shadowRef);
}

// ---- blocking and asynchronous steps -------------------------------------------------------

TEST(CustomAnimator, AsyncStepsInFrontOfTheFirstBlockingStepRunAlongsideIt) {
    // [async A 0.5 s, blocking B 0.15 s, end E]: A and B start together; E runs on the second
    // frame after B completes, while A is still moving.
    Table t;
    Element* a = t.card("A");
    Element* b = t.card("B");
    auto stepA = t.move(a, 100, 0.5f);
    stepA->async = true;
    stepA->startMethod = t.record("A starts");
    stepA->endMethod = t.record("A ends");
    auto stepB = t.move(b, 100, 0.15f);
    stepB->startMethod = t.record("B starts");
    stepB->endMethod = t.record("B ends");
    t.anim->AddAnimation(stepA);
    t.anim->AddAnimation(stepB);
    t.anim->AddEndMethod(t.record("E"));
    // Two frames are needed to see movement, because the first visit shows the start state.
    t.h.runFrames(2);
    EXPECT_EQ(t.frameOf("A starts"), 1);
    EXPECT_EQ(t.frameOf("B starts"), 1);
    EXPECT_GT(a->localPosition().x, 0);
    EXPECT_GT(b->localPosition().x, 0);
    t.h.runFrames(10);
    EXPECT_EQ(t.frameOf("B ends"), 10);
    // B completes on visit 9 + 1 = 10 and, as a blocking step, ends that frame's scan. E gets its
    // first visit on 11 and runs on 12.
    EXPECT_EQ(t.frameOf("E"), 12);
    EXPECT_EQ(t.frameOf("A ends"), -1);
    // Frame 12 is A's twelfth visit, 11 frames past its start, out of 30.
    EXPECT_NEAR(a->localPosition().x, 100.0f * 11 / 30, 1e-3);
    // 12 + 19 = 31, the visit on which A's 30 frames are over.
    t.h.runFrames(19);
    EXPECT_EQ(t.frameOf("A ends"), 31);
    EXPECT_TRUE(t.anim->animations.empty());
}

TEST(CustomAnimator, NothingBehindTheFirstBlockingStepMovesNotEvenAsyncSteps) {
    Table t;
    Element* a = t.card("A");
    // A step without an element is a plain wait that still blocks and calls back.
    auto blocking = std::make_shared<CustomAnimation>(0.15f); // completes on frame 10
    blocking->endMethod = t.record("B ends");
    auto async = t.move(a, 100, 0.1f);
    // The flag lets the steps behind this one go on; it does not let the step itself pass a
    // blocking one in front.
    async->async = true;
    async->idleFrames = 4; // idle frames do not count down while it waits behind B
    async->startMethod = t.record("A starts");
    async->soundName = "chips";
    t.anim->AddAnimation(blocking);
    t.anim->AddAnimation(async);
    t.h.runFrames(10);
    EXPECT_EQ(t.frameOf("B ends"), 10);
    EXPECT_EQ(t.frameOf("A starts"), -1);
    // A would have been done by frame 7 had it started with B, so the untouched position shows
    // that it was not visited.
    EXPECT_EQ(a->localPosition().x, 0);
    EXPECT_EQ(t.soundFrame("chips"), -1);
    t.h.runFrames(3); // idle 4 → 3 when queued: active on its third visit, frame 13
    EXPECT_EQ(t.frameOf("A starts"), 13);
    EXPECT_EQ(t.soundFrame("chips"), 13);
}

TEST(CustomAnimator, CompletedAsyncStepLetsTheScanGoOnInTheSameFrame) {
    Table t;
    Element* a = t.card("A");
    Element* c = t.card("C");
    auto first = t.move(a, 10, 1.0f / 60); // completes on its 2nd visit, frame 2
    first->async = true;
    first->endMethod = t.record("A ends");
    auto second = t.move(c, 10, 1.0f / 60);
    second->async = true;
    second->endMethod = t.record("C ends");
    t.anim->AddAnimation(first);
    t.anim->AddAnimation(second);
    t.anim->AddEndMethod(t.record("E")); // visited on frame 1 too, so it runs on frame 2
    t.h.runFrames(2);
    EXPECT_EQ(t.frameOf("A ends"), 2);
    EXPECT_EQ(t.frameOf("C ends"), 2);
    EXPECT_EQ(t.frameOf("E"), 2);
    // The frames alone cannot show the order within frame 2. The list also shows that removing a
    // completed step does not make the scan skip the one after it.
    EXPECT_EQ(t.order, (std::vector<std::string>{"A ends", "C ends", "E"}));
}

// ---- idle frames -----------------------------------------------------------------------------

TEST(CustomAnimator, IdleFramesDelayTheFirstActiveVisit) {
    // Queueing already takes one off an idle count, so a count of n starts on frame n − 1, but no
    // earlier than frame 1: 5 gives 4, while 2, 0 and −3 give 1. The second wait counts the same
    // way from the start callback: {3, 3} starts on 2 and plays on 2 + 2 = 4.
    struct Case {
        int idleFrames;
        int idleAfterStart;
        int startsOnFrame; // the start callback
        int playsOnFrame;  // the sound, after the idle frames that follow the start
    } cases[] = {
        {0, 0, 1, 1},  {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 2, 2}, {5, 0, 4, 4},
        {-3, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 2}, {0, 4, 1, 4}, {3, 3, 2, 4},
    };
    for (const Case& c : cases) {
        Table t;
        auto step = std::make_shared<CustomAnimation>(std::string("chips"));
        step->idleFrames = c.idleFrames;
        step->idleFramesAfterStartMethod = c.idleAfterStart;
        step->startMethod = t.record("start");
        step->endMethod = t.record("end");
        t.anim->AddAnimation(step);
        t.h.runFrames(12);
        EXPECT_EQ(t.frameOf("start"), c.startsOnFrame) << c.idleFrames << "/" << c.idleAfterStart;
        EXPECT_EQ(t.soundFrame("chips"), c.playsOnFrame) << c.idleFrames << "/" << c.idleAfterStart;
        // A step of no duration completes on the visit after its first active one.
        EXPECT_EQ(t.frameOf("end"), c.playsOnFrame + 1) << c.idleFrames << "/" << c.idleAfterStart;
    }
}

TEST(CustomAnimator, AsyncSoundWaitsItsIdleFramesWithoutHoldingTheQueue) {
    struct Case {
        int idleFrames;
        int playsOnFrame;
    } cases[] = {{-4, 1}, {0, 1}, {1, 1}, {2, 1}, {4, 3}, {10, 9}};
    for (const Case& c : cases) {
        Table t;
        // Giving an idle count, even 0 or a negative one, queues the sound as asynchronous,
        // whereas AddSound with the clip alone holds the queue for two frames.
        t.anim->AddSound("chip1_player", c.idleFrames);
        t.anim->AddEndMethod(t.record("E"));
        t.h.runFrames(12);
        EXPECT_EQ(t.soundFrame("chip1_player"), c.playsOnFrame) << c.idleFrames;
        // E is first visited on frame 1 beside the waiting sound and runs on 2, even when the
        // sound itself waits until frame 9.
        EXPECT_EQ(t.frameOf("E"), 2) << c.idleFrames;
    }
}

// ---- instant mode ----------------------------------------------------------------------------

TEST(CustomAnimator, InstantModeCompletesOneBlockingStepPerFrame) {
    Table t;
    // The flag is static and so reaches every animator. InstantModeAndMuteDoNotOutliveTheirEngine
    // pins that it is false again under the next engine.
    CustomAnimation::noAnimation = true;
    Element* e = t.card("card");
    // Set before the step is built, because the constructor takes the current alpha as the start
    // value.
    e->findComponent<WorldSprite>()->color.a = 0;
    auto fade = std::make_shared<CustomAnimation>(e, 0.5f);
    fade->alpha2 = 1;
    fade->endMethod = t.record("fade");
    auto idle = std::make_shared<CustomAnimation>(0.2f);
    // Both idle counts are large enough to push the step far past frame 4 if instant mode heeded
    // them.
    idle->idleFrames = 20;
    idle->idleFramesAfterStartMethod = 20;
    idle->startMethod = t.record("idle starts");
    idle->endMethod = t.record("idle");
    t.anim->AddAnimation(fade);
    t.anim->AddDelay(2.0f);
    t.anim->AddSound("deal_community");
    t.anim->AddAnimation(idle);
    t.anim->AddEndMethod(t.record("end"));
    t.h.runFrames(1);
    EXPECT_EQ(e->findComponent<WorldSprite>()->color.a, 1);
    EXPECT_EQ(t.frameOf("fade"), 1);
    // One blocking step a frame: the fade on 1, the delay on 2, the sound on 3, the idle step on 4
    // and the end callback on 5.
    t.h.runFrames(4);
    EXPECT_EQ(t.soundFrame("deal_community"), 3);
    EXPECT_EQ(t.frameOf("idle starts"), 4);
    EXPECT_EQ(t.frameOf("idle"), 4);
    EXPECT_EQ(t.frameOf("end"), 5);
    EXPECT_TRUE(t.anim->animations.empty());
}

TEST(CustomAnimator, SwitchingInstantModeOnMidQueueFinishesTheRestAtOnce) {
    Table t;
    Element* e = t.card("card");
    auto step = t.move(e, 100, 0.5f);
    step->endMethod = t.record("move");
    t.anim->AddAnimation(step);
    t.anim->AddDelay(1.0f);
    t.anim->AddEndMethod(t.record("end"));
    t.h.runFrames(5);
    EXPECT_LT(e->localPosition().x, 100);
    // Switched after five visits, so the running step jumps from partway to its end on the next
    // frame.
    CustomAnimation::noAnimation = true;
    t.h.runFrames(1);
    EXPECT_EQ(e->localPosition().x, 100);
    EXPECT_EQ(t.frameOf("move"), 6);
    // The delay takes frame 7 and the end callback frame 8, in place of the 60 frames the delay
    // would last.
    t.h.runFrames(2);
    EXPECT_EQ(t.frameOf("end"), 8);
}

TEST(CustomAnimator, InstantModeAndMuteDoNotOutliveTheirEngine) {
    {
        Harness h;
        CustomAnimation::noAnimation = true;
        StepSounds::noSound = true;
    }
    // The first engine is gone before this one starts. The checks run with the second one up, so a
    // reset at teardown or at start would satisfy them equally.
    Harness h;
    EXPECT_FALSE(CustomAnimation::noAnimation);
    EXPECT_FALSE(StepSounds::noSound);
}

// ---- destroyed targets -----------------------------------------------------------------------

TEST(CustomAnimator, StepWhoseElementsWereDestroyedStillPlaysCallsBackAndCompletesOnTime) {
    Table t;
    Element* card = t.card("card");
    Element* shadow = t.card("shadow");
    t.anim->AddDelay(0.1f); // completes on frame 7
    auto step = t.move(card, 100, 0.15f);
    step->target2 = shadow;
    // The scale, both pictures and the destroy request all need an element, so each of them has to
    // be skipped when its turn comes.
    step->newScale = {2, 2, 2};
    step->imageName = "back";
    step->imageName2 = "back";
    step->soundName = "deal_opponent";
    step->destroyWhenDone = true;
    step->startMethod = t.record("start");
    step->endMethod = t.record("end");
    t.anim->AddAnimation(step);
    t.anim->AddEndMethod(t.record("after"));
    // The elements go while the delay still runs, long before the step's first visit on frame 8.
    t.h.runFrames(2);
    card->destroy();
    shadow->destroy();
    t.h.runFrames(30);
    EXPECT_EQ(t.frameOf("start"), 8);
    EXPECT_EQ(t.soundFrame("deal_opponent"), 8);
    // 0.15 s is 9 frames, so a step first visited on 8 completes on 17. The one after it is first
    // visited on 18 and runs on 19, just as if the elements were alive.
    EXPECT_EQ(t.frameOf("end"), 17);
    EXPECT_EQ(t.frameOf("after"), 19);
}

TEST(CustomAnimator, TargetDestroyedMidFlightIsSkippedFromThenOn) {
    Table t;
    Element* card = t.card("card");
    Ref<Element> ref(card);
    auto step = t.move(card, 100, 0.1f);
    step->endMethod = t.record("end");
    t.anim->AddAnimation(step);
    t.h.runFrames(3);
    // Destroyed after visit 3 of 7: the remaining visits have no element to write to, yet the time
    // runs on and the callback comes when due.
    card->destroy();
    t.h.runFrames(4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(t.frameOf("end"), 7);
}

// ---- callbacks -------------------------------------------------------------------------------

TEST(CustomAnimator, StepsQueuedByACallbackAreVisitedInTheSameScanIfItReachesThem) {
    Table t;
    CustomAnimator* other = Element::create("Other")->addComponent<CustomAnimator>();
    // An asynchronous step's callback: the scan goes on past it into what it queued.
    auto first = std::make_shared<CustomAnimation>(0.0f);
    first->async = true;
    first->endMethod = [&](const std::string&) {
        // Queued under the lock the scan holds; it must not deadlock.
        t.anim->AddSound("chips", 0); // async: visited in this scan
        auto next = std::make_shared<CustomAnimation>(0.0f);
        next->startMethod = t.record("next starts"); // blocking: first visit in this scan
        // Runs a frame after the outer callback has returned, so it takes its own copy of the
        // recorder and refers to nothing local to that callback.
        next->endMethod = [&t, recordNext = t.record("next")](const std::string& arg) {
            recordNext(arg);
            // A blocking step's callback ends the scan: this waits for the next frame.
            t.anim->AddEndMethod(t.record("later"));
        };
        t.anim->AddAnimation(next);
        other->AddEndMethod(t.record("other"));
    };
    t.anim->AddAnimation(first);
    // Frame 1 is the first visit of the zero-length step; frame 2 completes it and runs the
    // callback that queues the rest.
    t.h.runFrames(2);
    EXPECT_EQ(t.soundFrame("chips"), 2);
    EXPECT_EQ(t.frameOf("next starts"), 2);
    t.h.runFrames(1);
    EXPECT_EQ(t.frameOf("next"), 3);
    // The other animator updates after this one, so its scan in frame 2 already saw its step.
    EXPECT_EQ(t.frameOf("other"), 3);
    t.h.runFrames(2);
    // Queued on frame 3 after the scan had ended its work, so it is first visited on 4 and runs on
    // 5.
    EXPECT_EQ(t.frameOf("later"), 5);
}

TEST(CustomAnimator, FieldsSetAfterQueueingCountUntilTheFirstVisit) {
    Table t;
    Element* e = t.card("card");
    auto step = t.move(e, 50, 0.05f);
    t.anim->AddAnimation(step);
    // The queue shares the step instead of copying it, so fields set through this pointer still
    // reach it before the first frame.
    step->endMethod = t.record("end");
    step->endArg = "12";
    t.h.runFrames(4);
    EXPECT_EQ(t.order, (std::vector<std::string>{"end(12)"}));
}

TEST(CustomAnimator, ThrowingCallbackEndsTheFramesScanAndReleasesTheLock) {
    Table t;
    int calls = 0;
    t.anim->AddEndMethod([&](const std::string&) {
        ++calls;
        throw std::runtime_error("boom");
    });
    t.anim->AddEndMethod(t.record("next"));
    // The step is first visited on frame 1 and throws on frame 2, and the exception ends up in the
    // log instead of leaving runFrames.
    t.h.runFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t.h.logged("boom"));
    bool lockable = false;
    // Probed from another thread because callbacks can queue steps under the held lock, so this
    // thread could take it again even if the scan had not released it. The join comes before the
    // result is read.
    std::thread([&] {
        lockable = t.anim->animationsLock.try_lock();
        if (lockable) t.anim->animationsLock.unlock();
    }).join();
    EXPECT_TRUE(lockable);
    // The failed step completes on its next visit without calling back again.
    t.h.runFrames(3);
    EXPECT_EQ(calls, 1);
    // The failed step leaves the queue on frame 3, so the next one is first visited on 4 and runs
    // on 5.
    EXPECT_EQ(t.frameOf("next"), 5);
}

TEST(CustomAnimator, StepsCanBeQueuedFromAnotherThread) {
    Table t;
    int ran = 0;
    std::thread producer([&] {
        for (int i = 0; i < 200; ++i) {
            auto step = std::make_shared<CustomAnimation>(std::string());
            step->async = true;
            // A plain int is enough: the producer just builds and queues the steps, while the
            // callbacks run on the thread that runs the frames.
            step->endMethod = [&ran](const std::string&) { ++ran; };
            t.anim->AddAnimation(step);
        }
    });
    // These frames scan the queue while the producer may still be adding to it, which is what puts
    // the lock to use.
    for (int i = 0; i < 20; ++i) t.h.runFrames(1);
    producer.join();
    // Nothing is queued after the join, and a step without duration needs two visits. The steps
    // are asynchronous, so one scan reaches the whole queue and two frames finish even the last
    // one.
    t.h.runFrames(2);
    EXPECT_EQ(ran, 200);
}

// ---- followers, sprites, scale and group alpha -----------------------------------------------

TEST(CustomAnimator, FollowerCopiesTheTargetJustInFrontAndTakesItsOwnSprite) {
    Table t;
    t.anim->spriteBox = {sprite("face"), sprite("back"), sprite("shadow")};
    Element* card = t.card("card");
    Element* shadow = Element::create("shadow");
    // Carries both an Image and a Label so the alpha checks below can show which of the two is
    // faded.
    shadow->addComponent<Image>(); // an interface picture gets the sprite when no world one
    shadow->addComponent<Label>();
    auto step = t.move(card, 40, 0.05f);
    step->target2 = shadow;
    step->scale2 = {2, 2, 2};
    step->rotation2 = {0, 0, 180};
    step->alpha1 = 0;
    step->imageName = "back";
    step->imageName2 = "shadow";
    t.anim->AddAnimation(step);
    t.h.runFrames(1);
    EXPECT_EQ(card->findComponent<WorldSprite>()->sprite, t.anim->GetSprite("back"));
    EXPECT_EQ(shadow->findComponent<Image>()->sprite, t.anim->GetSprite("shadow"));
    // The follower keeps a z offset of −0.01 from the target, here on the first visit and again at
    // the end position further down.
    EXPECT_TRUE(approxEqual(shadow->localPosition(), Vec3{0, 0, -0.01f}));
    EXPECT_EQ(shadow->findComponent<Image>()->color.a, 0);
    EXPECT_EQ(shadow->findComponent<Label>()->color.a, 1); // the image is its visual
    t.h.runFrames(3);
    EXPECT_TRUE(approxEqual(shadow->localPosition(), Vec3{40, 0, -0.01f}));
    EXPECT_EQ(shadow->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(shadow->localEulerAngles(), (Vec3{0, 0, 180}));
    // The follower has no fade of its own: it takes the step's alpha, which runs from 0 to the 1
    // captured from the card.
    EXPECT_EQ(shadow->findComponent<Image>()->color.a, 1);
}

TEST(CustomAnimator, UnknownSpriteNameClearsThePicture) {
    Table t;
    t.anim->spriteBox = {sprite("face")};
    Element* card = t.card("card");
    card->findComponent<WorldSprite>()->sprite = sprite("old");
    auto step = std::make_shared<CustomAnimation>(card, 0.0f);
    step->imageName = "missing";
    t.anim->AddAnimation(step);
    t.h.runFrames(1);
    EXPECT_EQ(card->findComponent<WorldSprite>()->sprite, nullptr);
    // The name is cleared once it has been applied, so later visits do not set the picture again.
    EXPECT_EQ(step->imageName, "");
}

TEST(CustomAnimator, OneShotScaleLandsOnTheFirstActiveVisitBeforeInterpolation) {
    Table t;
    Element* card = t.card("card");
    Element* shadow = t.card("shadow");
    auto step = t.move(card, 10, 0.1f);
    step->target2 = shadow;
    step->newScale = {0.5f, 0.5f, 1};
    // Queueing takes the count from 3 to 2, so the first active visit falls on frame 2 and frame 1
    // must leave the scale alone.
    step->idleFrames = 3;
    t.anim->AddAnimation(step);
    t.h.runFrames(1);
    EXPECT_EQ(card->localScale(), (Vec3{1, 1, 1}));
    t.h.runFrames(1);
    EXPECT_EQ(card->localScale(), (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(shadow->localScale(), (Vec3{0.5f, 0.5f, 1}));
    // Zero stands for no one-shot scale, so resetting the field keeps it from being applied twice.
    // The step's own start and end scales are equal and do not overwrite the result.
    EXPECT_EQ(step->newScale, Vec3{});
}

TEST(CustomAnimator, GroupAlphaFadesAndEndsOnItsTargetValue) {
    struct Case {
        float seconds;
        float from, to;
    } cases[] = {{0.1f, 1, 0}, {0.01f, 1, 0.5f}, {0.03f, 0, 0.6f}, {0.0f, 0.2f, 0.9f}};
    // 0.01 s ends partway through a 1/60 s frame: visit 2 stands at 1.67 times the duration, and
    // an unlimited fade from 1 to 0.5 would reach about 0.17.
    for (const Case& c : cases) {
        Table t;
        auto* group = Element::create("panel")->addComponent<GroupAlpha>();
        // Set before the step is built, which takes this value as the start of the fade.
        group->setAlpha(c.from);
        auto step = std::make_shared<CustomAnimation>(group, c.seconds);
        step->alpha2 = c.to;
        t.anim->AddAnimation(step);
        t.h.runFrames(1);
        EXPECT_FLOAT_EQ(group->alpha(), c.from) << c.seconds; // the start state first
        // Nine frames in all outlast the longest case, 0.1 s, which completes on visit 7.
        t.h.runFrames(8);
        EXPECT_TRUE(t.anim->animations.empty());
        // A last visit past the end (0.01 s at 1/60 s frames) does not overshoot the fade.
        EXPECT_FLOAT_EQ(group->alpha(), c.to) << c.seconds;
    }
}

TEST(CustomAnimator, ConstructorsCaptureTheCurrentState) {
    Table t;
    Element* parent = Element::create("seat");
    parent->setLocalPosition({5, 0, 0});
    Element* e = Element::create("label", parent);
    auto* label = e->addComponent<Label>();
    label->color.a = 0.25f;
    e->setLocalPosition({1, 2, 3});
    e->setLocalScale({2, 2, 2});
    e->setLocalEulerAngles({0, 0, 30});
    CustomAnimation fromLabel(label, 0.3f);
    EXPECT_TRUE(fromLabel.target == e);
    EXPECT_EQ(fromLabel.position1, (Vec3{1, 2, 3}));
    EXPECT_EQ(fromLabel.position2, (Vec3{1, 2, 3}));
    // The parent stands at x 5 and the label at local x 1, which makes 6 in world space.
    EXPECT_TRUE(approxEqual(fromLabel.worldPosition1, Vec3{6, 2, 3}));
    EXPECT_EQ(fromLabel.scale2, (Vec3{2, 2, 2}));
    EXPECT_EQ(fromLabel.rotation1, (Vec3{0, 0, 30}));
    EXPECT_FLOAT_EQ(fromLabel.alpha2, 0.25f);
    EXPECT_FLOAT_EQ(fromLabel.duration(), 0.3f);
    EXPECT_EQ(fromLabel.newScale, Vec3{});
    EXPECT_FALSE(fromLabel.async);

    // The cast picks the element constructor; a bare nullptr would fit the label and group ones as
    // well.
    CustomAnimation none(static_cast<Element*>(nullptr), 0.3f);
    EXPECT_FALSE(none.target);
    // A string builds a sound step without a duration.
    CustomAnimation sound(std::string("fold_hero"));
    EXPECT_EQ(sound.soundName, "fold_hero");
    EXPECT_EQ(sound.duration(), 0);
}

TEST(CustomAnimator, GetSpriteFindsTheFirstByNameAndChecksIndices) {
    Table t;
    auto first = sprite("chip"), second = sprite("chip"), other = sprite("card");
    t.anim->spriteBox = {other, first, second};
    EXPECT_EQ(t.anim->GetSprite("chip"), first);
    // Names are matched with their case.
    EXPECT_EQ(t.anim->GetSprite("Chip"), nullptr);
    EXPECT_EQ(t.anim->GetSprite(0), other);
    EXPECT_EQ(t.anim->GetSprite(2), second);
    // An index past the end or below zero gives null instead of reading outside the box.
    EXPECT_EQ(t.anim->GetSprite(3), nullptr);
    EXPECT_EQ(t.anim->GetSprite(-1), nullptr);
}

TEST(CustomAnimator, InstantiatedAnimatorKeepsItsSpritesButNotTheQueue) {
    Table t;
    t.anim->spriteBox = {sprite("face")};
    t.anim->AddDelay(1.0f);
    Element* copy = Element::instantiate(*t.anim->element());
    auto* anim = copy->findComponent<CustomAnimator>();
    // Stops the test here on a missing component, since the lines below go through the pointer.
    ASSERT_NE(anim, nullptr);
    // The copy refers to the same sprite object, not to a duplicate of it.
    EXPECT_EQ(anim->GetSprite("face"), t.anim->GetSprite("face"));
    EXPECT_TRUE(anim->animations.empty());
}

TEST(CustomAnimator, MutedTableQueuesStepsButPlaysNothing) {
    Table t;
    StepSounds::noSound = true;
    t.anim->AddSound("chips");
    t.anim->AddEndMethod(t.record("E"));
    t.h.runFrames(4);
    EXPECT_EQ(marrowby::testing::soundRequestCount(t.h), 0);
    // The silent step still takes its two frames, so muting does not shift what follows: E is
    // first visited on 3 and runs on 4.
    EXPECT_EQ(t.frameOf("E"), 4);
}
