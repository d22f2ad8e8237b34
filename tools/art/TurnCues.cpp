// The table's turn cues: the gold ring round the face of the seat whose decision the hand
// waits on, the glow that frames the hero's cards on the hero's turn, and the plate of the
// "ALL-IN" badge (its words are the scene's label, so the plate carries none).
#include "Palette.h"
#include "Pictures.h"

#include <algorithm>

namespace marrowby::art {

namespace {

namespace pal = palette;

// A soft gold halo round a crisp ring with a light inner edge and a dark outer one, so it
// reads on the felt, on the rail and over the dark room alike.
void paintTurnRing(cairo_t* cr) {
    const double c = 100, r = 84;
    for (int i = 0; i < 7; ++i) {
        circle(cr, c, c, r - 9 + i * 3.0);
        cairo_set_line_width(cr, 5);
        setColor(cr, pal::gold, 0.08 + 0.05 * std::min(i, 6 - i));
        cairo_stroke(cr);
    }
    circle(cr, c, c, r);
    cairo_set_line_width(cr, 9);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
    circle(cr, c, c, r - 3);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, lighter(pal::gold, 0.6));
    cairo_stroke(cr);
    circle(cr, c, c, r + 5);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, pal::goldDark);
    cairo_stroke(cr);
}

// A rounded frame of gold light, thickest at its edge and fading inwards and outwards.
void paintTurnGlow(cairo_t* cr, double w, double h) {
    const double m = 18, radius = 30;
    for (int i = 0; i < 6; ++i) {
        const double inset = m - 10 + i * 3.0;
        roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
        cairo_set_line_width(cr, 6);
        setColor(cr, pal::gold, 0.10 + 0.05 * std::min(i, 5 - i));
        cairo_stroke(cr);
    }
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, radius);
    cairo_set_line_width(cr, 8);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
    roundedRect(cr, m + 5, m + 5, w - 2 * m - 10, h - 2 * m - 10, radius - 5);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, lighter(pal::gold, 0.6));
    cairo_stroke(cr);
}

// A red plate with a gold edge for the white "ALL-IN" words.
void paintAllInBadge(cairo_t* cr, double w, double h) {
    const double r = h / 2 - 4;
    roundedRect(cr, 4, 6, w - 8, h - 9, r);
    setColor(cr, darker(pal::buttonRed, 0.45));
    cairo_fill(cr);
    roundedRect(cr, 4, 4, w - 8, h - 10, r);
    verticalGradient(cr, 4, h - 6, lighter(pal::buttonRed, 0.15), darker(pal::buttonRed, 0.15));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
}

} // namespace

void addTurnCues(std::vector<Picture>& out) {
    const char* s = "controls";
    out.push_back({"turn_ring", 200, 200, s, paintTurnRing});
    out.push_back({"turn_glow", 544, 464, s, [](cairo_t* cr) { paintTurnGlow(cr, 544, 464); }});
    out.push_back({"badge_all_in", 220, 64, s, [](cairo_t* cr) { paintAllInBadge(cr, 220, 64); }});
}

} // namespace marrowby::art
