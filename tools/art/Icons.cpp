// Icons and small pictures around the game: the keyboard's special keys, the busy spinner and
// status lamp, the option pictures of the options screen, menu and cashier icons, the lobby's
// table buttons and banners, league badges, and the emoji panel's category and skin-tone icons.
#include "Palette.h"
#include "Pictures.h"

#include <cmath>
#include <numbers>

namespace marrowby::art {

namespace {

namespace pal = palette;
constexpr double PI = std::numbers::pi;

// Paints whatever path the caller has built and, as cairo_stroke does, clears it afterwards, so
// the next shape starts fresh. A shape to be both filled and outlined must be filled first with
// cairo_fill_preserve. Width is measured under the transform in force here, so undo a cairo_scale
// before calling. The round caps and joins stay set on the context after the call.
void stroke(cairo_t* cr, double width, Rgb color, double alpha = 1) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, color, alpha);
    cairo_stroke(cr);
}

// --- keyboard keys (96 x 96, light on transparent, drawn over the dark keyboard) ------------

// The icons' ink: the keyboard's letters are white too.
constexpr Rgb KEY_INK = pal::white;

// Leaves the closed outline as the current path without painting it, so that both shift states
// share one shape and each decides how to paint it.
void shiftArrow(cairo_t* cr) {
    cairo_move_to(cr, 48, 18);
    cairo_line_to(cr, 80, 50);
    cairo_line_to(cr, 62, 50);
    cairo_line_to(cr, 62, 76);
    cairo_line_to(cr, 34, 76);
    cairo_line_to(cr, 34, 50);
    cairo_line_to(cr, 16, 50);
    cairo_close_path(cr);
}

void paintShiftOff(cairo_t* cr) {
    shiftArrow(cr);
    stroke(cr, 6, KEY_INK);
}

// On: filled, with a bar under it, so the two states differ in shape and not only in colour.
void paintShiftOn(cairo_t* cr) {
    // The fill keeps the path and the same 6-wide stroke follows, so the arrow has the same outer
    // size as in the off state and does not jump when the key changes.
    shiftArrow(cr);
    setColor(cr, KEY_INK);
    cairo_fill_preserve(cr);
    stroke(cr, 6, KEY_INK);
    // The arrow's stroked base ends at y 79 and this bar starts at 83, which leaves a gap of 4.
    // With its round caps the bar runs from x 31 to 65, the same as the outer width of the shaft.
    cairo_move_to(cr, 34, 86);
    cairo_line_to(cr, 62, 86);
    stroke(cr, 6, KEY_INK);
}

void paintDeleteKey(cairo_t* cr) {
    cairo_move_to(cr, 12, 48);
    cairo_line_to(cr, 34, 24);
    cairo_line_to(cr, 84, 24);
    cairo_line_to(cr, 84, 72);
    cairo_line_to(cr, 34, 72);
    cairo_close_path(cr);
    stroke(cr, 6, KEY_INK);
    // The body was stroked and its path cleared, so the cross is a path of its own; the second
    // move_to lifts the pen between the two bars.
    cairo_move_to(cr, 48, 38);
    cairo_line_to(cr, 68, 58);
    cairo_move_to(cr, 68, 38);
    cairo_line_to(cr, 48, 58);
    stroke(cr, 6, KEY_INK);
}

// Colour and font are set on the context before centredText is called. The size of 30 is fixed, so
// a longer label would need its own check against the 96-wide key.
void paintTextKey(cairo_t* cr, const char* text) {
    setColor(cr, KEY_INK);
    useFont(cr, Font::SansBold, 30);
    centredText(cr, text, 48, 48);
}

// Eyes and mouth are fractions of r, while the line width is absolute and has to be chosen to suit
// the radius. With r = 28 the eyes sit about 10 either side of the centre with a radius of about
// 3.6, and the mouth has a radius of 14.
void smiley(cairo_t* cr, double cx, double cy, double r, Rgb color, double width) {
    circle(cr, cx, cy, r);
    stroke(cr, width, color);
    setColor(cr, color);
    circle(cr, cx - r * 0.36, cy - r * 0.22, r * 0.13);
    circle(cr, cx + r * 0.36, cy - r * 0.22, r * 0.13);
    cairo_fill(cr);
    // Cairo's y axis points down, so angles between 0 and PI lie below the centre: 0.2 PI to 0.8
    // PI gives the lower arc, a smile. The fill above has cleared the path, so no line runs from
    // an eye to the mouth.
    cairo_arc(cr, cx, cy + r * 0.05, r * 0.5, 0.2 * PI, 0.8 * PI);
    stroke(cr, width, color);
}

void paintReturnKey(cairo_t* cr) {
    cairo_move_to(cr, 76, 22);
    cairo_line_to(cr, 76, 56);
    cairo_line_to(cr, 24, 56);
    stroke(cr, 6, KEY_INK);
    // The head is a separate stroke whose tip, at x 22, lies just beyond the end of the shaft at
    // 24, so the shaft runs into the point.
    cairo_move_to(cr, 38, 40);
    cairo_line_to(cr, 22, 56);
    cairo_line_to(cr, 38, 72);
    stroke(cr, 6, KEY_INK);
}

