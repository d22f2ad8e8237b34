// The table the game is played on: a tileable baize texture, and the whole portrait table
// (dark room, padded leather rail, brass inlay, cloth with a betting line) at the size of the
// 640 x 960 reference screen at 2x density.
#include "Palette.h"
#include "Pictures.h"

#include <algorithm>
#include <cmath>

namespace marrowby::art {

namespace {

namespace pal = palette;

constexpr int FELT = 256;
constexpr int TABLE_W = 1280;
constexpr int TABLE_H = 1920;

void stadium(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, std::min(w, h) / 2);
}

// Baize: the cloth colour with a fine random grain. Every pixel is independent, so the
// texture tiles without seams.
void paintFelt(cairo_t* cr) {
    setColor(cr, pal::felt);
    cairo_paint(cr);
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    Rng rng(0xFE17);
    for (int y = 0; y < FELT; ++y) {
        for (int x = 0; x < FELT; ++x) {
            unsigned char* px = data + y * stride + x * 4;
            // Threads run along x: a row term plus a pixel term.
            const int grain = rng.below(9) - 4 + ((y * 7 + x / 3) % 5 == 0 ? -2 : 0);
            for (int ch = 0; ch < 3; ++ch) {
                px[ch] = static_cast<unsigned char>(std::clamp(px[ch] + grain, 0, 255));
            }
        }
    }
    cairo_surface_mark_dirty(s);
}

void paintTable(cairo_t* cr) {
    const double cx = TABLE_W / 2.0, cy = TABLE_H / 2.0;
    cairo_pattern_t* room = cairo_pattern_create_radial(cx, cy, 200, cx, cy, 1200);
    cairo_pattern_add_color_stop_rgb(room, 0, 0.13, 0.145, 0.18);
    cairo_pattern_add_color_stop_rgb(room, 1, 0.045, 0.05, 0.07);
    cairo_set_source(cr, room);
    cairo_paint(cr);
    cairo_pattern_destroy(room);

    const double x0 = 80, y0 = 150, w = TABLE_W - 160, h = TABLE_H - 300;
    stadium(cr, x0, y0, w, h);
    softShadow(cr, 0, 18, 30, 0.7);

    // Leather rail.
    stadium(cr, x0, y0, w, h);
    verticalGradient(cr, y0, y0 + h, pal::railLight, pal::rail);
    cairo_fill(cr);
    stadium(cr, x0 + 6, y0 + 6, w - 12, h - 12);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::white, 0.12);
    cairo_stroke(cr);
    // Stitching along the rail.
    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    stadium(cr, x0 + 20, y0 + 20, w - 40, h - 40);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0xC89A6A), 0.45);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // Brass inlay between rail and cloth.
    const double r = 64;
    stadium(cr, x0 + r - 8, y0 + r - 8, w - 2 * r + 16, h - 2 * r + 16);
    setColor(cr, pal::goldDark);
    cairo_fill(cr);
    stadium(cr, x0 + r - 5, y0 + r - 5, w - 2 * r + 10, h - 2 * r + 10);
    setColor(cr, pal::gold);
    cairo_fill(cr);

    // Cloth, lit from the centre.
    stadium(cr, x0 + r, y0 + r, w - 2 * r, h - 2 * r);
    cairo_pattern_t* cloth = cairo_pattern_create_radial(cx, cy - 80, 60, cx, cy, 900);
    cairo_pattern_add_color_stop_rgb(cloth, 0, pal::feltLight.r, pal::feltLight.g,
                                     pal::feltLight.b);
    cairo_pattern_add_color_stop_rgb(cloth, 0.55, pal::felt.r, pal::felt.g, pal::felt.b);
    cairo_pattern_add_color_stop_rgb(cloth, 1, pal::feltDark.r, pal::feltDark.g, pal::feltDark.b);
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    cairo_pattern_destroy(cloth);
    // The rail's shade falling on the cloth: a soft dark band just inside the brass.
    stadium(cr, x0 + r, y0 + r, w - 2 * r, h - 2 * r);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, TABLE_W, TABLE_H);
    stadium(cr, x0 + r + 10, y0 + r + 14, w - 2 * r - 20, h - 2 * r - 24);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    softShadow(cr, 0, 0, 14, 0.45);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_restore(cr);

    // Betting line.
    const double b = 230;
    stadium(cr, x0 + b, y0 + b, w - 2 * b, h - 2 * b);
    cairo_set_line_width(cr, 5);
    setColor(cr, lighter(pal::feltLight, 0.35), 0.45);
    cairo_stroke(cr);

    // The house name printed into the cloth, above the centre where the pot sits.
    setColor(cr, lighter(pal::feltLight, 0.4), 0.16);
    useFont(cr, Font::SerifBold, 84);
    centredText(cr, "MARROWBY", cx, cy - 330);
    useFont(cr, Font::SerifBold, 40);
    centredText(cr, "HOLD'EM", cx, cy - 255);
    for (int suit = 0; suit < 4; ++suit) {
        suitPath(cr, suit, cx + (suit - 1.5) * 70, cy + 300, 38);
        cairo_fill(cr);
    }
}

} // namespace

void addTable(std::vector<Picture>& out) {
    out.push_back({"felt", FELT, FELT, "table", paintFelt});
    out.push_back({"table", TABLE_W, TABLE_H, "table", paintTable});
}

} // namespace marrowby::art
