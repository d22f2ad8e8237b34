// The layout components on screens of different shapes: the safe area, aspect-kept bodies,
// narrow-screen pulls and shrinks, proportions kept through parent resizes, tablet-only
// placements, grids and followers.
#include "components/AlignHorizontal.h"
#include "components/ApplySafeArea.h"
#include "components/BodySizer.h"
#include "components/FixedPosition.h"
#include "components/FixedScale.h"
#include "components/GridLayout.h"
#include "components/GridLayoutAdjuster.h"
#include "components/HorizontalMargin.h"
#include "components/MatchLeftEdgeAndWidth.h"
#include "components/MatchWorldPosition.h"
#include "components/ProportionalLayout.h"
#include "components/SetConditionalTransform.h"
#include "platform/core/CanvasScaler.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

using namespace marrowby;
using namespace marrowby::test;

namespace {
// Starts from the harness's default options and replaces just the two dimensions, so whatever else
// the options hold keeps its default in each test that asks for another shape.
Harness::Options screenOf(int w, int h) {
    Harness::Options o;
    o.width = w;
    o.height = h;
    return o;
}

// Compares each axis on its own with a tolerance of 0.002 units, which absorbs the rounding left
// by canvas scale factors and fractions. The label is printed on failure, so a loop over cases can
// tell which one broke.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 2e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 2e-3f) << what;
}
} // namespace

// ---- ApplySafeArea ------------------------------------------------------------------------------

TEST(ApplySafeArea, OnTheReferenceScreenTheInsetsAreThePixels) {
    Harness h;
    // The rectangle is x, y, width, height from the lower-left corner. On the 640 by 960 default
    // screen that leaves 640 - 10 - 600 = 30 on the right and 960 - 20 - 900 = 40 at the top.
    h.screen().setSafeArea({10, 20, 600, 900}); // 30 off the right, 40 off the top
    Element* canvas = Element::create("canvas");
    canvas->addComponent<CanvasScaler>();
    Element* safe = Element::create("safe", canvas);
    // Stretched anchors with a zero size delta make the element start out covering its parent, and
    // they make the offsets below read as insets from the parent's edges.
    safe->setAnchors({0, 0}, {1, 1});
    safe->setSizeDelta({0, 0});
    safe->addComponent<ApplySafeArea>();
    h.runFrames(1);
    expectNear(safe->offsetMin(), {10, 20}, "lower-left");
    // An upper-right offset is measured from the parent's upper-right corner, so an inset there is
    // negative.
    expectNear(safe->offsetMax(), {-30, -40}, "upper-right: the far edges only");
}

// Crosses four screen shapes with three kinds of canvas. A canvas that scales its units needs
// different offsets for the same pixels, so the check is made on the world rectangle, where the
// answer is the safe area itself.
TEST(ApplySafeArea, CoversExactlyTheSafeAreaOnEveryScreenAndCanvas) {
    struct Shape {
        int w, h;
        Rect safe;
    };
    // The insets differ from edge to edge, so mixing up two edges shows. In the second row 102 is
    // lost at the bottom and 2340 - 102 - 2106 = 132 at the top; in the third, 30 on the left and
    // 50 on the right.
    const Shape screens[] = {
        {640, 960, {0, 0, 640, 960}},
        {1080, 2340, {0, 102, 1080, 2106}}, // notch at the top, home bar at the bottom
        {1080, 2340, {30, 0, 1000, 2340}},  // rounded sides
        {1536, 2048, {0, 40, 1536, 1968}},
    };
    enum class Canvas { Pixels, MatchWidth, MatchHeight };
    for (const Shape& sc : screens) {
        for (Canvas kind : {Canvas::Pixels, Canvas::MatchWidth, Canvas::MatchHeight}) {
            Harness h(screenOf(sc.w, sc.h));
            h.screen().setSafeArea(sc.safe);
            Element* canvas = nullptr;
            if (kind == Canvas::Pixels) {
                canvas = fullScreen();
            } else {
                canvas = Element::create("canvas");
                // Matching the width or the height gives different scale factors on a tall screen.
                // Against the 640 by 960 reference, 1080 by 2340 is 1.6875 times as wide but
                // 2.4375 times as high, so offsets left in raw pixels would miss the safe area.
                canvas->addComponent<CanvasScaler>([&](CanvasScaler& c) {
                    c.matchWidthOrHeight = kind == Canvas::MatchHeight ? 1.0f : 0.0f;
                });
            }
            Element* safe = Element::create("safe", canvas);
            safe->setAnchors({0, 0}, {1, 1});
            safe->setSizeDelta({0, 0});
            safe->addComponent<ApplySafeArea>();
            h.runFrames(1);
            const Rect r = safe->worldRect();
            const std::string what = std::to_string(sc.w) + "x" + std::to_string(sc.h) +
                                     " canvas " + std::to_string(static_cast<int>(kind));
            expectNear(r.min(), sc.safe.min(), what.c_str());
            expectNear(r.max(), sc.safe.max(), what.c_str());
        }
    }
}

