/*
 * Turns a font name, size, code point and colour into a rectangle on a texture page, rendering
 * through FreeType on first request and answering from a map after that. glyph() takes a face from
 * face(), renders, gets a spot from place() and uploads the texels there. place() packs pages in
 * shelves, adds pages up to the limit and calls reset() when all are full. reset() only retires
 * the textures and beginFrame() destroys them, so a Glyph kept across frames is stale once
 * generation() has changed.
 */
#include "platform/sdl/GlyphAtlas.h"

#include "platform/core/Log.h"
#include "platform/core/TextLayout.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <system_error>

namespace marrowby {

namespace {
// Texels left empty around each glyph so linear filtering never picks up a neighbour.
constexpr int PADDING = 1;
constexpr int SQUARE_SIZE = 64;

FT_Library lib(void* p) {
    return static_cast<FT_Library>(p);
}
} // namespace

// byName_ and the glyph keys store bare pointers to a Face, so it lives in a unique_ptr and keeps
// its address as faces_ grows. sizeUnits must match the size set inside the FT_Face, or glyph()
// skips a needed change.
struct GlyphAtlas::Face {
    FT_Face face = nullptr;
    int sizeUnits = -1; // the size last set, in 1/64 pixels
};

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontFolders,
                       bool systemFonts)
    : renderer_(renderer), folders_(std::move(fontFolders)) {
    // Searched last, so a font of the same name in a given folder wins.
    if (systemFonts) folders_.emplace_back(TextLayout::SYSTEM_FONTS);
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
        Log::line("RENDER: FREETYPE DID NOT START; LABELS WILL BE EMPTY");
        l = nullptr;
    }
    library_ = l;
}

// Faces go before the library, because FT_Done_FreeType discards any it still holds. The renderer
// must still be alive, since destroying it frees its textures too.
GlyphAtlas::~GlyphAtlas() {
    beginFrame();
    for (auto& p : pages_) SDL_DestroyTexture(p.texture);
    if (roundedSquare_) SDL_DestroyTexture(roundedSquare_);
    for (auto& f : faces_) FT_Done_Face(f->face);
    if (library_) FT_Done_FreeType(lib(library_));
}

void GlyphAtlas::beginFrame() {
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
}

// 12.3 doubles to 24.6, rounds to 25 and gives 12.5; requests below 1 give 1.
float GlyphAtlas::quantize(float pixelSize) {
    return std::max(1.0f, std::round(pixelSize * 2) / 2);
}

// The result is remembered under the requested name, even a null one, so the disk is searched once
// per name. A name that falls back to the default shares its Face, and with it the cached glyphs.
GlyphAtlas::Face* GlyphAtlas::face(std::string_view name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    Face* found = nullptr;
    if (library_) {
        std::error_code ec;
        for (const auto& folder : folders_) {
            for (const char* ext : {".ttf", ".otf", ""}) {
                auto p = folder / (std::string(name) + ext);
                if (!std::filesystem::is_regular_file(p, ec)) continue;
                FT_Face f = nullptr;
                if (FT_New_Face(lib(library_), p.c_str(), 0, &f) == 0) {
                    auto face = std::make_unique<Face>();
                    face->face = f;
                    faces_.push_back(std::move(face));
                    found = faces_.back().get();
                }
                // A file that exists but does not open ends the search in this folder; the next
                // folder is still tried.
                break;
            }
            if (found) break;
        }
    }
    // TextLayout has already said when a font is missing; the default stands in here too.
    if (!found && name != TextLayout::DEFAULT_FONT) found = face(TextLayout::DEFAULT_FONT);
    byName_.emplace(std::string(name), found);
    return found;
}

void GlyphAtlas::reset() {
    for (auto& p : pages_) retired_.push_back(p.texture);
    pages_.clear();
    glyphs_.clear();
    ++generation_;
}

bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    // Turned away before any page is touched, so an oversized glyph cannot empty the atlas.
    if (w > PAGE_SIZE || h > PAGE_SIZE) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (size_t i = 0; i < pages_.size(); ++i) {
            Page& p = pages_[i];
            // The open shelf may still grow taller, as nothing lies under it yet. With the pen at
            // 1000, a glyph 30 wide and 18 tall overruns 1024, so a shelf 20 high at y 0 is
            // followed by one at y 20.
            bool fitsShelf =
                p.penX + w <= PAGE_SIZE && p.shelfY + std::max(p.shelfHeight, h) <= PAGE_SIZE;
            if (!fitsShelf) {
                if (p.shelfY + p.shelfHeight + h > PAGE_SIZE) continue;
                p.shelfY += p.shelfHeight; // a new shelf under the last one
                p.shelfHeight = 0;
                p.penX = 0;
            }
            page = static_cast<int>(i);
            x = p.penX;
            y = p.shelfY;
            p.penX += w;
            p.shelfHeight = std::max(p.shelfHeight, h);
            return true;
        }
        if (static_cast<int>(pages_.size()) < MAX_PAGES) {
            Page p;
            p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, PAGE_SIZE, PAGE_SIZE);
            if (!p.texture) {
                Log::line(std::string("RENDER: CANNOT MAKE A GLYPH PAGE: ") + SDL_GetError());
                return false;
            }
            std::vector<uint32_t> clear(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE, 0x00FFFFFFu);
            SDL_UpdateTexture(p.texture, nullptr, clear.data(), PAGE_SIZE * 4);
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
            pages_.push_back(p);
            continue; // the new page takes it
        }
        reset();
    }
    return false;
}

