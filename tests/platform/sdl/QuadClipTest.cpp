// Cutting quads to the output: what is left lies on the output and is exactly the part of the
// quad that was there, its texture coordinates still those of the points they sit at, and a
// quad wholly on the output comes back untouched. The output here is 100 × 80 pixels (not
// square, so width and height cannot be swapped unseen).
#include "platform/sdl/QuadClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace marrowby {
namespace {

constexpr float W = 100, H = 80;

// A parallelogram: the points origin + s·across + t·down for s, t in [0, 1], showing texture
// point (s, t) at each, so the texture coordinates of any point in it are known.
struct Shape {
    Vec2 origin, across, down;

    // Corners in the renderer's order: lower-left, upper-left, upper-right, lower-right.
    std::array<QuadClip::Corner, 4> quad() const {
        return {{{origin + down, {0, 1}},
                 {origin, {0, 0}},
                 {origin + across, {1, 0}},
                 {origin + across + down, {1, 1}}}};
    }
    float cross() const { return across.x * down.y - across.y * down.x; }
    // (s, t) of point p.
    Vec2 uvAt(Vec2 p) const {
        const Vec2 d = p - origin;
        return {(d.x * down.y - d.y * down.x) / cross(),
                (across.x * d.y - across.y * d.x) / cross()};
    }
};

float area(const QuadClip::Polygon& poly) {
    double twice = 0;
    for (int i = 0; i < poly.count; ++i) {
        const Vec2 a = poly.corner[static_cast<size_t>(i)].position;
        const Vec2 b = poly.corner[static_cast<size_t>((i + 1) % poly.count)].position;
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(twice) / 2);
}

// +1 when p lies inside the convex polygon by more than margin, -1 when outside by more than
// margin, 0 near its edge (where rounding may decide either way).
int side(const QuadClip::Polygon& poly, Vec2 p, float margin = 0.01f) {
    if (poly.count < 3) return -1;
    const float orientation = [&] {
        double twice = 0;
        for (int i = 0; i < poly.count; ++i) {
            const Vec2 a = poly.corner[static_cast<size_t>(i)].position;
            const Vec2 b = poly.corner[static_cast<size_t>((i + 1) % poly.count)].position;
            twice += double(a.x) * b.y - double(b.x) * a.y;
        }
        return twice >= 0 ? 1.0f : -1.0f;
    }();
    int result = 1;
    for (int i = 0; i < poly.count; ++i) {
        const Vec2 a = poly.corner[static_cast<size_t>(i)].position;
        const Vec2 b = poly.corner[static_cast<size_t>((i + 1) % poly.count)].position;
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < 1e-6f) continue;
        const float d = orientation * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        if (d < -margin) return -1;
        if (d <= margin) result = 0;
    }
    return result;
}

QuadClip::Polygon whole(const Shape& s) {
    QuadClip::Polygon p;
    const auto q = s.quad();
    std::copy(q.begin(), q.end(), p.corner.begin());
    p.count = 4;
    return p;
}

// Everything a cut must keep, checked on a grid of points around the output: the result holds
// the points of the quad on the output and no others, lies on the output, and shows at every
// corner the texture point of that place.
void expectExactCut(const Shape& s, const QuadClip::Polygon& got, const std::string& what,
                    const Rect& window = Rect(0, 0, W, H)) {
    const float x0 = window.xMin(), x1 = window.xMax(), y0 = window.yMin(), y1 = window.yMax();
    for (int i = 0; i < got.count; ++i) {
        const QuadClip::Corner& c = got.corner[static_cast<size_t>(i)];
        EXPECT_TRUE(c.position.x >= x0 && c.position.x <= x1 && c.position.y >= y0 &&
                    c.position.y <= y1)
            << what << ": corner " << i << " at " << c.position.x << "," << c.position.y;
        const Vec2 uv = s.uvAt(c.position);
        EXPECT_NEAR(c.uv.x, uv.x, 1e-3f) << what << ": u of corner " << i;
        EXPECT_NEAR(c.uv.y, uv.y, 1e-3f) << what << ": v of corner " << i;
    }
    const QuadClip::Polygon quad = whole(s);
    int wrong = 0;
    for (float y = -120.5f; y < 200; y += 3)
        for (float x = -120.25f; x < 220; x += 3) {
            const Vec2 p{x, y};
            const int inQuad = side(quad, p);
            const bool onOutput =
                x > x0 + 0.01f && x < x1 - 0.01f && y > y0 + 0.01f && y < y1 - 0.01f;
            const bool offOutput =
                x < x0 - 0.01f || x > x1 + 0.01f || y < y0 - 0.01f || y > y1 + 0.01f;
            const int inCut = side(got, p);
            if (inQuad == 1 && onOutput) wrong += inCut != 1;
            if (inQuad == -1 || offOutput) wrong += inCut == 1;
        }
    EXPECT_EQ(wrong, 0) << what << ": grid points on the wrong side of the cut";
}

