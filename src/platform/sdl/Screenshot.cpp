/*
 * Copies a renderer's pixels into a surface, writes surfaces as PNG files and counts the colours
 * in a picture. The overloads taking a renderer or a file path make a temporary surface, pass it
 * to the surface overload and free it. A surface handed in by the caller stays the caller's to
 * free.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_map>

namespace marrowby {

// Call it before SDL_RenderPresent, after which the back buffer's contents are undefined.
SDL_Surface* Screenshot::read(SDL_Renderer* renderer, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        error = SDL_GetError();
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Screenshot::save(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // A folder that cannot be made is not reported here; the write below then fails and its error
    // reaches the caller.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

bool Screenshot::save(SDL_Renderer* renderer, const std::filesystem::path& file,
                      std::string& error) {
    SDL_Surface* s = read(renderer, error);
    if (!s) return false;
    bool ok = save(s, file, error);
    SDL_FreeSurface(s);
    return ok;
}

PictureStats Screenshot::analyse(SDL_Surface* surface) {
    PictureStats st;
    if (!surface) return st;
    // A 32-bit copy lets a pixel be read as one number whatever the source format. Alpha is part
    // of that number, so equal colours with different alpha count apart.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return st;
    st.width = s->w;
    st.height = s->h;
    std::unordered_map<uint32_t, int> counts;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            ++counts[row[x]];
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    int most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    const double total = static_cast<double>(st.width) * st.height;
    // 100 × 100 pixels with 9000 in the commonest colour give 1 - 0.9 = 0.1.
    st.coverage = total > 0 ? 1.0 - most / total : 0;
    st.colours = static_cast<int>(counts.size());
    return st;
}

PictureStats Screenshot::analyse(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return {};
    PictureStats st = analyse(s);
    SDL_FreeSurface(s);
    return st;
}

} // namespace marrowby
