/*
 * Draws a headless engine into a memory surface and reads colours back from it. The constructor
 * chains surface, SDL software renderer and SdlRenderer, then hooks the last into the engine, so a
 * frame run by the harness also draws. frame() has to come before pixel() or count(), which read
 * the surface directly and see only what has been drawn so far.
 */
#include "platform/sdl/support/Offscreen.h"

#include <cstdio>
#include <cstdlib>

namespace marrowby::test {

bool Rgba::near(Rgba o, int t) const {
    return std::abs(r - o.r) <= t && std::abs(g - o.g) <= t && std::abs(b - o.b) <= t &&
           std::abs(a - o.a) <= t;
}

std::string Rgba::str() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", r, g, b, a);
    return buf;
}

SpritePtr solidSprite(Color c, int w, int h, float ppu) {
    auto tex = std::make_shared<Texture>();
    tex->name = "solid";
    tex->width = w;
    tex->height = h;
    // Four bytes per pixel, in the order red, green, blue, alpha.
    tex->rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < tex->rgba.size(); i += 4) {
        // The cast truncates: 0.5 gives 127.5 and is stored as 127.
        tex->rgba[i] = static_cast<uint8_t>(c.r * 255);
        tex->rgba[i + 1] = static_cast<uint8_t>(c.g * 255);
        tex->rgba[i + 2] = static_cast<uint8_t>(c.b * 255);
        tex->rgba[i + 3] = static_cast<uint8_t>(c.a * 255);
    }
    auto s = std::make_shared<Sprite>();
    s->name = "solid";
    s->texture = tex;
    s->rect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    s->pixelsPerUnit = ppu;
    return s;
}

Offscreen::Offscreen(int width, int height) {
    Harness::Options o;
    o.width = width;
    o.height = height;
    harness_ = std::make_unique<Harness>(o);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_ = std::make_unique<SdlRenderer>(sdl_, harness_->textLayout());
    harness_->engine().setRenderHook([this] { renderer_->draw(harness_->engine()); });
}

Offscreen::~Offscreen() {
    // The hook captures this, so it goes first. Then each object is released before the one it
    // draws through: renderer_, sdl_, surface_.
    harness_->engine().setRenderHook({});
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
}

void Offscreen::frame() {
    harness_->runFrames(1);
    // SDL may batch draw calls; presenting flushes them into the surface.
    SDL_RenderPresent(sdl_);
}

Rgba Offscreen::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {-1, -1, -1, -1};
    // Rows are pitch bytes apart, which can exceed w * 4, so the row is found in bytes before
    // indexing pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

int Offscreen::count(Rgba c, int x0, int y0, int x1, int y1, int tolerance) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixel(x, y).near(c, tolerance)) ++n;
    return n;
}

} // namespace marrowby::test
