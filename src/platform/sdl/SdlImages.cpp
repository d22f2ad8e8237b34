#include "platform/sdl/SdlImages.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace marrowby {

bool SdlImages::decode(const uint8_t* bytes, size_t size, Texture& out, std::string& error) {
    // SDL counts the bytes in an int; a larger picture file would wrap round to a wrong size.
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "picture file of " + std::to_string(size) + " bytes is too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4,
                  out.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

Texture SdlImages::shrink(const Texture& src, int width, int height) {
    Texture out;
    out.name = src.name;
    out.width = width;
    out.height = height;
    if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return out;

    // Separable box filter: every source pixel contributes to the output pixels it overlaps,
    // weighted by the overlap.
    auto weights = [](int from, int to) {
        struct Tap {
            int src;
            float w;
        };
        std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
        const double step = static_cast<double>(from) / to;
        for (int o = 0; o < to; ++o) {
            double a = o * step, b = (o + 1) * step;
            for (int s = static_cast<int>(std::floor(a)); s < std::min(from, int(std::ceil(b)));
                 ++s) {
                double w = std::min(b, s + 1.0) - std::max(a, double(s));
                if (w > 0) taps[static_cast<size_t>(o)].push_back({s, float(w / step)});
            }
        }
        return taps;
    };
    const auto tx = weights(src.width, width);
    const auto ty = weights(src.height, height);

    // Premultiplied source as floats.
    std::vector<float> pre(static_cast<size_t>(src.width) * src.height * 4);
    for (size_t i = 0; i < pre.size() / 4; ++i) {
        float a = src.rgba[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) pre[i * 4 + c] = src.rgba[i * 4 + c] / 255.0f * a;
        pre[i * 4 + 3] = a;
    }
    std::vector<float> rows(static_cast<size_t>(width) * src.height * 4, 0.0f);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < width; ++x)
            for (const auto& t : tx[static_cast<size_t>(x)])
                for (int c = 0; c < 4; ++c)
                    rows[(static_cast<size_t>(y) * width + x) * 4 + c] +=
                        t.w * pre[(static_cast<size_t>(y) * src.width + t.src) * 4 + c];
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const auto& t : ty[static_cast<size_t>(y)])
                for (int c = 0; c < 4; ++c)
                    acc[c] += t.w * rows[(static_cast<size_t>(t.src) * width + x) * 4 + c];
            const size_t o = (static_cast<size_t>(y) * width + x) * 4;
            float a = std::clamp(acc[3], 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) {
                float v = a > 0 ? acc[c] / a : 0;
                out.rgba[o + c] =
                    static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            }
            out.rgba[o + 3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return out;
}

void SdlImages::setPixelScale(float scale) {
    scale_ = std::clamp(scale, 0.01f, 1.0f);
}

bool SdlImages::has(std::string_view name) {
    return sprite(name)->texture != nullptr;
}

SpritePtr SdlImages::sprite(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;

    auto s = std::make_shared<Sprite>();
    s->name = std::string(name);
    cache_.emplace(std::string(name), s);

    auto bytes = resources_.Load(name);
    if (!bytes) {
        Log::line("PICTURE NOT FOUND: " + std::string(name));
        return s;
    }
    auto tex = std::make_shared<Texture>();
    std::string error;
    if (!decode(bytes->data(), bytes->size(), *tex, error)) {
        Log::line("PICTURE NOT READABLE: " + std::string(name) + " (" + error + ")");
        return s;
    }
    tex->name = std::string(name);
    const int fullWidth = tex->width;
    if (scale_ < 1) {
        int w = std::max(1, static_cast<int>(std::lround(tex->width * scale_)));
        int h = std::max(1, static_cast<int>(std::lround(tex->height * scale_)));
        if (w < tex->width || h < tex->height) *tex = shrink(*tex, w, h);
    }
    s->texture = tex;
    s->rect = Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height));
    s->pixelsPerUnit = ppu_ * static_cast<float>(tex->width) / static_cast<float>(fullWidth);
    if (textures_) {
        if (SDL_Texture* t = textures_->upload(tex->rgba.data(), tex->width, tex->height)) {
            textures_->adopt(tex, t);
            tex->rgba.clear();
            tex->rgba.shrink_to_fit();
        }
    }
    return s;
}

} // namespace marrowby
