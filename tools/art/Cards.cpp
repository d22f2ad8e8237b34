// Card faces, backs and their shadows. The faces follow a large-index design: a big rank and
// suit in two opposite corners and one big centre pip, so a card reads at a third of its size;
// court cards show a small double-ended figure in a frame.
#include "Palette.h"
#include "Pictures.h"

#include "engine/Deck.h"

#include <cmath>
#include <numbers>

namespace marrowby::art {

namespace {

namespace pal = palette;

// The functions for the corner index and the centre pips use fixed coordinates made for this size,
// such as the centre (90, 126), so a new size means changing them too.
constexpr int CARD_W = 180;
constexpr int CARD_H = 252;
constexpr double CARD_R = 14;
// At full size the shadow is blurred with radius 6, which reaches 9 pixels, and sits 3 lower, so
// it needs exactly these 12 pixels below the card.
constexpr int SHADOW_MARGIN = 12;

bool isRed(int suit) {
    return suit == 1 || suit == 2;
}
Rgb suitColor(int suit) {
    return isRed(suit) ? pal::red : pal::ink;
}

std::string rankText(int rank) {
    // Ten is the one rank with two characters; cornerIndex squeezes it to 0.66 of its width.
    if (rank == 10) return "10";
    return std::string(1, Deck::getCardNameFromRank(rank));
}

void cardBase(cairo_t* cr, double w, double h, double r) {
    roundedRect(cr, 1, 1, w - 2, h - 2, r);
    setColor(cr, pal::ivory);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, pal::cardEdge);
    cairo_stroke(cr);
}

// Rank above suit in the top-left corner; drawn twice, the second time turned half a turn.
void cornerIndex(cairo_t* cr, int rank, int suit, bool backing) {
    for (int turn = 0; turn < 2; ++turn) {
        cairo_save(cr);
        if (turn == 1) {
            // Moving to the far corner and turning half a turn sends (x, y) to (180 − x, 252 − y),
            // so the rank centred at (29, 40) appears again, upside down, at (151, 212).
            cairo_translate(cr, CARD_W, CARD_H);
            cairo_rotate(cr, std::numbers::pi);
        }
        if (backing) {
            // Court cards have a frame starting 16 from the edge, which runs under the index; this
            // plate covers it there.
            roundedRect(cr, 5, 7, 48, 104, 10);
            setColor(cr, pal::ivory);
            cairo_fill(cr);
        }
        setColor(cr, suitColor(suit));
        useFont(cr, Font::SansBold, 58);
        centredText(cr, rankText(rank), 29, 40, rank == 10 ? 0.66 : 1.0);
        suitPath(cr, suit, 29, 88, 36);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void numberCentre(cairo_t* cr, int suit) {
    suitPath(cr, suit, 90, 126, 92);
    setColor(cr, suitColor(suit));
    cairo_fill(cr);
}

void aceCentre(cairo_t* cr, int suit) {
    // A fine gold rosette behind the single large pip.
    cairo_set_line_width(cr, 2);
    setColor(cr, pal::gold);
    circle(cr, 90, 126, 62);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    circle(cr, 90, 126, 56);
    cairo_stroke(cr);
    // Sixteen beads sit on radius 59, midway between the rings at 62 and 56. Even ones are larger,
    // so big and small alternate all the way round.
    for (int i = 0; i < 16; ++i) {
        const double a = i * std::numbers::pi / 8;
        circle(cr, 90 + 59 * std::cos(a), 126 + 59 * std::sin(a), i % 2 ? 1.6 : 2.6);
        cairo_fill(cr);
    }
    suitPath(cr, suit, 90, 126, 84);
    setColor(cr, suitColor(suit));
    cairo_fill(cr);
}

struct CourtColors {
    Rgb robe, trim, accent, hair;
};

CourtColors courtColors(int rank, int suit) {
    // The king wears the suit's own hue, the queen swaps robe and accent, and the jack has a gold
    // robe trimmed in the suit's hue. Black suits use a blue here instead of ink.
    const Rgb primary = isRed(suit) ? pal::red : hex(0x2B3C6E);
    const Rgb secondary = isRed(suit) ? hex(0x2B3C6E) : pal::red;
    switch (rank) {
    case 13: return {primary, pal::gold, secondary, hex(0xE9E4DA)};
    // Hearts and spades have odd numbers, so the two queens of the same colour differ in hair.
    case 12: return {secondary, pal::ivory, primary, suit % 2 ? hex(0xE3B65A) : hex(0x8A4B2A)};
    default: return {hex(0xD9A53A), primary, secondary, hex(0x6B3E22)};
    }
}

// One half of a court figure, drawn above the origin (the frame's centre line) in a box
// 150 wide and 108 high.
void courtHalf(cairo_t* cr, int rank, int suit) {
    // In Cairo y grows downwards, so the figure lies at negative y. Parts are painted from back to
    // front and later ones cover earlier ones, so the order of robe, collar, head and headwear
    // matters.
    const CourtColors c = courtColors(rank, suit);
    const Rgb skin = hex(0xF4CDA5);
    const Rgb line = darker(c.robe, 0.45);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Queen's long hair falls behind the shoulders.
    if (rank == 12) {
        cairo_move_to(cr, -24, -72);
        cairo_curve_to(cr, -32, -40, -34, -24, -22, -14);
        cairo_line_to(cr, 22, -14);
        cairo_curve_to(cr, 34, -24, 32, -40, 24, -72);
        cairo_close_path(cr);
        setColor(cr, c.hair);
        cairo_fill(cr);
    }

    // Robe and shoulders.
    cairo_move_to(cr, -66, 0);
    cairo_curve_to(cr, -64, -26, -52, -40, -24, -46);
    cairo_line_to(cr, 24, -46);
    cairo_curve_to(cr, 52, -40, 64, -26, 66, 0);
    cairo_close_path(cr);
    setColor(cr, c.robe);
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_stroke(cr);
    // Embroidered front panel.
    cairo_move_to(cr, -12, -46);
    cairo_line_to(cr, -16, 0);
    cairo_line_to(cr, 16, 0);
    cairo_line_to(cr, 12, -46);
    cairo_close_path(cr);
    setColor(cr, c.trim);
    cairo_fill(cr);
    setColor(cr, c.accent);
    for (int i = 0; i < 4; ++i) {
        suitPath(cr, suit, 0, -36 + i * 10, 7);
        cairo_fill(cr);
    }
    // Ruff collar.
    for (int i = -3; i <= 3; ++i) circle(cr, i * 6.5, -47, 5);
    // Seven circles form one path: the fill merges them into a white band, and the stroke then
    // outlines each circle, which gives the pleats.
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    setColor(cr, pal::cardEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // Head.
    const double hy = -70;
    if (rank == 12) { // long locks falling in front of the shoulders
        // The factor side is −1 and then 1 and mirrors each x, so both locks go into one path and
        // share the fill and stroke below.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 12, hy - 12);
            cairo_curve_to(cr, side * 30, hy - 4, side * 30, hy + 30, side * 34, -26);
            cairo_curve_to(cr, side * 28, -22, side * 20, -30, side * 18, hy + 24);
            cairo_curve_to(cr, side * 16, hy + 10, side * 14, hy, side * 12, hy - 12);
            cairo_close_path(cr);
        }
        setColor(cr, c.hair);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        setColor(cr, darker(c.hair, 0.35));
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.6);
    }
    circle(cr, 0, hy, 17);
    setColor(cr, skin);
    cairo_fill_preserve(cr);
    setColor(cr, darker(skin, 0.35));
    cairo_stroke(cr);
    if (rank == 13) { // beard
        // Two curves between the same ends make a crescent: the lower one bulges to hy + 17 and
        // the upper to hy + 8. The mouth is drawn later and so stays visible over it.
        cairo_move_to(cr, -16, hy + 2);
        cairo_curve_to(cr, -14, hy + 22, 14, hy + 22, 16, hy + 2);
        cairo_curve_to(cr, 8, hy + 10, -8, hy + 10, -16, hy + 2);
        setColor(cr, c.hair);
        cairo_fill_preserve(cr);
        setColor(cr, darker(c.hair, 0.3));
        cairo_stroke(cr);
    } else { // hair line on the forehead
        cairo_move_to(cr, -17, hy - 2);
        cairo_curve_to(cr, -16, hy - 20, 16, hy - 20, 17, hy - 2);
        cairo_curve_to(cr, 8, hy - 12, -8, hy - 12, -17, hy - 2);
        setColor(cr, c.hair);
        cairo_fill(cr);
    }
    // Eyes, cheeks and a small smile.
    setColor(cr, pal::ink);
    circle(cr, -6, hy - 1, 2.1);
    circle(cr, 6, hy - 1, 2.1);
    cairo_fill(cr);
    setColor(cr, hex(0xE98A8A), 0.55);
    circle(cr, -10, hy + 5, 3.2);
    circle(cr, 10, hy + 5, 3.2);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0x9A3B3B));
    // With y downwards, the angles from 36° to 144° are the lower part of the circle, which makes
    // a smile. The fill before has emptied the path, so no line leads in to the arc.
    cairo_arc(cr, 0, hy + 4, 5, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi);
    cairo_stroke(cr);

