// Screenshots: what a renderer has drawn, read back and written as a PNG with SDL2_image, and
// a quick judgement of whether a picture shows anything: how much of it differs from its most
// common colour, and how many colours it has.
#pragma once

#include <filesystem>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace marrowby {

struct PictureStats {
    int width = 0;
    int height = 0;
    // Fraction of pixels that differ from the most common colour (0: one flat colour).
    double coverage = 0;
    // Distinct colours.
    int colours = 0;
};

class Screenshot {
public:
    // What the renderer has drawn so far this frame, as a new RGBA32 surface (free it with
    // SDL_FreeSurface); nullptr with the reason in error.
    static SDL_Surface* read(SDL_Renderer* renderer, std::string& error);
    // Reads the renderer and writes a PNG; false with the reason in error.
    static bool save(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);
    static bool save(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);
    static PictureStats analyse(SDL_Surface* surface);
    // Loads a PNG and analyses it; width 0 when it does not load.
    static PictureStats analyse(const std::filesystem::path& file);
};

} // namespace marrowby
