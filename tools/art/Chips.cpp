// Chip faces for every denomination the tables use, their shared shadow and the dealer button.
// Chips follow the casino convention of one body colour per value with contrasting edge spots,
// so a stack reads by colour before the printed value is legible.
#include "Palette.h"
#include "Pictures.h"

#include <cmath>
#include <numbers>

namespace marrowby::art {

namespace {

namespace pal = palette;

constexpr int CHIP = 128;
constexpr int CHIP_SHADOW = 140;
constexpr double CHIP_R = 62;

struct ChipStyle {
    int value;
    Rgb body;
    Rgb spots;
    Rgb text;
};

// Values of every table's four denominations, smallest first.
const ChipStyle CHIP_STYLES[] = {
    {1, hex(0xF1EEE6), hex(0x2F6FC4), hex(0x23406E)},
    {5, hex(0xC62B36), pal::white, hex(0x9E1F2A)},
    {10, hex(0x2B5FB8), pal::white, hex(0x1F478C)},
    {25, hex(0x2E8B4A), pal::white, hex(0x1F6535)},
    {50, hex(0xE47A1C), pal::white, hex(0xB35A0E)},
    {100, hex(0x25272E), hex(0xE9E4D8), hex(0x25272E)},
    {500, hex(0x8A4BC4), pal::white, hex(0x5E2E94)},
    {1000, hex(0xE9C22E), hex(0x6B4A12), hex(0x7A5510)},
    {5000, hex(0xE0569B), pal::white, hex(0xB23877)},
};

std::string valueText(int v) {
    return v >= 1000 ? std::to_string(v / 1000) + "K" : std::to_string(v);
}

void paintChip(cairo_t* cr, const ChipStyle& s) {
    const double c = CHIP / 2.0;
    const double pi = std::numbers::pi;
    circle(cr, c, c, CHIP_R);
    setColor(cr, s.body);
    cairo_fill(cr);

    // Edge spots: six inlaid blocks around the rim, each split by a thin line like clay inserts.
    for (int i = 0; i < 6; ++i) {
        const double a = i * pi / 3 - pi / 2;
        const double half = 0.2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, CHIP_R, a - half, a + half);
        cairo_arc_negative(cr, c, c, 47, a + half, a - half);
        cairo_close_path(cr);
    }
    setColor(cr, s.spots);
    cairo_fill(cr);

    // Dashed inner ring between the spots and the centre inlay.
    cairo_set_line_width(cr, 2.5);
    const double dash[] = {6, 5};
    cairo_set_dash(cr, dash, 2, 0);
    circle(cr, c, c, 44);
    setColor(cr, s.spots, 0.8);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // Centre inlay with the value.
    circle(cr, c, c, 39);
    setColor(cr, hex(0xFAF6EC));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, darker(s.body, 0.15));
    cairo_stroke(cr);
    const std::string text = valueText(s.value);
    useFont(cr, Font::SansBold, text.size() >= 3 ? 30 : 38);
    setColor(cr, s.text);
    centredText(cr, text, c, c, text.size() >= 3 ? 0.86 : 1.0);

    // Light from the top left, a darker rim at the bottom right.
    cairo_pattern_t* p = cairo_pattern_create_radial(c - 24, c - 28, 4, c, c, CHIP_R);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.22);
    circle(cr, c, c, CHIP_R);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    circle(cr, c, c, CHIP_R - 0.75);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, darker(s.body, 0.45), 0.8);
    cairo_stroke(cr);
}

void paintChipShadow(cairo_t* cr) {
    circle(cr, CHIP_SHADOW / 2.0, CHIP_SHADOW / 2.0, CHIP_R);
    softShadow(cr, 0, 2, 5, 0.9);
}

void paintDealerButton(cairo_t* cr) {
    const double c = 56;
    circle(cr, c, c + 2, 52);
    softShadow(cr, 0, 0, 3, 0.5);
    circle(cr, c, c, 52);
    verticalGradient(cr, 4, 108, hex(0xFFFFFF), hex(0xE4DFD2));
    cairo_fill(cr);
    circle(cr, c, c, 44);
    cairo_set_line_width(cr, 2);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
    setColor(cr, pal::ink);
    useFont(cr, Font::SerifBold, 56);
    centredText(cr, "D", c, c - 6);
    useFont(cr, Font::SansBold, 12);
    centredText(cr, "DEALER", c, c + 30);
    circle(cr, c, c, 51.25);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0xA89F8A));
    cairo_stroke(cr);
}

} // namespace

void addChips(std::vector<Picture>& out) {
    for (const ChipStyle& s : CHIP_STYLES) {
        out.push_back({"chip" + std::to_string(s.value) + "b", CHIP, CHIP, "chips",
                       [s](cairo_t* cr) { paintChip(cr, s); }});
    }
    out.push_back({"chip_shadow", CHIP_SHADOW, CHIP_SHADOW, "chips", paintChipShadow});
    out.push_back({"dealer_button", 112, 112, "chips", paintDealerButton});
}

} // namespace marrowby::art
