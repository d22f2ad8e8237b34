/*
 * Turns text into lines and character positions using font advances. A request's font name is
 * resolved to a cached face, each UTF-16 unit is measured, paragraphs are broken into spans that
 * cover the text without gaps, and the spans are then aligned in the rectangle. Metrics are cached
 * as fractions of an em and multiplied by the font size, so one face serves all sizes. A null face
 * stands for "no font" and selects the estimated metrics, so layout still gives a result.
 */
#include "platform/core/TextLayout.h"

#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

namespace marrowby {

namespace {

// Used when no font file can be found at all: roughly DejaVu Sans's average.
constexpr float ESTIMATED_ADVANCE_EM = 0.6f;
constexpr float ESTIMATED_LINE_EM = 1.2f;
constexpr float ESTIMATED_ASCENT_EM = 0.95f;
// Glyph widths are summed in floats; a line that fits "exactly" must not wrap.
constexpr float FIT_TOLERANCE = 1e-3f;

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
bool isSpace(char16_t u) {
    return u == u' ' || u == u'\t';
}

// Joins a surrogate pair into one code point: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600. A lone half becomes U+FFFD, the replacement character.
char32_t codePoint(char16_t unit, char16_t next) {
    if (isHighSurrogate(unit) && isLowSurrogate(next)) {
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(next) - 0xDC00);
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) return 0xFFFD;
    return unit;
}

} // namespace

struct TextLayout::Impl {
    struct Face {
        FT_Face face = nullptr;
        float lineEm = ESTIMATED_LINE_EM;
        float ascentEm = ESTIMATED_ASCENT_EM;
        std::unordered_map<char32_t, float> advanceEm;
    };

    std::vector<std::filesystem::path> folders;
    FT_Library library = nullptr;
    // Owns the faces. byName holds plain pointers to them, and several names may share one; the
    // unique_ptr keeps each address fixed while the vector grows.
    std::vector<std::unique_ptr<Face>> loaded;
    // Requested name to face; nullptr when no font at all could stand in.
    std::map<std::string, Face*, std::less<>> byName;

    Impl(std::vector<std::filesystem::path> fontFolders, bool systemFonts)
        : folders(std::move(fontFolders)) {
        if (systemFonts) folders.emplace_back(SYSTEM_FONTS);
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            Log::line("TEXT: FREETYPE DID NOT START; ESTIMATING GLYPH WIDTHS");
        }
    }

    ~Impl() {
        // Faces belong to the library, so they are released before it.
        for (auto& f : loaded) FT_Done_Face(f->face);
        if (library) FT_Done_FreeType(library);
    }

    // Folders outrank extensions: an .otf in the first folder wins over a .ttf in the second. The
    // empty extension matches a name that already carries its own.
    std::filesystem::path find(std::string_view name) const {
        std::error_code ec;
        for (const auto& folder : folders) {
            for (const char* ext : {".ttf", ".otf", ""}) {
                std::filesystem::path p = folder / (std::string(name) + ext);
                if (std::filesystem::is_regular_file(p, ec)) return p;
            }
        }
        return {};
    }

    Face* open(std::string_view name) {
        if (!library) return nullptr;
        std::filesystem::path file = find(name);
        if (file.empty()) return nullptr;
        FT_Face ftFace = nullptr;
        // units_per_EM divides each metric below, so a font that reports 0 is refused even though
        // it opened.
        if (FT_New_Face(library, file.c_str(), 0, &ftFace) != 0 || ftFace->units_per_EM == 0) {
            if (ftFace) FT_Done_Face(ftFace);
            Log::line("TEXT: CANNOT READ FONT " + file.string());
            return nullptr;
        }
        auto face = std::make_unique<Face>();
        face->face = ftFace;
        const float upm = static_cast<float>(ftFace->units_per_EM);
        face->lineEm = static_cast<float>(ftFace->height) / upm;
        face->ascentEm = static_cast<float>(ftFace->ascender) / upm;
        loaded.push_back(std::move(face));
        return loaded.back().get();
    }

    // Failures are cached too, as null or as the default face, so a missing name is searched for
    // and logged once. The recursion goes one level deep, because DEFAULT_FONT itself never takes
    // that branch.
    Face* face(std::string_view name) {
        if (auto it = byName.find(name); it != byName.end()) return it->second;
        Face* f = open(name);
        if (!f && name != DEFAULT_FONT) {
            Log::line("TEXT: FONT " + std::string(name) + " NOT FOUND; USING " + DEFAULT_FONT);
            f = face(DEFAULT_FONT);
        } else if (!f) {
            Log::line("TEXT: NO FONT FILE FOUND; ESTIMATING GLYPH WIDTHS");
        }
        byName.emplace(std::string(name), f);
        return f;
    }

    float advanceEm(Face* f, char32_t cp) {
        if (cp == U'\n' || cp == U'\r') return 0;
        if (!f) return ESTIMATED_ADVANCE_EM;
        // A tab is as wide as four spaces wherever it stands; there are no tab stops.
        if (cp == U'\t') return 4 * advanceEm(f, U' ');
        auto it = f->advanceEm.find(cp);
        if (it != f->advanceEm.end()) return it->second;
        FT_Fixed units = 0;
        FT_UInt index = FT_Get_Char_Index(f->face, cp);
        float em = ESTIMATED_ADVANCE_EM;
        // FT_LOAD_NO_SCALE gives the advance in font units, so the quotient does not depend on
        // size: 1229 units of 2048 is about 0.6 em. If the call fails, the estimate is cached
        // instead.
        if (FT_Get_Advance(f->face, index, FT_LOAD_NO_SCALE, &units) == 0) {
            em = static_cast<float>(units) / static_cast<float>(f->face->units_per_EM);
        }
        f->advanceEm.emplace(cp, em);
        return em;
    }

    float advance(Face* f, float size, char16_t unit, char16_t next) {
        if (isLowSurrogate(unit)) return 0; // its pair's first half carries the glyph
        // Tested before the font is asked, so a private-use glyph that the font may contain does
        // not set the width.
        if (IsPrivateUse(unit, next)) return size;
        return advanceEm(f, codePoint(unit, next)) * size;
    }
};

