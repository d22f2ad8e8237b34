/*
 * Moves elements by turning a wanted corner offset into an anchored position, and compares or
 * converts through world rectangles. The one-axis offset setters read the other axis back and go
 * through the two-axis ones, so the pivot arithmetic stands in two helpers. The tests and
 * conversions read fresh world rectangles on each call and keep no state between calls.
 */
#include "ui/RectUtil.h"

#include "platform/core/Element.h"

#include <algorithm>

namespace marrowby {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// part / whole, or 0 when whole is empty: a collapsed rectangle has no inside to measure.
float fraction(float part, float whole) {
    return whole != 0 ? part / whole : 0.0f;
}

// The anchored position that puts a corner at the given offset with the size term as it is,
// so the whole rectangle slides instead of stretching.
Vec2 lowerLeftToAnchored(const Element* o, Vec2 offsetMin) {
    // The corner lies at the anchored position minus size · pivot, so that term is added back.
    // Size 100 × 40 with pivot (0.5, 0.5) and offset (10, 20) gives (60, 40).
    return offsetMin + o->sizeDelta().scaled(o->pivot());
}

Vec2 upperRightToAnchored(const Element* o, Vec2 offsetMax) {
    // The upper-right corner is size · (1 − pivot) past the pivot: the same 100 × 40 element with
    // offset (60, 40) gives (10, 20).
    return offsetMax - o->sizeDelta().scaled(Vec2{1, 1} - o->pivot());
}

} // namespace

// ---- setting ------------------------------------------------------------------------------

void RectUtil::SetWidth(Element* o, float w) {
    if (o) o->setSizeDelta({w, o->sizeDelta().y});
}

void RectUtil::SetHeight(Element* o, float h) {
    if (o) o->setSizeDelta({o->sizeDelta().x, h});
}

void RectUtil::SetOffsetMin(Element* o, Vec2 offsetMin) {
    if (o) o->setAnchoredPosition(lowerLeftToAnchored(o, offsetMin));
}

void RectUtil::SetOffsetMax(Element* o, Vec2 offsetMax) {
    if (o) o->setAnchoredPosition(upperRightToAnchored(o, offsetMax));
}

void RectUtil::SetOffsetMinX(Element* o, float x) {
    // Handing the current y back in leaves the vertical position as it was.
    if (o) SetOffsetMin(o, {x, o->offsetMin().y});
}

void RectUtil::SetOffsetMinY(Element* o, float y) {
    if (o) SetOffsetMin(o, {o->offsetMin().x, y});
}

void RectUtil::SetOffsetMaxX(Element* o, float x) {
    if (o) SetOffsetMax(o, {x, o->offsetMax().y});
}

void RectUtil::SetOffsetMaxY(Element* o, float y) {
    if (o) SetOffsetMax(o, {o->offsetMax().x, y});
}

void RectUtil::SetX(Element* o, float x) {
    if (!o) return;
    Vec3 p = o->position();
    o->setPosition({x, p.y, p.z});
}

void RectUtil::SetY(Element* o, float y) {
    if (!o) return;
    Vec3 p = o->position();
    o->setPosition({p.x, y, p.z});
}

void RectUtil::SetZ(Element* o, float z) {
    if (!o) return;
    Vec3 p = o->position();
    o->setPosition({p.x, p.y, z});
}

// ---- tests --------------------------------------------------------------------------------

bool RectUtil::ContainsWorldPoint(const Element* g, Vec2 worldPoint) {
    return g && g->containsWorldPoint(worldPoint);
}

bool RectUtil::RectsIntersect(const Element* rt1, const Element* rt2) {
    if (!rt1 || !rt2) return false;
    Rect a = rt1->worldRect(), b = rt2->worldRect();
    // Two spans overlap when each starts before the other ends. Spans 0..10 and 10..20 fail on 10
    // < 10.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool RectUtil::FullyContains(const Element* rt1, const Element* rt2) {
    if (!rt1 || !rt2) return false;
    Rect outer = rt1->worldRect(), inner = rt2->worldRect();
    return outer.xMin() <= inner.xMin() && inner.xMax() <= outer.xMax() &&
           outer.yMin() <= inner.yMin() && inner.yMax() <= outer.yMax();
}

