// Emoji and the keyboard's icon symbols drawn from the game's own emoji-and-icon font: a map
// from code-point keys ("1f642", "1f44b-1f3fd", "1f468-200d-1f469") to private-use glyph values,
// and the conversion of text into "\uXXXX" escapes of those glyphs.
//
// The map is static, read lazily once from the resources "emoji-0", "emoji-1" and "emoji-2"
// and kept for the run (a fresh engine forgets it). As a component, an Emojify converts the text
// of the label on its own element on its first frame, showing the glyphs themselves.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace marrowby {

class Emojify : public Component {
public:
    // Hashes std::string and std::string_view alike, so keys are looked up without a copy.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using UnicodeMap = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

    // Code-point key -> private-use glyph value. Filled on first use.
    static UnicodeMap unicodeMap;
    // Every key's beginnings at a "-" ("1f468-200d-1f469" of "1f468-200d-1f469-200d-1f467"), so
    // the conversion can read through a sequence whose first members have no glyph together.
    static std::unordered_set<std::string, KeyHash, std::equal_to<>> keyPrefixes;

    // Every mapped character or sequence of s0 replaced by its escape "\u" + the lowercase hex
    // of its glyph value; everything else is copied (see the .cpp for the joiner and the
    // variation selectors).
    static std::u16string emojify(std::u16string_view s0);
    // The same walk, with each mapped character or sequence replaced by the glyph character
    // itself: what a label shows for emojify's escapes.
    static std::u16string emojifyToGlyphs(std::u16string_view s0);

    // The lowercase hex of the glyph mapped to unicodeHex, or unicodeHex unchanged when it is
    // not a key (a value already, as the recently used list holds).
    static std::string ReturnFalseUnicodeHex(std::string_view unicodeHex);
    // The character a key shows as: "\u" + ReturnFalseUnicodeHex(key) decoded. A key that does
    // not decode to a character (a lone surrogate, no hex digits) is logged and gives "".
    static std::u16string GlyphForKey(std::string_view key);

    // Forgets the map and reads the three resources again.
    static void loadUnicodeMap();
    // Adds the entries of resource "emoji-" + n. A missing resource adds nothing; one that is
    // cut short keeps the entries read before the cut. Both are logged.
    static void loadFromBytesFile(int n);

    // Lowercase hexadecimal without leading zeros: 0xE876 -> "e876".
    static std::string HexForm(int value);

    // Whether the map has been read in this run.
    static bool unicodeMapLoaded;

protected:
    void start() override;

private:
    static void ensureLoaded();
};

} // namespace marrowby
