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

namespace {

// Rows of straight-alpha pixels as a decoder left them: RGBA, or RGB that is all opaque.
struct PixelRows {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t pitch = 0;
    int bytesPerPixel = 4;
};

// Weights in 16-bit fixed point: every output pixel's weights along an axis sum to exactly
// WEIGHT_ONE, so an area of one colour keeps that colour exactly.
constexpr int WEIGHT_BITS = 16;
constexpr uint32_t WEIGHT_ONE = uint32_t{1} << WEIGHT_BITS;

// Along one axis, the source pixels each output pixel overlaps (a run from first[o]) and the
// share of the output each of them covers.
struct Taps {
    std::vector<int> first;
    std::vector<size_t> offset; // output o's weights are weight[offset[o]] .. weight[offset[o+1]]
    std::vector<uint32_t> weight;
};

Taps areaTaps(int from, int to) {
    Taps t;
    t.first.resize(static_cast<size_t>(to));
    t.offset.resize(static_cast<size_t>(to) + 1);
    const double step = static_cast<double>(from) / to;
    for (int o = 0; o < to; ++o) {
        const double a = o * step, b = (o + 1) * step;
        const int s0 = static_cast<int>(std::floor(a));
        const int s1 = std::min(from, static_cast<int>(std::ceil(b)));
        t.first[static_cast<size_t>(o)] = s0;
        t.offset[static_cast<size_t>(o)] = t.weight.size();
        uint32_t total = 0;
        size_t largest = t.weight.size();
        for (int s = s0; s < s1; ++s) {
            const double overlap = std::min(b, s + 1.0) - std::max(a, static_cast<double>(s));
            const auto w =
                static_cast<uint32_t>(std::lround(std::max(0.0, overlap) / step * WEIGHT_ONE));
            if (t.weight.size() == largest || w > t.weight[largest]) largest = t.weight.size();
            t.weight.push_back(w);
            total += w;
        }
        // The rounding left over goes to the largest share, which it changes least.
        if (largest < t.weight.size()) t.weight[largest] += WEIGHT_ONE - total;
    }
    t.offset[static_cast<size_t>(to)] = t.weight.size();
    return t;
}

// One source row filtered across: per output column, the weighted sums of colour × alpha
// (at most 255 × 255 × WEIGHT_ONE) and of alpha.
void filterRow(const PixelRows& src, int y, const Taps& tx, std::vector<uint64_t>& out) {
    const uint8_t* row = src.pixels + static_cast<size_t>(y) * src.pitch;
    const size_t columns = tx.first.size();
    for (size_t x = 0; x < columns; ++x) {
        uint64_t r = 0, g = 0, b = 0, alpha = 0;
        const uint8_t* p = row + static_cast<size_t>(tx.first[x]) * src.bytesPerPixel;
        for (size_t i = tx.offset[x]; i < tx.offset[x + 1]; ++i, p += src.bytesPerPixel) {
            const uint32_t a = src.bytesPerPixel == 4 ? p[3] : 255;
            const uint64_t wa = uint64_t{tx.weight[i]} * a;
            r += wa * p[0];
            g += wa * p[1];
            b += wa * p[2];
            alpha += wa;
        }
        out[x * 4] = r;
        out[x * 4 + 1] = g;
        out[x * 4 + 2] = b;
        out[x * 4 + 3] = alpha;
    }
}

Texture shrinkRows(const PixelRows& src, int width, int height) {
    Texture out;
    out.width = width;
    out.height = height;
    if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return out;

    // Separable box filter: every source pixel contributes to the output pixels it overlaps,
    // weighted by the overlap. An output row is the weighted sum of its source rows, each
    // filtered across once; a source row on the border of two output rows is filtered once
    // for both.
    const Taps tx = areaTaps(src.width, width);
    const Taps ty = areaTaps(src.height, height);
    const size_t values = static_cast<size_t>(width) * 4;
    std::vector<uint64_t> filtered(values), sums(values);
    int filteredRow = -1;
    out.rgba.resize(values * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const auto oy = static_cast<size_t>(y);
        int sy = ty.first[oy];
        for (size_t i = ty.offset[oy]; i < ty.offset[oy + 1]; ++i, ++sy) {
            if (sy != filteredRow) {
                filterRow(src, sy, tx, filtered);
                filteredRow = sy;
            }
            // At most 255 × 255 × WEIGHT_ONE² in total: well inside 64 bits.
            const uint64_t w = ty.weight[i];
            for (size_t v = 0; v < values; ++v) sums[v] += w * filtered[v];
        }
        uint8_t* o = out.rgba.data() + oy * values;
        for (size_t x = 0; x < values; x += 4) {
            const uint64_t alpha = sums[x + 3];
            // Colour is the alpha-weighted mean, so transparent pixels lend it nothing.
            for (size_t c = 0; c < 3; ++c)
                o[x + c] = alpha ? static_cast<uint8_t>((sums[x + c] + alpha / 2) / alpha) : 0;
            o[x + 3] = static_cast<uint8_t>((alpha + (uint64_t{1} << (2 * WEIGHT_BITS - 1))) >>
                                            (2 * WEIGHT_BITS));
        }
    }
    return out;
}

// The size a picture is shrunk to at scale; the same as its own where it stays as it is.
void shrunkSize(int width, int height, float scale, int& w, int& h) {
    w = width;
    h = height;
    if (scale >= 1) return;
    w = std::min(width, std::max(1, static_cast<int>(std::lround(width * scale))));
    h = std::min(height, std::max(1, static_cast<int>(std::lround(height * scale))));
}

} // namespace