TEST(QuadClip, KeepsExactlyThePartOfAQuadOnTheOutput) {
    struct Case {
        const char* what;
        Shape shape;
        bool cut;
        int corners; // -1: any
        float area;
    };
    const Case cases[] = {
        {"wholly inside", {{10, 10}, {30, 0}, {0, 20}}, false, 4, 600},
        {"exactly the output, edges included", {{0, 0}, {W, 0}, {0, H}}, false, 4, W * H},
        {"left of the output", {{-50, 10}, {40, 0}, {0, 20}}, true, 0, 0},
        {"right of the output", {{100.5f, 10}, {40, 0}, {0, 20}}, true, 0, 0},
        {"above the output", {{10, -30}, {30, 0}, {0, 20}}, true, 0, 0},
        {"below the output", {{10, 85}, {30, 0}, {0, 20}}, true, 0, 0},
        {"over the left edge", {{-20, 10}, {60, 0}, {0, 20}}, true, 4, 40 * 20},
        {"over the right edge", {{70, 10}, {60, 0}, {0, 20}}, true, 4, 30 * 20},
        {"over the top edge", {{10, -10}, {30, 0}, {0, 40}}, true, 4, 30 * 30},
        {"over the bottom edge", {{10, 60}, {30, 0}, {0, 40}}, true, 4, 30 * 20},
        {"over a corner", {{-10, -10}, {30, 0}, {0, 30}}, true, 4, 20 * 20},
        {"larger than the output on every side",
         {{-100, -100}, {300, 0}, {0, 280}},
         true,
         4,
         W * H},
        {"mirrored, over the right edge", {{130, 10}, {-60, 0}, {0, 20}}, true, 4, 30 * 20},
        // Turned squares: a diamond over the top-left corner leaves a triangle; one wider
        // than the output loses a tip on every side, leaving an octagon.
        {"turned over a corner", {{-30, 0}, {30, -30}, {30, 30}}, true, -1, 450},
        {"turned, cut on all four sides",
         {{-10, 40}, {60, -60}, {60, 60}},
         true,
         8,
         W * H - 4 * 450},
        // Its bounding box overlaps the output, the diamond itself does not.
        {"turned, off the output by a corner", {{-50, -20}, {30, -30}, {30, 30}}, true, 0, 0},
        {"a sliver turned over the right edge", {{90, 40}, {30, 10}, {-0.2f, 0.6f}}, true, -1, -1},
    };
    for (const Case& c : cases) {
        const QuadClip::Polygon got = QuadClip::Clip(c.shape.quad(), W, H);
        EXPECT_EQ(got.cut, c.cut) << c.what;
        if (c.corners >= 0) {
            EXPECT_EQ(got.count, c.corners) << c.what;
        }
        if (c.area >= 0) {
            EXPECT_NEAR(area(got), c.area, 0.01f) << c.what;
        }
        expectExactCut(c.shape, got, c.what);
        if (!c.cut) {
            const auto q = c.shape.quad();
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(got.corner[i].position, q[i].position) << c.what << " corner " << i;
                EXPECT_EQ(got.corner[i].uv, q[i].uv) << c.what << " corner " << i;
            }
        }
    }
    // Where the output's edges cut, the texture is cut with them: the part of the picture
    // larger than the output on every side that shows is its middle third across.
    const QuadClip::Polygon big = QuadClip::Clip(cases[11].shape.quad(), W, H);
    float u0 = 1, u1 = 0;
    for (int i = 0; i < big.count; ++i) {
        u0 = std::min(u0, big.corner[static_cast<size_t>(i)].uv.x);
        u1 = std::max(u1, big.corner[static_cast<size_t>(i)].uv.x);
    }
    EXPECT_NEAR(u0, 1.0f / 3, 1e-5f);
    EXPECT_NEAR(u1, 2.0f / 3, 1e-5f);
}

// A scroll view's viewport is a window inside the output: the same exact cut against its edges.
TEST(QuadClip, KeepsExactlyThePartOfAQuadInAWindow) {
    const Rect window(20, 30, 50, 40); // x 20..70, y 30..70
    struct Case {
        const char* what;
        Shape shape;
        bool cut;
        float area;
    };
    const Case cases[] = {
        {"inside the window", {{25, 35}, {20, 0}, {0, 10}}, false, 200},
        {"on the output but left of the window", {{0, 35}, {15, 0}, {0, 10}}, true, 0},
        {"across the window's top edge", {{30, 20}, {20, 0}, {0, 20}}, true, 20 * 10},
        {"a list cell wider than the window", {{0, 60}, {100, 0}, {0, 20}}, true, 50 * 10},
        {"turned, over the right edge", {{60, 50}, {10, -10}, {10, 10}}, true, 100},
    };
    for (const Case& c : cases) {
        const QuadClip::Polygon got = QuadClip::Clip(c.shape.quad(), window);
        EXPECT_EQ(got.cut, c.cut) << c.what;
        EXPECT_NEAR(area(got), c.area, 0.01f) << c.what;
        expectExactCut(c.shape, got, c.what, window);
    }
    // A window of no height (a viewport scrolled wholly out of its parent's) shows nothing.
    EXPECT_NEAR(area(QuadClip::Clip(cases[0].shape.quad(), Rect(20, 30, 50, 0))), 0, 1e-4f);
}