// One element lives through three screen states, which shows that the safe area is applied again
// after the first frame and not just once at the start.
TEST(ApplySafeArea, FollowsTheScreenWhenItTurnsOrResizes) {
    Harness h(screenOf(1080, 2340));
    h.screen().setSafeArea({0, 102, 1080, 2106});
    Element* canvas = Element::create("canvas");
    canvas->addComponent<CanvasScaler>(
        [](CanvasScaler& c) { c.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; });
    Element* safe = Element::create("safe", canvas);
    safe->setAnchors({0, 0}, {1, 1});
    safe->setSizeDelta({0, 0});
    safe->addComponent<ApplySafeArea>();
    h.runFrames(1);
    // Turned on its side: the notch is now on the left, the home bar along the bottom.
    h.screen().setSize(2340, 1080);
    // The area reaches the far corner, as 102 + 2238 = 2340 and 40 + 1040 = 1080, so after the
    // turn the upper-right insets have to go back to zero.
    h.screen().setSafeArea({102, 40, 2238, 1040});
    h.runFrames(1);
    expectNear(safe->worldRect().min(), {102, 40}, "turned: lower-left");
    expectNear(safe->worldRect().max(), {2340, 1080}, "turned: upper-right");
    // The same size with a new safe area (a bar shown) is followed too.
    h.screen().setSafeArea({0, 0, 2340, 1000});
    // The screen size is unchanged here, so a component that watched nothing but the size would
    // still show the previous area.
    h.runFrames(1);
    expectNear(safe->worldRect().max(), {2340, 1000}, "bar shown");
}

// ---- BodySizer ----------------------------------------------------------------------------------

TEST(BodySizer, LearnsTheRatioThenSpansTheParentLessItsMargins) {
    // With no ratio given, the sizer needs two frames: the first reads height over width from the
    // authored size, 150 / 300 = 0.5, and the second does the sizing. Changing the authored size
    // before that first frame would change the ratio it learns.
    Harness h;
    Element* parent = box(fullScreen(), "parent", 0, 0, 600, 800);
    Element* body = Element::create("body", parent);
    body->setSizeDelta({300, 150});
    auto* sizer = body->addComponent<BodySizer>();

    h.runFrames(1);
    EXPECT_FLOAT_EQ(sizer->heightRatio, 0.5f);
    EXPECT_TRUE(h.logged("SETTING RATIO: 300\t150\t0.5"));
    EXPECT_EQ(body->sizeDelta(), Vec2(300, 150)) << "the learning frame sizes nothing";

    h.runFrames(1);
    // The width is 600 × 0.96 = 576 and the height 576 × 0.5 = 288, which fits inside the parent's
    // 800.
    expectNear(body->sizeDelta(), {576, 288}, "600 less 2 % on each side, half as high");
}

