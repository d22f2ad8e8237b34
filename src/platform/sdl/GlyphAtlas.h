// Glyph pictures for labels: FreeType renders each glyph once per font, pixel size and colour
// into shelf-packed atlas pages (the colour in the pixels, coverage in alpha: software
// renderers blend plain pixels far faster than tinted ones, and labels use few colours). Sizes
// are kept to half pixels so a label drawn at any scale gets glyphs made for that scale
// without the atlas filling with near-identical copies. When every page is full the atlas
// starts again from empty; the pages it let go stay alive until the next beginFrame(), so
// glyphs already queued for drawing in this frame still draw.
// Fonts are found like TextLayout finds them. Main thread only; owned by the SdlRenderer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace marrowby {

class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int MAX_PAGES = 4;

    struct Glyph {
        SDL_Texture* page = nullptr; // nullptr: nothing to draw (a space, or no font)
        int x = 0, y = 0;            // texels of the page, from its top-left
        int width = 0, height = 0;   // bitmap size in pixels
        int left = 0, top = 0;       // bitmap's offset from the pen: right, and up to its top
    };

    GlyphAtlas(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontFolders = {},
               bool systemFonts = true);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of code point cp in font at pixelSize (rounded to half pixels), coloured rgb
    // (0xRRGGBB).
    Glyph glyph(std::string_view font, float pixelSize, char32_t cp, uint32_t rgb = 0xFFFFFF);
    // The size glyph() renders for a requested pixel size.
    static float quantize(float pixelSize);

    // Frees pages let go during the previous frame; call before drawing a frame.
    void beginFrame();

    // A white rounded square (alpha from its shape), drawn for private-use glyphs that have no
    // picture of their own.
    SDL_Texture* roundedSquare();

    // Counts the times the atlas started again.
    int generation() const { return generation_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Glyphs held now.
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    struct Face;
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfHeight = 0, penX = 0;
    };

    Face* face(std::string_view name);
    bool place(int w, int h, int& page, int& x, int& y);
    void reset();

    SDL_Renderer* renderer_;
    std::vector<std::filesystem::path> folders_;
    void* library_ = nullptr; // FT_Library
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::string, Face*, std::less<>> byName_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> retired_;
    std::map<std::tuple<Face*, int, char32_t, uint32_t>, Glyph> glyphs_;
    SDL_Texture* roundedSquare_ = nullptr;
    int generation_ = 0;
};

} // namespace marrowby
