// The pointer and gesture components driven frame by frame: hold timings, messages to the
// parent, pans that absorbers block, pinches that clamp (and keep a mirror image mirrored),
// the slide-down panel, the density-scaled drag threshold and the scroll listener.
#include "components/AspectRatioKeeper.h"
#include "components/BasicButton.h"
#include "components/EventUtil.h"
#include "components/InputAbsorber.h"
#include "components/OneFingerGestures.h"
#include "components/PointerHeldGUI.h"
#include "components/PointerHeldNonGUI.h"
#include "components/ScrollListener.h"
#include "components/SetDragThreshold.h"
#include "components/SlidableDown.h"
#include "components/SlideableAlpha.h"
#include "components/TwoFingerGestures.h"
#include "foundation/Util.h"
#include "platform/core/Visuals.h"
#include "support/Scene.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::test;

// ---- BasicButton
// ---------------------------------------------------------------------------------

namespace {
// A button covering x 200 to 320 and y 300 to 360, with a counter for its action. The action
// captures this, so the fixture must stay where it was built.
struct Tappable {
    Harness h;
    Element* button = box(fullScreen(), "deal", 200, 300, 120, 60);
    int taps = 0;
    Tappable() {
        button->addComponent<BasicButton>(
            [this](BasicButton& b) { b.action = [this] { ++taps; }; });
        h.runFrames(1);
    }
    // Press at from, move to to over a few frames, release there.
    void press(Vec2 from, Vec2 to) { h.dragAt(from, to, 3); }
};
} // namespace

TEST(BasicButton, ATapThatMovesLessThanFifteenPixelsFires) {
    struct Case {
        Vec2 move;
        bool fires;
    };
    // The limit applies to the straight-line distance and excludes 15 itself. The diagonal case
    // moves 11 on each axis, under the limit on either one, yet √(121 + 121) is about 15.6 and it
    // must not fire.
    const Case cases[] = {{{0, 0}, true},   {{14, 0}, true},  {{0, -14}, true},
                          {{15, 0}, false}, {{0, 15}, false}, {{11, 11}, false}}; // 15.6 px
    for (const Case& c : cases) {
        Tappable t;
        // Each of these moves ends inside the button, so the distance is what decides, not leaving
        // the button.
        t.press({230, 320}, Vec2{230, 320} + c.move);
        EXPECT_EQ(t.taps, c.fires ? 1 : 0) << c.move.x << ", " << c.move.y;
    }
}

TEST(BasicButton, NothingFiresWhileADialogIsUp) {
    Tappable t;
    // The flag is static and outlives the fixture, so it has to go back to false before the test
    // ends or later taps would be blocked too. The second press is the same tap, which shows that
    // the flag alone made the difference.
    Iris::alertVisible = true;
    t.press({230, 320}, {230, 320});
    EXPECT_EQ(t.taps, 0);
    Iris::alertVisible = false;
    t.press({230, 320}, {230, 320});
    EXPECT_EQ(t.taps, 1);
}

TEST(BasicButton, APressLetGoOutsideIsAbandoned) {
    Tappable t;
    t.press({230, 320}, {600, 900}); // carried off and released elsewhere
    // A later press slides in at the far end and is let go near where the first one began:
    // it moved 78 px over the button, so it is a drag, not the first press completed.
    t.h.pointerDown({600, 330});
    t.h.runFrames(1);
    t.h.pointerMove({310, 330});
    t.h.runFrames(1);
    // This point is less than 3 px from where the abandoned press began. If that old start were
    // still remembered, the release would pass as a tap; measured from where this press entered
    // the button, it has moved 310 - 232 = 78 px.
    t.h.pointerMove({232, 322});
    t.h.runFrames(1);
    t.h.pointerUp();
    t.h.runFrames(1);
    EXPECT_EQ(t.taps, 0);
    // An ordinary tap afterwards shows that abandoning a press does not leave the button stuck.
    t.press({230, 320}, {232, 322});
    EXPECT_EQ(t.taps, 1);
}

// ---- PointerHeldGUI -----------------------------------------------------------------------------

namespace {
// Runs at 100 frames a second, so each frame is 10 ms and firing times can be compared exactly.
// Each firing is logged relative to the latest press.
struct HeldButton {
    Harness h{at100fps()};
    Element* button;
    PointerHeldGUI* held;
    std::vector<int64_t> fired; // ms since the press
    int64_t pressedAt = 0;