bool RectUtil::FullyBelow(const Element* rt1, const Element* rt2) {
    // The second argument is the lower one: its top at 30 under a bottom at 40 is true, while
    // equal edges are false.
    return rt1 && rt2 && rt2->worldRect().yMax() < rt1->worldRect().yMin();
}

bool RectUtil::FullyAbove(const Element* rt1, const Element* rt2) {
    // Here the second argument is the upper one, again with a gap required between the edges.
    return rt1 && rt2 && rt1->worldRect().yMax() < rt2->worldRect().yMin();
}

bool RectUtil::FullyAbove(Vec2 lowerPoint, const Element* rt1) {
    return rt1 && lowerPoint.y > rt1->worldRect().yMax();
}

bool RectUtil::BelowTop(const Element* rt1, const Element* rt2) {
    return rt1 && rt2 && rt2->worldRect().yMax() < rt1->worldRect().yMax();
}

bool RectUtil::AboveBottom(const Element* rt1, const Element* rt2) {
    return rt1 && rt2 && rt1->worldRect().yMin() < rt2->worldRect().yMin();
}

bool RectUtil::RightOfLeftEdge(const Element* rt1, const Element* rt2) {
    return rt1 && rt2 && rt1->worldRect().xMin() < rt2->worldRect().xMin();
}

bool RectUtil::LeftOfRightEdge(const Element* rt1, const Element* rt2) {
    return rt1 && rt2 && rt2->worldRect().xMax() < rt1->worldRect().xMax();
}

// ---- conversions --------------------------------------------------------------------------

Vec2 RectUtil::NormalizedPositionInRect(const Element* rt1, Vec2 worldPoint, bool clamp) {
    if (!rt1) return {};
    // In a rectangle from (100, 200) sized 200 × 100, the point (150, 275) gives x 50 / 200 = 0.25
    // and y 1 − 75 / 100 = 0.25. Zero height is tested apart, because 1 − fraction(…) would give 1
    // there instead of 0.
    Rect r = rt1->worldRect();
    // y is measured down from the top, as text and lists read.
    Vec2 n{fraction(worldPoint.x - r.xMin(), r.width),
           r.height != 0 ? 1 - (worldPoint.y - r.yMin()) / r.height : 0.0f};
    // Without clamp, a point outside gives values below 0 or above 1, which tell how far out it
    // lies.
    if (clamp) n = {clamp01(n.x), clamp01(n.y)};
    return n;
}

Vec2 RectUtil::NormalizedPositionInRectToGlobalLocation(const Element* rt1, Vec2 normPoint) {
    if (!rt1) return {};
    Rect r = rt1->worldRect();
    // Normalized y runs down, so it is taken off the top: (0.25, 0.25) in that same rectangle
    // leads back to (150, 275).
    return {r.xMin() + normPoint.x * r.width, r.yMax() - normPoint.y * r.height};
}

NormalizedOffsets RectUtil::NormalizedOffsetsInsideOfRect(const Element* rt, const Element* rt0,
                                                          bool clamp) {
    if (!rt || !rt0) return {};
    Rect in = rt->worldRect(), out = rt0->worldRect();
    // An inner span 20..60 in an outer 0..100 gives left 0.2 and right 0.4. An edge sticking out
    // gives a negative fraction, which clamp raises to 0.
    NormalizedOffsets o{
        fraction(in.xMin() - out.xMin(), out.width), fraction(out.xMax() - in.xMax(), out.width),
        fraction(out.yMax() - in.yMax(), out.height), fraction(in.yMin() - out.yMin(), out.height)};
    if (clamp) o = {clamp01(o.left), clamp01(o.right), clamp01(o.top), clamp01(o.bottom)};
    return o;
}

} // namespace marrowby