// Spanning the width would give 576 by 288, higher than the parent's 200. The height then becomes
// the limit and the width follows from it: 200 / 0.5 = 400.
TEST(BodySizer, OnAShortParentKeepsTheRatioAndFillsTheHeight) {
    Harness h;
    Element* parent = box(fullScreen(), "parent", 0, 0, 600, 200);
    Element* body = Element::create("body", parent);
    body->setSizeDelta({300, 150});
    body->addComponent<BodySizer>();
    h.runFrames(2);
    expectNear(body->sizeDelta(), {400, 200}, "shrunk to the parent's height");
    EXPECT_FLOAT_EQ(body->rect().height / body->rect().width, 0.5f);
}

TEST(BodySizer, AnExplicitHeightReplacesTheComputedOne) {
    Harness h;
    Element* parent = box(fullScreen(), "parent", 0, 0, 600, 800);
    Element* body = Element::create("body", parent);
    body->setSizeDelta({100, 100});
    // The ratio is already set when the component starts, so there is no learning frame and a
    // single frame is enough. The computed height would be 576 × 0.5 = 288; the explicit 50
    // replaces it and leaves the width alone.
    body->addComponent<BodySizer>([](BodySizer& b) {
        b.heightRatio = 0.5f;
        b.explicitHeight = 50;
    });
    h.runFrames(1);
    expectNear(body->sizeDelta(), {576, 50}, "explicit height");
}

// ---- FixedPosition / FixedScale -----------------------------------------------------------------

TEST(FixedPositionAndScale, PullInAndShrinkOnlyOnScreensNarrowerThanTheTarget) {
    struct Case {
        int w, h;
        // The screen's width over height divided by the target's, held at 1 for wider screens. For
        // 1080 by 2340 it is 0.4615 / 0.6667, about 0.692, so x goes from 100 to about 69.2; for
        // 1536 by 2048 the quotient is 1.125 and 1 is expected.
        float a; // expected factor
    };
    const Case cases[] = {
        {640, 960, 1},                                  // the reference itself
        {1536, 2048, 1},                                // wider (a tablet): untouched
        {1080, 2340, (1080.0f / 2340) / (640.0f / 960)} // a tall phone
    };
    for (const Case& c : cases) {
        Harness h(screenOf(c.w, c.h));
        Element* e = Element::create("sprite");
        // Position and scale are set before the components are added, because the results are
        // checked without running a frame: the adjustment has to happen as the components start.
        e->setLocalPosition({100, 200, 5});
        e->setLocalScale({2, 3, 4});
        e->addComponent<FixedPosition>();
        e->addComponent<FixedScale>();
        // Depth is left out of the factor, so z stays 5 here and 4 in the scale below.
        EXPECT_TRUE(approxEqual(e->localPosition(), {100 * c.a, 200 * c.a, 5}))
            << c.w << "x" << c.h;
        EXPECT_TRUE(approxEqual(e->localScale(), {2 * c.a, 3 * c.a, 4})) << c.w << "x" << c.h;
    }
}

// ---- ProportionalLayout -------------------------------------------------------------------------

namespace {
// A parent of 400 by 300 with a stretched child whose four insets are known fractions of it. Tests
// change the parent's size and then compare the child's offsets with the same fractions of the new
// size.
struct Proportional {
    Harness h;
    Element* parent;
    Element* child;
    // Pivot and turn are applied before the component is added, so it takes its fractions from an
    // element that is already turned.
    explicit Proportional(Vec2 pivot = {0.5f, 0.5f}, float turn = 0) {
        parent = Element::create("parent");
        parent->setSizeDelta({400, 300});
        child = Element::create("child", parent);
        child->setAnchors({0, 0}, {1, 1});
        child->setPivot(pivot);
        // Insets: left 10 %, right 20 %, bottom 10 %, top 20 %.
        child->setOffsetMin({40, 30});
        child->setOffsetMax({-80, -60});
        child->setLocalEulerAngles({0, 0, turn});
        child->addComponent<ProportionalLayout>();
        h.runFrames(1);
    }
    // The second parameter is spelled out because h is the harness in this struct. The frame gives
    // the component its chance to see the new size.
    void resize(float w, float height) {
        parent->setSizeDelta({w, height});
        h.runFrames(1);
    }
    // The right and top offsets are negative because they are measured inwards from the
    // upper-right corner. At 800 by 600 the expected corners are (80, 60) and (-160, -120).
    void expectFractions(float w, float height, const char* what) {
        expectNear(child->offsetMin(), {0.1f * w, 0.1f * height}, what);
        expectNear(child->offsetMax(), {-0.2f * w, -0.2f * height}, what);
    }
};
} // namespace