    // Headwear.
    cairo_set_line_width(cr, 1.4);
    if (rank == 13) { // crown
        cairo_move_to(cr, -18, hy - 12);
        cairo_line_to(cr, -21, hy - 34);
        cairo_line_to(cr, -10, hy - 24);
        cairo_line_to(cr, 0, hy - 38);
        cairo_line_to(cr, 10, hy - 24);
        cairo_line_to(cr, 21, hy - 34);
        cairo_line_to(cr, 18, hy - 12);
        cairo_close_path(cr);
        setColor(cr, pal::gold);
        cairo_fill_preserve(cr);
        setColor(cr, pal::goldDark);
        cairo_stroke(cr);
        setColor(cr, c.accent);
        circle(cr, 0, hy - 18, 3);
        cairo_fill(cr);
        setColor(cr, pal::white);
        // These positions repeat the crown's three tips, so moving a tip means moving its circle
        // here too.
        for (double x : {-21.0, 0.0, 21.0}) circle(cr, x, x == 0 ? hy - 38 : hy - 34, 2.4);
        cairo_fill(cr);
    } else if (rank == 12) { // tiara
        cairo_move_to(cr, -15, hy - 14);
        cairo_line_to(cr, -8, hy - 26);
        cairo_line_to(cr, 0, hy - 18);
        cairo_line_to(cr, 8, hy - 26);
        cairo_line_to(cr, 15, hy - 14);
        cairo_close_path(cr);
        setColor(cr, pal::gold);
        cairo_fill_preserve(cr);
        setColor(cr, pal::goldDark);
        cairo_stroke(cr);
        setColor(cr, pal::white);
        for (double x : {-8.0, 8.0}) circle(cr, x, hy - 27, 2.2);
        cairo_fill(cr);
    } else { // beret with a feather
        cairo_move_to(cr, -20, hy - 8);
        cairo_curve_to(cr, -24, hy - 30, 20, hy - 34, 24, hy - 12);
        cairo_close_path(cr);
        setColor(cr, c.accent);
        cairo_fill_preserve(cr);
        setColor(cr, darker(c.accent, 0.4));
        cairo_stroke(cr);
        cairo_move_to(cr, 14, hy - 24);
        cairo_curve_to(cr, 30, hy - 44, 44, hy - 40, 50, hy - 46);
        cairo_curve_to(cr, 44, hy - 30, 30, hy - 24, 14, hy - 24);
        setColor(cr, pal::white);
        cairo_fill_preserve(cr);
        setColor(cr, pal::cardEdge);
        cairo_stroke(cr);
    }

