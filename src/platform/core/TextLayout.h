// Text layout for labels, shared by the headless and the windowed backends: where
// each character of a label's text stands, how many lines it takes and how large it
// would like to be. Glyph advances come from FreeType; private-use characters
// (the emoji and icon glyphs) are squares of the font size. Faces and advances are
// cached for the life of the TextLayout. Main thread only.
//
// Coordinates: x grows to the right from the rectangle's left edge; y grows upward
// from the rectangle's top edge, so baselines inside the rectangle are negative.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// What a label asks to have laid out.
struct TextRequest {
    std::u16string_view text;
    std::string_view font = "DejaVuSans"; // a font file's name without ".ttf"
    float size = 14;                      // font size in pixels
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true; // wrap at spaces to the rectangle's width
    float width = 0;  // the label's rectangle
    float height = 0;
};

struct TextLine {
    int start = 0;      // index of the line's first character
    int length = 0;     // characters on the line, its spaces and newline included
    float baseline = 0; // y of the baseline
    float height = 0;   // the line's height (the font's line spacing)
    float width = 0;    // width of the line's text, trailing spaces not counted
};

struct TextLayoutResult {
    // One per character of the text plus one for the place after the last: the
    // character's left edge, and the line it stands on.
    std::vector<float> charX;
    std::vector<int> charLine;
    std::vector<TextLine> lines; // at least one, even for an empty text
    float preferredWidth = 0;    // widest line with no wrapping at all
    float preferredHeight = 0;   // height of all lines as wrapped at the given width

    int lineCount() const { return static_cast<int>(lines.size()); }
};

class TextLayout {
public:
    // Where fonts come from (searched in order for "<font>.ttf", then ".otf").
    static constexpr const char* SYSTEM_FONTS = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* DEFAULT_FONT = "DejaVuSans";

    // fontFolders are searched first, then SYSTEM_FONTS (unless systemFonts is
    // false). A font not found in any of them is logged once and replaced by
    // DEFAULT_FONT; with no font at all the layout estimates every glyph at a fixed
    // fraction of the size.
    explicit TextLayout(std::vector<std::filesystem::path> fontFolders = {},
                        bool systemFonts = true);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    TextLayoutResult layout(const TextRequest& request);

    // Horizontal advance of one UTF-16 unit at the size (the low half of a
    // surrogate pair advances 0; the high half carries the pair's glyph).
    float advance(std::string_view font, float size, char16_t unit, char16_t next = 0);
    // Distance between baselines of consecutive lines.
    float lineHeight(std::string_view font, float size);
    // Whether the unit starts a glyph drawn from the private-use (emoji/icon) set.
    static bool IsPrivateUse(char16_t unit, char16_t next = 0);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace marrowby