TEST(ProportionalLayout, KeepsTheSameFractionsThroughSeveralResizes) {
    Proportional p;
    auto* layout = p.child->findComponent<ProportionalLayout>();
    EXPECT_NEAR(layout->left, 0.1f, 1e-5f);
    EXPECT_NEAR(layout->right, 0.2f, 1e-5f);
    EXPECT_NEAR(layout->top, 0.2f, 1e-5f);
    EXPECT_NEAR(layout->bottom, 0.1f, 1e-5f);
    // The shapes change in both directions and end on the starting 400 by 300, so an error that
    // builds up from one resize to the next would show in the last round.
    for (Vec2 size : {Vec2{800, 600}, Vec2{640, 1386}, Vec2{1536, 300}, Vec2{400, 300}}) {
        p.resize(size.x, size.y);
        p.expectFractions(size.x, size.y, "after a resize");
    }
}

TEST(ProportionalLayout, RecomputesOnlyWhenTheParentsSizeChanges) {
    Proportional p;
    p.resize(800, 600);
    // The offset should be (80, 60) at this size. Putting it at (1, 2) makes any recomputation
    // visible in the frames that follow.
    p.child->setOffsetMin({1, 2}); // moved by someone else
    p.h.runFrames(3);
    EXPECT_EQ(p.child->offsetMin(), Vec2(1, 2)) << "same parent size: left alone";
    p.resize(801, 600);
    // The offsets come from the stored fractions and not from the moved corner: the left one is
    // 0.1 × 801 = 80.1, not something derived from 1.
    p.expectFractions(801, 600, "a one-unit change is a change");
}

TEST(ProportionalLayout, AnUpsideDownElementKeepsItsOwnRectangleInProportion) {
    // Turned about a corner, the screen rectangle is the mirror image of the authored one;
    // what is kept in proportion must still be the authored one.
    for (Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{0.25f, 1}}) {
        Proportional p(pivot, 180);
        // A half turn about z is the quaternion (0, 0, 1, 0), so z equal to 1 confirms the setup
        // before anything else is judged.
        ASSERT_FLOAT_EQ(p.child->rotation().z, 1);
        p.resize(800, 600);
        p.expectFractions(800, 600, "turned 180 degrees");
        // Offsets taken from mirrored corners could turn the rectangle inside out; the proper
        // width here is 800 × 0.7 = 560.
        EXPECT_GT(p.child->rect().width, 0);
    }
}

// ---- SetConditionalTransform --------------------------------------------------------------------

