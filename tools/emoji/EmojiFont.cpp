/*
 * Opens a colour bitmap font through FreeType, turns a code-point sequence into one glyph and
 * draws that glyph into a cairo surface. Opening picks a bitmap strike, records the cell size and
 * ascender that drawing uses later, and hands the font's GSUB table to the ligature reader. A
 * lookup maps each code point to a glyph, then lets the ligatures join them; a sequence counts as
 * drawable when exactly one glyph is left. Drawing copies that glyph's pixels into a cell of the
 * strike's size.
 */
#include "emoji/EmojiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>

namespace marrowby::emoji {

// ---- GSUB ligatures ---------------------------------------------------------------------------

namespace {

constexpr uint16_t LIGATURE_LOOKUP = 4;
constexpr uint16_t EXTENSION_LOOKUP = 7;

// Big-endian reads that turn every read past the end into a flag instead of a crash.
struct Reader {
    // Held by reference, so the table must outlive the reader.
    const std::vector<uint8_t>& t;
    // Once false it stays false, so a run of reads can be checked once at its end; until then
    // failed reads yield 0.
    bool ok = true;
    uint16_t u16(size_t at) {
        if (at + 2 > t.size()) {
            ok = false;
            return 0;
        }
        return static_cast<uint16_t>(t[at] << 8 | t[at + 1]);
    }
    uint32_t u32(size_t at) { return uint32_t(u16(at)) << 16 | u16(at + 2); }
};

// The glyphs a coverage table lists, in coverage-index order.
std::vector<uint16_t> coverage(Reader& r, size_t at) {
    std::vector<uint16_t> out;
    const uint16_t format = r.u16(at);
    if (format == 1) {
        const uint16_t n = r.u16(at + 2);
        for (uint16_t i = 0; i < n && r.ok; ++i) out.push_back(r.u16(at + 4 + 2 * size_t(i)));
    } else if (format == 2) {
        const uint16_t n = r.u16(at + 2);
        size_t listed = 0; // a font has at most 65536 glyphs; more means a broken table
        // Each range is first glyph, last glyph and the coverage index of the first. With 10, 12
        // and 3 the list grows to six slots and slots 3 to 5 become 10, 11, 12; slots that no
        // range fills stay 0.
        for (uint16_t i = 0; i < n && r.ok; ++i) {
            const size_t range = at + 4 + 6 * size_t(i);
            const uint16_t first = r.u16(range), last = r.u16(range + 2);
            const uint16_t index = r.u16(range + 4);
            listed += size_t(last - first) + 1;
            if (!r.ok || last < first || listed > 65536) {
                r.ok = false;
                break;
            }
            if (out.size() < size_t(index) + (last - first) + 1)
                out.resize(size_t(index) + (last - first) + 1, 0);
            // The counter is wider than a glyph id, because a 16-bit one would wrap at a last
            // glyph of 65535 and never end the loop.
            for (uint32_t g = first; g <= last; ++g) out[index + (g - first)] = uint16_t(g);
        }
    } else {
        r.ok = false;
    }
    return out;
}

} // namespace

// Follows the table's offsets from lookup list to lookup to subtable, each relative to the
// structure that holds it. An empty table fails the first read and gives no lookups. The script
// and feature lists are not consulted: every ligature lookup is kept, in list order.
Ligatures::Ligatures(const std::vector<uint8_t>& t) {
    Reader r{t};
    const size_t lookupList = r.u16(8);
    const uint16_t lookupCount = r.u16(lookupList);
    for (uint16_t l = 0; l < lookupCount && r.ok; ++l) {
        const size_t lookup = lookupList + r.u16(lookupList + 2 + 2 * size_t(l));
        const uint16_t type = r.u16(lookup);
        const uint16_t subtables = r.u16(lookup + 4);
        if (!r.ok) break;
        if (type != LIGATURE_LOOKUP && type != EXTENSION_LOOKUP) continue;
        std::vector<std::pair<uint16_t, std::vector<Ligature>>> entries;
        for (uint16_t s = 0; s < subtables && r.ok; ++s) {
            size_t at = lookup + r.u16(lookup + 6 + 2 * size_t(s));
            if (type == EXTENSION_LOOKUP) {
                // An extension subtable only wraps another one: it names the real type, then gives
                // a 32-bit offset counted from its own start.
                if (r.u16(at + 2) != LIGATURE_LOOKUP) continue;
                at += r.u32(at + 4);
            }
            if (r.ok) readSubtable(t, at, entries);
        }
        if (entries.empty()) continue;
        // Subtables are tried in order at a position, so a first glyph keeps its ligatures in
        // the order they were read (stable sort).
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<uint16_t, std::vector<Ligature>>> merged;
        for (auto& e : entries) {
            if (!merged.empty() && merged.back().first == e.first) {
                for (auto& lig : e.second) merged.back().second.push_back(std::move(lig));
            } else {
                merged.push_back(std::move(e));
            }
        }
        lookups_.push_back(std::move(merged));
    }
}

// Uses its own reader, so a broken subtable ends only itself: sets read before the damage stay in
// the result, and the caller goes on with the next subtable.
void Ligatures::readSubtable(const std::vector<uint8_t>& t, size_t at,
                             std::vector<std::pair<uint16_t, std::vector<Ligature>>>& into) {
    Reader r{t};
    if (r.u16(at) != 1) return;
    const std::vector<uint16_t> firsts = coverage(r, at + r.u16(at + 2));
    const uint16_t sets = r.u16(at + 4);
    if (!r.ok) return;
    // Set i belongs to the glyph at coverage index i, so sets beyond the coverage list have no
    // first glyph and are ignored.
    for (uint16_t i = 0; i < sets && i < firsts.size(); ++i) {
        const size_t set = at + r.u16(at + 6 + 2 * size_t(i));
        const uint16_t n = r.u16(set);
        std::vector<Ligature> ligs;
        for (uint16_t k = 0; k < n && r.ok; ++k) {
            const size_t lig = set + r.u16(set + 2 + 2 * size_t(k));
            Ligature l{r.u16(lig), {}};
            const uint16_t components = r.u16(lig + 2);
            // The component count includes the first glyph, which the coverage table already
            // gives, so only count - 1 ids are stored.
            for (uint16_t c = 1; c < components && r.ok; ++c)
                l.rest.push_back(r.u16(lig + 4 + 2 * size_t(c - 1)));
            if (r.ok && components >= 1) ligs.push_back(std::move(l));
        }
        if (!r.ok) return;
        if (!ligs.empty()) into.emplace_back(firsts[i], std::move(ligs));
    }
}

// Runs each lookup over the whole run before the next, so a later lookup can join what an earlier
// one produced. With a ligature 5 + {9, 7} giving 20, the run 5 9 7 becomes 20.
void Ligatures::apply(std::vector<uint16_t>& glyphs) const {
    for (const auto& lookup : lookups_) {
        size_t i = 0;
        while (i < glyphs.size()) {
            const auto it =
                std::lower_bound(lookup.begin(), lookup.end(), glyphs[i],
                                 [](const auto& entry, uint16_t g) { return entry.first < g; });
            if (it != lookup.end() && it->first == glyphs[i]) {
                for (const Ligature& l : it->second) {
                    // A ligature longer than what remains is passed over before the comparison,
                    // which would otherwise read past the end.
                    if (i + 1 + l.rest.size() > glyphs.size()) continue;
                    if (!std::equal(l.rest.begin(), l.rest.end(), glyphs.begin() + i + 1)) continue;
                    glyphs.erase(glyphs.begin() + i + 1, glyphs.begin() + i + 1 + l.rest.size());
                    glyphs[i] = l.glyph;
                    // The first match wins, so the font's own order decides between a long and a
                    // short ligature.
                    break;
                }
            }
            ++i;
        }
    }
}

int Ligatures::count() const {
    int n = 0;
    for (const auto& lookup : lookups_)
        for (const auto& e : lookup) n += static_cast<int>(e.second.size());
    return n;
}

// ---- the font ---------------------------------------------------------------------------------

struct EmojiFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, since closing the library would free it too. Either may still be null
    // when open gives up early.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because Impl must be a complete type where it is deleted.
EmojiFont::~EmojiFont() = default;

// Returns null with the reason in error; whatever was already opened is released with the font
// object.
std::unique_ptr<EmojiFont> EmojiFont::open(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path.string() + " does not exist";
        return nullptr;
    }
    std::unique_ptr<EmojiFont> font(new EmojiFont);
    font->impl_ = std::make_unique<Impl>();
    Impl& im = *font->impl_;
    if (FT_Init_FreeType(&im.library) != 0) {
        error = "FreeType does not start";
        return nullptr;
    }
    if (FT_New_Face(im.library, path.c_str(), 0, &im.face) != 0) {
        error = path.string() + " is not a font FreeType reads";
        return nullptr;
    }
    if (im.face->num_fixed_sizes <= 0) {
        error = path.string() + " has no bitmap strike (not a colour bitmap font)";
        return nullptr;
    }
    // The tallest strike wins, and the first of equals: heights 32, 136, 136 choose index 1.
    int best = 0;
    for (int i = 1; i < im.face->num_fixed_sizes; ++i)
        if (im.face->available_sizes[i].height > im.face->available_sizes[best].height) best = i;
    if (FT_Select_Size(im.face, best) != 0) {
        error = path.string() + ": its bitmap strike cannot be selected";
        return nullptr;
    }
    font->cellWidth_ = im.face->available_sizes[best].width;
    font->cellHeight_ = im.face->available_sizes[best].height;
    // FreeType gives the ascender in 64ths of a pixel, so 6080 becomes 95. The metrics belong to
    // the selected strike, so this must follow FT_Select_Size.
    font->ascender_ = static_cast<int>(im.face->size->metrics.ascender >> 6);
    if (font->cellWidth_ <= 0 || font->cellHeight_ <= 0) {
        error = path.string() + ": its bitmap strike has no size";
        return nullptr;
    }

