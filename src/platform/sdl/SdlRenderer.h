// Draws the engine's scene tree with an SDL renderer, once per frame from the engine's render
// step. First the world: every WorldSprite seen through an orthographic camera, farthest first
// (larger z first; nearer = smaller z is drawn later, ties in tree order). Then the interface:
// every Image, RawImage and Label in tree order (parents before children, earlier siblings
// first), at their world positions, which for interface trees are screen pixels.
// Every picture is a textured quad through SDL_RenderGeometry, so tint, alpha, rotation and
// non-uniform scale (a card turned edge-on) all take the same path. A GroupAlpha multiplies
// the alpha of everything under it. A ScrollView's viewport cuts every interface visual in its
// subtree to its screen rectangle (nested ones to the intersection of theirs).
// SDL's software renderer (offscreen pictures, machines without a GPU) is fast only at plain
// upright copies, so there the renderer takes shortcuts that look the same: quads are fanned so
// upright ones become copies, opaque pictures skip blending, steady tints and turned pictures
// that stay put are drawn once into cached copies, and turned pictures that move use SDL's
// smoothed rotation instead of its nearest-texel triangles. Labels are laid out by the shared
// TextLayout and drawn from a GlyphAtlas at the pixel size they appear at, so text stays sharp at
// any scale.
//
// Pictures: an Image without a sprite is a plain quad of its colour; a sprite without a
// texture (a picture that could not be loaded) draws nothing; a Sliced image of a sprite with a
// border is nine quads (NineSlice), its corners kept at their size.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Sprite.h"
#include "platform/core/TextLayout.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/SdlTextures.h"

#include <filesystem>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace marrowby {

class Engine;
class Element;
class Component;
class Label;
class Image;
class RawImage;

// The world camera: looks down the z axis at position. The scenes are laid out for a portrait
// reference view, orthographicSize half its height in world units (4.8: the 960-pixel reference
// height at 100 pixels per world unit) and referenceAspect its width over its height (640 × 960).
// Every output shows the whole reference at one scale across and up: an output narrower than
// the reference (a tall phone) keeps the reference's width and shows more above and below; a
// wider one (a tablet) keeps its height and shows more at the sides. A referenceAspect of 0
// keeps the height alone.
struct Camera {
    Vec2 position{0, 0};
    float orthographicSize = 4.8f;
    float referenceAspect = 640.0f / 960.0f;

    // Half the height of the view, in world units, on an output of width × height pixels.
    float halfHeight(float width, float height) const;
};

class SdlRenderer {
public:
    // A picture for a private-use glyph (an emoji or icon), or null to draw the placeholder.
    using IconSource = std::function<SpritePtr(char32_t)>;

    // Texture coordinates of a quad: u0..u1 left to right, v0..v1 top to bottom.
    struct UvRect {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    struct Counts {
        int worldSprites = 0;
        int images = 0;
        int labels = 0;
        int glyphs = 0;
        int drawCalls = 0;
        int predrawn = 0;     // turned quads copied from a texture drawn earlier
        bool cleared = false; // false when an opaque picture covered the whole output
    };

    SdlRenderer(SDL_Renderer* renderer, TextLayout& layout,
                std::vector<std::filesystem::path> fontFolders = {}, bool systemFonts = true);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to clearColor and draws the whole tree (does not present).
    void draw(const Engine& engine);

    // When set, a frame that would draw exactly what the last drawn frame drew is not drawn
    // again: draw() leaves the output as it is and drew() reads false, so a window need not be
    // presented. A game sitting still (a page waiting for a tap) then costs only its frame
    // logic instead of filling every pixel sixty times a second. Compared are the output's
    // size, the clear colour and every quad the frame would draw: its picture, corners,
    // texture coordinates, colour and alpha.
    bool skipUnchangedFrames = false;
    // Whether the last draw() drew.
    bool drew() const { return drew_; }
    // The next draw() draws, whatever it finds (the window's picture was lost, say).
    void invalidate() { signed_ = false; }

    Camera camera;
    Color clearColor = Color::black();
    void setIconSource(IconSource source) { icons_ = std::move(source); }

    // Output pixels (from the top-left) of a world point / an interface (screen) point.
    Vec2 worldToOutput(Vec3 world) const;
    Vec2 screenToOutput(Vec2 screen) const;

    SdlTextures& textures() { return textures_; }
    GlyphAtlas& glyphs() { return glyphs_; }
    SDL_Renderer* sdl() const { return renderer_; }
    // What the last draw() drew.
    const Counts& counts() const { return counts_; }

private:
    struct WorldItem {
        const Component* sprite;
        float z;
        float alpha;
    };
    struct UiItem {
        const Component* visual;
        float alpha;
        ClipRect clip; // screen pixels: the scroll views' viewports it lies in
    };
    struct CachedLayout {
        Ref<Component> owner;
        std::u16string text;
        std::string font;
        float size = 0, width = 0, height = 0;
        int hAlign = 0, vAlign = 0;
        bool wrap = false;
        TextLayoutResult result;
        int64_t usedFrame = 0;
    };

