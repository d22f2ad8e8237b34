/*
 * Checks the atlas tool at three levels: single glyphs through EmojiFont and drawGlyph, whole
 * pages through buildAtlas, and complete runs through runTool. The drawing tests keep no reference
 * pictures; at reads one pixel, inkOf sums up the opaque pixels of a rectangle, and the tests put
 * bounds on those numbers. EmojiFontTest opens the font anew for each test. EmojiTool gives each
 * test its own folder, where the usual order is writeMap, run, index, because each step reads what
 * the one before it wrote.
 */
#include "emoji/AtlasBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace marrowby::emoji {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b, a; // premultiplied, as cairo keeps them
};

// Rows are found by the stride, which cairo may make longer than four bytes a pixel. ARGB32 is one
// native-endian 32-bit word with alpha on top: 0x80400000 reads as a = 128, r = 64. The
// coordinates are not checked against the surface.
Pixel at(cairo_surface_t* s, int x, int y) {
    const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)};
}

struct Ink {
    // The edges start beyond any real coordinate, so the first opaque pixel sets all four. With no
    // opaque pixel right and bottom stay -1.
    int opaque = 0, total = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    std::set<int> colours; // coarse hues of the opaque pixels
};

Ink inkOf(cairo_surface_t* s, int x0, int y0, int w, int h) {
    Ink ink;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const Pixel p = at(s, x, y);
            ++ink.total;
            // Half-transparent edges count towards total but not as ink, so smoothing round a
            // shape does not change its measured extent much.
            if (p.a < 128) continue;
            ++ink.opaque;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            // Each channel is cut to 0..3 and the three become one number in base 4: (255, 200,
            // 50) gives 3 * 16 + 3 * 4 + 0 = 60. Small differences of shade mostly fall into the
            // same number.
            ink.colours.insert((p.r / 64) * 16 + (p.g / 64) * 4 + p.b / 64);
        }
    return ink;
}

// The key is made with keyOf, as parseGlyphMap does it, because messages and the index name an
// emoji by its key.
GlyphEntry emojiEntry(char32_t cp, std::vector<char32_t> seq, int line = 1) {
    GlyphEntry e;
    e.codePoint = cp;
    e.sequence = std::move(seq);
    e.key = keyOf(e.sequence);
    e.line = line;
    return e;
}

GlyphEntry iconEntry(char32_t cp, const char* name, int line = 1) {
    GlyphEntry e;
    e.codePoint = cp;
    e.icon = name;
    e.line = line;
    return e;
}

class EmojiFontTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use font without
    // checking it.
    void SetUp() override {
        std::string why;
        font = EmojiFont::open(MARROWBY_EMOJI_FONT, why);
        ASSERT_TRUE(font) << why << " (scripts/setup installs fonts-noto-color-emoji)";
    }
    std::unique_ptr<EmojiFont> font;
};

TEST_F(EmojiFontTest, TheStrikeIs136By128) {
    EXPECT_EQ(font->cellWidth(), 136);
    EXPECT_EQ(font->cellHeight(), 128);
}

TEST_F(EmojiFontTest, ARenderedEmojiIsColouredAndFillsItsCell) {
    std::string why;
    // At height 128, the strike's own, the picture comes out at the cell's size. The code point
    // 0xE000 only says where the glyph would go in an atlas; the sequence decides the picture.
    Surface s = drawGlyph(emojiEntry(0xE000, {0x1F600}), font.get(), 128, why);
    ASSERT_TRUE(s) << why;
    ASSERT_EQ(cairo_image_surface_get_width(s.get()), 136);
    ASSERT_EQ(cairo_image_surface_get_height(s.get()), 128);
    const Ink ink = inkOf(s.get(), 0, 0, 136, 128);
    EXPECT_GT(ink.opaque, ink.total / 2); // a round face fills most of its cell
    EXPECT_GE(ink.colours.size(), 4u);    // yellow face, dark eyes, red mouth, white teeth
    // Left of the middle and halfway down the 136 × 128 cell. Yellow means that red and green both
    // stand well above blue; in a grey pixel the three would be equal.
    const Pixel cheek = at(s.get(), 30, 64);
    EXPECT_GT(cheek.r, cheek.b + 80) << "the face is yellow, not grey";
    EXPECT_GT(cheek.g, cheek.b + 40);
}