// --- status ------------------------------------------------------------------------------

// Twelve dots fading round the circle; the game turns the picture to animate it.
void paintSpinner(cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
        // Subtracting PI / 2 puts dot 0 at the top, and the steps of 30 degrees go clockwise
        // because y points down. From the first dot to the last the radius falls from 9 to 5.15
        // and the opacity from 1 to 0.23.
        const double a = i * PI / 6 - PI / 2;
        circle(cr, 64 + 46 * std::cos(a), 64 + 46 * std::sin(a), 9 - i * 0.35);
        setColor(cr, pal::white, 1.0 - i * 0.07);
        // Filled inside the loop because every dot has its own opacity; one fill at the end would
        // give them a single one.
        cairo_fill(cr);
    }
}

void paintStatusCircle(cairo_t* cr) {
    circle(cr, 32, 32, 28);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// --- option pictures (320 x 120: an icon and a word on a light plate) ---------------------

void optionPlate(cairo_t* cr, Rgb accent, const char* label) {
    // Draws the shared part of an option picture: plate, accent border, disc and words. It comes
    // before the icon, since the disc would cover anything already there. The option icons are
    // laid out for this disc, centred on (62, 60) with radius 40.
    roundedRect(cr, 4, 4, 312, 112, 24);
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, accent);
    cairo_stroke(cr);
    circle(cr, 62, 60, 40);
    setColor(cr, accent);
    cairo_fill(cr);
    // The words fill the space between the disc and the border, with a margin on either side
    // so that they never touch the stroke.
    constexpr double left = 102 + 14, right = 316 - 4 - 16;
    setColor(cr, pal::uiDark);
    // The font has to be set before the measuring below, because cairo_text_extents uses the font
    // current at that moment.
    useFont(cr, Font::SansBold, 28);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label, &e);
    // The words have 180 units, from x 116 to 296. A label measuring 240 gets a factor of 0.75,
    // while one of 120 would give 1.5 and is held at 1, so short labels are not stretched.
    const double squeeze = std::min(1.0, (right - left) / e.width);
    centredText(cr, label, (left + right) / 2, 60, squeeze);
}

// Coordinates are fixed for the disc that optionPlate draws, so this is not a general icon. The
// two states share the body and differ to its right: sound waves when on, a cross when off.
void speaker(cairo_t* cr, bool on) {
    setColor(cr, pal::white);
    cairo_move_to(cr, 40, 50);
    cairo_line_to(cr, 52, 50);
    cairo_line_to(cr, 66, 38);
    cairo_line_to(cr, 66, 82);
    cairo_line_to(cr, 52, 70);
    cairo_line_to(cr, 40, 70);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (on) {
        // The range from -PI / 4 to PI / 4 is the quarter circle facing right. Both waves share
        // the centre (66, 60) at the mouth of the speaker, and each is stroked before the next
        // begins, so no line joins them.
        cairo_arc(cr, 66, 60, 12, -PI / 4, PI / 4);
        stroke(cr, 4, pal::white);
        cairo_arc(cr, 66, 60, 20, -PI / 4, PI / 4);
        stroke(cr, 4, pal::white);
    } else {
        cairo_move_to(cr, 72, 52);
        cairo_line_to(cr, 86, 68);
        cairo_move_to(cr, 86, 52);
        cairo_line_to(cr, 72, 68);
        stroke(cr, 4, pal::white);
    }
}

void chevrons(cairo_t* cr, int count) {
    // Moves the first chevron left by half a step for each extra one, which keeps the group in the
    // same place. One chevron spans x 54 to 68; two span 46 to 76; both are centred on 61.
    const double start = 62 - (count - 1) * 8;
    for (int i = 0; i < count; ++i) {
        const double x = start + i * 16 - 8;
        cairo_move_to(cr, x, 44);
        cairo_line_to(cr, x + 14, 60);
        cairo_line_to(cr, x, 76);
    }
    stroke(cr, 6, pal::white);
}

void clockFace(cairo_t* cr, double cx, double cy, double r, Rgb color, double width) {
    circle(cr, cx, cy, r);
    stroke(cr, width, color);
    // Both hands are one line through the centre, so the round join forms a neat hub. Their
    // lengths are fractions of r: with r = 24 the upright hand is 14.4 long.
    cairo_move_to(cr, cx, cy - r * 0.6);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.2);
    stroke(cr, width, color);
}

