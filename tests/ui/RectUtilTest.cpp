// Rect geometry on interface elements laid out on the harness's 640 × 960 screen: setters that
// move without stretching, hit tests and edge comparisons, and normalized positions.
#include "ui/RectUtil.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace marrowby;

namespace {

// A root element whose screen rectangle is r (anchored at the screen's lower-left corner).
Element* box(Rect r, const std::string& name = "box") {
    Element* e = Element::create(name);
    // Both anchors sit on the origin, so the size delta is the whole size, and the zero pivot
    // makes the anchored position the lower-left corner. For {100, 200, 50, 40} that is a 50 × 40
    // box at (100, 200).
    e->setAnchors({0, 0}, {0, 0});
    e->setPivot({0, 0});
    e->setSizeDelta(r.size());
    e->setAnchoredPosition(r.min());
    return e;
}

// Comparing both corners catches a wrong size as well as a wrong position.
bool near(Rect a, Rect b) {
    return approxEqual(a.min(), b.min(), 1e-3f) && approxEqual(a.max(), b.max(), 1e-3f);
}

std::string str(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " × " + std::to_string(r.height) + ")";
}

} // namespace

// ---- setters -------------------------------------------------------------------------------

TEST(RectUtil, OffsetSettersMoveTheElementAndKeepItsSize) {
    // The same size and position give different starting offsets in each layout. The minimum
    // offset is (15 − 100, 30 − 150) = (−85, −120) for the centred shape, (−25, −240) for the
    // off-centre pivot and (−85, 30) for the stretched one.
    struct Shape {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot;
    } shapes[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.9f}},
        {"stretched", {0, 0.25f}, {1, 0.75f}, {0.5f, 0}},
    };
    struct Op {
        const char* name;
        std::function<void(Element*)> apply;
        // Which offsets must read the argument afterwards: x/y of min/max; NAN: unchecked.
        Vec2 wantMin, wantMax;
    } ops[] = {
        {"SetOffsetMin",
         [](Element* o) {
             RectUtil::SetOffsetMin(o, {10, -20});
         },
         {10, -20},
         {NAN, NAN}},
        {"SetOffsetMax",
         [](Element* o) {
             RectUtil::SetOffsetMax(o, {-5, 40});
         },
         {NAN, NAN},
         {-5, 40}},
        {"SetOffsetMinX",
         [](Element* o) { RectUtil::SetOffsetMinX(o, 33); },
         {33, NAN},
         {NAN, NAN}},
        {"SetOffsetMinY", [](Element* o) { RectUtil::SetOffsetMinY(o, 0); }, {NAN, 0}, {NAN, NAN}},
        {"SetOffsetMaxX",
         [](Element* o) { RectUtil::SetOffsetMaxX(o, -70); },
         {NAN, NAN},
         {-70, NAN}},
        {"SetOffsetMaxY",
         [](Element* o) { RectUtil::SetOffsetMaxY(o, 12); },
         {NAN, NAN},
         {NAN, 12}},
    };
    for (const Shape& s : shapes)
        for (const Op& op : ops) {
            // Harness and element are rebuilt for each of the 18 combinations, so no row starts
            // from where the one before left its element.
            Harness h;
            Element* o = Element::create("o");
            o->setAnchors(s.anchorMin, s.anchorMax);
            o->setPivot(s.pivot);
            o->setSizeDelta({200, 300});
            o->setAnchoredPosition({15, 30});
            const Vec2 oldMin = o->offsetMin();
            const Rect before = o->worldRect();
            op.apply(o);
            const std::string where = std::string(s.name) + " " + op.name;
            // A setter that moved one edge and left the opposite one in place would change the
            // size delta and fail here.
            EXPECT_EQ(o->sizeDelta(), (Vec2{200, 300})) << where;
            auto expectOffset = [&](float got, float want, const char* which) {
                // NAN is unequal even to itself, so unchecked offsets have to be skipped rather
                // than compared.
                if (!std::isnan(want)) {
                    EXPECT_FLOAT_EQ(got, want) << where << " " << which;
                }
            };
            expectOffset(o->offsetMin().x, op.wantMin.x, "min x");
            expectOffset(o->offsetMin().y, op.wantMin.y, "min y");
            expectOffset(o->offsetMax().x, op.wantMax.x, "max x");
            expectOffset(o->offsetMax().y, op.wantMax.y, "max y");
            // The screen rectangle slid by exactly the change of its corners.
            const Vec2 moved = o->offsetMin() - oldMin;
            const Rect after = o->worldRect();
            // Offset units equal screen units here because the element has no parent and no scale.
            // For the centred shape and SetOffsetMaxX(−70), the right offset goes from 115 to −70,
            // the left one from −85 to −270, and the rectangle moves 185 to the left.
            EXPECT_TRUE(near(
                after, Rect(before.x + moved.x, before.y + moved.y, before.width, before.height)))
                << where << ": " << str(before) << " → " << str(after);
        }
}

