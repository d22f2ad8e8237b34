// Turns a glyph map into atlas pages and their index: emoji drawn from the colour font at its
// strike's aspect, icons drawn by the art generator's own painting code at the same height, each
// centred in a transparent square cell, packed by code point. runTool() is the whole of
// marrowby-emoji, kept here so the tests run what the build runs.
#pragma once

#include "emoji/EmojiFont.h"
#include "emoji/GlyphMap.h"
#include "platform/sdl/EmojiAtlas.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace marrowby::emoji {

inline constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The height glyphs are drawn at when there is no font to take it from: Noto's strike.
inline constexpr int FALLBACK_HEIGHT = 128;
// Transparent pixels round each glyph's square, so linear filtering never reaches a neighbour.
inline constexpr int GUTTER = 1;

struct AtlasOptions {
    int glyphHeight = 0; // pixels; 0: the font's strike height (FALLBACK_HEIGHT without a font)
    int pageSize = 2048; // the largest page side
};

struct AtlasPage {
    std::string name; // resource name, "emoji_atlas_N"
    Surface image;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    EmojiAtlasIndex index;
};

// One glyph drawn on its own (ARGB32, the picture's exact size); null, with the reason, when it
// cannot be drawn (an emoji the font lacks, an icon the art generator does not know).
Surface drawGlyph(const GlyphEntry& entry, const EmojiFont* font, int height, std::string& why);

// Draws and packs every entry that can be drawn; the others are reported in problems, one line
// each, and left out. font may be null: the emoji are then all left out. False, with the reason in
// error, when the pictures cannot be packed.
bool buildAtlas(const std::vector<GlyphEntry>& entries, const EmojiFont* font,
                const AtlasOptions& options, Atlas& out, std::vector<std::string>& problems,
                std::string& error);

// Writes emoji_atlas_N.png for each page and emoji_atlas.txt into dir, and removes pages of an
// earlier run that this one does not have.
bool writeAtlas(const Atlas& atlas, const std::filesystem::path& dir, std::string& error);

struct ToolOptions {
    std::filesystem::path map;
    std::filesystem::path out;
    std::filesystem::path font = DEFAULT_FONT;
    AtlasOptions atlas;
};

// Reads the map, draws, writes. 0 when the atlas was written (a missing font or emoji is a
// warning), 1 for a map with errors or a failure to write. Messages go to log.
int runTool(const ToolOptions& options, std::ostream& log);

} // namespace marrowby::emoji
