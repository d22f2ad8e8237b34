// Geometry on the rectangles of interface elements: moving and resizing them in the anchored
// layout while keeping their size, hit tests, comparisons of two elements' screen rectangles,
// and conversions between screen points and positions normalized to an element.
//
// A screen rectangle is the axis-aligned bounds of an element's four corners in world
// (screen) space; left, right, top and bottom name its edges, y up. Null elements are
// ignored by the setters and make the tests false.
#pragma once

#include "platform/core/Math.h"

namespace marrowby {

class Element;

// Where one rectangle's edges lie inside another, as fractions of the outer one's width
// (left, right) or height (top, bottom), each measured inwards from the outer edge.
struct NormalizedOffsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const NormalizedOffsets&) const = default;
};

class RectUtil {
public:
    // ---- setting: each keeps the size term, so changing an offset moves the element --------

    // The horizontal size term (the width for coinciding anchors); the vertical one stays.
    static void SetWidth(Element* o, float w);
    static void SetHeight(Element* o, float h);
    // Lower-left corner offsets, moving the element.
    static void SetOffsetMin(Element* o, Vec2 offsetMin);
    // Upper-right corner offsets, moving the element.
    static void SetOffsetMax(Element* o, Vec2 offsetMax);
    static void SetOffsetMinX(Element* o, float x);
    static void SetOffsetMinY(Element* o, float y);
    static void SetOffsetMaxX(Element* o, float x);
    static void SetOffsetMaxY(Element* o, float y);
    // One coordinate of the world position.
    static void SetX(Element* o, float x);
    static void SetY(Element* o, float y);
    static void SetZ(Element* o, float z);

    // ---- tests -------------------------------------------------------------------------------

    // The point, taken into g's space, lies in g's rectangle: left and bottom edges inside,
    // right and top edges outside.
    static bool ContainsWorldPoint(const Element* g, Vec2 worldPoint);
    // The screen rectangles overlap with positive area; sharing an edge is not enough.
    static bool RectsIntersect(const Element* rt1, const Element* rt2);
    // rt2 lies within rt1; edges may coincide.
    static bool FullyContains(const Element* rt1, const Element* rt2);
    // rt2's top is below rt1's bottom.
    static bool FullyBelow(const Element* rt1, const Element* rt2);
    // rt1's top is below rt2's bottom.
    static bool FullyAbove(const Element* rt1, const Element* rt2);
    // The point is above rt1's top.
    static bool FullyAbove(Vec2 lowerPoint, const Element* rt1);
    // rt2's top is below rt1's top.
    static bool BelowTop(const Element* rt1, const Element* rt2);
    // rt1's bottom is below rt2's bottom.
    static bool AboveBottom(const Element* rt1, const Element* rt2);
    // rt1's left edge is left of rt2's.
    static bool RightOfLeftEdge(const Element* rt1, const Element* rt2);
    // rt2's right edge is left of rt1's.
    static bool LeftOfRightEdge(const Element* rt1, const Element* rt2);

    // ---- conversions -------------------------------------------------------------------------

    // The point in rt1's screen rectangle: x 0 → 1 from left to right, y 0 → 1 from top to
    // bottom; with clamp each is kept to 0..1. A rectangle without width (or height) gives 0
    // on that axis.
    static Vec2 NormalizedPositionInRect(const Element* rt1, Vec2 worldPoint, bool clamp);
    // The inverse: the screen point at normPoint of rt1's screen rectangle.
    static Vec2 NormalizedPositionInRectToGlobalLocation(const Element* rt1, Vec2 normPoint);
    // How far each edge of rt lies inside rt0's screen rectangle, in fractions of rt0's
    // width and height; with clamp each is kept to 0..1. An rt0 without width (or height)
    // gives 0 for the edges measured against it.
    static NormalizedOffsets NormalizedOffsetsInsideOfRect(const Element* rt, const Element* rt0,
                                                           bool clamp);
};

} // namespace marrowby
