// Nine-slice geometry: the borders keep their size in the rectangle (pixels over pixels per unit,
// in reference units), the slices tile the rectangle and the picture without gaps or overlaps,
// a rectangle smaller than its borders shrinks them in proportion, and degenerate borders give
// fewer slices rather than crossed ones.
#include "platform/core/NineSlice.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowby;

namespace {

// A 60 x 60 pixel picture at (100, 50) of an atlas, drawn at 2x: 200 pixels per unit.
Sprite picture(SpriteBorder border) {
    Sprite s;
    s.rect = Rect(100, 50, 60, 60);
    s.pixelsPerUnit = 200;
    s.border = border;
    return s;
}

bool within(const Rect& r, const Rect& area) {
    constexpr float eps = 1e-3f;
    return r.x >= area.x - eps && r.y >= area.y - eps && r.xMax() <= area.xMax() + eps &&
           r.yMax() <= area.yMax() + eps;
}

bool overlap(const Rect& a, const Rect& b) {
    constexpr float eps = 1e-3f;
    return a.x < b.xMax() - eps && b.x < a.xMax() - eps && a.y < b.yMax() - eps &&
           b.y < a.yMax() - eps;
}

std::string str(const SpriteBorder& b) {
    return std::to_string(b.left) + " " + std::to_string(b.bottom) + " " + std::to_string(b.right) +
           " " + std::to_string(b.top);
}

} // namespace

TEST(NineSlice, BordersKeepTheirSizeAndTheSlicesTileRectAndPicture) {
    struct Case {
        const char* what;
        Rect rect;
        SpriteBorder border; // pixels
        int pieces;
        SpriteBorder shown; // units
        bool wholePicture;  // every pixel of the picture is shown somewhere
    };
    const Case cases[] = {
        {"a tall panel", {-150, -250, 300, 500}, {20, 20, 20, 20}, 9, {10, 10, 10, 10}, true},
        {"a short panel", {0, 0, 300, 22}, {20, 20, 20, 20}, 9, {10, 10, 10, 10}, true},
        {"narrower than both borders", {0, 0, 12, 100}, {20, 20, 20, 20}, 6, {6, 10, 6, 10}, false},
        {"uneven borders shrink in proportion",
         {0, 0, 10, 100},
         {30, 0, 10, 20},
         4,
         {7.5f, 0, 2.5f, 10},
         false},
        {"no bottom border", {0, 0, 200, 200}, {20, 0, 20, 20}, 6, {10, 0, 10, 10}, true},
        {"borders as wide as the picture share the rectangle",
         {0, 0, 200, 200},
         {50, 20, 50, 20},
         6,
         {200 * 50 / 60.0f, 10, 200 * 10 / 60.0f, 10},
         true},
        {"no border at all", {0, 0, 200, 80}, {}, 1, {}, true},
        {"an empty rectangle", {0, 0, 0, 80}, {20, 20, 20, 20}, 0, {0, 10, 0, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sprite s = picture(c.border);
        const SpriteBorder shown = NineSlice::ShownBorder(c.rect, s);
        EXPECT_NEAR(shown.left, c.shown.left, 1e-4f) << str(shown);
        EXPECT_NEAR(shown.bottom, c.shown.bottom, 1e-4f) << str(shown);
        EXPECT_NEAR(shown.right, c.shown.right, 1e-4f) << str(shown);
        EXPECT_NEAR(shown.top, c.shown.top, 1e-4f) << str(shown);

        const NineSlice::Pieces p = NineSlice::Slice(c.rect, s);
        ASSERT_EQ(p.count, c.pieces);
        float area = 0, pixelArea = 0;
        for (int i = 0; i < p.count; ++i) {
            const NineSlice::Piece& a = p.piece[static_cast<size_t>(i)];
            EXPECT_TRUE(within(a.rect, c.rect)) << "piece " << i;
            EXPECT_TRUE(within(a.pixels, s.rect)) << "piece " << i;
            area += a.rect.width * a.rect.height;
            pixelArea += a.pixels.width * a.pixels.height;
            for (int j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(a.rect, p.piece[static_cast<size_t>(j)].rect)) << i << j;
                EXPECT_FALSE(overlap(a.pixels, p.piece[static_cast<size_t>(j)].pixels)) << i << j;
            }
        }
        EXPECT_NEAR(area, c.rect.width * c.rect.height, 1e-2f);
        if (c.wholePicture) {
            EXPECT_NEAR(pixelArea, s.rect.width * s.rect.height, 1e-2f);
        }
    }
}

TEST(NineSlice, CornersShowTheCornersOfThePictureAndTheCentreStretches) {
    const Sprite s = picture({20, 20, 20, 20});
    const NineSlice::Pieces p = NineSlice::Slice(Rect(-150, -250, 300, 500), s);
    ASSERT_EQ(p.count, 9);
    struct Expect {
        int index;
        Rect rect, pixels;
    };
    const Expect expected[] = {
        {0, {-150, -250, 10, 10}, {100, 50, 20, 20}},   // bottom-left
        {2, {140, -250, 10, 10}, {140, 50, 20, 20}},    // bottom-right
        {4, {-140, -240, 280, 480}, {120, 70, 20, 20}}, // centre
        {6, {-150, 240, 10, 10}, {100, 90, 20, 20}},    // top-left
        {7, {-140, 240, 280, 10}, {120, 90, 20, 20}},   // top edge: stretched across only
        {8, {140, 240, 10, 10}, {140, 90, 20, 20}},     // top-right
    };
    for (const Expect& e : expected) {
        const NineSlice::Piece& a = p.piece[static_cast<size_t>(e.index)];
        SCOPED_TRACE("piece " + std::to_string(e.index));
        EXPECT_FLOAT_EQ(a.rect.x, e.rect.x);
        EXPECT_FLOAT_EQ(a.rect.y, e.rect.y);
        EXPECT_FLOAT_EQ(a.rect.width, e.rect.width);
        EXPECT_FLOAT_EQ(a.rect.height, e.rect.height);
        EXPECT_FLOAT_EQ(a.pixels.x, e.pixels.x);
        EXPECT_FLOAT_EQ(a.pixels.y, e.pixels.y);
        EXPECT_FLOAT_EQ(a.pixels.width, e.pixels.width);
        EXPECT_FLOAT_EQ(a.pixels.height, e.pixels.height);
    }

    // A picture shrunk to half its pixels (and half its pixels per unit) looks the same.
    Sprite half = s;
    half.rect = Rect(50, 25, 30, 30);
    half.pixelsPerUnit = 100;
    half.border = {10, 10, 10, 10};
    const SpriteBorder shown = NineSlice::ShownBorder(Rect(0, 0, 300, 500), half);
    EXPECT_FLOAT_EQ(shown.left, 10);
    EXPECT_FLOAT_EQ(shown.top, 10);
}