    void collect(const Element& e, float alpha, const ClipRect& clip);
    // Runs the frame dry, taking only its signature: whether it would draw what the output
    // already shows.
    bool sameAsLastDrawn();
    void drawWorldSprite(const WorldItem& item);
    void drawUi(const UiItem& item);
    void drawImage(const Image& image, float alpha);
    // A sprite with a border in nine slices over r, in e's space.
    void drawSliced(const Element& e, const Rect& r, const Sprite& sprite, SDL_Texture* texture,
                    const Color& color, float alpha);
    void drawRawImage(const RawImage& image, float alpha);
    void drawLabel(const Label& label, float alpha);
    const TextLayoutResult& layoutOf(const Label& label);
    // Output pixels of the corners of [x0, x1] × [y0, y1] in interface element e's space, in
    // the order quad() takes them.
    void interfaceQuad(const Element& e, float x0, float y0, float x1, float y1,
                       Vec2 (&out)[4]) const;

    // Adds a quad (corners in output pixels: lower-left, upper-left, upper-right, lower-right)
    // showing uv of texture. A texture whose pixels change while it lives (a glyph page gains
    // glyphs) is never copied into the tint or turned-picture caches: a copy made before the
    // change would hide what came after. The quad is cut to the output, then may be swapped
    // for a cached copy (a steady tint, a turned picture that stays put) or drawn at once (a
    // turned picture that moves), and otherwise joins the batch of its texture.
    void quad(SDL_Texture* texture, const Vec2 (&corners)[4], const UvRect& uv, const Color& color,
              float alpha, bool changing = false);
    void signQuad(SDL_Texture* texture, const Vec2 (&corners)[4], const UvRect& uv,
                  const Color& color, float alpha);
    // The corners' tint (all share one colour) from a tinted copy of texture, when it is
    // steady enough to have one: texture becomes the copy and the corners white.
    bool tintFromCopy(SDL_Texture*& texture, SDL_Vertex* corners, int n);
    // A turned quad lying wholly on the output, on the software renderer. One that stays put
    // becomes an upright copy of a drawing of itself (texture, corners and blends then describe
    // the copy, to be batched); one that moves is drawn at once with SDL's smoothed rotation.
    // True when it has been drawn and nothing is left to batch.
    bool drawTurned(SDL_Texture*& texture, SDL_Vertex* corners, bool& blends, bool changing);
    // Clears the output before the frame's first quad, unless that quad covers the whole
    // output with opaque pixels.
    void clearUnlessCovered(const SDL_Vertex* corners, int n, bool blends);
    // Adds a convex polygon to the batch, starting a new batch on a change of texture or
    // blending.
    void batch(SDL_Texture* texture, bool blends, const SDL_Vertex* corners, int n);
    void flush();
    void clearIfPending();
    // A turned quad drawn before into a texture of its own, to be copied upright, or nullptr.
    SDL_Texture* predrawn(SDL_Texture* texture, const SDL_Vertex* quad, int x, int y, int w, int h);
    void collectPredrawn();
    // Draws a turned quad that is still a rectangle (a rotated, possibly mirrored picture)
    // with SDL's smoothed rotation, moved by (-dx, -dy); false for any other shape.
    bool drawTurnedRect(SDL_Texture* texture, const SDL_Vertex* quad, float dx, float dy,
                        bool blend);

    // Adds bytes to the signature of the frame being compared.
    void sign(const void* bytes, size_t n);

    SDL_Renderer* renderer_;
    bool software_ = false;
    // While set, quad() only adds its arguments to the frame's signature.
    bool signing_ = false;
    bool signed_ = false; // lastSignature_ is of the picture on the output
    bool drew_ = true;
    uint64_t signature_ = 0, lastSignature_ = 0;
    bool clearPending_ = false;
    TextLayout& layout_;
    SdlTextures textures_;
    GlyphAtlas glyphs_;
    IconSource icons_;

    float outW_ = 0, outH_ = 0; // output size in pixels
    // The window of the output the quads being drawn are cut to: the whole output, or the part
    // of it a scroll view's viewport covers.
    Rect window_{};
    float screenToOutX_ = 1, screenToOutY_ = 1;
    int64_t frame_ = 0;
    std::vector<WorldItem> world_;
    std::vector<UiItem> ui_;
    std::unordered_map<const Label*, CachedLayout> layouts_;

    // Software renderers fill turned triangles slowly (about 25 ns a pixel) but copy upright
    // pictures fast, so a turned quad that stays put for two frames is drawn once into a
    // texture of its own and copied from then on.
    struct Predrawn {
        SDL_Texture* copy = nullptr;
        int64_t lastFrame = -10;
        int streak = 0;
        int64_t pixels = 0;
    };
    std::map<std::vector<int64_t>, Predrawn> predrawn_;
    int64_t predrawnPixels_ = 0;
    static constexpr int64_t PREDRAWN_BUDGET_PIXELS = 2 << 20;

    SDL_Texture* batchTexture_ = nullptr;
    bool batchBlends_ = true;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Counts counts_;
};

} // namespace marrowby