GlyphAtlas::Glyph GlyphAtlas::glyph(std::string_view font, float pixelSize, char32_t cp,
                                    uint32_t rgb) {
    Face* f = face(font);
    if (!f) return {};
    const float size = quantize(pixelSize);
    // FreeType takes 1/64 units, and at 72 dpi a point is a pixel, so 12.5 pixels is 800.
    const int units = static_cast<int>(std::lround(size * 64));
    // Stray high bits would split one colour into several entries and spoil the alpha put there
    // later.
    rgb &= 0xFFFFFFu;
    auto key = std::make_tuple(f, units, cp, rgb);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    if (f->sizeUnits != units) {
        FT_Set_Char_Size(f->face, 0, units, 72, 72);
        f->sizeUnits = units;
    }
    // A code point the font lacks need not fail here: FreeType loads glyph 0, the font's
    // missing-glyph picture. A failure is stored as an empty glyph, so it is not retried until a
    // reset.
    if (FT_Load_Char(f->face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        glyphs_.emplace(key, g);
        return g;
    }
    const FT_Bitmap& bm = f->face->glyph->bitmap;
    g.left = f->face->glyph->bitmap_left;
    g.top = f->face->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // The copy below reads one byte of coverage per pixel, so other bitmap formats count as
    // nothing to draw, like the empty bitmap of a space.
    if (g.width == 0 || g.height == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        g.width = g.height = 0;
        glyphs_.emplace(key, g);
        return g;
    }
    int page = 0, x = 0, y = 0;
    // May start the atlas again to make room; the bitmap stays in the face's slot.
    if (!place(g.width + 2 * PADDING, g.height + 2 * PADDING, page, x, y)) return {};
    // The padding takes the glyph's colour at zero alpha, so filtering at the edges fades
    // the glyph out instead of mixing in another colour.
    const int pw = g.width + 2 * PADDING, ph = g.height + 2 * PADDING;
    std::vector<uint32_t> px(static_cast<size_t>(pw) * ph, rgb);
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c) {
            // Rows lie pitch bytes apart, which can exceed the width. For a glyph 10 wide pw is
            // 12, and its first pixel lands at index 13, past a padding row and a padding texel.
            uint32_t a = bm.buffer[r * bm.pitch + c];
            px[static_cast<size_t>(r + PADDING) * pw + c + PADDING] = (a << 24) | rgb;
        }
    SDL_Rect dst{x, y, pw, ph};
    SDL_UpdateTexture(pages_[static_cast<size_t>(page)].texture, &dst, px.data(), pw * 4);
    g.page = pages_[static_cast<size_t>(page)].texture;
    g.x = x + PADDING;
    g.y = y + PADDING;
    glyphs_.emplace(key, g);
    return g;
}

SDL_Texture* GlyphAtlas::roundedSquare() {
    if (roundedSquare_) return roundedSquare_;
    // Corner radius a quarter of the side, anti-aliased by sampling each texel 4 × 4 times.
    const float n = SQUARE_SIZE, r = n / 4;
    std::vector<uint32_t> px(static_cast<size_t>(SQUARE_SIZE) * SQUARE_SIZE);
    for (int y = 0; y < SQUARE_SIZE; ++y)
        for (int x = 0; x < SQUARE_SIZE; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Measures from the nearest point of the inner square, 16 to 48, so only the
                    // corners are rounded. The very first sample is 15.875 away on both axes and
                    // falls outside radius 16.
                    float px_ = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
                    float cx = std::clamp(px_, r, n - r), cy = std::clamp(py, r, n - r);
                    float dx = px_ - cx, dy = py - cy;
                    if (dx * dx + dy * dy <= r * r) ++inside;
                }
            uint32_t a = static_cast<uint32_t>(inside * 255 / 16);
            px[static_cast<size_t>(y) * SQUARE_SIZE + x] = (a << 24) | 0x00FFFFFFu;
        }
    roundedSquare_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, SQUARE_SIZE, SQUARE_SIZE);
    if (!roundedSquare_) return nullptr;
    SDL_UpdateTexture(roundedSquare_, nullptr, px.data(), SQUARE_SIZE * 4);
    SDL_SetTextureBlendMode(roundedSquare_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(roundedSquare_, SDL_ScaleModeLinear);
    return roundedSquare_;
}

} // namespace marrowby