TEST(RectUtil, SettingTheBottomOffsetSlidesTheElementUp) {
    Harness h;
    Element* o = Element::create("panel");
    o->setSizeDelta({200, 300});
    o->setAnchoredPosition({0, 30}); // bottom offset 30 − 150 = −120
    // Stops the test if the default anchors and pivot do not give −120, since the 120 expected
    // below is the way from there to 0.
    ASSERT_FLOAT_EQ(o->offsetMin().y, -120);
    const Rect before = o->worldRect();
    RectUtil::SetOffsetMinY(o, 0);
    const Rect after = o->worldRect();
    EXPECT_FLOAT_EQ(after.y, before.y + 120);
    EXPECT_FLOAT_EQ(after.height, 300);
    EXPECT_FLOAT_EQ(after.x, before.x);
}

TEST(RectUtil, WidthAndHeightSetTheSizeTermAroundThePivot) {
    Harness h;
    Element* o = box({100, 100, 200, 300});
    o->setPivot({0.5f, 0.5f}); // the pivot stays where the anchored position puts it
    // With the pivot in the middle, (100, 100) is the centre and the box covers x 0..200 and y
    // −50..250. The 100 taken off the width comes half from each side, so the left edge moves by
    // 50; the 200 added to the height lowers the bottom by 100.
    const Rect before = o->worldRect();
    RectUtil::SetWidth(o, 100);
    EXPECT_TRUE(near(o->worldRect(), Rect(before.x + 50, before.y, 100, 300)))
        << str(o->worldRect());
    RectUtil::SetHeight(o, 500);
    EXPECT_TRUE(near(o->worldRect(), Rect(before.x + 50, before.y - 100, 100, 500)))
        << str(o->worldRect());

    // Stretched anchors: the size term adds to the span between them.
    Element* bar = Element::create("bar");
    bar->setAnchors({0, 0}, {1, 0});
    bar->setSizeDelta({0, 80});
    // The anchors span the 640-wide screen, so a term of −40 gives 640 − 40 = 600. The y anchors
    // coincide, so there the term 80 is the height itself.
    RectUtil::SetWidth(bar, -40);
    EXPECT_FLOAT_EQ(bar->worldRect().width, 600);
    EXPECT_FLOAT_EQ(bar->worldRect().height, 80);
}

TEST(RectUtil, WorldCoordinateSettersMoveUnderATransformedParent) {
    Harness h;
    Element* parent = box({40, 60, 400, 400}, "parent");
    // One local unit of the child is now two screen units, so the setters have to convert through
    // the parent: screen x 300 is local x (300 − 40) / 2 = 130, and screen y 500 is local y (500 −
    // 60) / 2 = 220.
    parent->setLocalScale({2, 2, 1});
    Element* o = Element::create("o", parent);
    o->setSizeDelta({50, 20});
    o->setLocalPosition({10, 10, 3});
    const Rect size = o->worldRect();
    RectUtil::SetX(o, 300);
    EXPECT_NEAR(o->position().x, 300, 1e-3);
    RectUtil::SetY(o, 500);
    EXPECT_NEAR(o->position().y, 500, 1e-3);
    // Setting one coordinate must leave the others alone, so x is checked again after y was set.
    EXPECT_NEAR(o->position().x, 300, 1e-3);
    RectUtil::SetZ(o, -4);
    EXPECT_NEAR(o->position().z, -4, 1e-3);
    EXPECT_NEAR(o->position().y, 500, 1e-3);
    EXPECT_FLOAT_EQ(o->worldRect().width, size.width);
    EXPECT_FLOAT_EQ(o->worldRect().height, size.height);
}

