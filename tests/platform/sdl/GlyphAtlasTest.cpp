// The glyph atlas: one picture per glyph, size and colour, packed into pages that start over
// when full.
#include "platform/sdl/GlyphAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace marrowby {
namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    GlyphAtlasTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~GlyphAtlasTest() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
};

TEST_F(GlyphAtlasTest, EachGlyphSizeAndColourIsRenderedOnceAndSizesKeepToHalfPixels) {
    GlyphAtlas atlas(sdl);
    GlyphAtlas::Glyph a = atlas.glyph("DejaVuSans", 20, U'A');
    ASSERT_NE(a.page, nullptr);
    EXPECT_GT(a.width, 8);
    EXPECT_GT(a.top, 10);
    GlyphAtlas::Glyph again = atlas.glyph("DejaVuSans", 20.1f, U'A'); // same half pixel
    EXPECT_EQ(again.x, a.x);
    EXPECT_EQ(again.y, a.y);
    EXPECT_EQ(atlas.glyphCount(), 1);
    GlyphAtlas::Glyph big = atlas.glyph("DejaVuSans", 40, U'A');
    EXPECT_NEAR(big.height, 2 * a.height, 2);
    atlas.glyph("DejaVuSans", 20, U'A', 0xFF0000); // red is a picture of its own
    EXPECT_EQ(atlas.glyphCount(), 3);
    EXPECT_FLOAT_EQ(GlyphAtlas::quantize(13.26f), 13.5f);
    EXPECT_FLOAT_EQ(GlyphAtlas::quantize(0.2f), 1);

    EXPECT_EQ(atlas.glyph("DejaVuSans", 20, U' ').page, nullptr) << "nothing to draw";
    EXPECT_NE(atlas.glyph("NoSuchFont", 20, U'A').page, nullptr) << "the default stands in";
}

TEST_F(GlyphAtlasTest, FullAtlasStartsAgainAndKeepsWorking) {
    GlyphAtlas atlas(sdl);
    const int generation = atlas.generation();
    // Large glyphs in many sizes fill every page.
    for (int size = 120; size < 400 && atlas.generation() == generation; size += 2)
        for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.glyph("DejaVuSans", float(size), c);
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_LE(atlas.pageCount(), GlyphAtlas::MAX_PAGES);
    atlas.beginFrame(); // the pages let go are freed now
    GlyphAtlas::Glyph g = atlas.glyph("DejaVuSans", 30, U'Q');
    EXPECT_NE(g.page, nullptr);
}

} // namespace
} // namespace marrowby