    HeldButton() {
        button = box(fullScreen(), "key", 100, 100, 80, 80);
        button->addComponent<Image>();
        held = button->addComponent<PointerHeldGUI>([this](PointerHeldGUI& p) {
            p.action = [this] { fired.push_back(Util::now() - pressedAt); };
        });
        runTimed(h, 1);
    }
    // The clock is moved on by hand before the press time is noted, so the frame that handles the
    // press reads that same time and the first firing is logged as 0.
    void press() {
        h.pointerDown(Harness::screenPoint(*button, button->rect().center()));
        h.clock().advance(10);
        pressedAt = Util::now();
        h.runFrames(1);
    }
};
} // namespace

TEST(PointerHeldGUI, FiresAtOnceThenAfterTheFirstDelayThenEverySecondDelay) {
    HeldButton b;
    b.press();
    // With the press frame before them, these 199 frames reach 1990 ms. The repeats are 510 ms
    // apart after the first at 760, so the next would come at 2290 and just four are expected.
    runTimed(b.h, 199); // held for 2 s
    // Each repeat comes on the first 10 ms frame past its delay.
    EXPECT_EQ(b.fired, (std::vector<int64_t>{0, 760, 1270, 1780}));

    b.h.pointerUp();
    // One second is longer than the gap between repeats, so a hold that survived the release would
    // add to the list.
    runTimed(b.h, 100);
    EXPECT_EQ(b.fired.size(), 4u) << "nothing after the release";

    b.fired.clear();
    b.press();
    // 790 ms is enough for the first repeat at 760 and too short for another. A hold that resumed
    // with the shorter repeat delay would have fired before 760.
    runTimed(b.h, 79);
    EXPECT_EQ(b.fired, (std::vector<int64_t>{0, 760})) << "a new press starts from the first delay";
}

TEST(PointerHeldGUI, AReleaseOffTheElementStillEndsTheHold) {
    HeldButton b;
    b.press();
    // The finger leaves the key, which ends at x 180, well before the first repeat is due. The
    // release then happens where the key is not under the pointer, and the 1.5 s that follow would
    // show any repeat still running.
    b.h.pointerMove({600, 900});
    runTimed(b.h, 10);
    b.h.pointerUp();
    runTimed(b.h, 150);
    EXPECT_EQ(b.fired, (std::vector<int64_t>{0}));
}

// ---- PointerHeldNonGUI --------------------------------------------------------------------------

namespace {
// Sits on the parent and writes down the messages the key sends up. It carries its own clock
// function so that hold times are counted from the fixture's zero and not from the process clock.
struct Listener : Component, PointerHeldReceiver {
    std::vector<std::string>* journal = nullptr;
    std::function<int64_t()> clock;
    void PointerHeld(const std::string& id) override {
        journal->push_back("held " + id + " " + std::to_string(clock()));
    }
    void PointerReleased(const std::string& id) override { journal->push_back("released " + id); }
};

// A key inside a row that holds the listener. The two constructor arguments are the conditions
// under which the key is expected to keep quiet: the alpha of the row's image and the key's own
// switch.
struct HeldKey {
    Harness h{at100fps()};
    std::vector<std::string> journal;
    Element* parent;
    Element* key;
    int64_t t0 = 0;

    explicit HeldKey(float parentAlpha = 1, bool disabled = false) {
        parent = box(fullScreen(), "row", 0, 0, 640, 200);
        parent->addComponent<Image>([&](Image& i) { i.color = Color(1, 1, 1, parentAlpha); });
        parent->addComponent<Listener>([this](Listener& l) {
            l.journal = &journal;
            l.clock = [this] { return Util::now() - t0; };
        });
        key = box(parent, "key", 100, 50, 80, 80);
        key->addComponent<PointerHeldNonGUI>([&](PointerHeldNonGUI& p) {
            p.id = "e";
            p.disabled = disabled;
        });
        runTimed(h, 1);
        // Time zero is taken after the setup frame, so a press made next is seen on the frame at
        // 10 ms.
        t0 = Util::now();
    }
    // The centre of the key in screen coordinates, which is what the pointer calls expect.
    Vec2 inside() const { return Harness::screenPoint(*key, key->rect().center()); }
};
} // namespace