TEST_F(EmojiFontTest, SequencesBecomeTheGlyphTheFontJoinsThemInto) {
    const std::vector<char32_t> cases[] = {
        {0x1F1FA, 0x1F1F8},                           // flag
        {0x1F44D, 0x1F3FD},                           // skin tone
        {0x23, 0xFE0F, 0x20E3},                       // keycap
        {0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467},  // ZWJ family
        {0x1F3F3, 0xFE0F, 0x200D, 0x1F308},           // rainbow flag
        {0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, // flag of England, a tag sequence
         0xE0067, 0xE007F},
    };
    std::set<unsigned> glyphs;
    for (const auto& seq : cases) {
        const unsigned g = font->glyphFor(seq);
        EXPECT_NE(g, 0u) << keyOf(seq);
        // Catches a lookup that ignores the rest of the sequence, such as a plain thumb for the
        // one with a skin tone.
        EXPECT_NE(g, font->glyphFor({seq.front()})) << keyOf(seq) << " is its first part alone";
        glyphs.insert(g);
    }
    // A set drops equal values, so this also shows that no two of the sequences share a glyph.
    EXPECT_EQ(glyphs.size(), std::size(cases));
    // The presentation selector changes nothing in a colour font.
    EXPECT_EQ(font->glyphFor({0x2764, 0xFE0F}), font->glyphFor({0x2764}));
}

TEST_F(EmojiFontTest, WhatTheFontLacksHasNoGlyph) {
    EXPECT_EQ(font->glyphFor({0xE000}), 0u);           // private use: not an emoji
    EXPECT_EQ(font->glyphFor({0x1F600, 0x1F601}), 0u); // two emoji, no ligature
    EXPECT_EQ(font->glyphFor({0x1F44D, 0x200D}), 0u);  // an unfinished sequence
    EXPECT_EQ(font->glyphFor({}), 0u);
}

TEST_F(EmojiFontTest, GlyphsKeepTheFontsAspectAtAnyHeight) {
    struct Case {
        int height, width;
    };
    // Width is height * 136 / 128, rounded: 48 gives 51 exactly, and 200 gives 212.5, which
    // becomes 213.
    for (const Case c : {Case{128, 136}, Case{64, 68}, Case{48, 51}, Case{200, 213}}) {
        std::string why;
        Surface s = drawGlyph(emojiEntry(0xE000, {0x1F44D}), font.get(), c.height, why);
        ASSERT_TRUE(s) << why;
        EXPECT_EQ(cairo_image_surface_get_width(s.get()), c.width) << c.height;
        EXPECT_EQ(cairo_image_surface_get_height(s.get()), c.height);
        // Guards against a surface of the right size with little or nothing drawn on it: at 51 ×
        // 48 more than 489 pixels must be opaque.
        EXPECT_GT(inkOf(s.get(), 0, 0, c.width, c.height).opaque, c.width * c.height / 5);
    }
    // Icons are drawn at the same height, at their own (square) aspect.
    std::string why;
    Surface icon = drawGlyph(iconEntry(0xE988, "key_shift_off"), font.get(), 64, why);
    ASSERT_TRUE(icon) << why;
    EXPECT_EQ(cairo_image_surface_get_width(icon.get()), 64);
    EXPECT_EQ(cairo_image_surface_get_height(icon.get()), 64);
    EXPECT_GT(inkOf(icon.get(), 0, 0, 64, 64).opaque, 64 * 64 / 20);
}

