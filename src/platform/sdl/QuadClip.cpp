/*
 * Trims a textured quad to an upright window, one side at a time: cut() keeps what lies on the
 * inner side of one edge, and the next cut works on what is left. Where a side crosses the edge,
 * position and texture point are interpolated by the same fraction, so the picture stays in place
 * on the quad. Clip() returns a quad wholly inside unchanged and stops cutting once fewer than
 * three corners remain.
 */
#include "platform/sdl/QuadClip.h"

#include <algorithm>
#include <cmath>

namespace marrowby {

namespace {

bool finite(const QuadClip::Corner& c) {
    return std::isfinite(c.position.x) && std::isfinite(c.position.y) && std::isfinite(c.uv.x) &&
           std::isfinite(c.uv.y);
}

// Keeps the part of the polygon where distance(position) >= 0, one half-plane of the output.
template <class Distance> void cut(QuadClip::Polygon& poly, Distance distance) {
    // A separate buffer, because corners can be written faster than the loop reads them.
    std::array<QuadClip::Corner, QuadClip::MAX_CORNERS> out;
    int m = 0;
    const int n = poly.count;
    for (int i = 0; i < n; ++i) {
        const QuadClip::Corner& a = poly.corner[static_cast<size_t>(i)];
        const QuadClip::Corner& b = poly.corner[static_cast<size_t>((i + 1) % n)];
        const float da = distance(a.position), db = distance(b.position);
        if (da >= 0) out[static_cast<size_t>(m++)] = a;
        if ((da >= 0) != (db >= 0)) {
            // The ends lie on opposite sides, so the divisor is not zero. From x -10 to 30 against
            // an edge at 0, t is -10 / -40 = 0.25 and the new corner lands at 0.
            const float t = da / (da - db);
            out[static_cast<size_t>(m++)] = {
                {a.position.x + t * (b.position.x - a.position.x),
                 a.position.y + t * (b.position.y - a.position.y)},
                {a.uv.x + t * (b.uv.x - a.uv.x), a.uv.y + t * (b.uv.y - a.uv.y)}};
        }
    }
    std::copy(out.begin(), out.begin() + m, poly.corner.begin());
    poly.count = m;
}

} // namespace

QuadClip::Polygon QuadClip::Clip(const std::array<Corner, 4>& quad, float width, float height) {
    return Clip(quad, Rect(0, 0, width, height));
}

QuadClip::Polygon QuadClip::Clip(const std::array<Corner, 4>& quad, const Rect& window) {
    Polygon poly;
    if (!std::all_of(quad.begin(), quad.end(), finite)) return poly;
    const float x0 = window.xMin(), x1 = window.xMax(), y0 = window.yMin(), y1 = window.yMax();
    std::copy(quad.begin(), quad.end(), poly.corner.begin());
    poly.count = 4;
    poly.cut = !std::all_of(quad.begin(), quad.end(), [&](const Corner& c) {
        return c.position.x >= x0 && c.position.x <= x1 && c.position.y >= y0 && c.position.y <= y1;
    });
    if (!poly.cut) return poly;
    cut(poly, [x0](Vec2 p) { return p.x - x0; });
    if (poly.count >= 3) cut(poly, [x1](Vec2 p) { return x1 - p.x; });
    if (poly.count >= 3) cut(poly, [y0](Vec2 p) { return p.y - y0; });
    if (poly.count >= 3) cut(poly, [y1](Vec2 p) { return y1 - p.y; });
    if (poly.count < 3) {
        poly.count = 0;
        return poly;
    }
    // A corner made on a cut can round to a hair beyond the window; it belongs on its edge.
    for (int i = 0; i < poly.count; ++i) {
        Vec2& p = poly.corner[static_cast<size_t>(i)].position;
        // std::clamp needs an upper bound not below the lower one, which std::max ensures even for
        // a window of negative size.
        p = {std::clamp(p.x, x0, std::max(x0, x1)), std::clamp(p.y, y0, std::max(y0, y1))};
    }
    return poly;
}

} // namespace marrowby
