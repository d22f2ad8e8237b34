// The atlas tool's input: which glyph goes at which private-use code point. A text file, one glyph
// a line; "#" starts a comment, blank lines are skipped:
//
//   CODEPOINT SOURCE [KEY]
//
//   CODEPOINT  the private-use code point, in hex, with or without "U+" (E000-F8FF,
//              F0000-FFFFD, 100000-10FFFD)
//   SOURCE     an emoji as its code points in hex joined by "-" ("1f44d-1f3fb"), drawn from the
//              colour emoji font; or icon:NAME, a picture of the art generator
//   KEY        icon lines only: the code-point key of the text the icon stands in for ("2b06"),
//              for the conversion map; the atlas itself does not use it
//
// Code points and emoji sequences are each unique in a map: the conversion from text to glyphs
// needs one glyph per key.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby::emoji {

struct GlyphEntry {
    char32_t codePoint = 0;
    std::vector<char32_t> sequence; // the emoji's code points; empty for an icon
    std::string icon;               // the picture's name; empty for an emoji
    std::string key;                // the emoji's key, or an icon's optional KEY
    int line = 0;

    bool isIcon() const { return !icon.empty(); }
    // What the index records as the glyph's source: the key, or "icon:NAME".
    std::string source() const { return isIcon() ? "icon:" + icon : key; }
};

struct GlyphMap {
    std::vector<GlyphEntry> entries; // in file order
    std::vector<std::string> errors; // "line N: ...", in file order; empty when the map is sound
};

// Reads a whole map. Lines with errors are left out of entries; every error is reported. With
// iconExists, an icon it does not know is an error of its line too.
GlyphMap parseGlyphMap(std::string_view text,
                       const std::function<bool(std::string_view)>& iconExists = {});

// The key form of a code-point sequence: lowercase hex without leading zeros, joined by "-".
std::string keyOf(const std::vector<char32_t>& sequence);

// Whether cp is a private-use code point.
bool isPrivateUse(char32_t cp);

} // namespace marrowby::emoji