    // What each holds: the king a sceptre, the queen a flower, the jack a shield, each with
    // the card's suit.
    const double ax = 46;
    cairo_set_line_width(cr, 3);
    if (rank == 13) {
        setColor(cr, pal::goldDark);
        cairo_move_to(cr, ax, -6);
        cairo_line_to(cr, ax, -62);
        cairo_stroke(cr);
        // With size 18 the pip reaches down to −61, just over the staff's end at −62, so the two
        // join without a gap.
        suitPath(cr, suit, ax, -70, 18);
        setColor(cr, pal::gold);
        cairo_fill_preserve(cr);
        setColor(cr, pal::goldDark);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else if (rank == 12) {
        setColor(cr, hex(0x3E8B4E));
        cairo_move_to(cr, ax - 4, -10);
        cairo_curve_to(cr, ax - 2, -30, ax + 4, -40, ax + 2, -54);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            // The petals are 72° apart on a radius of 6 around (48, −60), the first straight up.
            // Their own radius of 5 makes neighbours overlap into one flower.
            const double a = i * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
            circle(cr, ax + 2 + 6 * std::cos(a), -60 + 6 * std::sin(a), 5);
        }
        setColor(cr, c.accent);
        cairo_fill(cr);
        setColor(cr, pal::gold);
        circle(cr, ax + 2, -60, 3.5);
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, ax - 14, -60);
        cairo_line_to(cr, ax + 14, -60);
        cairo_line_to(cr, ax + 14, -38);
        cairo_curve_to(cr, ax + 14, -24, ax, -16, ax, -16);
        cairo_curve_to(cr, ax, -16, ax - 14, -24, ax - 14, -38);
        cairo_close_path(cr);
        setColor(cr, pal::ivory);
        cairo_fill_preserve(cr);
        setColor(cr, c.trim);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        suitPath(cr, suit, ax, -40, 16);
        setColor(cr, suitColor(suit));
        cairo_fill(cr);
    }
}

