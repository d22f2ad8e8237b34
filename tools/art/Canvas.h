// Drawing helpers shared by every picture of the art generator: colours of the house palette,
// paths (rounded rectangles, suit symbols), text in the DejaVu faces loaded straight from their
// files, and soft shadows made by blurring an alpha mask.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace marrowby::art {

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(uint32_t v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t); // towards white
Rgb darker(Rgb c, double t);  // towards black

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
// A vertical linear gradient from `top` to `bottom` over [y0, y1], set as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1);

// Suits in card order: 0 clubs, 1 hearts, 2 diamonds, 3 spades. The path fills a box of
// `size` centred on (cx, cy).
void suitPath(cairo_t* cr, int suit, double cx, double cy, double size);

enum class Font { Sans, SansBold, Serif, SerifBold, MonoBold };

// Sets the face. The DejaVu files of fonts-dejavu-core are used directly; if one is missing the
// generator logs it once and falls back to Cairo's built-in sans face.
void useFont(cairo_t* cr, Font font, double size);

// Draws `text` so that its ink box is centred on (cx, cy); `squeeze` narrows it horizontally.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double squeeze = 1);
// Width of `text`'s ink in the current font.
double textWidth(cairo_t* cr, const std::string& text);

// Replaces the surface's alpha by a blurred version (three box passes ~ a Gaussian).
void blurSurface(cairo_surface_t* surface, int radius);

// Fills the current path as a soft shadow: the path is drawn into a mask, blurred by `radius`
// and composited in `color` at `alpha`, offset by (dx, dy). Clears the current path.
void softShadow(cairo_t* cr, double dx, double dy, int radius, double alpha, Rgb color = {0, 0, 0});

// A tiny deterministic generator for the procedural choices (splitmix64).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    uint64_t state_;
};

} // namespace marrowby::art