// ---- tests ---------------------------------------------------------------------------------

TEST(RectUtil, ContainsWorldPointTakesTheLeftAndBottomEdgesOnly) {
    Harness h;
    // The element covers x 100..150 and y 200..240. A point at x = 100 or y = 200 counts and one
    // at x = 150 or y = 240 does not, so where two elements meet, a point on the common edge
    // belongs to one of them.
    Element* g = box({100, 200, 50, 40});
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{125, 220}, true},  {{100, 220}, true}, {{150, 220}, false},   {{125, 200}, true},
        {{125, 240}, false}, {{100, 200}, true}, {{99.9f, 220}, false}, {{125, 250}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectUtil::ContainsWorldPoint(g, c.p), c.inside) << c.p.x << ", " << c.p.y;

    // Turned a quarter about its lower-left corner, it now reaches to the left.
    g->setLocalEulerAngles({0, 0, 90});
    // Turned back about (100, 200), the point (90, 220) is 20 along and 10 up, inside 50 × 40. The
    // point (125, 220) comes out 25 below the element.
    EXPECT_TRUE(RectUtil::ContainsWorldPoint(g, {90, 220}));
    EXPECT_FALSE(RectUtil::ContainsWorldPoint(g, {125, 220}));
    // A null element must answer false instead of being dereferenced.
    EXPECT_FALSE(RectUtil::ContainsWorldPoint(nullptr, {0, 0}));
}

