// Cuts a quad to the part of it that lies on the output, before the renderer hands it to SDL:
// SDL's software rasteriser (SDL 2.26) can read past a tall texture when a triangle hangs far
// over the output's right edge. Pure geometry in output pixels (x from the left, y down from the
// top), for the renderer and for tests; texture coordinates are carried along the cut edges.
// The same cut keeps what lies inside a scroll view's viewport to that window.
#pragma once

#include "platform/core/Math.h"

#include <array>

namespace marrowby {

class QuadClip {
public:
    // One corner of the polygon being drawn: where it lands and the texture point it shows.
    struct Corner {
        Vec2 position;
        Vec2 uv;
    };

    // Each of the four cuts adds at most half as many corners as it is given (4, 6, 9, 13,
    // 19), so any four corners fit, even crossed ones; a quad that is a real parallelogram
    // gains at most one corner per edge and never has more than 8.
    static constexpr int MAX_CORNERS = 19;

    struct Polygon {
        std::array<Corner, MAX_CORNERS> corner{};
        // Corners in order around the polygon; 0 when nothing of the quad is on the output.
        int count = 0;
        // False when the quad lies wholly on the output (edges included): its four corners are
        // then the ones given, untouched.
        bool cut = false;
    };

    // The part of quad (corners in order around it) on the output [0, width] × [0, height],
    // cut against the left, right, top and bottom edges in turn. A quad with a corner that is
    // not a finite number has no sensible part on the output and gives none.
    static Polygon Clip(const std::array<Corner, 4>& quad, float width, float height);
    // The same against any upright window of the output, [x, x + width] × [y, y + height] (a
    // scroll view's viewport, already cut to the output).
    static Polygon Clip(const std::array<Corner, 4>& quad, const Rect& window);
};

} // namespace marrowby
