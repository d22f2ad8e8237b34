#include "platform/sdl/SdlTextures.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <vector>

namespace marrowby {

SdlTextures::~SdlTextures() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SdlTextures::upload(const uint8_t* rgba, int width, int height) const {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    // ARGB8888 is what the software renderer draws into, so blits need no conversion.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::line(std::string("RENDER: CANNOT MAKE A TEXTURE: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* SdlTextures::find(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    auto it = entries_.find(texture.get());
    if (it != entries_.end()) {
        // The same address may come back for a new Texture after the old one died.
        if (!it->second.owner.expired() && it->second.owner.lock() == texture)
            return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
    const size_t want = static_cast<size_t>(texture->width) * texture->height * 4;
    if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != want) return nullptr;
    SDL_Texture* t = upload(texture->rgba.data(), texture->width, texture->height);
    if (t) entries_[texture.get()] = Entry{texture, t};
    return t;
}

void SdlTextures::adopt(const std::shared_ptr<Texture>& texture, SDL_Texture* sdlTexture) {
    if (!texture || !sdlTexture) return;
    auto it = entries_.find(texture.get());
    if (it != entries_.end()) SDL_DestroyTexture(it->second.texture);
    entries_[texture.get()] = Entry{texture, sdlTexture};
}

void SdlTextures::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace marrowby