    FT_ULong length = 0;
    std::vector<uint8_t> gsub;
    // The first call, without a buffer, only asks for the table's length; the second fills the
    // buffer. A font without the table still opens, but then only single code points find a glyph.
    if (FT_Load_Sfnt_Table(im.face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, nullptr, &length) == 0 &&
        length > 0) {
        gsub.resize(length);
        if (FT_Load_Sfnt_Table(im.face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, gsub.data(), &length) !=
            0)
            gsub.clear();
    }
    font->ligatures_ = std::make_unique<Ligatures>(gsub);
    return font;
}

// Returns 0 when a code point has no glyph or the ligatures leave more than one. The joiner needs
// a glyph too, as ligatures match it like any other component.
unsigned EmojiFont::glyphFor(const std::vector<char32_t>& sequence) const {
    std::vector<uint16_t> glyphs;
    for (char32_t cp : sequence) {
        if (cp == 0xFE0E || cp == 0xFE0F) continue;
        const FT_UInt g = FT_Get_Char_Index(impl_->face, cp);
        if (g == 0 || g > 0xFFFF) return 0;
        glyphs.push_back(static_cast<uint16_t>(g));
    }
    if (glyphs.size() > 1) ligatures_->apply(glyphs);
    return glyphs.size() == 1 ? glyphs[0] : 0;
}