TEST(RectUtil, EdgeComparisonsOfTwoElements) {
    Harness h;
    Element* a = box({100, 400, 200, 200}, "a"); // x 100..300, y 400..600
    Element* b = box({150, 100, 100, 200}, "b"); // x 150..250, y 100..300, below a
    Element* c = box({300, 400, 100, 200}, "c"); // shares a's right edge
    Element* d = box({120, 450, 150, 100}, "d"); // inside a
    Element* e = box({100, 300, 200, 100}, "e"); // meets a's bottom edge from below
    Element* f = box({250, 500, 100, 50}, "f");  // overlaps a's right side
    // With two elements the first is the reference: FullyBelow(a, b) asks whether b lies below a.
    // The overload taking a point has the point first and the reference second. Touching or equal
    // edges give false, except in FullyContains, where a contains itself.
    struct Case {
        const char* what;
        bool got, want;
    } cases[] = {
        {"a and d intersect", RectUtil::RectsIntersect(a, d), true},
        {"a and f intersect", RectUtil::RectsIntersect(a, f), true},
        {"a and c share an edge only", RectUtil::RectsIntersect(a, c), false},
        {"a and e share an edge only", RectUtil::RectsIntersect(a, e), false},
        {"a and b are apart", RectUtil::RectsIntersect(a, b), false},
        {"a contains d", RectUtil::FullyContains(a, d), true},
        {"a contains itself", RectUtil::FullyContains(a, a), true},
        {"a does not contain f", RectUtil::FullyContains(a, f), false},
        {"d does not contain a", RectUtil::FullyContains(d, a), false},
        {"b lies below a", RectUtil::FullyBelow(a, b), true},
        {"e touching a does not lie below it", RectUtil::FullyBelow(a, e), false},
        {"a does not lie below b", RectUtil::FullyBelow(b, a), false},
        {"b does not lie above a", RectUtil::FullyAbove(a, b), false},
        {"a lies above b", RectUtil::FullyAbove(b, a), true},
        {"a does not lie above e it touches", RectUtil::FullyAbove(e, a), false},
        {"point above a", RectUtil::FullyAbove(Vec2{0, 601}, a), true},
        {"point on a's top", RectUtil::FullyAbove(Vec2{0, 600}, a), false},
        {"d's top below a's top", RectUtil::BelowTop(a, d), true},
        {"a's top not below itself", RectUtil::BelowTop(a, a), false},
        {"a's bottom below d's", RectUtil::AboveBottom(a, d), true},
        {"d's bottom not below a's", RectUtil::AboveBottom(d, a), false},
        {"a's left left of d's", RectUtil::RightOfLeftEdge(a, d), true},
        {"equal left edges", RectUtil::RightOfLeftEdge(a, e), false},
        {"d's right left of a's", RectUtil::LeftOfRightEdge(a, d), true},
        {"f's right beyond a's", RectUtil::LeftOfRightEdge(a, f), false},
        {"none is nothing", RectUtil::RectsIntersect(a, nullptr), false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
}

// ---- conversions ---------------------------------------------------------------------------

TEST(RectUtil, NormalizedPositionRunsFromTopLeftToBottomRight) {
    Harness h;
    // The y axis is flipped: the result is ((x − 100) / 400, (300 − y) / 100), so (200, 275) gives
    // (0.25, 0.25). Clamping works per axis: (600, 400) gives (1.25, −1) and then (1, 0).
    Element* r = box({100, 200, 400, 100});
    struct Case {
        Vec2 p;
        bool clamp;
        Vec2 want;
    } cases[] = {
        {{100, 300}, false, {0, 0}}, // top-left
        {{500, 200}, false, {1, 1}}, // bottom-right
        {{300, 250}, false, {0.5f, 0.5f}},   {{200, 275}, false, {0.25f, 0.25f}},
        {{50, 250}, false, {-0.125f, 0.5f}}, {{50, 250}, true, {0, 0.5f}}, // left of the element
        {{600, 400}, true, {1, 0}},                                        // right of and above it
        {{600, 100}, false, {1.25f, 2}},
    };
    for (const Case& c : cases) {
        Vec2 n = RectUtil::NormalizedPositionInRect(r, c.p, c.clamp);
        EXPECT_TRUE(approxEqual(n, c.want))
            << c.p.x << ", " << c.p.y << " → " << n.x << ", " << n.y;
        // Clamping discards how far outside the point was, so only unclamped results can be turned
        // back into it.
        if (!c.clamp) {
            Vec2 back = RectUtil::NormalizedPositionInRectToGlobalLocation(r, n);
            EXPECT_TRUE(approxEqual(back, c.p, 1e-3f)) << c.p.x << ", " << c.p.y;
        }
    }
}

TEST(RectUtil, NormalizedOffsetsMeasureEachEdgeInwards) {
    Harness h;
    Element* outer = box({100, 100, 400, 200}, "outer"); // x 100..500, y 100..300
    Element* inner = box({200, 150, 100, 100}, "inner"); // x 200..300, y 150..250
    // The order is left, right, top, bottom, as fractions of outer's size: 100/400, 200/400,
    // 50/200 and 50/200. Floats hold quarters and halves exactly, so plain equality works.
    EXPECT_EQ(RectUtil::NormalizedOffsetsInsideOfRect(inner, outer, false),
              (NormalizedOffsets{0.25f, 0.5f, 0.25f, 0.25f}));
    Element* over = box({0, 150, 100, 200}, "over"); // left of outer and above its top
    // This box starts 100 left of outer and ends 50 above it, giving −100/400 and −50/200; its
    // right edge is a full 400 inside. With clamping the negative values become 0.
    EXPECT_EQ(RectUtil::NormalizedOffsetsInsideOfRect(over, outer, false),
              (NormalizedOffsets{-0.25f, 1, -0.25f, 0.25f}));
    EXPECT_EQ(RectUtil::NormalizedOffsetsInsideOfRect(over, outer, true),
              (NormalizedOffsets{0, 1, 0, 0.25f}));
}

TEST(RectUtil, CollapsedRectangleGivesZeroInsteadOfNotANumber) {
    Harness h;
    // A width of 0 would make the horizontal fraction 50 / 0. That axis must give 0, while the
    // vertical one is still measured: (150 − 125) / 50 = 0.5.
    Element* line = box({100, 100, 0, 50});
    Vec2 n = RectUtil::NormalizedPositionInRect(line, {150, 125}, false);
    EXPECT_EQ(n.x, 0);
    EXPECT_FLOAT_EQ(n.y, 0.5f);
    NormalizedOffsets o = RectUtil::NormalizedOffsetsInsideOfRect(box({0, 0, 10, 10}), line, false);
    EXPECT_EQ(o.left, 0);
    EXPECT_EQ(o.right, 0);
    EXPECT_FALSE(std::isnan(o.top));
}