void personIcon(cairo_t* cr, double cx, double cy, double s, Rgb color) {
    circle(cr, cx, cy - s * 0.28, s * 0.2);
    setColor(cr, color);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.4, cy + s * 0.42);
    // Both control points lie at the height of cy, but the curve climbs only part of the way to
    // them and peaks at 0.105 s below cy. The head ends 0.08 s above cy, so a gap remains between
    // head and shoulders.
    cairo_curve_to(cr, cx - s * 0.4, cy, cx + s * 0.4, cy, cx + s * 0.4, cy + s * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// --- menu and cashier icons (96 x 96, white on a coloured disc) ---------------------------

void iconDisc(cairo_t* cr, Rgb color) {
    // A darker disc lies 2 units lower than the main one, so a thin crescent of it shows along the
    // bottom edge. The gradient limits 3 and 91 are the top and bottom of the upper disc, 47 minus
    // and plus 44, and must move with it.
    circle(cr, 48, 49, 44);
    setColor(cr, darker(color, 0.35));
    cairo_fill(cr);
    circle(cr, 48, 47, 44);
    verticalGradient(cr, 3, 91, lighter(color, 0.15), color);
    cairo_fill(cr);
}

void gear(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * PI / 4);
        // The path is not part of what cairo_save keeps, so the rotated teeth survive the restore
        // and collect into one path with the body. With r = 22 a tooth reaches from 14 to 28 units
        // from the centre: 6 stick out and the rest overlaps the body.
        cairo_rectangle(cr, -6, -r - 6, 12, 14);
        cairo_restore(cr);
    }
    circle(cr, cx, cy, r);
    setColor(cr, pal::white);
    cairo_fill(cr);
    // The hub is painted grey over the white, not cut out, so it does not take on the colour of
    // the disc behind it.
    circle(cr, cx, cy, r * 0.42);
    setColor(cr, pal::uiGrey);
    cairo_fill(cr);
}

void trophy(cairo_t* cr, double cx, double cy, double s, Rgb color) {
    cairo_move_to(cr, cx - s * 0.32, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.4);
    cairo_curve_to(cr, cx + s * 0.32, cy + s * 0.02, cx + s * 0.12, cy + s * 0.12, cx,
                   cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.32, cy + s * 0.02, cx - s * 0.32,
                   cy - s * 0.4);
    cairo_close_path(cr);
    cairo_rectangle(cr, cx - s * 0.05, cy + s * 0.1, s * 0.1, s * 0.18);
    cairo_rectangle(cr, cx - s * 0.22, cy + s * 0.28, s * 0.44, s * 0.1);
    setColor(cr, color);
    cairo_fill(cr);
    cairo_arc(cr, cx - s * 0.32, cy - s * 0.22, s * 0.13, PI / 2, 3 * PI / 2);
    // Without a new sub-path cairo would draw a line from the end of the left handle to the start
    // of the right one. The right arc runs in the negative direction, so that it bulges outwards
    // on its own side instead of into the cup.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + s * 0.32, cy - s * 0.22, s * 0.13, PI / 2, -PI / 2);
    stroke(cr, s * 0.06, color);
}

// Adds a closed star to the current path and paints nothing; the caller sets the colour and fills.
// Several stars can therefore be gathered and filled together, as the league badges do.
void star(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 10; ++i) {
        const double a = i * PI / 5 - PI / 2;
        // Ten corners, 36 degrees apart from the top, alternate between the tip radius and 0.45 of
        // it. With r = 30 the inner corners lie 13.5 from the centre.
        const double rr = i % 2 ? r * 0.45 : r;
        if (i == 0) {
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        } else {
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

void chipStackIcon(cairo_t* cr, double cx, double cy, double s) {
    const Rgb colors[] = {hex(0xC62B36), hex(0x2B5FB8), hex(0x2E8B4A)};
    for (int i = 0; i < 3; ++i) {
        // The stack is painted from the bottom up, so each higher chip covers part of the one
        // below. With cy = 50 and s = 56 the chips are centred at about y 62, 51 and 40.
        const double y = cy + s * 0.22 - i * s * 0.2;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 1, 0.45);
        circle(cr, 0, 0, s * 0.38);
        // The flattened circle stays in the path, but the scale is undone before stroking. Left in
        // place, it would flatten the pen too, and the outline would be thinner at the top and
        // bottom than at the sides.
        cairo_restore(cr);
        setColor(cr, colors[i]);
        cairo_fill_preserve(cr);
        stroke(cr, 2.5, pal::white);
    }
}

void paintMenuIcon(cairo_t* cr) {
    iconDisc(cr, pal::uiDark);
    for (int i = 0; i < 3; ++i) {
        // The bars lie at y 32, 47 and 62, so the middle one passes through the centre of the
        // upper disc. They are gathered into one path and stroked once after the loop.
        cairo_move_to(cr, 28, 32 + i * 15);
        cairo_line_to(cr, 68, 32 + i * 15);
    }
    stroke(cr, 7, pal::white);
}

void paintOptionsIcon(cairo_t* cr) {
    iconDisc(cr, hex(0x5B6475));
    gear(cr, 48, 47, 22);
}

void paintCashierIcon(cairo_t* cr) {
    iconDisc(cr, pal::buttonGreen);
    // The stack sits left of the middle to leave room for the plus sign at the upper right.
    chipStackIcon(cr, 44, 50, 56);
    setColor(cr, pal::white);
    useFont(cr, Font::SansBold, 34);
    centredText(cr, "+", 74, 26);
}

void paintRankingsIcon(cairo_t* cr) {
    iconDisc(cr, pal::buttonGold);
    trophy(cr, 48, 50, 58, pal::white);
}

// A clock face with a turning-back arrow over its rim: the hands played before.
void paintHistoryIcon(cairo_t* cr) {
    iconDisc(cr, hex(0x7A4FB0));
    cairo_new_sub_path(cr);
    // The arc runs clockwise from just below the right-hand side round to just above it, leaving a
    // gap of 0.8 radians, about 46 degrees. It ends near (70.5, 39.8), and the arrow head below is
    // placed by hand for that point: change the angles or the radius and it must move too.
    cairo_arc(cr, 48, 48, 24, 0.45, 2 * PI - 0.35);
    stroke(cr, 6, pal::white);
    // The arrow head at the open end of the rim.
    cairo_move_to(cr, 76, 42);
    cairo_line_to(cr, 70, 56);
    cairo_line_to(cr, 60, 45);
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_move_to(cr, 48, 48);
    cairo_line_to(cr, 48, 33);
    cairo_move_to(cr, 48, 48);
    cairo_line_to(cr, 59, 55);
    stroke(cr, 5, pal::white);
}

void paintProfileIcon(cairo_t* cr) {
    iconDisc(cr, pal::buttonBlue);
    personIcon(cr, 48, 48, 56, pal::white);
}

void paintBackIcon(cairo_t* cr) {
    iconDisc(cr, pal::uiDark);
    cairo_move_to(cr, 54, 26);
    cairo_line_to(cr, 32, 47);
    cairo_line_to(cr, 54, 68);
    stroke(cr, 8, pal::white);
}

void paintBankrollIcon(cairo_t* cr) {
    // There is no disc behind this one, so the stack can take up more of the picture than in the
    // cashier icon: 80 against 56.
    chipStackIcon(cr, 48, 52, 80);
}

void paintVideoIcon(cairo_t* cr) {
    iconDisc(cr, pal::buttonRed);
    // The average x of the three corners is about 48.7, close to the disc's centre at 48. Centring
    // the triangle by its width would make it look too far left.
    cairo_move_to(cr, 38, 28);
    cairo_line_to(cr, 70, 47);
    cairo_line_to(cr, 38, 66);
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void paintSurveyIcon(cairo_t* cr) {
    iconDisc(cr, pal::buttonBlue);
    roundedRect(cr, 28, 22, 40, 52, 5);
    setColor(cr, pal::white);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 36, 36 + i * 12);
        cairo_line_to(cr, 60, 36 + i * 12);
    }
    // The lines take the disc's own base colour, so they look like slots cut through the white
    // sheet.
    stroke(cr, 4, pal::buttonBlue);
}

