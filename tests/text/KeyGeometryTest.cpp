/*
 * Checks the key centres, font size and scales computed for a 900 by 400 board in four rows, whose
 * origin is the middle of its bottom edge and whose row 0 is the top one.
 */
#include "text/KeyGeometry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace marrowby;

TEST(KeyGeometry, KeysSitInTheirRowsFromTheTop) {
    // 900 × 400 in four rows: rows of 100, keys of 90 in the top row and 100 below it.
    const KeyGeometry g(900, 400, 4);
    struct Case {
        int r, i, n;
        Vec2 text, icon;
    };
    // Key 0 of 10 is 900 / 10 = 90 wide, so its centre is at -450 + 45 = -405; row 0 is centred at
    // 400 - 50 = 350. Icon centres stand 1.5 higher.
    const std::vector<Case> cases = {
        {0, 0, 10, {-405, 350}, {-405, 351.5f}}, {0, 9, 10, {405, 350}, {405, 351.5f}},
        {2, 0, 9, {-400, 150}, {-400, 151.5f}},  {3, 4, 9, {0, 50}, {0, 51.5f}},
        {3, 8, 9, {400, 50}, {400, 51.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(g.textKeyCentre(c.r, c.i, c.n).x, c.text.x) << c.r << "," << c.i;
        EXPECT_FLOAT_EQ(g.textKeyCentre(c.r, c.i, c.n).y, c.text.y) << c.r << "," << c.i;
        EXPECT_FLOAT_EQ(g.iconKeyCentre(c.r, c.i, c.n).x, c.icon.x) << c.r << "," << c.i;
        EXPECT_FLOAT_EQ(g.iconKeyCentre(c.r, c.i, c.n).y, c.icon.y) << c.r << "," << c.i;
    }
    EXPECT_EQ(g.spaceBarCentre(3, 9), g.iconKeyCentre(3, 4, 9));
    EXPECT_FLOAT_EQ(g.fontSize(), 57);
}

TEST(KeyGeometry, IconsStaySquareInsideTheirStretchedBackdrop) {
    const KeyGeometry g(900, 400, 4);
    const Vec3 key = g.iconKeyScale(9);
    EXPECT_FLOAT_EQ(key.x, 100.0f / 90);
    EXPECT_FLOAT_EQ(key.y, 75.0f / 90);
    EXPECT_FLOAT_EQ(key.z, 1);
    const Vec3 icon = g.iconImageScale(9);
    // 0.84375 inside a key stretched by 100 / 90 gives 0.9375, which the height must match.
    EXPECT_FLOAT_EQ(icon.x, 75.0f / 80 * 0.9f);
    // Drawn inside the key, the icon's width and height come out equal.
    EXPECT_FLOAT_EQ(icon.x * key.x, icon.y * key.y);
    const Vec3 bar = g.spaceBarScale(9);
    EXPECT_FLOAT_EQ(bar.x, 5.55f * 100 / 90);
    EXPECT_FLOAT_EQ(bar.y, key.y);
}
