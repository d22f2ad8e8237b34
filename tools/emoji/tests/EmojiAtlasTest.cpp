// The game's side of the atlas: reading the index and pages through Resources and serving
// square sprites to the renderer.
#include "platform/sdl/EmojiAtlas.h"
#include "emoji/AtlasBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace marrowby {
namespace {

namespace fs = std::filesystem;

// The comparison lets EXPECT_EQ take whole pixels.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

Rgba pixel(const Texture& t, int x, int y) { // rows from the top
    // Four bytes a pixel with no padding between rows. The product is formed in size_t, so a large
    // page does not overflow int.
    const size_t i = (static_cast<size_t>(y) * t.width + x) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}

// A page drawn by hand: a red picture 12 wide and 10 high at (2, 3), a blue 12 × 12 at (17, 2).
Bytes handDrawnPage(int width = 32, int height = 16) {
    // A new ARGB32 surface is fully transparent, so whatever the two rectangles leave out has
    // alpha 0. Their edges lie on whole pixels, which keeps them free of blended colours.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 2, 3, 12, 10);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 17, 2, 12, 12);
    cairo_fill(cr);
    cairo_destroy(cr);
    Bytes png;
    // cairo may hand over the PNG in several pieces, so the callback appends each one to the
    // buffer behind its first argument.
    cairo_surface_write_to_png_stream(
        s,
        [](void* out, const unsigned char* data, unsigned int n) {
            auto* b = static_cast<Bytes*>(out);
            b->insert(b->end(), data, data + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(s);
    return png;
}

// Must agree with handDrawnPage. A page line gives name, width and height; a glyph line gives the
// code point in hex, the page number from 0, x and y from the top, width, height and source.
constexpr const char* HAND_INDEX = "marrowby-emoji-atlas 1\n"
                                   "page emoji_atlas_0 32 16\n"
                                   "glyph e000 0 2 3 12 10 1f600\n"
                                   "glyph e001 0 17 2 12 12 icon:key_delete\n";

class EmojiAtlasTest : public ::testing::Test {
protected:
    // Each test starts from a sound atlas and spoils or extends it as needed. The sink writes into
    // this fixture's lines, so TearDown has to take it away before the fixture is gone.
    void SetUp() override {
        Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
        resources.Add(EmojiAtlas::INDEX_NAME, HAND_INDEX);
        resources.Add("emoji_atlas_0", handDrawnPage());
    }
    void TearDown() override { Log::resetSink(); }
    // Counts lines, not occurrences: a line that holds part twice still adds one.
    int logged(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }

    MemoryResources resources;
    std::vector<std::string> lines;
};

TEST_F(EmojiAtlasTest, ServesASquareAroundEachPicture) {
    EmojiAtlas atlas(resources);
    // The picture covers rows 3 to 12. Its square has side 12, so it gains (12 - 10) / 2 = 1 row
    // above and one below and starts at row 2. Counted from the bottom of the 16-row page that is
    // 16 - (2 + 12) = 2, the y of the rect.
    SpritePtr red = atlas.sprite(0xE000);
    ASSERT_TRUE(red && red->texture);
    // The 12 × 10 picture in a 12 × 12 square, y counted up from the page's bottom: the renderer
    // draws it into a square box, so the picture keeps its aspect.
    EXPECT_EQ(red->rect, Rect(2, 2, 12, 12));
    const Texture& page = *red->texture;
    ASSERT_EQ(page.width, 32);
    ASSERT_EQ(page.height, 16);
    EXPECT_EQ(pixel(page, 8, 8), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(page, 8, 2).a, 0); // the square's top row is above the picture

    SpritePtr blue = atlas.sprite(0xE001);
    // Already square, so nothing is added: x stays 17, and y is again 16 - (2 + 12) = 2.
    EXPECT_EQ(blue->rect, Rect(17, 2, 12, 12));
    EXPECT_EQ(blue->texture, red->texture); // one page, one texture
    EXPECT_EQ(pixel(page, 22, 8), (Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(atlas.has(0xE001));
    EXPECT_TRUE(lines.empty());
}

TEST_F(EmojiAtlasTest, PagesAreDecodedWhenAGlyphOnThemIsFirstWanted) {
    // Takes the place of the index that SetUp added, and lists a second page with one glyph on it.
    resources.Add(EmojiAtlas::INDEX_NAME, std::string(HAND_INDEX) +
                                              "page emoji_atlas_1 32 16\n"
                                              "glyph e002 1 2 3 12 10 1f601\n");
    resources.Add("emoji_atlas_1", handDrawnPage());
    EmojiAtlas atlas(resources);
    ASSERT_TRUE(atlas.load());
    EXPECT_EQ(atlas.index().glyphs.size(), 3u);
    // load() reads the index alone; no page has been decoded yet.
    EXPECT_EQ(atlas.loadedPages(), 0);
    // The glyph on the second page is asked for first, so only that page is decoded. The next two
    // share the first page and together add just one.
    atlas.sprite(0xE002);
    EXPECT_EQ(atlas.loadedPages(), 1);
    atlas.sprite(0xE000);
    atlas.sprite(0xE001);
    EXPECT_EQ(atlas.loadedPages(), 2);
}

TEST_F(EmojiAtlasTest, AGlyphNotInTheAtlasIsLoggedOnceAndDrawsNothing) {
    EmojiAtlas atlas(resources);
    SpritePtr a = atlas.sprite(0xE0FF);
    SpritePtr b = atlas.sprite(0xE0FF);
    ASSERT_TRUE(a && a->texture);
    // The second request gets the same sprite back, and the log below still holds one line.
    EXPECT_EQ(a, b);
    ASSERT_EQ(a->texture->rgba.size(), 4u);
    EXPECT_EQ(a->texture->rgba[3], 0); // a transparent pixel, not the renderer's placeholder
    EXPECT_FALSE(atlas.has(0xE0FF));
    EXPECT_EQ(logged("EMOJI GLYPH NOT FOUND: U+E0FF"), 1);
    // has() was asked for the missing glyph as well, so this also shows that it adds no message.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(atlas.has(0xE000)); // the rest of the atlas still serves
}

TEST_F(EmojiAtlasTest, AMissingOrBrokenAtlasIsLoggedOnceAndDrawsNothing) {
    struct Case {
        const char* what;
        std::function<void(MemoryResources&)> spoil;
        const char* says;
    };
    // Each case breaks one thing in a sound atlas and gives the one line that must be logged for
    // it. The page of 32 × 20 is a valid picture, but it is refused because the rectangles in the
    // index were made for 32 × 16.
    const Case cases[] = {
        {"no index", [](MemoryResources& r) { r.Remove(EmojiAtlas::INDEX_NAME); },
         "EMOJI ATLAS NOT FOUND: emoji_atlas.txt"},
        {"index of another format",
         [](MemoryResources& r) { r.Add(EmojiAtlas::INDEX_NAME, "glyph e000 0 0 0 1 1 x\n"); },
         "EMOJI ATLAS NOT READABLE: emoji_atlas.txt (line 1: not an emoji atlas index)"},
        {"no page", [](MemoryResources& r) { r.Remove("emoji_atlas_0"); },
         "EMOJI ATLAS PAGE NOT FOUND: emoji_atlas_0"},
        {"page not a picture", [](MemoryResources& r) { r.Add("emoji_atlas_0", "not a png"); },
         "EMOJI ATLAS PAGE NOT READABLE: emoji_atlas_0"},
        {"page of another size",
         [](MemoryResources& r) { r.Add("emoji_atlas_0", handDrawnPage(32, 20)); },
         "EMOJI ATLAS PAGE NOT READABLE: emoji_atlas_0 (32 x 20, the index says 32 x 16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its damage in resources, so both entries are put back before the
        // next one is spoiled.
        resources.Add(EmojiAtlas::INDEX_NAME, HAND_INDEX);
        resources.Add("emoji_atlas_0", handDrawnPage());
        c.spoil(resources);
        lines.clear();
        // A new atlas each time, because an atlas remembers what it has already loaded or failed
        // to load.
        EmojiAtlas atlas(resources);
        // Two glyphs on one page, the first asked for again: three requests that must still log
        // only one line.
        for (char32_t cp : {0xE000, 0xE001, 0xE000}) {
            SpritePtr s = atlas.sprite(cp);
            ASSERT_TRUE(s && s->texture);
            // Width 1 tells the transparent pixel from a real page, which would be 32 wide.
            EXPECT_EQ(s->texture->width, 1);
            EXPECT_FALSE(atlas.has(cp));
        }
        EXPECT_EQ(logged(c.says), 1) << (lines.empty() ? "nothing logged" : lines.front());
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST_F(EmojiAtlasTest, ShrunkPagesKeepTheirGlyphsInPlace) {
    EmojiAtlas atlas(resources);
    // Set before the first sprite is asked for, so the page is shrunk as it is loaded.
    atlas.setPixelScale(0.5f);
    SpritePtr red = atlas.sprite(0xE000);
    ASSERT_EQ(red->texture->width, 16);
    ASSERT_EQ(red->texture->height, 8);
    // Every number is halved with the page: (2, 2, 12, 12) on 32 × 16 becomes (1, 1, 6, 6) on 16 ×
    // 8.
    EXPECT_EQ(red->rect, Rect(1, 1, 6, 6));
    // Corresponds to (8, 8) on the full page, well inside the red picture, so shrinking has mixed
    // in no transparent or blue neighbours.
    const Rgba mid = pixel(*red->texture, 4, 4);
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.b, 0);
}

TEST_F(EmojiAtlasTest, PagesGivenToTheRendererDropTheirPixels) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    // Draws into a surface in memory, so the test needs no window or display.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner block ends the atlas and the textures before the renderer is destroyed. SDL
        // frees a renderer's textures along with it, so nothing may still refer to them by then.
        SdlTextures textures(renderer);
        EmojiAtlas atlas(resources, &textures);
        SpritePtr red = atlas.sprite(0xE000);
        ASSERT_TRUE(red->texture);
        EXPECT_TRUE(red->texture->rgba.empty()); // the pixels live in the renderer's texture now
        EXPECT_NE(textures.find(red->texture), nullptr);
        // The size has to survive the loss of the pixels, since sprite rectangles are measured on
        // it.
        EXPECT_EQ(red->texture->width, 32);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(EmojiAtlasIndex, NamesTheLineOfWhatIsWrong) {
    const std::string head = "marrowby-emoji-atlas 1\npage p 100 50\n";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty"},
        {"marrowby-emoji-atlas 2\n", "line 1: version 2, this game reads version 1"},
        {"\nsomething else\n", "line 2: not an emoji atlas index"},
        {head + "picture x\n", "line 3: unknown record 'picture'"},
        {head + "page q 0 10\n", "line 3: page size 0 x 10 is out of range"},
        {head + "page q 10\n", "line 3: a page needs a name, a width and a height"},
        {head + "glyph e000 0 0 0 10 10\n", "line 3: a glyph needs 7 fields"},
        {head + "glyph e00g 0 0 0 10 10 x\n", "line 3: bad code point 'e00g'"},
        {head + "glyph e000 0 0 -a 10 10 x\n", "line 3: bad number '-a'"},
        {head + "glyph e000 0 0 0 0 10 x\n", "line 3: bad rectangle"},
        {head + "glyph e000 0 91 0 10 10 x\n", "line 3: glyph e000 reaches past its page"},
        {head + "glyph e000 0 0 41 10 10 x\n", "line 3: glyph e000 reaches past its page"},
        {head + "glyph e000 1 0 0 10 10 x\n", "line 3: glyph on page 1, which is not listed"},
        {head + "glyph e000 0 0 0 10 10 x\n\nglyph e000 0 20 0 10 10 y\n",
         "line 5: code point e000 already listed on line 3"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(EmojiAtlasIndex::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Pages may follow the glyphs on them, and Windows line ends are read.
    std::string error;
    // The glyph ends exactly at the page's edges, 90 + 10 = 100 and 40 + 10 = 50, which is
    // allowed. As its page comes later, the bounds can only be checked once that line has been
    // read.
    const auto ok = EmojiAtlasIndex::parse(
        "marrowby-emoji-atlas 1\r\nglyph e000 0 90 40 10 10 x\r\npage p 100 50\r\n", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->glyphs.at(0).x, 90);
}

// ---- what the tool writes, as the game reads it -----------------------------------------------

TEST(EmojiAtlasFromTheTool, EveryGlyphOfTheDefaultMapIsServed) {
    // A fixed name, cleared first so that files of an interrupted run cannot pass for this run's
    // output.
    const fs::path dir = fs::temp_directory_path() / "marrowby-emoji-test-default-map";
    fs::remove_all(dir);
    emoji::ToolOptions options;
    options.map = MARROWBY_SOURCE_DIR "/tools/emoji/default_map.txt";
    options.out = dir;
    options.font = MARROWBY_EMOJI_FONT;
    std::ostringstream log;
    ASSERT_EQ(emoji::runTool(options, log), 0) << log.str();
    // An emoji the font lacks would be logged as skipped while the run still returned 0, so the
    // log has to be searched as well.
    EXPECT_EQ(log.str().find("skipped"), std::string::npos) << log.str();

    FolderResources folder(dir);
    EmojiAtlas atlas(folder);
    ASSERT_TRUE(atlas.load());
    EXPECT_GE(atlas.index().glyphs.size(), 50u);
    for (const EmojiAtlasIndex::Glyph& g : atlas.index().glyphs) {
        SpritePtr s = atlas.sprite(g.codePoint);
        ASSERT_TRUE(atlas.has(g.codePoint)) << g.source;
        // Square, around the picture's middle, and inked there.
        EXPECT_EQ(s->rect.width, s->rect.height) << g.source;
        const Texture& t = *s->texture;
        const int cx = static_cast<int>(s->rect.center().x);
        // The rect counts y from the bottom of the page and pixel() from the top, hence the
        // subtraction. For the red picture drawn by hand above, 16 - 8 = 8, which is also 3 + 10 /
        // 2.
        const int cy = t.height - static_cast<int>(s->rect.center().y);
        EXPECT_EQ(cx, g.x + g.width / 2) << g.source;
        // One pixel of play, because halving an odd size and cutting to int can round differently
        // in the two directions.
        EXPECT_NEAR(cy, g.y + g.height / 2, 1) << g.source;
        // Looks through the middle half of the picture, for 136 × 128 up to 34 pixels across and
        // 32 down from the centre. The centre pixel alone would not do, as a line drawing may be
        // empty just there. Both loops stop at the first hit.
        bool inked = false;
        for (int dy = -g.height / 4; dy <= g.height / 4 && !inked; ++dy)
            for (int dx = -g.width / 4; dx <= g.width / 4 && !inked; ++dx)
                inked = pixel(t, cx + dx, cy + dy).a > 200;
        EXPECT_TRUE(inked) << g.source;
    }
    // The grinning face is drawn from the colour font at its 136 × 128 aspect.
    const auto& face = atlas.index().glyphs.front();
    EXPECT_EQ(face.codePoint, 0xE000u);
    EXPECT_EQ(face.width, 136);
    EXPECT_EQ(face.height, 128);
    fs::remove_all(dir);
}

} // namespace
} // namespace marrowby