TEST(PointerHeldNonGUI, TellsTheParentOnceAfterTheDelayAndOnRelease) {
    HeldKey k;
    k.h.pointerDown(k.inside());
    runTimed(k.h, 150); // pressed at 10 ms, held for 1.5 s
    k.h.pointerUp();
    runTimed(k.h, 2);
    // The press is seen at 10 ms and the message comes 760 ms later, at 770. The hold goes on to
    // 1500 ms without a second message, unlike the repeating component above.
    EXPECT_EQ(k.journal, (std::vector<std::string>{"held e 770", "released e"}));
}

TEST(PointerHeldNonGUI, AShortPressOnlyReleases) {
    HeldKey k;
    k.h.pointerDown(k.inside());
    // 500 ms falls short of the 760 ms that a hold takes to be reported, so the release stands
    // alone in the journal.
    runTimed(k.h, 50);
    k.h.pointerUp();
    runTimed(k.h, 2);
    EXPECT_EQ(k.journal, (std::vector<std::string>{"released e"}));
}

TEST(PointerHeldNonGUI, ATransparentParentOrADisabledKeyHearsNothing) {
    // Each pair changes one condition and leaves the other normal, so either of them must be
    // enough by itself. The hold is long enough that both the held and the released message would
    // otherwise appear.
    for (auto [alpha, disabled] : {std::pair{0.0f, false}, std::pair{1.0f, true}}) {
        HeldKey k(alpha, disabled);
        k.h.pointerDown(k.inside());
        runTimed(k.h, 150);
        k.h.pointerUp();
        runTimed(k.h, 2);
        EXPECT_TRUE(k.journal.empty()) << "alpha " << alpha << ", disabled " << disabled;
    }
}

TEST(PointerHeldNonGUI, AFingerSlidingOntoTheKeyIsTimedFromWhereItArrives) {
    HeldKey k;
    // The point lies on the row but to the right of the key, which ends at x 180. The first second
    // of the press therefore must not count towards the hold.
    k.h.pointerDown({500, 100}); // elsewhere on the row
    runTimed(k.h, 100);
    k.h.pointerMove(k.inside());
    runTimed(k.h, 50);
    // The finger has been down for 1.5 s by now but on the key for about 0.5 s.
    EXPECT_TRUE(k.journal.empty()) << "not held on the key for long yet";
    runTimed(k.h, 50);
    // The key first sees the finger at 1010 ms, and 1010 + 760 = 1770.
    EXPECT_EQ(k.journal, (std::vector<std::string>{"held e 1770"}));
}

// ---- OneFingerGestures / InputAbsorber ----------------------------------------------------------

namespace {
// A picture that can be panned with a small absorber inside it. The absorber's position is
// relative to the picture, so on the screen it covers x 350 to 400 and y 450 to 500.
struct Pan {
    Harness h;
    Element* canvas = fullScreen();
    Element* picture = box(canvas, "picture", 100, 200, 300, 300);
    Element* absorber = box(picture, "close", 250, 250, 50, 50);
    OneFingerGestures* pan;
    Pan() {
        absorber->addComponent<InputAbsorber>();
        pan = picture->addComponent<OneFingerGestures>();
        h.runFrames(1);
    }
};
} // namespace

TEST(OneFingerGestures, ThePressedPointStaysUnderTheFinger) {
    Pan p;
    p.h.dragAt({150, 250}, {210, 190}, 6);
    // The finger moves by (60, -60) and the picture by the same amount, from (100, 200) to (160,
    // 140).
    EXPECT_TRUE(approxEqual(p.picture->position(), {160, 140, 0}));
    p.h.runFrames(2);
    EXPECT_FALSE(p.pan->panning()) << "released";

    // Reset returns to the place the picture had before the pan, not to where the last drag began.
    p.pan->Reset();
    EXPECT_TRUE(approxEqual(p.picture->position(), {100, 200, 0}));
}

