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
    std::array<QuadClip::Corner, QuadClip::MAX_CORNERS> out;
    int m = 0;
    const int n = poly.count;
    for (int i = 0; i < n; ++i) {
        const QuadClip::Corner& a = poly.corner[static_cast<size_t>(i)];
        const QuadClip::Corner& b = poly.corner[static_cast<size_t>((i + 1) % n)];
        const float da = distance(a.position), db = distance(b.position);
        if (da >= 0) out[static_cast<size_t>(m++)] = a;
        if ((da >= 0) != (db >= 0)) {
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
    Polygon poly;
    if (!std::all_of(quad.begin(), quad.end(), finite)) return poly;
    std::copy(quad.begin(), quad.end(), poly.corner.begin());
    poly.count = 4;
    poly.cut = !std::all_of(quad.begin(), quad.end(), [&](const Corner& c) {
        return c.position.x >= 0 && c.position.x <= width && c.position.y >= 0 &&
               c.position.y <= height;
    });
    if (!poly.cut) return poly;
    cut(poly, [](Vec2 p) { return p.x; });
    if (poly.count >= 3) cut(poly, [width](Vec2 p) { return width - p.x; });
    if (poly.count >= 3) cut(poly, [](Vec2 p) { return p.y; });
    if (poly.count >= 3) cut(poly, [height](Vec2 p) { return height - p.y; });
    if (poly.count < 3) {
        poly.count = 0;
        return poly;
    }
    // A corner made on a cut can round to a hair beyond the output; it belongs on its edge.
    for (int i = 0; i < poly.count; ++i) {
        Vec2& p = poly.corner[static_cast<size_t>(i)].position;
        p = {std::clamp(p.x, 0.0f, width), std::clamp(p.y, 0.0f, height)};
    }
    return poly;
}

} // namespace marrowby
