/*
 * Keeps one SDL texture for each engine picture it has been handed, filed under the picture's
 * address with a weak reference that tells a living owner from a reused address. find() uploads on
 * a miss, adopt() files a ready-made texture, and collect() frees what has lost its owner. Tinted
 * copies hang off a base texture's address: findTinted() counts consecutive frames and
 * makeTinted() then renders the copy, so the first must have seen the pair before the second can
 * work. tintPixels_ must match the total size of the living copies, because makeTinted() evicts by
 * it.
 */
#include "platform/sdl/SdlTextures.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <vector>

namespace marrowby {

SdlTextures::~SdlTextures() {
    // This has to run while the SDL renderer still exists, since destroying a renderer frees its
    // textures as well.
    for (auto& [key, t] : tints_) SDL_DestroyTexture(t.copy);
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

// Tints and the opaque mark are filed under the texture's address, which SDL may hand out again.
// They go first so that a later texture there doesn't inherit them.
void SdlTextures::destroy(SDL_Texture* texture) {
    destroyTints(texture);
    opaque_.erase(texture);
    SDL_DestroyTexture(texture);
}

void SdlTextures::destroyTints(SDL_Texture* base) {
    // Keys sort by base and then by tint, so {base, 0} is the lowest key a base can have and its
    // entries follow in one run.
    auto it = tints_.lower_bound({base, 0});
    while (it != tints_.end() && it->first.first == base) {
        if (it->second.copy) SDL_DestroyTexture(it->second.copy);
        // A pixels value of -1 marks a base too big to copy and was never added to the total, so
        // it must not be subtracted.
        if (it->second.pixels > 0) tintPixels_ -= it->second.pixels;
        it = tints_.erase(it);
    }
}

// The result is not filed in entries_ here; find() does that for the textures it makes.
SDL_Texture* SdlTextures::upload(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    ++uploads_;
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
    bool solid = true;
    // Alpha is the top byte of an ARGB8888 value: 0xFF336699 keeps solid true, while a single
    // 0x80336699 makes it false for the whole picture.
    for (uint32_t px : argb) solid = solid && (px >> 24) == 0xFF;
    if (solid) opaque_.insert(t);
    return t;
}

SDL_Texture* SdlTextures::find(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    // An adopted picture is answered from here, so its pixel bytes may be empty.
    auto it = entries_.find(texture.get());
    if (it != entries_.end()) {
        // The same address may come back for a new Texture after the old one died.
        if (!it->second.owner.expired() && it->second.owner.lock() == texture)
            return it->second.texture;
        destroy(it->second.texture);
        entries_.erase(it);
    }
    const size_t want = static_cast<size_t>(texture->width) * texture->height * 4;
    // upload() reads width * height * 4 bytes without knowing the buffer's length, so a mismatch
    // has to stop here. A 2 × 3 picture needs exactly 24 bytes.
    if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != want) return nullptr;
    SDL_Texture* t = upload(texture->rgba.data(), texture->width, texture->height);
    // A failed upload is not recorded, so the next find() tries again.
    if (t) entries_[texture.get()] = Entry{texture, t};
    return t;
}

void SdlTextures::adopt(const std::shared_ptr<Texture>& texture, SDL_Texture* sdlTexture) {
    if (!texture || !sdlTexture) return;
    ++uploads_;
    auto it = entries_.find(texture.get());
    // Adopting the same SDL texture twice must not free it, so only a different one is destroyed.
    if (it != entries_.end() && it->second.texture != sdlTexture) destroy(it->second.texture);
    entries_[texture.get()] = Entry{texture, sdlTexture};
}

SDL_Texture* SdlTextures::findTinted(SDL_Texture* base, uint32_t tint, int64_t frame,
                                     bool& wantsCopy) {
    wantsCopy = false;
    Tint& t = tints_[{base, tint}];
    if (t.lastFrame != frame) {
        // Several requests within one frame count once. Asked for on frames 10 and 11, a pair
        // reaches streak 2 and wants a copy; skipped on 12 and asked for on 13, it starts again at
        // 1.
        t.streak = t.lastFrame == frame - 1 ? t.streak + 1 : 1;
        t.lastFrame = frame;
    }
    if (t.copy) return t.copy;
    wantsCopy = t.streak >= 2 && t.pixels >= 0;
    return nullptr;
}

SDL_Texture* SdlTextures::makeTinted(SDL_Texture* base, uint32_t tint) {
    auto it = tints_.find({base, tint});
    if (it == tints_.end() || it->second.copy)
        return it == tints_.end() ? nullptr : it->second.copy;
    int w = 0, h = 0;
    if (SDL_QueryTexture(base, nullptr, nullptr, &w, &h) != 0) return nullptr;
    const int64_t pixels = static_cast<int64_t>(w) * h;
    // The limit is a quarter of 4,194,304 pixels: a 1024 × 1024 base still gets a copy, one column
    // more does not.
    if (pixels > TINT_BUDGET_PIXELS / 4) { // too big to copy for one tint: never asked again
        it->second.pixels = -1;
        return nullptr;
    }
    // Make room: drop the copies drawn longest ago.
    while (tintPixels_ + pixels > TINT_BUDGET_PIXELS) {
        auto oldest = tints_.end();
        for (auto i = tints_.begin(); i != tints_.end(); ++i)
            if (i->second.copy &&
                (oldest == tints_.end() || i->second.lastFrame < oldest->second.lastFrame))
                oldest = i;
        // An evicted entry stays in the map with its streak, so its copy can be wanted again at
        // the next request. The entry being filled has no copy yet and cannot be chosen.
        if (oldest == tints_.end()) break;
        SDL_DestroyTexture(oldest->second.copy);
        tintPixels_ -= oldest->second.pixels;
        oldest->second.copy = nullptr;
        oldest->second.pixels = 0;
    }
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    // Copying without blending writes the tinted pixels themselves, alpha included.
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
    // The copy is drawn by the renderer itself, so whatever target was set before has to be put
    // back afterwards.
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(base, &mode);
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
    // The tint unpacks from the top byte down: 0xFF804020 gives red 255, green 128, blue 64 and
    // alpha 32.
    SDL_SetTextureColorMod(base, (tint >> 24) & 0xFF, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF);
    SDL_SetTextureAlphaMod(base, tint & 0xFF);
    SDL_RenderCopy(renderer_, base, nullptr, nullptr);
    // Other draws share the base, so its tint, alpha and blend mode must be restored or they would
    // come out tinted too.
    SDL_SetTextureColorMod(base, 255, 255, 255);
    SDL_SetTextureAlphaMod(base, 255);
    SDL_SetTextureBlendMode(base, mode);
    SDL_SetRenderTarget(renderer_, previousTarget);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode scale;
    if (SDL_GetTextureScaleMode(base, &scale) == 0) SDL_SetTextureScaleMode(copy, scale);
    it->second.copy = copy;
    it->second.pixels = pixels;
    tintPixels_ += pixels;
    return copy;
}

int SdlTextures::tintedCount() const {
    int n = 0;
    // Entries without a copy merely track a streak, so the map's size would count too many.
    for (const auto& [key, t] : tints_) n += t.copy != nullptr;
    return n;
}

void SdlTextures::collect(int64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            destroy(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = tints_.begin(); it != tints_.end();) {
        // A pair last requested on frame 100 survives through frame 220 and goes on 221. With the
        // default frame of 0, entries from frame 0 onwards are not idle.
        if (frame - it->second.lastFrame > TINT_IDLE_FRAMES) {
            if (it->second.copy) SDL_DestroyTexture(it->second.copy);
            if (it->second.pixels > 0) tintPixels_ -= it->second.pixels;
            it = tints_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace marrowby
