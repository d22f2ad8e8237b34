/*
 * Draws the shapes, text and shadows that the pictures are built from, on top of Cairo. The path
 * functions only add outlines to the context's current path; the caller then sets a colour or
 * gradient and fills or strokes it. Text needs useFont first, which picks a face from a table
 * loaded on first use. softShadow takes over the pending path, draws it into a mask of the
 * target's size, blurs that through blurSurface and composites it, so both need image surfaces.
 * The random generator shares nothing with the drawing code.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace marrowby::art {

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs cross; a 10 × 40 box asked
    // for 14 gets 5.
    r = std::min({r, w / 2, h / 2});
    const double pi = std::numbers::pi;
    // Starts a new subpath, so no line is drawn from an earlier shape in the same path. Each later
    // arc is joined to the one before by a straight line, which forms the sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(p);
}

namespace {

// Suit outlines in a unit box centred on the origin.
void heart(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.25);
    cairo_curve_to(cr, 0, -0.40, -0.13, -0.50, -0.27, -0.50);
    cairo_curve_to(cr, -0.43, -0.50, -0.52, -0.37, -0.52, -0.21);
    cairo_curve_to(cr, -0.52, 0.03, -0.27, 0.20, 0, 0.50);
    cairo_curve_to(cr, 0.27, 0.20, 0.52, 0.03, 0.52, -0.21);
    cairo_curve_to(cr, 0.52, -0.37, 0.43, -0.50, 0.27, -0.50);
    cairo_curve_to(cr, 0.13, -0.50, 0, -0.40, 0, -0.25);
    cairo_close_path(cr);
}

void diamond(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.11, -0.31, 0.25, -0.14, 0.41, 0);
    cairo_curve_to(cr, 0.25, 0.14, 0.11, 0.31, 0, 0.5);
    cairo_curve_to(cr, -0.11, 0.31, -0.25, 0.14, -0.41, 0);
    cairo_curve_to(cr, -0.25, -0.14, -0.11, -0.31, 0, -0.5);
    cairo_close_path(cr);
}

void stem(cairo_t* cr) {
    cairo_move_to(cr, -0.05, 0.12);
    cairo_curve_to(cr, -0.05, 0.32, -0.12, 0.44, -0.24, 0.5);
    cairo_line_to(cr, 0.24, 0.5);
    cairo_curve_to(cr, 0.12, 0.44, 0.05, 0.32, 0.05, 0.12);
    cairo_close_path(cr);
}

void spade(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, -0.26, -0.22, -0.52, -0.07, -0.52, 0.14);
    cairo_curve_to(cr, -0.52, 0.29, -0.41, 0.38, -0.28, 0.38);
    cairo_curve_to(cr, -0.16, 0.38, -0.07, 0.32, -0.03, 0.24);
    cairo_line_to(cr, 0.03, 0.24);
    cairo_curve_to(cr, 0.07, 0.32, 0.16, 0.38, 0.28, 0.38);
    cairo_curve_to(cr, 0.41, 0.38, 0.52, 0.29, 0.52, 0.14);
    cairo_curve_to(cr, 0.52, -0.07, 0.26, -0.22, 0, -0.5);
    cairo_close_path(cr);
    // The stem overlaps the head and runs the same way round, so the default winding rule fills
    // both as one shape.
    stem(cr);
}

void club(cairo_t* cr) {
    circle(cr, 0, -0.26, 0.225);
    circle(cr, -0.265, 0.085, 0.225);
    circle(cr, 0.265, 0.085, 0.225);
    circle(cr, 0, 0.02, 0.13);
    stem(cr);
}

} // namespace

void suitPath(cairo_t* cr, int suit, double cx, double cy, double size) {
    // Saving and restoring covers the matrix but not the path, so the outline stays where it was
    // placed while a later stroke keeps the caller's line width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    // Only the low two bits count, so 5 draws the same heart as 1.
    switch (suit & 3) {
    case 0: club(cr); break;
    case 1: heart(cr); break;
    case 2: diamond(cr); break;
    default: spade(cr); break;
    }
    cairo_restore(cr);
}

namespace {

struct FontTable {
    FT_Library library = nullptr;
    std::array<cairo_font_face_t*, 5> faces{};
    bool loaded = false;
};

FontTable& fonts() {
    static FontTable table;
    if (table.loaded) return table;
    // Set before anything is tried, so a failure is reported once and not retried on every useFont
    // call.
    table.loaded = true;
    const char* dir = "/usr/share/fonts/truetype/dejavu/";
    // The order has to match the Font enumeration, because useFont turns the enumerator into the
    // index.
    const char* files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf",
                           "DejaVuSerif-Bold.ttf", "DejaVuSansMono-Bold.ttf"};
    if (FT_Init_FreeType(&table.library) != 0) {
        std::fprintf(stderr, "marrowby-art: FreeType failed to start; using Cairo's own font\n");
        return table;
    }
    for (size_t i = 0; i < table.faces.size(); ++i) {
        FT_Face face = nullptr;
        const std::string path = std::string(dir) + files[i];
        if (FT_New_Face(table.library, path.c_str(), 0, &face) != 0) {
            std::fprintf(stderr,
                         "marrowby-art: %s missing (install fonts-dejavu-core); using "
                         "Cairo's own font\n",
                         path.c_str());
            // The slot stays null, which sends this one font to the fallback while the others
            // still load.
            continue;
        }
        // The face lives as long as the program; Cairo keeps its own reference.
        table.faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    return table;
}

} // namespace

void useFont(cairo_t* cr, Font font, double size) {
    cairo_font_face_t* face = fonts().faces[static_cast<size_t>(font)];
    if (face) {
        cairo_set_font_face(cr, face);
    } else {
        const bool bold = font != Font::Sans && font != Font::Serif;
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, size);
    // Outlines are scaled freely, never snapped to the pixel grid, so every size looks alike.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double squeeze) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, squeeze, 1);
    // Puts the middle of the ink box, not the text origin, at (0, 0). With x_bearing 2 and width
    // 20 the text starts at −12 and its ink covers −10..10; a squeeze of 0.5 makes that −5..5.
    cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
    cairo_fill(cr);
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.width;
}

namespace {

void boxBlurRows(std::vector<uint8_t>& px, int w, int h, int stride, int radius, bool vertical) {
    const int n = vertical ? h : w;
    const int lines = vertical ? w : h;
    // Running sums make each window total one subtraction, whatever the radius, and let the pixels
    // be overwritten in place because the originals are no longer read.
    std::vector<int> sum(static_cast<size_t>(n + 1));
    for (int line = 0; line < lines; ++line) {
        for (int ch = 0; ch < 4; ++ch) {
            auto at = [&](int i) -> uint8_t& {
                const int x = vertical ? line : i;
                const int y = vertical ? i : line;
                return px[static_cast<size_t>(y * stride + x * 4 + ch)];
            };
            sum[0] = 0;
            for (int i = 0; i < n; ++i)
                sum[static_cast<size_t>(i + 1)] = sum[static_cast<size_t>(i)] + at(i);
            for (int i = 0; i < n; ++i) {
                const int lo = std::max(0, i - radius);
                const int hi = std::min(n, i + radius + 1);
                // Outside the surface counts as transparent, so edges fade instead of smearing.
                const int total = sum[static_cast<size_t>(hi)] - sum[static_cast<size_t>(lo)];
                // Adding radius, half the divisor rounded down, rounds to nearest. For the row 0,
                // 255, 0 and radius 1 every window totals 255, and (255 + 1) / 3 = 85 goes to all
                // three.
                at(i) = static_cast<uint8_t>((total + radius) / (2 * radius + 1));
            }
        }
    }
}

} // namespace

void blurSurface(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    // Cairo has to finish pending drawing before the bytes are read directly, and the mark_dirty
    // call below tells it that they changed.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> px(data, data + static_cast<size_t>(stride * h));
    // Three passes of half the radius add up: 6 gives 3 per pass and a reach of 9 pixels. A radius
    // of 1 still gives 1 per pass.
    const int pass = std::max(1, radius / 2);
    for (int i = 0; i < 3; ++i) {
        boxBlurRows(px, w, h, stride, pass, false);
        boxBlurRows(px, w, h, stride, pass, true);
    }
    std::copy(px.begin(), px.end(), data);
    cairo_surface_mark_dirty(surface);
}

void softShadow(cairo_t* cr, double dx, double dy, int radius, double alpha, Rgb color) {
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_new_path(cr);

    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* mc = cairo_create(mask);
    // The copied path is in user coordinates, so the mask needs the caller's matrix to put it on
    // the same pixels.
    cairo_set_matrix(mc, &m);
    cairo_set_fill_rule(mc, cairo_get_fill_rule(cr));
    cairo_append_path(mc, path);
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    cairo_fill(mc);
    cairo_destroy(mc);
    cairo_path_destroy(path);
    blurSurface(mask, radius);

    cairo_save(cr);
    // The mask is already in device pixels, and the caller's matrix would transform it a second
    // time. The offsets dx and dy are therefore pixels too.
    cairo_identity_matrix(cr);
    setColor(cr, color, alpha);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

uint64_t Rng::next() {
    // The state just counts up by an odd constant, wrapping at 64 bits, and the lines below
    // scramble a copy of it, so equal seeds give equal sequences.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace marrowby::art
