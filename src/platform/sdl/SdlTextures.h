// The renderer's copies of the engine's pictures: each core Texture (plain RGBA bytes) gets one
// SDL texture, made on first use and dropped once the last sprite holding the Texture lets go.
// A picture loaded straight into the renderer is adopted here with its SDL texture, so its
// pixels need not stay in memory twice. Main thread only; owned by the SdlRenderer.
#pragma once

#include "platform/core/Sprite.h"

#include <memory>
#include <unordered_map>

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
    SDL_Texture* upload(const uint8_t* rgba, int width, int height) const;
    // Frees the copies of pictures nobody holds any more.
    void collect();
    // Copies held now.
    int count() const { return static_cast<int>(entries_.size()); }

    SDL_Renderer* renderer() const { return renderer_; }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
};

} // namespace marrowby