void courtCentre(cairo_t* cr, int rank, int suit) {
    const double x0 = 16, y0 = 16, w = CARD_W - 32, h = CARD_H - 32;
    roundedRect(cr, x0, y0, w, h, 8);
    setColor(cr, isRed(suit) ? hex(0xFBE9E4) : hex(0xE7ECF5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, suitColor(suit));
    cairo_stroke(cr);
    roundedRect(cr, x0 + 4, y0 + 4, w - 8, h - 8, 6);
    cairo_set_line_width(cr, 1);
    setColor(cr, pal::gold);
    cairo_stroke(cr);

    for (int turn = 0; turn < 2; ++turn) {
        cairo_save(cr);
        cairo_translate(cr, CARD_W / 2.0, CARD_H / 2.0);
        if (turn == 1) cairo_rotate(cr, std::numbers::pi);
        // Each half is limited to its own side of the centre line, here x −69..69 and y −105..0,
        // so the robes cannot run into each other. The clip is set before the nudge and scale
        // below, which would otherwise move and enlarge it.
        cairo_rectangle(cr, -w / 2 + 5, -h / 2 + 5, w - 10, h / 2 - 5);
        cairo_clip(cr);
        // Nudged away from the corner index so the face is never hidden behind it.
        cairo_translate(cr, 6, 0);
        cairo_scale(cr, 1.12, 1.12);
        courtHalf(cr, rank, suit);
        cairo_restore(cr);
    }
    // Drawn after both halves, so it covers the seam where they meet.
    cairo_move_to(cr, x0 + 4, CARD_H / 2.0);
    cairo_line_to(cr, x0 + w - 4, CARD_H / 2.0);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
}

void paintFace(cairo_t* cr, int card) {
    const int rank = Deck::returnCardRank(card);
    const int suit = Deck::returnSuit(card);
    cardBase(cr, CARD_W, CARD_H, CARD_R);
    // An ace counts as 14, so it is tested apart from the court ranks 11 to 13; whatever is left
    // gets the single plain pip.
    if (rank >= 11 && rank <= 13) {
        courtCentre(cr, rank, suit);
    } else if (rank == 14) {
        aceCentre(cr, suit);
    } else {
        numberCentre(cr, suit);
    }
    // Has to come last, or the court frame would be painted over the index.
    cornerIndex(cr, rank, suit, rank >= 11 && rank <= 13);
}

// The back: a blue panel with a gold lattice and the four suits around a medallion.
// `k` scales the whole design so the small back is the same drawing, with lines kept crisp.
void paintBack(cairo_t* cr, double k) {
    const double w = CARD_W * k, h = CARD_H * k;
    cardBase(cr, w, h, CARD_R * k);
    const double inset = 9 * k;
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 9 * k);
    verticalGradient(cr, inset, h - inset, pal::backBlue, pal::backBlueDark);
    // Keeps the panel's outline for the clip, which holds the lattice inside the rounded corners.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    setColor(cr, pal::gold, 0.28);
    // At k = 0.5 the scaled width would be 0.7; the lower limit makes it 1 pixel.
    cairo_set_line_width(cr, std::max(1.0, 1.4 * k));
    const double step = 18 * k;
    // Both lines of a pair go as far across as they go down, that is at 45°. Starting h left of
    // the card supplies the lines that enter through its left side; the clip cuts off what hangs
    // over.
    for (double d = -h; d < w + h; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, h);
        cairo_line_to(cr, d + h, 0);
    }
    // The whole lattice is one stroke because the gold is translucent: strokes made line by line
    // would add up at each crossing.
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, inset + 5 * k, inset + 5 * k, w - 2 * inset - 10 * k, h - 2 * inset - 10 * k,
                6 * k);
    setColor(cr, pal::gold, 0.9);
    cairo_set_line_width(cr, std::max(1.0, 2 * k));
    cairo_stroke(cr);

    const double cx = w / 2, cy = h / 2, r = 44 * k;
    circle(cr, cx, cy, r);
    setColor(cr, pal::backBlueDark);
    cairo_fill_preserve(cr);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, std::max(1.0, 3 * k));
    cairo_stroke(cr);
    const double pip = 22 * k;
    const double off = 20 * k;
    // The fields dx and dy are directions from the medallion's centre: spade up, heart right,
    // diamond down, club left. At full size a pip reaches about 20 + 11 = 31 from the centre,
    // inside the circle's 44.
    const struct {
        int suit;
        double dx, dy;
    } pips[] = {{3, 0, -1}, {1, 1, 0}, {2, 0, 1}, {0, -1, 0}};
    for (const auto& p : pips) {
        suitPath(cr, p.suit, cx + p.dx * off, cy + p.dy * off, pip);
        setColor(cr, isRed(p.suit) ? hex(0xF2A7A7) : pal::ivory);
        cairo_fill(cr);
    }
}

