/*
 * Checks the rectangle packer through its results alone. Each test passes sizes and a page size to
 * pack, then reads the returned error, places and page extents. Successful packings of real input
 * go through one shared geometry check, and the tests add what is particular to their input, such
 * as exact grid positions or page counts.
 */
#include "emoji/Packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace marrowby::emoji {
namespace {

// Places are matched to sizes by index, so the packer must keep input order. A failed ASSERT
// leaves only this helper, and the calling test carries on.
void expectSound(const std::vector<PackSize>& sizes, const Packing& p, int pageW, int pageH) {
    ASSERT_TRUE(p.error.empty()) << p.error;
    ASSERT_EQ(p.places.size(), sizes.size());
    std::vector<PackSize> reach(p.pageUsed.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PackPlace a = p.places[i];
        ASSERT_GE(a.page, 0);
        ASSERT_LT(static_cast<size_t>(a.page), p.pageUsed.size());
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + sizes[i].width, pageW) << i;
        EXPECT_LE(a.y + sizes[i].height, pageH) << i;
        PackSize& r = reach[static_cast<size_t>(a.page)];
        r.width = std::max(r.width, a.x + sizes[i].width);
        r.height = std::max(r.height, a.y + sizes[i].height);
        for (size_t j = 0; j < i; ++j) {
            const PackPlace b = p.places[j];
            if (a.page != b.page) continue;
            // Touching edges count as apart: a cell at x 0 of width 138 and one at x 138 pass.
            const bool apart = a.x + sizes[i].width <= b.x || b.x + sizes[j].width <= a.x ||
                               a.y + sizes[i].height <= b.y || b.y + sizes[j].height <= a.y;
            EXPECT_TRUE(apart) << "rectangles " << j << " and " << i << " overlap";
        }
    }
    // The extents are exactly what the rectangles reach, so pages are trimmed to their content.
    for (size_t k = 0; k < reach.size(); ++k) {
        EXPECT_EQ(p.pageUsed[k].width, reach[k].width) << "page " << k;
        EXPECT_EQ(p.pageUsed[k].height, reach[k].height) << "page " << k;
    }
}

TEST(Packer, MixedSizesNeverOverlapAndStayOnTheirPage) {
    // The fixed start repeats the same sizes every run; the state carries over, so each page size
    // gets different rectangles.
    uint64_t state = 7;
    auto next = [&](int lo, int hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The high bits are used because the low bits of such a generator repeat quickly. Both
        // ends are included.
        return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    };
    const PackSize pages[] = {{256, 256}, {300, 200}, {1024, 1024}};
    for (const PackSize page : pages) {
        std::vector<PackSize> sizes;
        for (int i = 0; i < 300; ++i) sizes.push_back({next(1, 120), next(1, 120)});
        const Packing p = pack(sizes, page.width, page.height);
        expectSound(sizes, p, page.width, page.height);
        // Sides average 60.5, so 300 rectangles are expected to cover about 1.1 million pixels,
        // more than 1024 x 1024 holds.
        EXPECT_GT(p.pageUsed.size(), 1u);
    }
}

TEST(Packer, EqualCellsFillAGridThenTheNextPage) {
    const std::vector<PackSize> sizes(20, PackSize{138, 138});
    const Packing p = pack(sizes, 600, 300); // four across, two rows a page
    expectSound(sizes, p, 600, 300);
    ASSERT_EQ(p.pageUsed.size(), 3u);
    EXPECT_EQ(p.places[3].x, 3 * 138);
    EXPECT_EQ(p.places[4].x, 0);
    EXPECT_EQ(p.places[4].y, 138);
    EXPECT_EQ(p.places[8].page, 1);
    EXPECT_EQ(p.places[8].y, 0);
    // Two full pages take 16 cells, leaving one row of four: 552 x 138.
    EXPECT_EQ(p.pageUsed[2].width, 4 * 138);
    EXPECT_EQ(p.pageUsed[2].height, 138);
}

TEST(Packer, ARectangleLargerThanAPageIsAnError) {
    const Packing tooWide = pack({{10, 10}, {601, 5}}, 600, 600);
    EXPECT_NE(tooWide.error.find("rectangle 1 (601 x 5)"), std::string::npos) << tooWide.error;
    // The 10 x 10 rectangle fits, yet one failure leaves no places at all.
    EXPECT_TRUE(tooWide.places.empty());
    // A zero side is refused too.
    EXPECT_FALSE(pack({{0, 5}}, 600, 600).error.empty());
}

TEST(Packer, NothingToPackMakesNoPage) {
    const Packing p = pack({}, 512, 512);
    EXPECT_TRUE(p.error.empty());
    EXPECT_TRUE(p.pageUsed.empty());
}

} // namespace
} // namespace marrowby::emoji