bool SdlImages::decode(const uint8_t* bytes, size_t size, Texture& out, std::string& error) {
    int fullWidth = 0, fullHeight = 0;
    return decodeShrunk(bytes, size, 1, out, fullWidth, fullHeight, error);
}

bool SdlImages::decodeShrunk(const uint8_t* bytes, size_t size, float scale, Texture& out,
                             int& fullWidth, int& fullHeight, std::string& error) {
    // SDL counts the bytes in an int; a larger picture file would wrap round to a wrong size.
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "picture file of " + std::to_string(size) + " bytes is too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        error = IMG_GetError();
        return false;
    }
    // RGBA and RGB (what PNGs with and without alpha decode to) are read as they are; any other
    // layout is converted to RGBA first.
    const uint32_t format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_RGB24) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) {
            error = SDL_GetError();
            return false;
        }
        surface = rgba;
    }
    SDL_LockSurface(surface);
    PixelRows rows;
    rows.pixels = static_cast<const uint8_t*>(surface->pixels);
    rows.width = surface->w;
    rows.height = surface->h;
    rows.pitch = static_cast<size_t>(surface->pitch);
    rows.bytesPerPixel = surface->format->BytesPerPixel;
    fullWidth = surface->w;
    fullHeight = surface->h;
    int w = 0, h = 0;
    shrunkSize(surface->w, surface->h, scale, w, h);
    if (w < surface->w || h < surface->h) {
        Texture shrunk = shrinkRows(rows, w, h);
        out.width = shrunk.width;
        out.height = shrunk.height;
        out.rgba = std::move(shrunk.rgba);
    } else {
        out.width = surface->w;
        out.height = surface->h;
        out.rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
        uint8_t* o = out.rgba.data();
        for (int y = 0; y < surface->h; ++y) {
            const uint8_t* p = rows.pixels + static_cast<size_t>(y) * rows.pitch;
            if (rows.bytesPerPixel == 4) {
                o = std::copy(p, p + static_cast<size_t>(surface->w) * 4, o);
                continue;
            }
            for (int x = 0; x < surface->w; ++x, p += 3) {
                *o++ = p[0];
                *o++ = p[1];
                *o++ = p[2];
                *o++ = 255;
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

Texture SdlImages::shrink(const Texture& src, int width, int height) {
    PixelRows rows;
    // Sizes that do not match the pixels shrink from nothing rather than read past them.
    if (src.width > 0 && src.height > 0 &&
        src.rgba.size() == static_cast<size_t>(src.width) * src.height * 4) {
        rows.pixels = src.rgba.data();
        rows.width = src.width;
        rows.height = src.height;
        rows.pitch = static_cast<size_t>(src.width) * 4;
    }
    Texture out = shrinkRows(rows, width, height);
    out.name = src.name;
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
    int fullWidth = 0, fullHeight = 0;
    if (!decodeShrunk(bytes->data(), bytes->size(), scale_, *tex, fullWidth, fullHeight, error)) {
        Log::line("PICTURE NOT READABLE: " + std::string(name) + " (" + error + ")");
        return s;
    }
    tex->name = std::string(name);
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