TEST_F(EmojiFontTest, PagesHoldEveryGlyphInItsOwnTransparentSquare) {
    // The code points run downwards from E008 to E000 while the lines run upwards, so the
    // ascending order checked below has to come from sorting and not from the input.
    std::vector<GlyphEntry> entries;
    for (int i = 0; i < 9; ++i)
        entries.push_back(emojiEntry(0xE000 + 8 - i, {char32_t(0x1F600 + i)}, i + 1));
    entries.push_back(iconEntry(0xE987, "key_delete", 10));
    entries.push_back(emojiEntry(0xE100, {0x1F3FB, 0x1F3FB}, 11)); // not a glyph of the font
    Atlas atlas;
    std::vector<std::string> problems;
    std::string error;
    // The 0 leaves the glyph height to the font's strike, which is why the pictures can be
    // compared with ones drawn at 128 below. 500 is the page size.
    ASSERT_TRUE(buildAtlas(entries, font.get(), {0, 500}, atlas, problems, error)) << error;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "line 11: U+E100 1f3fb-1f3fb: not in the font, skipped");

    // Three 138-pixel squares across a 500-pixel page, three rows: ten glyphs need two pages.
    ASSERT_EQ(atlas.pages.size(), 2u);
    // Nine emoji and one icon. The entry the font cannot draw is reported in problems and takes no
    // place, and the build still succeeds.
    ASSERT_EQ(atlas.index.glyphs.size(), 10u);
    EXPECT_EQ(atlas.index.pages[0], (EmojiAtlasIndex::Page{"emoji_atlas_0", 414, 414}));
    for (size_t i = 1; i < atlas.index.glyphs.size(); ++i)
        EXPECT_LT(atlas.index.glyphs[i - 1].codePoint, atlas.index.glyphs[i].codePoint);

    for (const EmojiAtlasIndex::Glyph& g : atlas.index.glyphs) {
        cairo_surface_t* page = atlas.pages[static_cast<size_t>(g.page)].image.get();
        const Ink ink = inkOf(page, g.x, g.y, g.width, g.height);
        // Emoji are filled shapes; the icons are line drawings.
        EXPECT_GT(ink.opaque, ink.total / (g.source.starts_with("icon:") ? 20 : 3)) << g.source;
        // Drawn where the index says: the picture is the one for its source.
        std::string why;
        // The result is used without a check for end: each glyph in the index comes from one of
        // these entries, and their code points are all different.
        const auto& e = *std::find_if(entries.begin(), entries.end(), [&](const GlyphEntry& x) {
            return x.codePoint == g.codePoint;
        });
        Surface alone = drawGlyph(e, font.get(), 128, why);
        EXPECT_EQ(g.width, cairo_image_surface_get_width(alone.get()));
        const int cx = g.width / 2, cy = g.height / 2;
        // Equal values at the centre show that the picture was copied without scaling and landed
        // at the indexed place.
        const Pixel want = at(alone.get(), cx, cy), got = at(page, g.x + cx, g.y + cy);
        EXPECT_EQ(want.r, got.r) << g.source;
        EXPECT_EQ(want.a, got.a) << g.source;
        // The square of side max(w, h) round the picture, one pixel wider on each side, holds
        // no other picture's ink.
        const int side = std::max(g.width, g.height);
        // The picture sits in the middle of its square, so half the difference of the sides lies
        // before it. For 136 × 128 the side is 136: nothing is added across, (136 - 128) / 2 = 4
        // rows lie above, and the gutter pixel comes on top of both. The square then starts at g.x
        // - 1, g.y - 5.
        const int sx = g.x - (side - g.width) / 2 - GUTTER,
                  sy = g.y - (side - g.height) / 2 - GUTTER;
        ASSERT_GE(sx, 0);
        ASSERT_GE(sy, 0);
        const Ink square = inkOf(page, sx, sy, side + 2 * GUTTER, side + 2 * GUTTER);
        // The square contains the picture, so its count can only be higher, and it is higher
        // exactly when something else has ink inside.
        EXPECT_EQ(square.opaque, ink.opaque) << g.source;
    }
}

// Covers each kind of source (one code point, a joined sequence, an icon), a second page and the
// highest private-use code point.
TEST(EmojiIndex, TheWrittenIndexReadsBackAsItWas) {
    EmojiAtlasIndex index;
    index.pages = {{"emoji_atlas_0", 2046, 682}, {"emoji_atlas_1", 138, 138}};
    index.glyphs = {{0xE000, 0, 1, 5, 136, 128, "1f600"},
                    {0xE988, 0, 500, 1, 128, 128, "icon:key_shift_off"},
                    {0x10FFFD, 1, 1, 5, 136, 128, "1f468-200d-1f469"}};
    std::string error;
    const auto back = EmojiAtlasIndex::parse(index.format(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, index);
}

// ---- the whole tool ---------------------------------------------------------------------------

class EmojiTool : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests run side by side do not share files,
    // and whatever an interrupted run left is cleared first. The out folder is not created here,
    // so the tool has to make it.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("marrowby-emoji-test-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.map = dir / "map.txt";
        options.out = dir / "out";
        options.font = MARROWBY_EMOJI_FONT;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces any earlier map. The temporary stream closes at the end of the statement, so the
    // text is on disk before run() opens it.
    void writeMap(const std::string& text) { std::ofstream(options.map) << text; }
    int run() {
        // Cleared first, so a test that runs the tool twice sees only the messages of the last
        // run.
        log.str("");
        return runTool(options, log);
    }
    std::string read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    EmojiAtlasIndex index() {
        std::string error;
        auto i = EmojiAtlasIndex::parse(read(options.out / EmojiAtlas::INDEX_NAME), error);
        EXPECT_TRUE(i) << error;
        // EXPECT_TRUE records a failure but goes on, so an empty index is returned; callers check
        // the number of glyphs before they use one.
        return i ? *i : EmojiAtlasIndex{};
    }
    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    fs::path dir;
    ToolOptions options;
    std::ostringstream log;
};

