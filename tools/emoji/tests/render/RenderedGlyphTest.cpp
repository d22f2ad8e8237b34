// Atlas glyphs as the real SDL renderer draws them in a label: the picture's own aspect inside the
// glyph's square box, and nothing at all for a glyph the atlas lacks.
#include "emoji/AtlasBuilder.h"
#include "platform/core/Element.h"
#include "platform/core/Resources.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/EmojiAtlas.h"
#include "platform/sdl/support/Offscreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace marrowby {
namespace {

namespace fs = std::filesystem;

struct Box {
    int pixels = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

template <class Pred> Box boxOf(const test::Offscreen& v, int x0, int x1, Pred inked) {
    Box b;
    for (int y = 0; y < 200; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!inked(v.pixel(x, y))) continue;
            ++b.pixels;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

TEST(RenderedGlyph, EmojiKeepTheirAspectAndMissingGlyphsLeaveNoMark) {
    // A wide picture (12 × 6) and a square one, drawn by the tool into a real atlas.
    const fs::path dir = fs::temp_directory_path() / "marrowby-emoji-test-rendered";
    fs::remove_all(dir);
    emoji::Atlas atlas;
    atlas.pages.push_back(
        {"emoji_atlas_0", emoji::Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 16))});
    cairo_t* cr = cairo_create(atlas.pages[0].image.get());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 1, 4, 12, 6);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 15, 1, 14, 14);
    cairo_fill(cr);
    cairo_destroy(cr);
    atlas.index.pages = {{"emoji_atlas_0", 30, 16}};
    atlas.index.glyphs = {{0xE000, 0, 1, 4, 12, 6, "wide"}, {0xE001, 0, 15, 1, 14, 14, "square"}};
    std::string error;
    ASSERT_TRUE(emoji::writeAtlas(atlas, dir, error)) << error;

    std::vector<std::string> lines;
    {
        FolderResources folder(dir);
        EmojiAtlas glyphs(folder);
        test::Offscreen view;
        view.renderer().setIconSource(glyphs.iconSource());
        Element* e = Element::create("text");
        e->setAnchors({0, 0}, {0, 0});
        e->setPivot({0, 0});
        e->setSizeDelta({190, 80});
        e->setAnchoredPosition({5, 60});
        e->addComponent<Label>([](Label& l) {
            l.text = u"\uE000\uE0FF\uE001";
            l.fontSize = 50;
            l.color = Color(0, 1, 0);
        });
        view.frame();

        // Glyph boxes are one font size wide: 5..55, 55..105, 105..155.
        const Box red = boxOf(view, 0, 200, [](test::Rgba p) { return p.r > 128 && p.b < 64; });
        const Box blue = boxOf(view, 0, 200, [](test::Rgba p) { return p.b > 128 && p.r < 64; });
        const Box green = boxOf(view, 0, 200, [](test::Rgba p) { return p.g > 64; });
        ASSERT_GT(red.pixels, 0);
        ASSERT_GT(blue.pixels, 0);
        EXPECT_LT(red.right, 56);
        EXPECT_GT(blue.left, 104);
        EXPECT_NEAR(double(red.width()) / red.height(), 2.0, 0.3)
            << red.width() << " x " << red.height();
        EXPECT_NEAR(double(blue.width()) / blue.height(), 1.0, 0.08);
        // The wide picture sits in the middle of its box, as tall glyphs do.
        EXPECT_NEAR((red.top + red.bottom) / 2.0, (blue.top + blue.bottom) / 2.0, 1.5);
        EXPECT_EQ(green.pixels, 0) << "the placeholder square was drawn for the missing glyph";
        view.frame();
        lines = view.harness().logLines(); // the harness keeps the debug log
    }
    int missing = 0;
    for (const std::string& l : lines) missing += l == "EMOJI GLYPH NOT FOUND: U+E0FF";
    EXPECT_EQ(missing, 1) << ::testing::PrintToString(lines);
    fs::remove_all(dir);
}

} // namespace
} // namespace marrowby
