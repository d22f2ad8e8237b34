// The renderer's copies of the engine's pictures: each core Texture (plain RGBA bytes) gets one
// SDL texture, made on first use and dropped once the last sprite holding the Texture lets go.
// A picture loaded straight into the renderer is adopted here with its SDL texture, so its
// pixels need not stay in memory twice.
// Software renderers blend a tinted or faded copy about ten times slower than a plain one, so
// for them this also keeps tinted copies of textures (the tint multiplied into the pixels)
// for tints that stay the same from frame to frame, like a shadow's alpha or a label's colour.
// Main thread only; owned by the SdlRenderer.
#pragma once

#include "platform/core/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace marrowby {

class SdlTextures {
public:
    explicit SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The SDL texture of a picture, uploaded from its pixels the first time; nullptr for no
    // picture, or one with no pixels that was never adopted.
    SDL_Texture* find(const std::shared_ptr<Texture>& texture);
    // Takes an SDL texture made elsewhere as the copy of texture (freed with it).
    void adopt(const std::shared_ptr<Texture>& texture, SDL_Texture* sdlTexture);
    // Makes an SDL texture (blended, linearly filtered) from RGBA bytes, rows from the top.
    SDL_Texture* upload(const uint8_t* rgba, int width, int height);
    // Whether every pixel of a texture made by upload() is opaque.
    bool opaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }

    // The tinted copy of base for tint (r, g, b, a packed as 0xRRGGBBAA), or nullptr. A copy is
    // wanted once the same pair was asked for on two frames running: then wantsCopy is set and
    // makeTinted() should be called (it changes the render target, so flush drawing first).
    SDL_Texture* findTinted(SDL_Texture* base, uint32_t tint, int64_t frame, bool& wantsCopy);
    SDL_Texture* makeTinted(SDL_Texture* base, uint32_t tint);

    // Frees the copies of pictures nobody holds any more, and tinted copies not drawn lately.
    void collect(int64_t frame = 0);
    // Copies of pictures held now, and tinted copies.
    int count() const { return static_cast<int>(entries_.size()); }
    int tintedCount() const;
    // Pictures uploaded or adopted so far: it changes whenever an SDL texture may hold new
    // pixels, even one at the address of a texture freed before.
    int64_t uploads() const { return uploads_; }

    // Tinted copies kept at most, in pixels.
    static constexpr int64_t TINT_BUDGET_PIXELS = 4 << 20;
    // Frames a tinted copy is kept without being drawn.
    static constexpr int64_t TINT_IDLE_FRAMES = 120;

    SDL_Renderer* renderer() const { return renderer_; }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
    };
    struct Tint {
        SDL_Texture* copy = nullptr;
        int64_t lastFrame = -10;
        int64_t streak = 0; // frames running it was asked for
        int64_t pixels = 0;
    };
    void destroyTints(SDL_Texture* base);
    void destroy(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    int64_t uploads_ = 0;
    std::unordered_map<const Texture*, Entry> entries_;
    std::unordered_set<SDL_Texture*> opaque_;
    std::map<std::pair<SDL_Texture*, uint32_t>, Tint> tints_;
    int64_t tintPixels_ = 0;
};

} // namespace marrowby