TEST(SetConditionalTransform, AppliesOnTabletsAlwaysOrNeverAsSet) {
    struct Case {
        const char* what;
        int w, h;
        bool iPadOnly, always;
        const char* disableName;
        // A stored value of -1 means the preference is not written at all, which differs from
        // writing 0.
        int stored; // under disableName, -1: none
        bool applies;
    };
    // The rows separate the device test from the switch. 1536 by 2048 counts as a tablet and 1080
    // by 1920 does not. A stored 1 turns the component off, except in the last row, where the
    // three-letter name is ignored.
    const Case cases[] = {
        {"phone, tablet only", 1080, 1920, true, false, "", -1, false},
        {"tablet, tablet only", 1536, 2048, true, false, "", -1, true},
        {"phone, always", 1080, 1920, false, true, "", -1, true},
        {"tablet, neither", 1536, 2048, false, false, "", -1, false},
        {"switched off", 1536, 2048, true, true, "layout_off", 1, false},
        {"switch holds 0", 1536, 2048, true, true, "layout_off", 0, true},
        {"name too short to count", 1536, 2048, true, true, "off", 1, true},
    };
    for (const Case& c : cases) {
        Harness h(screenOf(c.w, c.h));
        // The preference has to be in place before the component is added, so that it is there
        // whenever the component looks.
        if (c.stored >= 0) h.prefs().SetInt(c.disableName, c.stored);
        Element* e = Element::create("e", fullScreen());
        // The starting size differs from the 200 by 100 set below, so the cases that must not
        // apply can be told from those that do.
        e->setSizeDelta({50, 60});
        e->addComponent<SetConditionalTransform>([&](SetConditionalTransform& t) {
            t.iPadOnly = c.iPadOnly;
            t.always = c.always;
            t.disableName = c.disableName;
            t.offsetX = 12;
            t.offsetY = 34;
            t.widthX = 200;
            t.heightY = 100;
            t.scaleX = 2;
            t.scaleY = 3;
        });
        h.runFrames(1);
        if (c.applies) {
            // The setup gives no pivot or anchors, so these zeros are the component's own
            // defaults. With all of them at the lower-left corner, the offsets become the
            // lower-left offset directly.
            EXPECT_EQ(e->pivot(), Vec2(0, 0)) << c.what;
            EXPECT_EQ(e->anchorMin(), Vec2(0, 0)) << c.what;
            EXPECT_EQ(e->anchorMax(), Vec2(0, 0)) << c.what;
            expectNear(e->offsetMin(), {12, 34}, c.what);
            EXPECT_EQ(e->sizeDelta(), Vec2(200, 100)) << c.what;
            EXPECT_EQ(e->localScale(), Vec3(2, 3, 1)) << c.what;
        } else {
            EXPECT_EQ(e->sizeDelta(), Vec2(50, 60)) << c.what;
            EXPECT_EQ(e->localScale(), Vec3(1, 1, 1)) << c.what;
        }
    }
}

TEST(SetConditionalTransform, OffsetsGoToTheEdgeBothAnchorsHangFrom) {
    Harness h;
    Element* e = Element::create("e", fullScreen());
    e->setLocalPosition({0, 0, 7});
    e->addComponent<SetConditionalTransform>([](SetConditionalTransform& t) {
        t.always = true;
        // Both horizontal anchors sit on the right edge, so the offset goes to the right side: 640
        // - 20 = 620, with the 80 of width reaching back to 540. Vertically the anchors differ, so
        // the 99 must have no effect.
        t.minAnchorX = t.maxAnchorX = 1; // right edge
        t.minAnchorY = 0;
        t.maxAnchorY = 1; // stretched: no vertical offset
        t.pivotX = 1;
        t.pivotY = 0.5f;
        t.offsetX = -20;
        t.offsetY = 99;
        t.widthX = 80;
        t.heightY = 0;
    });
    h.runFrames(1);
    EXPECT_NEAR(e->offsetMax().x, -20, 1e-4f);
    Rect r = e->worldRect();
    EXPECT_NEAR(r.xMax(), 620, 1e-3f);
    EXPECT_NEAR(r.width, 80, 1e-3f);
    EXPECT_NEAR(r.height, 960, 1e-3f) << "the stretched axis takes no offset";
    // The depth given before the component was added must survive the placement.
    EXPECT_FLOAT_EQ(e->localPosition().z, 7);
}

// ---- GridLayoutAdjuster -------------------------------------------------------------------------

