// The profile pictures: twelve round emblems a player picks from on the profile page, each a
// coloured disc in a gold rim with one motif of the card room — the four suits, the same suits
// on a chip's face, and a crown, a star, a card and a pair of dice.
#include "Manifest.h"
#include "Palette.h"
#include "Pictures.h"

#include <cmath>
#include <numbers>
#include <string>

namespace marrowby::art {

namespace {

namespace pal = palette;
constexpr double PI = std::numbers::pi;
constexpr int SIZE = 256;
constexpr double C = SIZE / 2.0;

// Twelve disc colours, far enough apart to tell the pictures from each other at a glance.
constexpr Rgb DISCS[12] = {
    hex(0x2F6FC4), hex(0xC8323F), hex(0x2F9E57), hex(0x7A4AB8), hex(0xE0A93A), hex(0x1F8A8A),
    hex(0xD0623A), hex(0x3C4A6E), hex(0x9E2F6F), hex(0x4E8F2F), hex(0x2A2F3C), hex(0xB8862F),
};

void disc(cairo_t* cr, Rgb color) {
    circle(cr, C, C, 124);
    verticalGradient(cr, 4, SIZE - 4, pal::gold, pal::goldDark);
    cairo_fill(cr);
    circle(cr, C, C, 112);
    verticalGradient(cr, 16, SIZE - 16, lighter(color, 0.25), darker(color, 0.25));
    cairo_fill(cr);
    // A soft sheen across the top, as on a glazed token.
    cairo_save(cr);
    circle(cr, C, C, 112);
    cairo_clip(cr);
    cairo_scale(cr, 1, 0.55);
    circle(cr, C, 70 / 0.55, 100);
    setColor(cr, pal::white, 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
}

void suit(cairo_t* cr, int s, double size, Rgb color) {
    suitPath(cr, s, C, C + 4, size);
    setColor(cr, color);
    cairo_fill(cr);
}

// A chip's face: edge spots around a ring, the suit in the middle.
void chip(cairo_t* cr, int s) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * PI / 4;
        cairo_save(cr);
        cairo_translate(cr, C + 92 * std::cos(a), C + 92 * std::sin(a));
        cairo_rotate(cr, a);
        roundedRect(cr, -9, -16, 18, 32, 5);
        setColor(cr, pal::ivory);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circle(cr, C, C, 70);
    setColor(cr, pal::ivory);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    suit(cr, s, 84, pal::ivory);
}

void crown(cairo_t* cr) {
    cairo_move_to(cr, 60, 170);
    cairo_line_to(cr, 52, 92);
    cairo_line_to(cr, 94, 128);
    cairo_line_to(cr, 128, 70);
    cairo_line_to(cr, 162, 128);
    cairo_line_to(cr, 204, 92);
    cairo_line_to(cr, 196, 170);
    cairo_close_path(cr);
    setColor(cr, pal::gold);
    cairo_fill_preserve(cr);
    setColor(cr, pal::goldDark);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    roundedRect(cr, 58, 170, 140, 22, 6);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    for (const double x : {52.0, 128.0, 204.0}) {
        circle(cr, x, x == 128 ? 66 : 88, 10);
        setColor(cr, pal::ivory);
        cairo_fill(cr);
    }
}

void star(cairo_t* cr) {
    for (int i = 0; i < 10; ++i) {
        const double a = -PI / 2 + i * PI / 5;
        const double r = i % 2 ? 38 : 90;
        const double x = C + r * std::cos(a), y = C + 6 + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    setColor(cr, pal::ivory);
    cairo_fill(cr);
}

void card(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, C, C);
    cairo_rotate(cr, -0.18);
    roundedRect(cr, -52, -74, 104, 148, 12);
    setColor(cr, pal::ivory);
    cairo_fill_preserve(cr);
    setColor(cr, pal::cardEdge);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    suitPath(cr, 3, 0, 4, 64);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    useFont(cr, Font::SerifBold, 30);
    centredText(cr, "A", -32, -50);
    cairo_restore(cr);
}

void die(cairo_t* cr, double cx, double cy, double angle, int pips) {
    static constexpr double SPOTS[7][2] = {{0, 0},  {-1, -1}, {1, 1}, {-1, 1},
                                           {1, -1}, {-1, 0},  {1, 0}};
    static constexpr int USE[7][7] = {
        {}, {0}, {1, 2}, {0, 1, 2}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    roundedRect(cr, -38, -38, 76, 76, 14);
    setColor(cr, pal::ivory);
    cairo_fill(cr);
    for (int i = 0; i < pips; ++i) {
        const int k = USE[pips][i];
        circle(cr, SPOTS[k][0] * 20, SPOTS[k][1] * 20, 7);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void paintAvatar(cairo_t* cr, int n) {
    disc(cr, DISCS[n]);
    if (n < 4) {
        suit(cr, n, 132, pal::ivory);
    } else if (n < 8) {
        chip(cr, n - 4);
    } else if (n == 8) {
        crown(cr);
    } else if (n == 9) {
        star(cr);
    } else if (n == 10) {
        card(cr);
    } else {
        die(cr, 98, 110, -0.3, 5);
        die(cr, 160, 150, 0.25, 3);
    }
}

} // namespace

void addAvatars(std::vector<Picture>& out) {
    for (int n = 0; n < AVATARS; ++n)
        out.push_back({"avatar_" + std::to_string(n), SIZE, SIZE, "avatars",
                       [n](cairo_t* cr) { paintAvatar(cr, n); }});
}

} // namespace marrowby::art