void paintCardShadow(cairo_t* cr, double k) {
    const double m = SHADOW_MARGIN * k;
    // The path is the card's outline moved in by the margin; softShadow uses it up, so the picture
    // holds the shadow alone.
    roundedRect(cr, m, m, CARD_W * k, CARD_H * k, CARD_R * k);
    softShadow(cr, 0, 3 * k, static_cast<int>(std::lround(6 * k)), 0.85);
}

} // namespace

void addCards(std::vector<Picture>& out) {
    // Nothing is painted here: each entry carries a function that paints when it is called. The
    // card is captured by value, so that function does not depend on the loop variable.
    for (int card : Deck::deck0()) {
        out.push_back({Deck::fullCardName(card), CARD_W, CARD_H, "cards",
                       [card](cairo_t* cr) { paintFace(cr, card); }});
    }
    out.push_back({"back", CARD_W, CARD_H, "cards", [](cairo_t* cr) { paintBack(cr, 1); }});
    // The size and the scale have to agree: 180 × 252 halved is 90 × 126, painted with k = 0.5.
    out.push_back(
        {"back_small", CARD_W / 2, CARD_H / 2, "cards", [](cairo_t* cr) { paintBack(cr, 0.5); }});
    out.push_back({"card_shadow", CARD_W + 2 * SHADOW_MARGIN, CARD_H + 2 * SHADOW_MARGIN, "cards",
                   [](cairo_t* cr) { paintCardShadow(cr, 1); }});
    // This comes to 102 × 138, which is the small card's 90 × 126 with a halved margin of 6 on
    // each side.
    out.push_back({"card_shadow_small", (CARD_W + 2 * SHADOW_MARGIN) / 2,
                   (CARD_H + 2 * SHADOW_MARGIN) / 2, "cards",
                   [](cairo_t* cr) { paintCardShadow(cr, 0.5); }});
}

} // namespace marrowby::art
