// A headless engine (the test Harness) drawn by the real SdlRenderer into a picture in memory,
// so tests can build a scene, run a frame and read back pixels. y of pixel() counts from the
// top of the picture, as in a PNG.
#pragma once

#include "platform/headless/Harness.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace marrowby::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool near(Rgba o, int tolerance = 3) const;
    std::string str() const;
};

// A sprite of one flat colour: a texture of w × h pixels at ppu pixels per unit.
SpritePtr solidSprite(Color c, int w = 4, int h = 4, float ppu = 4);

class Offscreen {
public:
    explicit Offscreen(int width = 200, int height = 200);
    ~Offscreen();

    Harness& harness() { return *harness_; }
    SdlRenderer& renderer() { return *renderer_; }
    SDL_Renderer* sdl() const { return sdl_; }
    SDL_Surface* surface() const { return surface_; }

    // Runs one engine frame and draws it.
    void frame();
    Rgba pixel(int x, int yFromTop) const;
    // Pixels whose colour is within tolerance of c, in the rectangle [x0, x1) × [y0, y1).
    int count(Rgba c, int x0, int y0, int x1, int y1, int tolerance = 3) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Harness> harness_;
    std::unique_ptr<SdlRenderer> renderer_;
};

} // namespace marrowby::test