TextLayout::TextLayout(std::vector<std::filesystem::path> fontFolders, bool systemFonts)
    : impl_(std::make_unique<Impl>(std::move(fontFolders), systemFonts)) {}

TextLayout::~TextLayout() = default;

bool TextLayout::IsPrivateUse(char16_t unit, char16_t next) {
    if (unit >= 0xE000 && unit <= 0xF8FF) return true;
    // Planes 15 and 16 are private use too; they arrive as surrogate pairs.
    char32_t cp = codePoint(unit, next);
    // An incomplete pair decodes to U+FFFD, below this range, and so is not private use. The upper
    // bound leaves out the two noncharacters that end plane 16.
    return cp >= 0xF0000 && cp <= 0x10FFFD;
}

float TextLayout::advance(std::string_view font, float size, char16_t unit, char16_t next) {
    return impl_->advance(impl_->face(font), size, unit, next);
}

float TextLayout::lineHeight(std::string_view font, float size) {
    Impl::Face* f = impl_->face(font);
    return (f ? f->lineEm : ESTIMATED_LINE_EM) * size;
}

TextLayoutResult TextLayout::layout(const TextRequest& request) {
    const std::u16string_view text = request.text;
    const size_t n = text.size();
    Impl::Face* f = impl_->face(request.font);
    const float size = request.size;
    const float lineH = (f ? f->lineEm : ESTIMATED_LINE_EM) * size;
    const float ascent = (f ? f->ascentEm : ESTIMATED_ASCENT_EM) * size;

    std::vector<float> adv(n);
    for (size_t i = 0; i < n; ++i) {
        // The last unit has no neighbour and gets 0, so a high surrogate there is measured as
        // U+FFFD.
        adv[i] = impl_->advance(f, size, text[i], i + 1 < n ? text[i + 1] : 0);
    }

    // Width of the visible text in [from, to): trailing spaces and the newline hang.
    auto contentWidth = [&](size_t from, size_t to) {
        while (to > from && (isSpace(text[to - 1]) || text[to - 1] == u'\n')) --to;
        float w = 0;
        for (size_t i = from; i < to; ++i) w += adv[i];
        return w;
    };

    struct Span {
        size_t start, end; // end includes the line's spaces and its newline
    };
    // Breaks one paragraph [from, to) into lines. Spaces never wrap; they hang past
    // the edge. A word that does not fit moves to the next line; a word wider than
    // a whole line is cut between characters.
    auto breakParagraph = [&](size_t from, size_t to, bool wrap, std::vector<Span>& out) {
        size_t lineStart = from;
        size_t wordStart = from;
        float x = 0;
        for (size_t i = from; i < to; ++i) {
            char16_t c = text[i];
            if (isSpace(c)) {
                x += adv[i];
                wordStart = i + 1;
                continue;
            }
            // Requiring i > lineStart keeps at least one character on each line, even in a
            // rectangle narrower than a glyph. Not breaking at a low surrogate keeps pairs whole.
            if (wrap && i > lineStart && !isLowSurrogate(c) &&
                x + adv[i] > request.width + FIT_TOLERANCE) {
                // With advances of 10 and a width of 45, "ab cdef" overflows at d and is cut at
                // wordStart 3, giving "ab " and "cdef". "abcdef" has no earlier word start, so it
                // is cut at i = 4, giving "abcd" and "ef".
                size_t cut = wordStart > lineStart ? wordStart : i;
                out.push_back({lineStart, cut});
                lineStart = wordStart = cut;
                // Lay the moved word out again from the new line's start: it may
                // itself be too wide and need cutting.
                x = 0;
                // The loop's ++i brings i back to cut. As cut lies past the old line start, it is
                // at least 1 and the subtraction cannot wrap around.
                i = cut - 1;
                continue;
            }
            x += adv[i];
        }
        // Added even when the paragraph is empty, so a blank line gets its own span and breakAll
        // can rely on back().
        out.push_back({lineStart, to});
    };

    auto breakAll = [&](bool wrap) {
        std::vector<Span> spans;
        size_t from = 0;
        while (true) {
            size_t nl = text.find(u'\n', from);
            size_t to = nl == std::u16string_view::npos ? n : nl;
            breakParagraph(from, to, wrap, spans);
            if (nl == std::u16string_view::npos) break;
            // For "a\n" the spans are [0, 2) and [2, 2): a final newline opens an empty last line.
            spans.back().end = nl + 1; // the newline belongs to the line it ends
            from = nl + 1;
        }
        return spans;
    };

    TextLayoutResult result;
    // A width of zero or less turns wrapping off; otherwise each character would land on its own
    // line.
    const bool wrap = request.wrap && request.width > 0;
    std::vector<Span> spans = breakAll(wrap);

    for (const Span& s : wrap ? breakAll(false) : spans) {
        result.preferredWidth = std::max(result.preferredWidth, contentWidth(s.start, s.end));
    }
    const float blockHeight = lineH * static_cast<float>(spans.size());
    result.preferredHeight = blockHeight;

    // Measured downward from the top edge. It goes negative when the block is taller than the
    // rectangle: a block of 100 in a height of 60, set to Middle, starts at -20 and sticks out
    // equally on both sides.
    float top = 0;
    switch (request.vAlign) {
    case VAlign::Top: top = 0; break;
    case VAlign::Middle: top = (request.height - blockHeight) / 2; break;
    case VAlign::Bottom: top = request.height - blockHeight; break;
    }

    result.charX.resize(n + 1);
    result.charLine.resize(n + 1);
    for (size_t k = 0; k < spans.size(); ++k) {
        const Span& s = spans[k];
        TextLine line;
        line.start = static_cast<int>(s.start);
        line.length = static_cast<int>(s.end - s.start);
        line.height = lineH;
        // Negated because y grows upward: with top 10, line height 20 and ascent 15, the second
        // line's baseline is -45.
        line.baseline = -(top + static_cast<float>(k) * lineH + ascent);
        line.width = contentWidth(s.start, s.end);
        // Alignment uses the width without trailing spaces, so hanging spaces do not push a
        // centred line off centre: text 40 wide in 100 starts at 30.
        float x = 0;
        switch (request.hAlign) {
        case HAlign::Left: x = 0; break;
        case HAlign::Center: x = (request.width - line.width) / 2; break;
        case HAlign::Right: x = request.width - line.width; break;
        }
        for (size_t i = s.start; i < s.end; ++i) {
            result.charX[i] = x;
            result.charLine[i] = static_cast<int>(k);
            x += adv[i];
        }
        if (k + 1 == spans.size()) {
            // The place after the last character, where a caret at the end stands.
            result.charX[n] = x;
            result.charLine[n] = static_cast<int>(k);
        }
        result.lines.push_back(line);
    }
    return result;
}

} // namespace marrowby
