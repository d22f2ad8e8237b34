// A colour emoji font opened through FreeType: finds the glyph of an emoji (one code point, or a
// sequence the font joins into one glyph with its ligature lookups) and renders it at the font's
// bitmap strike. FreeType alone maps single code points; the sequences (flags, skin tones, keycaps,
// ZWJ families) are ligatures in the font's GSUB table, which this reads itself.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace marrowby::emoji {

// A cairo surface that destroys itself.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The ligature substitutions of a font's GSUB table (lookup type 4, also behind extension
// lookups), applied in lookup order as a shaper would.
class Ligatures {
public:
    // Reads the table; malformed parts are skipped, so a bad table only joins fewer sequences.
    explicit Ligatures(const std::vector<uint8_t>& gsub);
    // Replaces every run of glyphs that a ligature names by the ligature's glyph.
    void apply(std::vector<uint16_t>& glyphs) const;
    int count() const;

private:
    struct Ligature {
        uint16_t glyph;
        std::vector<uint16_t> rest; // the components after the first
    };
    // One lookup: first component → its ligatures, longest-listed first as the font orders them.
    std::vector<std::vector<std::pair<uint16_t, std::vector<Ligature>>>> lookups_;
    void readSubtable(const std::vector<uint8_t>& t, size_t at,
                      std::vector<std::pair<uint16_t, std::vector<Ligature>>>& into);
};

class EmojiFont {
public:
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    // Opens the font and selects its largest bitmap strike; null, with the reason in error, when
    // the file is missing, is not a font, or has no bitmap strike.
    static std::unique_ptr<EmojiFont> open(const std::filesystem::path& path, std::string& error);

    // The strike's cell, the size every emoji is drawn at (136 × 128 in Noto Color Emoji).
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

    // The glyph of an emoji, or 0 when the font has none. Variation selectors are dropped first:
    // a colour font draws the emoji presentation whether or not U+FE0F asks for it.
    unsigned glyphFor(const std::vector<char32_t>& sequence) const;
    // The glyph drawn into a transparent cell (ARGB32); null, with the reason, when it does not
    // load as a bitmap.
    Surface render(unsigned glyph, std::string& error) const;

private:
    EmojiFont() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Ligatures> ligatures_;
    int cellWidth_ = 0, cellHeight_ = 0, ascender_ = 0;
};

} // namespace marrowby::emoji