TEST(OneFingerGestures, PressesOnAnAbsorberOrWithTwoFingersDoNotPan) {
    Pan p;
    // The press decides: once it lands on the absorber, sliding onto the bare picture does not
    // start a pan, although the finger ends 70 px to the left and 170 px lower.
    p.h.dragAt({370, 470}, {300, 300}, 5); // starts on the absorber, slides off it
    EXPECT_TRUE(approxEqual(p.picture->position(), {100, 200, 0}));
    // The flag is static and shared, so if it stayed set it would go on blocking presses that have
    // nothing to do with the absorber.
    EXPECT_FALSE(InputAbsorber::inputAbsorbed) << "cleared after every frame";

    p.h.pointerDown({150, 250});
    // Pointer and touch list are fed side by side, with the pointer standing for the first finger.
    // The pointer then moves 100 px, which would carry the picture to x 200 if the second finger
    // were not taken into account.
    p.h.engine().input().feedTouches({{150, 250}, {300, 300}});
    p.h.runFrames(1);
    p.h.pointerMove({250, 250});
    p.h.engine().input().feedTouches({{250, 250}, {300, 300}});
    p.h.runFrames(1);
    EXPECT_TRUE(approxEqual(p.picture->position(), {100, 200, 0})) << "two fingers are a pinch";
}

// ---- TwoFingerGestures --------------------------------------------------------------------------

namespace {
// A 100 by 100 picture in the middle of the screen, at (320, 480). The first frame with two
// fingers sets the starting spread, and the frames after it are measured against that.
struct Pinch {
    Harness h;
    Element* picture;
    TwoFingerGestures* gestures;
    explicit Pinch(Vec3 scale = {1, 1, 1}, bool canRotate = false) {
        picture = Element::create("picture", fullScreen());
        picture->setSizeDelta({100, 100});
        picture->setLocalScale(scale);
        gestures = picture->addComponent<TwoFingerGestures>(
            [&](TwoFingerGestures& t) { t.canRotate = canRotate; });
        h.runFrames(1);
    }
    // Two fingers either side of c, half a apart, along the x axis.
    void fingers(Vec2 c, float half) {
        h.engine().input().feedTouches({{c.x - half, c.y}, {c.x + half, c.y}});
        h.runFrames(1);
    }
    // An empty touch list is how the fingers leave. The frame lets the component see that and end
    // the pinch.
    void lift() {
        h.engine().input().feedTouches({});
        h.runFrames(1);
    }
};
} // namespace

// The factor is the spread's ratio squared: from 10 to 20 it is 2² = 4, from 10 to 5 it is 0.25.
// The limits of 0.5 and 30 apply to the magnitude and the sign is put back, so -1 pinched a
// hundredfold ends at -30 and not at 0.5.
TEST(TwoFingerGestures, ScalesByTheSquareOfTheSpreadAndClampsToItsLimits) {
    struct Case {
        Vec3 scale;
        float to; // finger half-distance after starting at 10
        Vec2 expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, 20, {4, 4}},      {{1, 1, 1}, 100, {30, 30}}, // 100 wanted, stops at 30
        {{1, 1, 1}, 5, {0.5f, 0.5f}},                             // 0.25 wanted, stops at 0.5
        {{-1, 1, 1}, 20, {-4, 4}},                                // mirrored stays mirrored
        {{-1, 1, 1}, 100, {-30, 30}}, {{2, -3, 1}, 10, {2, -3}},  // no spread, no change
    };
    for (const Case& c : cases) {
        Pinch p(c.scale);
        p.fingers({320, 480}, 10);
        // The midpoint stays where it was, so the scale is all that this second frame changes.
        p.fingers({320, 480}, c.to);
        EXPECT_NEAR(p.picture->localScale().x, c.expected.x, 1e-4f) << c.to;
        EXPECT_NEAR(p.picture->localScale().y, c.expected.y, 1e-4f) << c.to;
        EXPECT_FLOAT_EQ(p.picture->localScale().z, 1);
    }
}

TEST(TwoFingerGestures, ANewPinchStartsFromTheScaleTheLastOneLeft) {
    Pinch p;
    p.fingers({320, 480}, 10);
    p.fingers({320, 480}, 20);
    // Without lifting, the frame at 40 would continue the first pinch instead of setting a new
    // starting spread.
    p.lift();
    EXPECT_FALSE(p.gestures->pinching());
    p.fingers({320, 480}, 40);
    p.fingers({320, 480}, 60); // 1.5 × spread
    // The first pinch leaves a scale of 4. The second goes from 40 to 60, so the factor is 1.5² =
    // 2.25 and the result 9. The step from 20 to 40 between the two pinches must not count.
    EXPECT_NEAR(p.picture->localScale().x, 4 * 2.25f, 1e-3f);
}