TEST(GridLayoutAdjuster, FitsTheCellsInsideTheMarginWhenTheSizeChanges) {
    Harness h;
    Element* grid = box(fullScreen(), "grid", 0, 0, 500, 300);
    // A gap on x alone keeps the two axes apart in the cell positions checked below.
    auto* layout = grid->addComponent<GridLayout>([](GridLayout& g) { g.spacing = {10, 0}; });
    grid->addComponent<GridLayoutAdjuster>([](GridLayoutAdjuster& a) {
        a.numX = 4;
        a.numY = 2;
        a.margin = 10;
    });
    for (int i = 0; i < 8; ++i) Element::create("cell", grid);
    h.runFrames(1);
    // Each cell gets its share of the grid less the margin: 500 / 4 - 10 = 115 and 300 / 2 - 10 =
    // 140. Four cells and three gaps then take 4 × 115 + 3 × 10 = 490 of the 500.
    EXPECT_EQ(layout->cellSize, Vec2(115, 140));
    EXPECT_EQ(layout->columns(), 4) << "four cells and their gaps fit the width";
    // Index 5 is row 1, column 1 when counted from zero. It lies one cell and one gap across, 115
    // + 10 = 125, and one cell down with no gap, 140; y is negative because rows grow downwards.
    EXPECT_EQ(grid->child(5)->anchoredPosition(), Vec2(125, -140)) << "second row, second cell";

    grid->setSizeDelta({260, 300});
    h.runFrames(1);
    // The narrower grid gives 260 / 4 - 10 = 55, and the height is as before.
    EXPECT_EQ(layout->cellSize, Vec2(55, 140));
}

// ---- followers ----------------------------------------------------------------------------------

TEST(Followers, TrackTheirTargetsEveryFrame) {
    // Four followers share one scene. Three track the same target and the fourth takes its width
    // from the canvas, so a single move of the target checks which properties each of them copies.
    Harness h;
    Element* canvas = fullScreen();
    Element* target = box(canvas, "target", 0, 500, 120, 40);
    Element* margin = box(canvas, "margin", 0, 0, 10, 33);
    // With both anchors on one point the element does not stretch, so its width is whatever the
    // component sets.
    margin->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    margin->addComponent<HorizontalMargin>([](HorizontalMargin& m) { m.normalizedMargin = 0.1f; });
    Element* under = box(canvas, "under", 300, 100, 10, 10);
    under->addComponent<MatchLeftEdgeAndWidth>(
        [&](MatchLeftEdgeAndWidth& m) { m.copyFromRT = target; });
    Element* stuck = Element::create("stuck");
    stuck->addComponent<MatchWorldPosition>([&](MatchWorldPosition& m) { m.target = target; });
    Element* aligned = Element::create("aligned");
    aligned->setPosition({55, 66, 3});
    auto* align = aligned->addComponent<AlignHorizontal>(
        [&](AlignHorizontal& a) { a.transformToAlignTo = target; });

    h.runFrames(1);
    EXPECT_FLOAT_EQ(margin->rect().width, 512) << "640 less 10 % each side";
    EXPECT_FLOAT_EQ(margin->rect().height, 33);
    EXPECT_FLOAT_EQ(aligned->position().x, 0) << "aligned on the first frame, even at x = 0";

    // Position and width change together and y moves as well, so a follower that copies too much
    // is caught as surely as one that copies too little.
    target->setAnchoredPosition({200, 520});
    target->setSizeDelta({90, 40});
    h.runFrames(1);
    EXPECT_FLOAT_EQ(under->position().x, 200);
    EXPECT_FLOAT_EQ(under->position().y, 100) << "only x follows";
    EXPECT_FLOAT_EQ(under->rect().width, 90);
    EXPECT_TRUE(approxEqual(stuck->position(), target->position()));
    // The y and z given at creation stay; x alone comes from the target.
    EXPECT_TRUE(approxEqual(aligned->position(), {200, 66, 3}));
    EXPECT_FLOAT_EQ(align->lastAlignedPositionX, 200);
}