TEST_F(EmojiTool, WritesTheIndexAndPagesOfTheMap) {
    // The KEY on the icon line does not appear in the index, because GlyphEntry::source() gives
    // "icon:NAME" for an icon whatever its key.
    writeMap("E000 1f600\nE001 1f1fa-1f1f8\nE988 icon:key_shift_off 2b06\n");
    ASSERT_EQ(run(), 0) << log.str();
    const EmojiAtlasIndex i = index();
    ASSERT_EQ(i.glyphs.size(), 3u);
    EXPECT_EQ(i.glyphs[0].source, "1f600");
    EXPECT_EQ(i.glyphs[1].source, "1f1fa-1f1f8");
    EXPECT_EQ(i.glyphs[2].source, "icon:key_shift_off");
    ASSERT_EQ(i.pages.size(), 1u);
    cairo_surface_t* png =
        cairo_image_surface_create_from_png((options.out / "emoji_atlas_0.png").c_str());
    // On failure cairo returns a surface in an error state and not null, so the status is what
    // tells.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), i.pages[0].width);
    EXPECT_EQ(cairo_image_surface_get_height(png), i.pages[0].height);
    cairo_surface_destroy(png);
}

TEST_F(EmojiTool, WithoutTheFontItDrawsTheIconsAndWarnsOnce) {
    writeMap("E000 1f600\nE001 1f601\nE988 icon:key_shift_off\nE987 icon:key_delete\n");
    options.font = dir / "no-such-font.ttf";
    // A font that cannot be opened is not fatal: the run still returns 0, with one warning for
    // both emoji. The icons come back in code-point order, not in the order of the map.
    ASSERT_EQ(run(), 0) << log.str();
    EXPECT_EQ(count(log.str(), "warning"), 1u) << log.str();
    EXPECT_NE(log.str().find("only the icon glyphs are drawn, 2 emoji left out"), std::string::npos)
        << log.str();
    const EmojiAtlasIndex i = index();
    ASSERT_EQ(i.glyphs.size(), 2u);
    EXPECT_EQ(i.glyphs[0].codePoint, 0xE987u);
    EXPECT_EQ(i.glyphs[1].codePoint, 0xE988u);
}

TEST_F(EmojiTool, AnEmojiTheFontLacksIsLoggedAndSkipped) {
    // All three lines are valid for the parser, which takes any Unicode scalar value as an emoji.
    // Only the font can tell that the last two have no glyph, so they cost a message each and not
    // the run.
    writeMap("E000 1f600\nE001 1f3fb-1f3fb\nE002 10fffd\n");
    ASSERT_EQ(run(), 0) << log.str();
    EXPECT_NE(log.str().find("map.txt: line 2: U+E001 1f3fb-1f3fb: not in the font, skipped"),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("line 3: U+E002 10fffd"), std::string::npos) << log.str();
    const EmojiAtlasIndex i = index();
    ASSERT_EQ(i.glyphs.size(), 1u);
    EXPECT_EQ(i.glyphs[0].codePoint, 0xE000u);
}

TEST_F(EmojiTool, AMapWithErrorsWritesNothing) {
    // Two different errors in one map, both expected in the log, show that the tool reports them
    // all before it gives up. The sound first line is not written either.
    writeMap("E000 1f600\nE000 1f601\nE002 icon:no_such_picture\n");
    EXPECT_EQ(run(), 1);
    EXPECT_NE(log.str().find("map.txt: line 2: U+E000 is already used on line 1"),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("map.txt: line 3: no icon named 'no_such_picture'"), std::string::npos)
        << log.str();
    EXPECT_FALSE(fs::exists(options.out / EmojiAtlas::INDEX_NAME));

    options.map = dir / "missing.txt";
    EXPECT_EQ(run(), 1);
    EXPECT_NE(log.str().find("cannot read the map"), std::string::npos);
}

TEST_F(EmojiTool, ASmallerAtlasRemovesThePagesItNoLongerHas) {
    std::string map;
    for (int i = 0; i < 12; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%X %x\n", 0xE000 + i, 0x1F600 + i);
        map += line;
    }
    writeMap(map);
    // Each emoji takes a 138-pixel square: two make 276 across and a third would pass 300, and the
    // same holds downwards. Twelve glyphs therefore fill pages 0 to 2.
    options.atlas.pageSize = 300; // four glyphs a page
    ASSERT_EQ(run(), 0) << log.str();
    EXPECT_TRUE(fs::exists(options.out / "emoji_atlas_2.png"));
    // Has the prefix and the ending of a page but no number. Clearing out old pages must leave it
    // alone, as the last check makes sure.
    std::ofstream(options.out / "emoji_atlas_notes.png") << "not ours";

    writeMap("E000 1f600\n");
    ASSERT_EQ(run(), 0) << log.str();
    EXPECT_EQ(index().pages.size(), 1u);
    EXPECT_TRUE(fs::exists(options.out / "emoji_atlas_0.png"));
    EXPECT_FALSE(fs::exists(options.out / "emoji_atlas_1.png"));
    EXPECT_FALSE(fs::exists(options.out / "emoji_atlas_2.png"));
    EXPECT_TRUE(fs::exists(options.out / "emoji_atlas_notes.png"));
}

} // namespace
} // namespace marrowby::emoji