// Loading overwrites the face's single glyph slot, so the bitmap is valid only until the next load
// and its pixels are copied out here.
Surface EmojiFont::render(unsigned glyph, std::string& error) const {
    FT_Face face = impl_->face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0) {
        error = "glyph " + std::to_string(glyph) + " does not load";
        return nullptr;
    }
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
        error = "glyph " + std::to_string(glyph) + " is not a bitmap";
        return nullptr;
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA && bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        error = "glyph " + std::to_string(glyph) + " has a pixel format this tool does not draw";
        return nullptr;
    }
    if (bm.width == 0 || bm.rows == 0) {
        error = "glyph " + std::to_string(glyph) + " has no pixels";
        return nullptr;
    }
    // A new cairo image starts fully transparent, so pixels the bitmap does not cover stay clear.
    Surface cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellWidth_, cellHeight_));
    cairo_surface_flush(cell.get());
    uint8_t* data = cairo_image_surface_get_data(cell.get());
    const int stride = cairo_image_surface_get_stride(cell.get());
    // Placed as the font places it against the strike's ascender; whatever falls outside the
    // cell is cut off.
    const int left = face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline and rows count downwards: ascender 95 and
    // bitmap_top 90 put the first row at y = 5.
    const int top = ascender_ - face->glyph->bitmap_top;
    for (int row = 0; row < static_cast<int>(bm.rows); ++row) {
        const int y = top + row;
        if (y < 0 || y >= cellHeight_) continue;
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int col = 0; col < static_cast<int>(bm.width); ++col) {
            const int x = left + col;
            if (x < 0 || x >= cellWidth_) continue;
            uint32_t b, g, r, a;
            if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) { // premultiplied, as cairo keeps it
                b = src[4 * col];
                g = src[4 * col + 1];
                r = src[4 * col + 2];
                a = src[4 * col + 3];
            } else { // coverage only: black ink
                b = g = r = 0;
                a = src[col];
            }
            // Cairo's ARGB32 pixel is one native-endian word with alpha on top, so it is built by
            // shifts: bytes 10 20 30 FF become 0xFF302010.
            dst[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // Cairo must be told that the pixels were changed directly, or it may go on using cached
    // contents.
    cairo_surface_mark_dirty(cell.get());
    return cell;
}

} // namespace marrowby::emoji
