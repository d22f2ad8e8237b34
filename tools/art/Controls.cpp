// Buttons and panels: the table's action buttons and drag hint, the dialog's panel, buttons and
// close boxes, the keyboard's key backgrounds and the text-editing helpers. Buttons whose scene
// element carries its own text label are drawn without text; the others carry an icon.
#include "Palette.h"
#include "Pictures.h"

#include <cmath>
#include <numbers>

namespace marrowby::art {

namespace {

namespace pal = palette;
// Half a turn in radians for cairo_arc; with y pointing down, growing angles run clockwise on the
// picture.
constexpr double PI = std::numbers::pi;

// A raised, glossy pill: body gradient, darker lip at the bottom, soft highlight on top.
// The drop shadow stays inside the picture (a margin of `m` pixels).
void pill(cairo_t* cr, double w, double h, Rgb color, double radius = -1, double m = 6) {
    // A negative radius asks for fully rounded ends: half the height inside the margins, so h =
    // 116 with m = 6 gives 52.
    const double r = radius < 0 ? (h - 2 * m) / 2 : radius;
    roundedRect(cr, m, m + 2, w - 2 * m, h - 2 * m, r);
    softShadow(cr, 0, 0, 4, 0.45);
    // The lip ends at h - m and the body, painted over it, at h - m - 4, so 4 pixels of the darker
    // colour stay visible below. The body's middle is therefore h / 2 - 2, which is why icons and
    // labels on pills sit about 2 above the picture's middle.
    roundedRect(cr, m, m + 3, w - 2 * m, h - 2 * m - 3, r);
    setColor(cr, darker(color, 0.35));
    cairo_fill(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m - 4, r);
    verticalGradient(cr, m, h - m, lighter(color, 0.18), darker(color, 0.08));
    // The save pairs with the restore at the end, which lifts the clip; without it everything the
    // caller draws next would be cut to the body. The fill keeps its path because the clip needs
    // the same outline.
    cairo_save(cr);
    cairo_fill_preserve(cr);
    // The gloss stays inside the body, or round buttons grow pale corners.
    cairo_clip(cr);
    roundedRect(cr, m + 4, m + 3, w - 2 * m - 8, (h - 2 * m) * 0.42, r * 0.8);
    // The fade reaches zero about where the gloss shape ends, so no hard edge shows: for h = 116
    // and m = 6 that is 52.8 against 52.7.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, m, 0, m + (h - 2 * m) * 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the local one.
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
}

void roundButton(cairo_t* cr, double size, Rgb color) {
    pill(cr, size, size, color);
}

// Sets the pen without drawing. The settings stay on the context, and the colour is also the fill
// colour, so callers set a new colour before a fill that should differ.
void strokeStyle(cairo_t* cr, double width, Rgb color, double alpha = 1) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, color, alpha);
}

// Both bars go into one path and one stroke. The round caps reach width / 2 beyond half, so the
// mark is wider than 2 * half.
void cross(cairo_t* cr, double cx, double cy, double half, double width) {
    strokeStyle(cr, width, pal::white);
    cairo_move_to(cr, cx - half, cy - half);
    cairo_line_to(cr, cx + half, cy + half);
    cairo_move_to(cr, cx + half, cy - half);
    cairo_line_to(cr, cx - half, cy + half);
    cairo_stroke(cr);
}