TEST(TwoFingerGestures, ThePointBetweenTheFingersFollowsTheirMidpoint) {
    Pinch p;
    p.fingers({330, 490}, 10); // 10 right and 10 up of the centre
    // The midpoint moves to (400, 300) while the scale becomes 4. The gripped point is then 40 off
    // the centre on each axis, which puts the centre at (400 - 40, 300 - 40) = (360, 260).
    p.fingers({400, 300}, 20);
    // The point that was 10, 10 off the centre is now 40, 40 off it at four times the scale.
    EXPECT_TRUE(approxEqual(p.picture->position(), {360, 260, 0}, 1e-3f));

    p.gestures->Reset();
    EXPECT_TRUE(approxEqual(p.picture->position(), {320, 480, 0}));
    EXPECT_EQ(p.picture->localScale(), Vec3(1, 1, 1));
}

TEST(TwoFingerGestures, TurnsWithTheFingersWhenAllowed) {
    Pinch p({1, 1, 1}, true);
    p.h.engine().input().feedTouches({{300, 480}, {340, 480}});
    p.h.runFrames(1);
    // The line from the first finger to the second turns from (40, 0) to (0, 40), with y pointing
    // up. Length and midpoint stay the same, so neither scaling nor moving mixes with the turn.
    p.h.engine().input().feedTouches({{320, 460}, {320, 500}}); // a quarter turn anticlockwise
    p.h.runFrames(1);
    EXPECT_NEAR(p.picture->localEulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(p.picture->localScale().x, 1, 1e-4f);
}

// A keeper that set the size again on later frames would undo a pinch, so the gestures have to
// switch it off. They do so after it has run once, which keeps the shape it gave the picture.
TEST(TwoFingerGestures, SwitchesOffAnAspectKeeperAndPinsTheSizeWhereItStands) {
    Harness h;
    Element* frame = box(fullScreen(), "frame", 100, 100, 400, 400);
    Element* picture = Element::create("picture", frame);
    picture->setAnchors({0, 0}, {1, 1});
    // The insets leave 360 by 320 inside the frame, and the keeper's ratio of 2 brings the height
    // down to 360 / 2 = 180.
    picture->setOffsetMin({20, 40});
    picture->setOffsetMax({-20, -40});
    auto* keeper =
        picture->addComponent<AspectRatioKeeper>([](AspectRatioKeeper& k) { k.aspectRatio = 2; });
    picture->addComponent<TwoFingerGestures>();
    h.runFrames(1);
    const Rect before = picture->worldRect();
    EXPECT_FLOAT_EQ(before.width, 360);
    EXPECT_FLOAT_EQ(before.height, 180) << "the keeper ran before the gestures took over";
    // The second frame is the one in which the takeover shows: the keeper is off and the anchors
    // have drawn together at the centre.
    h.runFrames(1);
    EXPECT_FALSE(keeper->enabled());
    EXPECT_EQ(picture->anchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->anchorMax(), Vec2(0.5f, 0.5f));
    // With stretched anchors and insets of 20 the picture would now be 200 - 40 = 160 wide.
    // Keeping its former size shows that it no longer depends on the frame's.
    frame->setSizeDelta({200, 600});
    h.runFrames(1);
    const Rect after = picture->worldRect();
    EXPECT_EQ(after.size(), before.size()) << "no longer stretched by the frame or the keeper";
    EXPECT_TRUE(approxEqual(after.center(), frame->worldRect().center()))
        << "hangs from its centre";
}

// ---- SlidableDown -------------------------------------------------------------------------------

namespace {
// A panel 300 high fixed to the bottom of the screen, with a strip 60 high resting on its top
// edge. Counters record how often each of the two end events fires.
struct Panel {
    Harness h;
    Element* panel;
    Element* above;
    SlidableDown* slide;
    int hidden = 0, shown = 0;
    Panel() {
        Element* canvas = fullScreen();
        panel = Element::create("keyboard", canvas);
        panel->setAnchors({0, 0}, {1, 0});
        panel->setPivot({0.5f, 0});
        panel->setSizeDelta({0, 300});
        panel->setAnchoredPosition({0, 0});
        above = Element::create("suggestions", canvas);
        above->setAnchors({0, 0}, {1, 0});
        above->setPivot({0.5f, 0});
        above->setSizeDelta({0, 60});
        above->setAnchoredPosition({0, 300});
        slide = panel->addComponent<SlidableDown>([this](SlidableDown& s) {
            s.disabled = false;
            s.aboveRT = above;
            s.eventWhenHidden = [this] { ++hidden; };
            s.eventWhenShown = [this] { ++shown; };
        });
        h.runFrames(1);
    }
    // The height of the panel's lower edge above the bottom of the screen: 0 at rest and -300 when
    // it is fully hidden.
    float bottom() const { return panel->offsetMin().y; }
    float aboveBottom() const { return above->offsetMin().y; }
};
} // namespace

TEST(SlidableDown, PushedBelowHalfItClosesAndTheElementAboveComesDown) {
    Panel p;
    // The press starts 100 px above the panel's top edge at 300, so the finger comes down onto the
    // panel from outside.
    p.h.pointerDown({320, 400});
    p.h.runFrames(1);
    for (float y = 370; y >= 100; y -= 30) {
        p.h.pointerMove({320, y});
        p.h.runFrames(1);
    }
    EXPECT_TRUE(SlidableDown::mouseWasDragged);
    // At y 100 the top edge is at 90, which leaves 90 of the 300 showing. That is less than half,
    // so letting go closes the panel.
    EXPECT_FLOAT_EQ(p.panel->worldRect().yMax(), 90) << "the top edge 10 px below the finger";
    EXPECT_FLOAT_EQ(p.aboveBottom(), 90) << "resting on the visible top";
    p.h.pointerUp();
    p.h.runFrames(1);
    EXPECT_TRUE(p.h.logged("CLOSE"));
    // The panel goes its whole height below the screen within the frame after the release, and the
    // strip comes down to the bottom edge in the same frame.
    EXPECT_FLOAT_EQ(p.bottom(), -300);
    EXPECT_FLOAT_EQ(p.aboveBottom(), 0);
    EXPECT_TRUE(p.slide->isHidden);
    EXPECT_EQ(p.hidden, 1);
    EXPECT_EQ(p.panel->rect().height, 300) << "slid, not squashed";
}

TEST(SlidableDown, ReleasedMoreThanHalfShowingItReturnsToFullHeight) {
    Panel p;
    // The finger stops at 200, so the top edge is at 190. That is more than half of 300, and the
    // panel goes back up instead of closing.
    p.h.dragAt({320, 400}, {320, 200}, 10);
    EXPECT_TRUE(p.h.logged("OPEN"));
    EXPECT_FALSE(p.h.logged("CLOSE"));
    EXPECT_FLOAT_EQ(p.bottom(), 0);
    EXPECT_FLOAT_EQ(p.aboveBottom(), 300);
    EXPECT_TRUE(p.slide->returnedToFullSize);
    EXPECT_EQ(p.shown, 1);
}

TEST(SlidableDown, ComingBackUpRaisesItButNeverAboveItsRest) {
    Panel p;
    p.h.pointerDown({320, 400});
    p.h.runFrames(1);
    // The finger goes down to 120, which puts the top edge at 110, and then back up to 250 within
    // the same press. The panel has to follow it upwards to 250 - 10 = 240.
    for (float y : {300.0f, 200.0f, 120.0f, 250.0f}) {
        p.h.pointerMove({320, y});
        p.h.runFrames(1);
    }
    EXPECT_FLOAT_EQ(p.panel->worldRect().yMax(), 240);
    // Following the finger here would put the top edge at 690. It stops at 300, the resting
    // height, and the strip stops with it.
    p.h.pointerMove({320, 700});
    p.h.runFrames(1);
    EXPECT_FLOAT_EQ(p.bottom(), 0);
    EXPECT_FLOAT_EQ(p.aboveBottom(), 300);
}

TEST(SlidableDown, DragsThatStartOnThePanelLeaveItWhereItIs) {
    Panel p;
    p.h.pointerDown({320, 250}); // on the panel, not above it
    p.h.runFrames(1);
    // The finger ends at 40, far enough down to close the panel had the press begun above it.
    // Neither the drag nor the release may move it.
    for (float y = 220; y >= 40; y -= 30) {
        p.h.pointerMove({320, y});
        p.h.runFrames(1);
    }
    EXPECT_FLOAT_EQ(p.bottom(), 0);
    p.h.pointerUp();
    p.h.runFrames(1);
    EXPECT_FLOAT_EQ(p.bottom(), 0);
    EXPECT_FALSE(p.h.logged("CLOSE"));
}

// ---- SlideableAlpha / EventUtil -----------------------------------------------------------------

TEST(SlideableAlpha, FadesItsElementAsTheSliderIsDragged) {
    Harness h;
    Element* canvas = fullScreen();
    Element* shade = Element::create("shade", canvas);
    auto* image = shade->addComponent<Image>();
    Element* track = box(canvas, "track", 100, 100, 200, 20);
    auto* slider = track->addComponent<Slider>();
    auto* fade = shade->addComponent<SlideableAlpha>([&](SlideableAlpha& a) { a.slider = slider; });
    // The callback is set once both objects exist. It ignores the value it is handed, since the
    // fader holds the slider and can read it from there.
    slider->onValueChanged = [fade](float) { fade->UpdateAlpha(); };
    h.runFrames(1);

    // The track runs from x 100 to 300, so 150 is 50 / 200 = 0.25 of the way. The press alone sets
    // the value, before any drag.
    h.pointerDown({150, 110});
    h.runFrames(1);
    EXPECT_TRUE(EventUtil::mouseDown());
    EXPECT_NEAR(image->color.a, 0.25f, 1e-5f) << "pressed a quarter of the way along";
    // 400 lies 100 px past the end of the track, so the value has to stop at 1.
    h.pointerMove({400, 110});
    h.runFrames(1);
    h.pointerUp();
    h.runFrames(1);
    EXPECT_FALSE(EventUtil::mouseDown());
    EXPECT_FLOAT_EQ(image->color.a, 1) << "dragged past the end: the maximum";
    EXPECT_EQ(image->color.r, 1) << "only the alpha changes";
}

// ---- SetDragThreshold ---------------------------------------------------------------------------

TEST(SetDragThreshold, ScalesTheThresholdWithTheScreensDensity) {
    struct Case {
        float dpi;
        int expected;
    };
    // The expected values fit the density divided by 20 and rounded: 326 gives 16.3 and so 16, 440
    // gives 22. For 90 the quotient is 4.5, halfway between two integers, and the even one is
    // taken.
    const Case cases[] = {
        {100, 5}, {326, 16}, {440, 22}, {90, 4}, // 4.5 goes to the even neighbour
        {0, 10},                                 // unknown density: the default stays
    };
    for (const Case& c : cases) {
        Harness h;
        h.screen().setDpi(c.dpi);
        // No frame is run, so the threshold has to be set while the component is being added.
        Element::create("events")->addComponent<SetDragThreshold>();
        EXPECT_EQ(h.engine().events().dragThreshold(), c.expected) << c.dpi;
        // The message must appear for the unknown density and be absent for the others, so the
        // comparison checks both directions.
        EXPECT_EQ(h.logged("drag threshold left at 10"), c.dpi == 0) << c.dpi;
    }
}

TEST(SetDragThreshold, WaitsToBeAskedWhenNotRunOnAwake) {
    Harness h;
    h.screen().setDpi(440);
    // The setting is made in the setup function, which has to run before the component wakes; set
    // afterwards, it would come too late to hold the threshold at 10.
    auto* s = Element::create("events")->addComponent<SetDragThreshold>(
        [](SetDragThreshold& d) { d.runOnAwake = false; });
    EXPECT_EQ(h.engine().events().dragThreshold(), 10);
    s->apply();
    EXPECT_EQ(h.engine().events().dragThreshold(), 22);
}

// ---- ScrollListener -----------------------------------------------------------------------------

TEST(ScrollListener, FiresOnEveryFrameItLiesMoreThanOneAwayFromItsStart) {
    // The row starts at (10, 500), and later positions are compared with that start, not with the
    // previous frame.
    Harness h;
    Element* row = box(fullScreen(), "row", 10, 500, 100, 20);
    int fired = 0;
    row->addComponent<ScrollListener>([&](ScrollListener& s) { s.action = [&] { ++fired; }; });
    h.runFrames(2);
    EXPECT_EQ(fired, 0);
    row->setAnchoredPosition({10, 501});
    h.runFrames(2);
    EXPECT_EQ(fired, 0) << "one unit is not a scroll";
    // Now x is 1.5 away from its start, beyond the limit. The row then lies still, yet the action
    // fires in each of the three frames, so it must be able to stand being called repeatedly.
    row->setAnchoredPosition({8.5f, 501});
    h.runFrames(3);
    EXPECT_EQ(fired, 3);
}