void paintStarIcon(cairo_t* cr) {
    iconDisc(cr, pal::buttonGold);
    // Centred 2 below the disc's middle because a star reaches the full radius upwards but only
    // about 0.81 of it downwards. This one spans y 19 to about 73.
    star(cr, 48, 49, 30);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// --- lobby --------------------------------------------------------------------------------

struct TableInfo {
    // Stakes and buy-in are printed as they stand; chip is the number on the pictured chip, in
    // chipColor. In the rows below buyIn is 50 times big.
    int small, big, buyIn, chip;
    Rgb chipColor;
};
// The row number is the table number in the picture's name. The lobby loop in addIcons counts to
// five by hand, so a row added or removed here needs the same change there.
const TableInfo TABLES[] = {
    {1, 2, 100, 1, hex(0xF1EEE6)},         {5, 10, 500, 5, hex(0xC62B36)},
    {10, 20, 1000, 10, hex(0x2B5FB8)},     {50, 100, 5000, 100, hex(0x25272E)},
    {100, 200, 10000, 500, hex(0x6E3AA8)},
};

// The table number indexes TABLES unchecked and must be 0 to 4. The w and h here repeat the size
// registered in addIcons; the two have to agree or the picture is cropped or left with empty
// space.
void paintTableButton(cairo_t* cr, int table) {
    const TableInfo& t = TABLES[table];
    const double w = 560, h = 160;
    // The shadow's shape lies 2 units below the rail's and is drawn first, so the rail painted
    // over it hides the middle.
    roundedRect(cr, 8, 10, w - 16, h - 16, 30);
    softShadow(cr, 0, 2, 6, 0.5);
    roundedRect(cr, 8, 8, w - 16, h - 16, 30);
    setColor(cr, pal::rail);
    cairo_fill(cr);
    roundedRect(cr, 20, 20, w - 40, h - 40, 20);
    // The outer radius of 280 goes a little past the cloth, whose sides are 260 from the centre,
    // so the edge comes close to the dark felt without a visible ring where the gradient ends.
    cairo_pattern_t* cloth = cairo_pattern_create_radial(w / 2, h / 2, 10, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgb(cloth, 0, pal::feltLight.r, pal::feltLight.g,
                                     pal::feltLight.b);
    cairo_pattern_add_color_stop_rgb(cloth, 1, pal::feltDark.r, pal::feltDark.g, pal::feltDark.b);
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    // Cairo's context holds its own reference to a source pattern, so this gives up only the one
    // from the create call. Leaving it out would leak a pattern for every button painted.
    cairo_pattern_destroy(cloth);
    // The table's own chip on the left, its stakes and buy-in on the right.
    circle(cr, 92, h / 2, 44);
    setColor(cr, t.chipColor);
    cairo_fill_preserve(cr);
    stroke(cr, 6, pal::white, 0.9);
    circle(cr, 92, h / 2, 28);
    setColor(cr, hex(0xFAF6EC));
    cairo_fill(cr);
    setColor(cr, pal::ink);
    useFont(cr, Font::SansBold, 24);
    const std::string chip =
        t.chip >= 1000 ? std::to_string(t.chip / 1000) + "K" : std::to_string(t.chip);
    // Labels of three or more characters, such as "100" and "500", are set at 0.8 to suit the pale
    // inner disc, which is 56 across.
    centredText(cr, chip, 92, h / 2, chip.size() >= 3 ? 0.8 : 1.0);
    setColor(cr, pal::white);
    useFont(cr, Font::SansBold, 46);
    centredText(cr, std::to_string(t.small) + " / " + std::to_string(t.big), 330, 64);
    setColor(cr, lighter(pal::gold, 0.2));
    useFont(cr, Font::SansBold, 26);
    centredText(cr, "BUY-IN " + std::to_string(t.buyIn), 330, 112);
}

// One layout serves both banners; the flag picks the colours, the picture on the left and the
// words. As with the table buttons, w and h must agree with the size given in addIcons.
void paintBanner(cairo_t* cr, bool tournament) {
    const double w = 600, h = 150;
    roundedRect(cr, 6, 6, w - 12, h - 12, 24);
    verticalGradient(cr, 6, h - 6, tournament ? hex(0x3A2A6E) : hex(0x1F5E8F),
                     tournament ? hex(0x22174A) : hex(0x123A5C));
    cairo_fill_preserve(cr);
    stroke(cr, 4, pal::gold);
    if (tournament) {
        trophy(cr, 84, 74, 96, pal::gold);
    } else {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            // Each card is drawn about its own centre, then tilted by about 13 degrees to the left
            // or 10 to the right. The centres are 26 apart and the cards 52 wide, so the second
            // covers part of the first. Filling takes place before the restore, and the next card
            // starts from an unturned context.
            cairo_translate(cr, 72 + i * 26, 75);
            cairo_rotate(cr, i == 0 ? -0.22 : 0.18);
            roundedRect(cr, -26, -38, 52, 76, 7);
            setColor(cr, pal::ivory);
            cairo_fill(cr);
            // The suit number and the colour below are chosen separately by the same test, so
            // changing one suit means checking both lines.
            suitPath(cr, i == 0 ? 3 : 1, 0, 0, 30);
            setColor(cr, i == 0 ? pal::ink : pal::red);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    setColor(cr, pal::white);
    useFont(cr, Font::SansBold, 40);
    centredText(cr, tournament ? "TOURNAMENTS" : "MORE POKER", 360, 58);
    setColor(cr, lighter(pal::gold, 0.2));
    useFont(cr, Font::Sans, 24);
    centredText(cr, tournament ? "Play a match against real people" : "Try our other card games",
                360, 102);
}

// --- league badges: a shield per league, tier by metal, one to three stars within a tier ---

void paintLeagueBadge(cairo_t* cr, int level) {
    // Levels count from 1, hence the subtraction: level 7 gives tier 2 with one star and level 12
    // gives tier 3 with three. Level 13 would give tier 4, past the end of the four metals and
    // four names, so callers must stay within 1 to 12.
    const int tier = (level - 1) / 3;
    const int stars = (level - 1) % 3 + 1;
    const Rgb metals[] = {hex(0xB8733A), hex(0xB9C2CC), hex(0xE2B04A), hex(0x7FD3E8)};
    const Rgb metal = metals[tier];
    // Builds the shield's path, pulled in by inset, and leaves the painting to the caller. Inset 0
    // gives the metal shield from y 8 to 120; inset 10 gives the dark face from 18 to 110, and
    // what stays uncovered forms the rim. The gradients below use these same limits.
    const auto shield = [cr](double inset) {
        cairo_move_to(cr, 64, 8 + inset);
        cairo_curve_to(cr, 84, 18 + inset, 104, 20 + inset, 116 - inset, 20 + inset);
        cairo_curve_to(cr, 116 - inset, 70, 100 - inset, 100 - inset, 64, 120 - inset);
        cairo_curve_to(cr, 28 + inset, 100 - inset, 12 + inset, 70, 12 + inset, 20 + inset);
        cairo_curve_to(cr, 24 + inset, 20 + inset, 44, 18 + inset, 64, 8 + inset);
        cairo_close_path(cr);
    };
    shield(0);
    verticalGradient(cr, 8, 120, lighter(metal, 0.3), darker(metal, 0.25));
    cairo_fill(cr);
    shield(10);
    verticalGradient(cr, 18, 110, hex(0x2A3350), hex(0x1A2036));
    cairo_fill(cr);
    for (int i = 0; i < stars; ++i) {
        // Centres the row on x 64: two stars fall at 50 and 78, three at 36, 64 and 92. The
        // division has to be by 2.0, since a whole-number division would put a pair at 64 and 92.
        const double x = 64 + (i - (stars - 1) / 2.0) * 28;
        star(cr, x, 54, 13);
    }
    setColor(cr, metal);
    // Fills the one to three stars gathered by the loop in a single pass; star() itself paints
    // nothing.
    cairo_fill(cr);
    setColor(cr, lighter(metal, 0.4));
    useFont(cr, Font::SansBold, 22);
    const char* names[] = {"AM", "INT", "EXP", "PRO"};
    centredText(cr, names[tier], 64, 88);
}

// --- emoji panel ---------------------------------------------------------------------------

// Light strokes for the panel's dark bar; the panel dims the buttons not chosen.
void paintEmojiCategory(cairo_t* cr, int category) {
    const Rgb c = pal::white;
    const double w = 5;
    switch (category) {
    case 0: clockFace(cr, 40, 40, 26, c, w); break; // recently used
    case 1: smiley(cr, 40, 40, 26, c, w); break;    // smileys and emotion
    case 2: personIcon(cr, 40, 42, 56, c); break;   // people and body
    case 3: {                                       // animals and nature: a paw
        setColor(cr, c);
        cairo_save(cr);
        cairo_translate(cr, 40, 50);
        cairo_scale(cr, 1.2, 1);
        circle(cr, 0, 0, 12);
        cairo_restore(cr);
        for (int i = 0; i < 4; ++i) {
            // The four toes fan out over the pad from 207 to about 333 degrees, which is evenly
            // about the upward direction at 270. They join the pad's ellipse in one path, filled
            // once after the loop.
            const double a = PI * (1.15 + i * 0.233);
            circle(cr, 40 + 24 * std::cos(a), 48 + 24 * std::sin(a), 6.5);
        }
        cairo_fill(cr);
        break;
    }
    case 4: { // food and drink: an apple
        cairo_move_to(cr, 40, 28);
        // The right half mirrors the left about x 40. The outline returns to its starting point
        // without being closed, and the round caps cover the join.
        cairo_curve_to(cr, 20, 16, 8, 40, 18, 56);
        cairo_curve_to(cr, 26, 70, 36, 68, 40, 64);
        cairo_curve_to(cr, 44, 68, 54, 70, 62, 56);
        cairo_curve_to(cr, 72, 40, 60, 16, 40, 28);
        stroke(cr, w, c);
        cairo_move_to(cr, 40, 28);
        cairo_curve_to(cr, 40, 20, 44, 14, 50, 12);
        stroke(cr, w, c);
        break;
    }
    case 5: { // travel and places: a car
        roundedRect(cr, 12, 36, 56, 20, 6);
        // The cabin is an open line whose ends rest on the top edge of the body at y 36, so the
        // body's own outline closes it.
        cairo_move_to(cr, 22, 36);
        cairo_line_to(cr, 28, 24);
        cairo_line_to(cr, 52, 24);
        cairo_line_to(cr, 58, 36);
        stroke(cr, w, c);
        setColor(cr, c);
        circle(cr, 26, 58, 6);
        circle(cr, 54, 58, 6);
        cairo_fill(cr);
        break;
    }
    case 6: { // activities: a ball
        circle(cr, 40, 40, 26);
        stroke(cr, w, c);
        // The seams start and end on the outline, at 40 minus and plus 26. They are stroked
        // slightly thinner than the rim, 4 against 5, so that the middle does not clog.
        cairo_move_to(cr, 14, 40);
        cairo_line_to(cr, 66, 40);
        cairo_move_to(cr, 40, 14);
        cairo_curve_to(cr, 28, 28, 28, 52, 40, 66);
        cairo_move_to(cr, 40, 14);
        cairo_curve_to(cr, 52, 28, 52, 52, 40, 66);
        stroke(cr, w * 0.8, c);
        break;
    }
    case 7: { // objects: a light bulb
        // The arc goes from the lower left over the top to the lower right, 252 degrees in all. It
        // ends on the right, so the neck must be drawn right side first; the other order would
        // cross the lines.
        cairo_arc(cr, 40, 34, 20, PI * 0.8, PI * 2.2);
        cairo_line_to(cr, 48, 56);
        cairo_line_to(cr, 32, 56);
        cairo_close_path(cr);
        stroke(cr, w, c);
        cairo_move_to(cr, 32, 64);
        cairo_line_to(cr, 48, 64);
        stroke(cr, w, c);
        break;
    }
    case 8: // symbols: a heart
        suitPath(cr, 1, 40, 42, 48);
        stroke(cr, w, c);
        break;
    // Category 9 arrives here, as would a number outside the list.
    default: // flags
        cairo_move_to(cr, 20, 70);
        cairo_line_to(cr, 20, 12);
        stroke(cr, w, c);
        cairo_move_to(cr, 20, 14);
        cairo_curve_to(cr, 36, 6, 44, 24, 62, 14);
        cairo_line_to(cr, 62, 42);
        cairo_curve_to(cr, 44, 52, 36, 34, 20, 42);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
        break;
    }
}

// Indexed by the number in the skin_tone names. The loop in addIcons runs to six, so the list and
// the loop must change together.
const Rgb SKIN_TONES[] = {hex(0xFFCC33), hex(0xF7DECE), hex(0xF3D2A2),
                          hex(0xD5AB88), hex(0xAF7E57), hex(0x7C533E)};

void paintSkinTone(cairo_t* cr, int tone) {
    circle(cr, 36, 36, 30);
    setColor(cr, SKIN_TONES[tone]);
    cairo_fill_preserve(cr);
    stroke(cr, 3, darker(SKIN_TONES[tone], 0.3));
}

void paintToneSelection(cairo_t* cr) {
    // The ring's inner edge has radius 36 and a swatch's outer edge 31.5, so around a swatch at
    // the same scale and centre it leaves a gap of 4.5.
    circle(cr, 44, 44, 39);
    stroke(cr, 6, pal::buttonBlue);
}

void paintToneBackdrop(cairo_t* cr) {
    // The corner radius is half the width of 88, which turns both ends into half circles.
    roundedRect(cr, 4, 4, 88, 532, 44);
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    stroke(cr, 2, pal::uiGrey, 0.6);
}

} // namespace

// Appends the pictures to the list and draws nothing itself: each entry holds a name, width,
// height, group and the function that paints it. The painters use fixed coordinates, so changing a
// size here does not scale the drawing; the painter must be changed as well.
void addIcons(std::vector<Picture>& out) {
    const char* keys = "keyboard";
    out.push_back({"key_shift_off", 96, 96, keys, paintShiftOff});
    out.push_back({"key_shift_on", 96, 96, keys, paintShiftOn});
    out.push_back({"key_delete", 96, 96, keys, paintDeleteKey});
    out.push_back({"key_numbers", 96, 96, keys, [](cairo_t* cr) { paintTextKey(cr, "123"); }});
    out.push_back({"key_letters", 96, 96, keys, [](cairo_t* cr) { paintTextKey(cr, "ABC"); }});
    out.push_back({"key_symbols", 96, 96, keys, [](cairo_t* cr) { paintTextKey(cr, "#+="); }});
    out.push_back(
        {"key_emoji2", 96, 96, keys, [](cairo_t* cr) { smiley(cr, 48, 48, 28, KEY_INK, 6); }});
    out.push_back({"key_return", 96, 96, keys, paintReturnKey});
    for (int c = 0; c < 10; ++c) {
        // The number is captured by value, because the painter is stored and the loop variable is
        // gone once the loop ends. The same holds for the other numbered pictures below.
        out.push_back({"emoji_cat_" + std::to_string(c), 80, 80, keys,
                       [c](cairo_t* cr) { paintEmojiCategory(cr, c); }});
    }
    for (int t = 0; t < 6; ++t) {
        out.push_back({"skin_tone_" + std::to_string(t), 72, 72, keys,
                       [t](cairo_t* cr) { paintSkinTone(cr, t); }});
    }
    out.push_back({"skin_tone_selection", 88, 88, keys, paintToneSelection});
    out.push_back({"tone_menu_backdrop", 96, 540, keys, paintToneBackdrop});

    const char* ui = "icons";
    out.push_back({"spinner", 128, 128, ui, paintSpinner});
    out.push_back({"status_circle", 64, 64, ui, paintStatusCircle});
    out.push_back({"icon_menu", 96, 96, ui, paintMenuIcon});
    out.push_back({"icon_options", 96, 96, ui, paintOptionsIcon});
    out.push_back({"icon_cashier", 96, 96, ui, paintCashierIcon});
    out.push_back({"icon_rankings", 96, 96, ui, paintRankingsIcon});
    out.push_back({"icon_profile", 96, 96, ui, paintProfileIcon});
    out.push_back({"icon_back", 96, 96, ui, paintBackIcon});
    out.push_back({"icon_bankroll", 96, 96, ui, paintBankrollIcon});
    out.push_back({"icon_video", 96, 96, ui, paintVideoIcon});
    out.push_back({"icon_survey", 96, 96, ui, paintSurveyIcon});
    out.push_back({"icon_rate", 96, 96, ui, paintStarIcon});
    out.push_back({"icon_history", 96, 96, ui, paintHistoryIcon});
    // Leagues are numbered from 1, unlike the other numbered pictures here, and paintLeagueBadge
    // relies on that.
    for (int level = 1; level <= 12; ++level) {
        out.push_back({"league_" + std::to_string(level), 128, 128, ui,
                       [level](cairo_t* cr) { paintLeagueBadge(cr, level); }});
    }

    const char* opt = "options";
    const struct {
        const char* name;
        Rgb accent;
        const char* label;
        // Selects the drawing in the switch below. Several rows may share a number: the four timed
        // blinds and the fixed ones use the same clock, and the turn ring and quick bets differ
        // between on and off in accent and words alone.
        int icon;
    } options[] = {
        {"option_sound_0", pal::buttonGreen, "SOUND ON", 0},
        {"option_sound_1", pal::uiGrey, "SOUND OFF", 1},
        {"option_animation_0", pal::buttonBlue, "QUICK", 2},
        {"option_animation_1", pal::buttonBlue, "SLOW", 3},
        {"option_animation_2", pal::uiGrey, "NO ANIMATION", 4},
        {"option_blinds_0", pal::uiGrey, "BLINDS FIXED", 5},
        {"option_blinds_1", pal::buttonGold, "UP EVERY 5 MIN", 5},
        {"option_blinds_2", pal::buttonGold, "UP EVERY 10 MIN", 5},
        {"option_blinds_3", pal::buttonGold, "UP EVERY 15 MIN", 5},
        {"option_blinds_4", pal::buttonGold, "UP EVERY 20 MIN", 5},
        {"option_opponents_0", pal::buttonRed, "5 OPPONENTS", 6},
        {"option_opponents_1", pal::buttonRed, "HEADS UP", 7},
        {"option_hand_names_0", pal::buttonGreen, "HAND NAMES", 8},
        {"option_hand_names_1", pal::uiGrey, "NO HAND NAMES", 9},
        {"option_history_0", pal::buttonBlue, "HISTORY ON", 10},
        {"option_history_1", pal::uiGrey, "HISTORY OFF", 11},
        {"option_turn_ring_0", pal::buttonGold, "TURN RING ON", 12},
        {"option_turn_ring_1", pal::uiGrey, "TURN RING OFF", 12},
        {"option_quick_bets_0", pal::buttonGreen, "QUICK BETS ON", 13},
        {"option_quick_bets_1", pal::uiGrey, "QUICK BETS OFF", 13},
    };
    for (const auto& o : options) {
        // The row is copied into the painter because the options array is local to this function.
        // Its text pointers stay valid after the copy, since they refer to string literals.
        out.push_back({o.name, 320, 120, opt, [o](cairo_t* cr) {
                           optionPlate(cr, o.accent, o.label);
                           switch (o.icon) {
                           case 0: speaker(cr, true); break;
                           case 1: speaker(cr, false); break;
                           case 2: chevrons(cr, 2); break;
                           case 3: chevrons(cr, 1); break;
                           case 4:
                               setColor(cr, pal::white);
                               cairo_rectangle(cr, 46, 44, 32, 32);
                               cairo_fill(cr);
                               break;
                           case 5: clockFace(cr, 62, 60, 24, pal::white, 5); break;
                           case 6:
                               for (int i = 0; i < 3; ++i) {
                                   // The figures are 24 wide and 18 apart, so they merge into one
                                   // white group, from x 32 to 92 on the disc.
                                   personIcon(cr, 44 + i * 18, 62, 30, pal::white);
                               }
                               break;
                           case 8:
                           case 9:
                               // Two cards with their name on a bar below; off, the cards
                               // are outlines and the name is gone.
                               for (const double x : {36.0, 58.0}) {
                                   roundedRect(cr, x, x == 36 ? 34 : 38, 26, 36, 4);
                                   if (o.icon == 9) {
                                       stroke(cr, 4, pal::white);
                                       continue;
                                   }
                                   setColor(cr, pal::white);
                                   cairo_fill_preserve(cr);
                                   // The accent outline matches the disc, and it keeps the second
                                   // card distinct where it overlaps the first; without it the two
                                   // would run together as one white shape.
                                   stroke(cr, 3, o.accent);
                               }
                               if (o.icon == 8) {
                                   roundedRect(cr, 36, 80, 50, 8, 4);
                                   setColor(cr, pal::white);
                                   cairo_fill(cr);
                               }
                               break;
                           case 10:
                           case 11:
                               // A sheet of written lines; struck through when off.
                               setColor(cr, pal::white);
                               // The strokes in this case rely on the white set above, because
                               // cairo keeps its source from one stroke to the next; only the
                               // width changes, for the slash.
                               cairo_set_line_width(cr, 3);
                               cairo_rectangle(cr, 44, 36, 36, 48);
                               cairo_stroke(cr);
                               for (int i = 0; i < 3; ++i) {
                                   cairo_move_to(cr, 51, 49 + i * 11);
                                   cairo_line_to(cr, 73, 49 + i * 11);
                               }
                               cairo_stroke(cr);
                               if (o.icon == 11) {
                                   cairo_set_line_width(cr, 5);
                                   // Both ends lie about 39.7 from the disc's centre, just within
                                   // its radius of 40. A longer slash would run out on to the
                                   // white plate and be lost there.
                                   cairo_move_to(cr, 36, 90);
                                   cairo_line_to(cr, 88, 30);
                                   cairo_stroke(cr);
                               }
                               break;
                           case 12:
                               // A face in its ring.
                               personIcon(cr, 62, 62, 34, pal::white);
                               circle(cr, 62, 60, 27);
                               stroke(cr, 4, pal::white);
                               break;
                           case 13: chipStackIcon(cr, 62, 62, 50); break;
                           // Number 7, HEADS UP, has no case of its own and is drawn here: a
                           // single large figure for one opponent, against the group of three in
                           // case 6.
                           default: personIcon(cr, 62, 60, 50, pal::white); break;
                           }
                       }});
    }

    const char* lobby = "lobby";
    // The count must match the rows of TABLES, as paintTableButton does not check its index.
    for (int t = 0; t < 5; ++t) {
        out.push_back({"table_" + std::to_string(t), 560, 160, lobby,
                       [t](cairo_t* cr) { paintTableButton(cr, t); }});
    }
    out.push_back(
        {"banner_tournament", 600, 150, lobby, [](cairo_t* cr) { paintBanner(cr, true); }});
    out.push_back(
        {"banner_cross_promo", 600, 150, lobby, [](cairo_t* cr) { paintBanner(cr, false); }});
}

} // namespace marrowby::art
