// The emoji panel's catalogue and the text conversion's code-point map, made from Unicode's
// emoji-test.txt: one category per group, one entry per emoji with its five skin-tone variants
// after it, and one private-use glyph for every key an entry names. The same selection also
// writes the glyph map the atlas is drawn from, so every entry of the catalogue has its glyph.
//
// Keys are the conversion's: the code points in lowercase hex without leading zeros, joined by
// "-", with the variation selectors U+FE0E and U+FE0F left out (the conversion drops them) and
// the joiner U+200D kept (the conversion joins through it).
#pragma once

#include "emoji/GlyphMap.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby::emoji {

// The glyph values the catalogue may use: U+E000 up to U+EA69.
inline constexpr char32_t FIRST_VALUE = 0xE000;
inline constexpr int DEFAULT_MAX_GLYPHS = 2666;
inline constexpr int TONES = 5;

// One fully-qualified line of emoji-test.txt.
struct TestDataEmoji {
    std::string group;
    std::vector<char32_t> sequence;
    std::string name;
};

struct TestData {
    std::vector<TestDataEmoji> emoji; // in file order
    std::vector<std::string> groups;  // in file order, each once
};

// Reads emoji-test.txt; lines that are not fully-qualified emoji, and malformed ones, are
// skipped (malformed ones are counted).
TestData parseTestData(std::string_view text, int* malformed = nullptr);

// The conversion's key of a sequence (variation selectors left out).
std::string conversionKey(const std::vector<char32_t>& sequence);

struct CatalogEntry {
    std::string key;                 // what the catalogue names the emoji by
    std::vector<char32_t> sequence;  // what the atlas draws
    std::vector<CatalogEntry> tones; // none, or one per skin tone 1..5
};

struct CatalogCategory {
    std::string name;
    std::vector<CatalogEntry> entries;
};

// One glyph of the selection: its value, what the atlas draws for it, and the conversion key
// that maps to it (empty for an emoji whose key belongs to a keyboard icon: the catalogue names
// such an emoji by its glyph value instead).
struct CatalogGlyph {
    char32_t value = 0;
    std::vector<char32_t> sequence;
    std::string key;
};

struct CatalogOptions {
    int maxGlyphs = DEFAULT_MAX_GLYPHS;
    // Whether the font can draw a sequence; entries it cannot draw are left out. Empty: all can.
    std::function<bool(const std::vector<char32_t>&)> drawable;
};

struct Catalog {
    std::vector<CatalogCategory> categories;
    std::vector<GlyphEntry> icons;    // the keyboard's icon glyphs, kept at their values
    std::vector<CatalogGlyph> glyphs; // in value order
    // What was left out and why: reason -> count, and the names, for the report.
    std::map<std::string, int> dropped;
    std::vector<std::string> droppedNames;
};

// Builds the catalogue: groups become categories, tone variants join their emoji, and glyph
// values are handed out in catalogue order, skipping the icons' values. When the values do not
// reach, what is rarest goes first: the tone variants of sequences, then those of single emoji,
// then sequences, then single emoji, each from the end of the catalogue.
Catalog buildCatalog(const TestData& data, const std::vector<GlyphEntry>& icons,
                     const CatalogOptions& options);

// The resources: "emoji_catalog" and the three parts of the code-point map ("emoji-0": the
// icons and single code points, "emoji-1": sequences, "emoji-2": skin-tone variants).
std::vector<uint8_t> catalogBytes(const Catalog& catalog);
std::vector<uint8_t> mapBytes(const Catalog& catalog, int part);
// The atlas tool's glyph map: the icon lines, then one line per glyph.
std::string glyphMapText(const Catalog& catalog, std::string_view source);

struct CatalogToolOptions {
    std::string testData;
    std::string icons; // a glyph map whose icon lines are kept; its emoji lines are ignored
    std::string font;  // empty: every emoji counts as drawable
    std::string out;
    int maxGlyphs = DEFAULT_MAX_GLYPHS;
    bool listDropped = false; // name every emoji left out, not only the counts
};

// The whole of marrowby-emoji-catalog: reads, builds, writes the five files and the glyph map
// (emoji_glyphs.txt), and reports what it kept and dropped. 0 on success, 1 on failure.
int runCatalogTool(const CatalogToolOptions& options, std::ostream& log);

} // namespace marrowby::emoji