void paintNewHand(cairo_t* cr) {
    const double w = 360, h = 116;
    pill(cr, w, h, pal::buttonGold);
    // Two small cards fanned to the left of the label.
    for (int i = 0; i < 2; ++i) {
        // Each card is drawn around its own origin, so it turns about its centre; the restore
        // keeps the second card's offset from adding to the first. The second lies on top, at x =
        // 76 against 62.
        cairo_save(cr);
        cairo_translate(cr, 62 + i * 14, h / 2 - 2);
        cairo_rotate(cr, (i == 0 ? -0.25 : 0.15));
        roundedRect(cr, -17, -24, 34, 48, 5);
        setColor(cr, pal::ivory);
        cairo_fill_preserve(cr);
        strokeStyle(cr, 1.5, pal::goldDark);
        cairo_stroke(cr);
        suitPath(cr, i == 0 ? 3 : 1, 0, 0, 20);
        setColor(cr, i == 0 ? pal::ink : pal::red);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    setColor(cr, hex(0x4A3108));
    useFont(cr, Font::SansBold, 40);
    // Centred at 220 rather than the picture's middle of 180, to clear the cards on the left.
    centredText(cr, "NEW HAND", 220, h / 2 - 2);
}

void paintFastForward(cairo_t* cr) {
    const double s = 120;
    roundButton(cr, s, pal::uiDark);
    setColor(cr, pal::white);
    // The triangles start at x = 36 and 62 and are 28 wide, so they overlap by 2 and read as one
    // mark. Both run in the same direction and share one fill, which leaves no hole in the
    // overlap.
    for (int i = 0; i < 2; ++i) {
        const double x = 36 + i * 26;
        cairo_move_to(cr, x, 36);
        cairo_line_to(cr, x + 28, s / 2 - 2);
        cairo_line_to(cr, x, s - 40);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void paintLeaveTable(cairo_t* cr) {
    const double s = 120;
    roundButton(cr, s, pal::uiDark);
    // A door frame with an arrow leaving through it.
    strokeStyle(cr, 6, pal::white);
    cairo_move_to(cr, 58, 34);
    cairo_line_to(cr, 36, 34);
    cairo_line_to(cr, 36, 80);
    cairo_line_to(cr, 58, 80);
    cairo_stroke(cr);
    // The shaft runs at y = 57, midway between the frame's ends at 34 and 80, and passes out
    // through its open right side.
    cairo_move_to(cr, 50, 57);
    cairo_line_to(cr, 88, 57);
    cairo_move_to(cr, 76, 44);
    cairo_line_to(cr, 89, 57);
    cairo_line_to(cr, 76, 70);
    cairo_stroke(cr);
}

void paintCheck(cairo_t* cr) {
    const double s = 120;
    roundButton(cr, s, pal::buttonGreen);
    strokeStyle(cr, 11, pal::white);
    cairo_move_to(cr, 34, 58);
    cairo_line_to(cr, 52, 76);
    cairo_line_to(cr, 86, 38);
    cairo_stroke(cr);
}

// The drag hint: a pointing hand under a double arrow, telling the player to slide the raise
// button up and down.
void paintRaiseHelp(cairo_t* cr) {
    const double cx = 110;
    // The shaft's ends, round caps included, lie under the two heads, so only the heads' points
    // show. The heads mirror each other about y = 100.
    strokeStyle(cr, 10, pal::gold);
    cairo_move_to(cr, cx, 30);
    cairo_line_to(cr, cx, 170);
    cairo_stroke(cr);
    setColor(cr, pal::gold);
    cairo_move_to(cr, cx - 28, 44);
    cairo_line_to(cr, cx, 8);
    cairo_line_to(cr, cx + 28, 44);
    cairo_close_path(cr);
    cairo_move_to(cr, cx - 28, 156);
    cairo_line_to(cr, cx, 192);
    cairo_line_to(cr, cx + 28, 156);
    cairo_close_path(cr);
    cairo_fill(cr);

    // Moves the origin to the hand, so its outline can use small coordinates around the palm. It
    // is painted after the arrow and covers the lower tip where the finger reaches it.
    cairo_save(cr);
    cairo_translate(cr, cx + 6, 250);
    // Finger pointing up, then the palm with folded fingers.
    cairo_move_to(cr, -12, -10);
    cairo_line_to(cr, -12, -52);
    cairo_curve_to(cr, -12, -64, 12, -64, 12, -52);
    cairo_line_to(cr, 12, -18);
    cairo_curve_to(cr, 16, -28, 34, -26, 34, -14);
    cairo_curve_to(cr, 40, -22, 56, -18, 54, -4);
    cairo_curve_to(cr, 60, -10, 74, -4, 70, 10);
    cairo_line_to(cr, 66, 34);
    cairo_curve_to(cr, 62, 56, 44, 66, 20, 66);
    cairo_line_to(cr, 4, 66);
    cairo_curve_to(cr, -14, 66, -24, 56, -30, 40);
    cairo_line_to(cr, -44, 8);
    cairo_curve_to(cr, -50, -6, -34, -16, -24, -4);
    cairo_close_path(cr);
    // Keeps the outline so the same hand can be laid down again after the shadow, instead of
    // repeating the curves. The copy is in user coordinates, so it must be appended under the same
    // translation, and it must be destroyed here.
    cairo_path_t* hand = cairo_copy_path(cr);
    softShadow(cr, 0, 4, 5, 0.5);
    cairo_append_path(cr, hand);
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    strokeStyle(cr, 4, pal::uiDark);
    cairo_stroke(cr);
    cairo_path_destroy(hand);
    strokeStyle(cr, 3, pal::uiGrey);
    // The creases start near the dips where the outline's finger curves meet, at (12, -18) and
    // (34, -14).
    for (double x : {12.0, 34.0}) {
        cairo_move_to(cr, x, -14);
        cairo_line_to(cr, x, 6);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintCloseBox(cairo_t* cr, double s, Rgb color) {
    roundButton(cr, s, color);
    // Arm and line width scale with the box: size 80 gives a half-length of 12.8 and a width of
    // 6.8.
    cross(cr, s / 2, s / 2 - 1, s * 0.16, s * 0.085);
}

void paintPanel(cairo_t* cr) {
    const double w = 600, h = 420, m = 16;
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, 28);
    softShadow(cr, 0, 6, 10, 0.5);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, 28);
    verticalGradient(cr, m, h - m, pal::white, pal::uiLight);
    cairo_fill(cr);
    // Inset by 1 because a line of width 2 is centred on its path, which keeps the border inside
    // the panel. The radius drops from 28 to 27 to follow the same corner.
    roundedRect(cr, m + 1, m + 1, w - 2 * m - 2, h - 2 * m - 2, 27);
    strokeStyle(cr, 2, pal::uiGrey, 0.5);
    cairo_stroke(cr);
}

void paintStatusBanner(cairo_t* cr) {
    const double w = 600, h = 100;
    // A radius of half the inner height, 46 here, makes the ends full half circles.
    roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
    setColor(cr, pal::uiDark, 0.92);
    cairo_fill_preserve(cr);
    strokeStyle(cr, 2, pal::gold, 0.8);
    cairo_stroke(cr);
}

void paintTextField(cairo_t* cr) {
    const double w = 520, h = 84;
    // The inset of 2 leaves room for the outer half of the 3-wide border, which ends 0.5 inside
    // the picture.
    roundedRect(cr, 2, 2, w - 4, h - 4, 14);
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    strokeStyle(cr, 3, pal::uiGrey);
    cairo_stroke(cr);
}

void paintKey(cairo_t* cr, double w, double h, Rgb color) {
    // This slab ends at h - 2 and the face above it at h - 5, so a key shows 3 pixels of darker
    // edge along its bottom.
    roundedRect(cr, 3, 4, w - 6, h - 6, 12);
    setColor(cr, hex(0x7C8495));
    cairo_fill(cr);
    roundedRect(cr, 3, 2, w - 6, h - 7, 12);
    setColor(cr, color);
    cairo_fill(cr);
}

// The magnified key that pops up above a pressed key.
void paintKeyHighlight(cairo_t* cr) {
    const double w = 120, h = 156;
    // The outline is built twice, once for the shadow and once for the fill, and the inset of 6
    // leaves the shadow space.
    roundedRect(cr, 6, 6, w - 12, h - 12, 18);
    softShadow(cr, 0, 3, 5, 0.45);
    roundedRect(cr, 6, 6, w - 12, h - 12, 18);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void paintAccentsBackground(cairo_t* cr) {
    const double w = 100, h = 520;
    roundedRect(cr, 6, 6, w - 12, h - 12, 18);
    softShadow(cr, 0, 3, 5, 0.45);
    roundedRect(cr, 6, 6, w - 12, h - 12, 18);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void paintAccentsSelection(cairo_t* cr) {
    // At 80 wide this fits the 88-wide inside of the accents background with 4 to spare on each
    // side.
    roundedRect(cr, 2, 2, 80, 96, 12);
    setColor(cr, pal::buttonBlue);
    cairo_fill(cr);
}

void paintDeleteWord(cairo_t* cr) {
    const double w = 200, h = 80;
    pill(cr, w, h, hex(0x5B6475));
    // A backspace tag with three word bars.
    strokeStyle(cr, 4, pal::white);
    cairo_move_to(cr, 40, h / 2 - 2);
    cairo_line_to(cr, 58, 24);
    cairo_line_to(cr, 160, 24);
    cairo_line_to(cr, 160, h - 28);
    cairo_line_to(cr, 58, h - 28);
    cairo_close_path(cr);
    cairo_stroke(cr);
    strokeStyle(cr, 6, pal::white);
    // Round caps add 3 at each end, so the bars cover 73 to 93, 105 to 125 and 133 to 153, inside
    // the tag's right edge at 160.
    for (double x : {76.0, 108.0, 136.0}) {
        cairo_move_to(cr, x, h / 2 - 2);
        cairo_line_to(cr, x + 14, h / 2 - 2);
    }
    cairo_stroke(cr);
}

void paintUndo(cairo_t* cr) {
    const double w = 200, h = 80;
    pill(cr, w, h, pal::buttonBlue);
    strokeStyle(cr, 7, pal::white);
    // Runs clockwise from just above the left, over the top and past the bottom, leaving the lower
    // left open. The arrowhead below covers the start near (82, 41). The pill leaves no current
    // point behind; otherwise the arc would begin with a line from it.
    cairo_arc(cr, 104, h / 2 + 4, 22, -PI * 0.95, PI * 0.6);
    cairo_stroke(cr);
    setColor(cr, pal::white);
    cairo_move_to(cr, 70, 22);
    cairo_line_to(cr, 72, 48);
    cairo_line_to(cr, 96, 36);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The caret: a white bar with rounded ends, tinted by the text box (its blue by default).
void paintCaret(cairo_t* cr) {
    roundedRect(cr, 1, 1, 6, 62, 3);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// The caret's drag handle: a drop hanging from its tip.
void paintDroplet(cairo_t* cr) {
    const double w = 48;
    cairo_move_to(cr, w / 2, 2);
    cairo_curve_to(cr, w / 2 + 4, 14, w - 4, 24, w - 4, 38);
    // Starts at (44, 38), exactly where the right curve ends, and sweeps through the bottom at y =
    // 58 to (4, 38), where the left curve begins. Changing the radius or centre alone would put a
    // step in the outline.
    cairo_arc(cr, w / 2, 38, w / 2 - 4, 0, PI);
    cairo_curve_to(cr, 4, 24, w / 2 - 4, 14, w / 2, 2);
    cairo_close_path(cr);
    setColor(cr, pal::buttonBlue);
    cairo_fill(cr);
}

} // namespace

// The sizes given here are repeated inside the painters, which never see the entry, so both must
// change together or the drawing is cropped or leaves a gap. Small lambdas bind size and colour
// where several pictures share a painter.
void addControls(std::vector<Picture>& out) {
    const char* s = "controls";
    out.push_back(
        {"button_fold", 300, 110, s, [](cairo_t* cr) { pill(cr, 300, 110, pal::buttonRed); }});
    out.push_back(
        {"button_action", 300, 110, s, [](cairo_t* cr) { pill(cr, 300, 110, pal::buttonGreen); }});
    out.push_back(
        {"button_raise", 300, 110, s, [](cairo_t* cr) { pill(cr, 300, 110, pal::buttonBlue); }});
    out.push_back({"button_new_hand", 360, 116, s, paintNewHand});
    out.push_back({"button_fast_forward", 120, 120, s, paintFastForward});
    out.push_back({"button_leave_table", 120, 120, s, paintLeaveTable});
    out.push_back({"check", 120, 120, s, paintCheck});
    out.push_back({"raise_help", 220, 330, s, paintRaiseHelp});
    out.push_back(
        {"close_box", 80, 80, s, [](cairo_t* cr) { paintCloseBox(cr, 80, hex(0x5B6475)); }});
    out.push_back(
        {"red_close_box", 96, 96, s, [](cairo_t* cr) { paintCloseBox(cr, 96, pal::buttonRed); }});
    out.push_back({"dialog_panel", 600, 420, s, paintPanel});
    out.push_back(
        {"dialog_button", 280, 96, s, [](cairo_t* cr) { pill(cr, 280, 96, pal::buttonBlue); }});
    out.push_back({"status_banner", 600, 100, s, paintStatusBanner});
    out.push_back({"text_field", 520, 84, s, paintTextField});
    out.push_back(
        {"key_background", 84, 104, s, [](cairo_t* cr) { paintKey(cr, 84, 104, pal::white); }});
    out.push_back({"key_special_background", 84, 104, s,
                   [](cairo_t* cr) { paintKey(cr, 84, 104, hex(0xB3BAC7)); }});
    out.push_back({"key_highlight", 120, 156, s, paintKeyHighlight});
    out.push_back({"accents_background", 100, 520, s, paintAccentsBackground});
    out.push_back({"accents_selection", 84, 100, s, paintAccentsSelection});
    out.push_back({"button_delete_word", 200, 80, s, paintDeleteWord});
    out.push_back({"button_undo", 200, 80, s, paintUndo});
    out.push_back({"caret", 8, 64, s, paintCaret});
    out.push_back({"caret_droplet", 48, 64, s, paintDroplet});
    // The quick bet sizes beside the raise control (their words are the scene's labels) and
    // the round "?" control of the keyboard shortcuts' help.
    out.push_back({"button_quick_bet", 140, 68, s,
                   [](cairo_t* cr) { pill(cr, 140, 68, darker(pal::buttonBlue, 0.35), -1, 4); }});
    out.push_back({"button_keys_help", 96, 96, s, [](cairo_t* cr) {
                       roundButton(cr, 96, pal::uiDark);
                       setColor(cr, pal::white);
                       useFont(cr, Font::SansBold, 50);
                       // A height of 46 is the middle of the button's body, which runs from 6 to
                       // 86.
                       centredText(cr, "?", 48, 46);
                   }});
}

} // namespace marrowby::art