TEST(QuadClip, DegenerateQuadsAndOutputsLeaveNothingWithArea) {
    struct Case {
        const char* what;
        Shape shape;
        float width, height;
        bool cut;
    };
    const Case cases[] = {
        {"a card edge-on, on the output", {{20, 10}, {0, 0}, {0, 30}}, W, H, false},
        {"a card edge-on, over the top edge", {{20, -10}, {0, 0}, {0, 30}}, W, H, true},
        {"flat, over the left edge", {{-20, 10}, {60, 0}, {0, 0}}, W, H, true},
        {"a point", {{50, 40}, {0, 0}, {0, 0}}, W, H, false},
        {"a point off the output", {{150, 40}, {0, 0}, {0, 0}}, W, H, true},
        {"an output of no size", {{-10, -10}, {30, 0}, {0, 30}}, 0, 0, true},
        {"an output of no width", {{-10, -10}, {30, 0}, {0, 30}}, 0, H, true},
    };
    for (const Case& c : cases) {
        const QuadClip::Polygon got = QuadClip::Clip(c.shape.quad(), c.width, c.height);
        EXPECT_EQ(got.cut, c.cut) << c.what;
        EXPECT_NEAR(area(got), 0, 1e-4f) << c.what;
        for (int i = 0; i < got.count; ++i) {
            const Vec2 p = got.corner[static_cast<size_t>(i)].position;
            EXPECT_TRUE(p.x >= 0 && p.x <= c.width && p.y >= 0 && p.y <= c.height)
                << c.what << ": corner " << i << " at " << p.x << "," << p.y;
        }
    }
}

TEST(QuadClip, ACornerThatIsNotANumberDropsTheQuad) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    for (Vec2 bad : {Vec2{nan, 10}, Vec2{10, nan}, Vec2{inf, 10}, Vec2{10, -inf}}) {
        for (size_t which = 0; which < 4; ++which) {
            auto quad = Shape{{10, 10}, {30, 0}, {0, 20}}.quad();
            quad[which].position = bad;
            EXPECT_EQ(QuadClip::Clip(quad, W, H).count, 0)
                << "corner " << which << " at " << bad.x << "," << bad.y;
        }
    }
    auto quad = Shape{{10, 10}, {30, 0}, {0, 20}}.quad();
    quad[2].uv.x = nan; // a picture of no width
    EXPECT_EQ(QuadClip::Clip(quad, W, H).count, 0);
}

// Turned, stretched and thrown anywhere, as cards and chips fly: every cut is exact. Corners in
// any order (a crossed quad) still leave nothing off the output.
TEST(QuadClip, AnyQuadIsCutToTheOutput) {
    uint32_t seed = 2024;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        // Mostly rectangles, some sheared into parallelograms.
        const float angle = next(0, 6.2832f), w = next(1, 200), h = next(1, 200);
        const float turn = i % 3 == 0 ? next(0.3f, 2.8f) : 1.5708f;
        const Vec2 across{w * std::cos(angle), w * std::sin(angle)};
        const Vec2 down{h * std::cos(angle + turn), h * std::sin(angle + turn)};
        const Shape s{{next(-150, 200), next(-150, 200)}, across, down};
        const QuadClip::Polygon got = QuadClip::Clip(s.quad(), W, H);
        EXPECT_LE(got.count, 8);
        expectExactCut(s, got, "random quad " + std::to_string(i));
    }
    for (int i = 0; i < 300; ++i) {
        std::array<QuadClip::Corner, 4> crossed;
        for (QuadClip::Corner& c : crossed)
            c = {{next(-200, 300), next(-200, 300)}, {next(0, 1), next(0, 1)}};
        const QuadClip::Polygon got = QuadClip::Clip(crossed, W, H);
        ASSERT_LE(got.count, QuadClip::MAX_CORNERS);
        for (int k = 0; k < got.count; ++k) {
            const Vec2 p = got.corner[static_cast<size_t>(k)].position;
            EXPECT_TRUE(p.x >= 0 && p.x <= W && p.y >= 0 && p.y <= H)
                << "crossed quad " << i << ": corner " << k << " at " << p.x << "," << p.y;
        }
    }
}

} // namespace
} // namespace marrowby
