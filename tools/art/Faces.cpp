// Opponent portraits in five groups (women, cats, dogs, men, presidents), FACES_PER_GROUP of
// each. Every portrait is assembled from parameters: head shape, skin or fur, hair or ears,
// eyes, clothes and accessories. The first eight of a group are chosen by hand from per-group
// tables; the rest combine the same tables in other orders on a backdrop hue of their own
// (spread round the colour wheel by the golden angle), so that no two look alike. The
// presidents are invented statesmen in front of invented flags; none depicts a real person.
#include "Manifest.h"
#include "Palette.h"
#include "Pictures.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace marrowby::art {

namespace {

namespace pal = palette;
constexpr double PI = std::numbers::pi;
// The painters below draw in literal coordinates for a 256 by 256 square with its centre at (128,
// 128) and never read this constant, so changing it alone does not rescale a portrait.
constexpr int FACE = 256;
// The hand-made portraits of each group; later ones are combinations.
constexpr int HAND_MADE = 8;

// A soft colour of the given hue (degrees), saturation and value.
Rgb hsv(double hue, double s, double v) {
    // fmod keeps the sign of its argument, so a negative hue stays negative here and the next line
    // lifts it into 0 to 360. A hue of 2720.2 becomes 200.2, and -30 becomes 330.
    hue = std::fmod(hue, 360.0);
    if (hue < 0) hue += 360;
    const double c = v * s;
    // x is the middle channel of the colour: it rises and falls in a triangle between 0 and c as
    // the hue crosses each 60 degree sector. At hue 30 the inner term is |0.5 - 1|, so x is half
    // of c (orange); at hue 60 it equals c (yellow).
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    // m is the grey added to all three channels, so that the largest ends at v and the smallest at
    // v * (1 - s).
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    if (hue < 60)
        r = c, g = x;
    else if (hue < 120)
        r = x, g = c;
    else if (hue < 180)
        g = c, b = x;
    else if (hue < 240)
        g = x, b = c;
    else if (hue < 300)
        r = x, b = c;
    else
        r = c, b = x;
    return {r + m, g + m, b + m};
}

// The backdrop of combined portrait i of a group: hues 7/25 of a turn apart (no two of a
// group's portraits share one), alternating in saturation and lightness, each group starting
// at its own hue.
Rgb comboBackdrop(int group, int i) {
    // 100.8 degrees is 7/25 of a turn, so 25 steps make exactly seven turns and the hue repeats.
    // Portraits i and i + 25 of one group would share a hue. Portrait 8 of group 0 gets 17 + 806.4
    // = 823.4, which is 103.4 after wrapping.
    const double hue = 17.0 + group * 71.0 + i * 100.8;
    // Saturation has a cycle of two and value a cycle of three, so the pair repeats after six
    // portraits, and neighbours in the list differ in more than hue.
    return hsv(hue, i % 2 ? 0.42 : 0.30, i % 3 == 0 ? 0.86 : 0.94);
}

// A fur or coat colour a little lighter or darker, by the portrait's number.
Rgb shade(Rgb c, int i) {
    // The cat and dog builders pass i / 12 while stepping through twelve coats, so each lap of the
    // coat table gets another shade: lighter for portraits below 12, unchanged for 12 to 23,
    // darker for 24 to 35.
    switch (i % 3) {
    case 0: return lighter(c, 0.2);
    case 1: return c;
    default: return darker(c, 0.2);
    }
}

// Adds an ellipse to the current path without painting it, by scaling a unit circle. Several
// ellipses can be gathered this way and then filled or outlined together. Neither radius may be
// zero, since cairo rejects a scale that cannot be inverted and puts the context into an error
// state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, cairo_arc would draw a straight line from the current point to the
    // start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_close_path(cr);
    // The path is not part of the saved state, so the ellipse survives the restore while the
    // scaling goes. Restoring before any stroke matters: under the scaled matrix the pen would be
    // stretched too and the outline would vary in thickness.
    cairo_restore(cr);
}

// Paints the current path and uses it up, so the next shape starts from an empty path. The outline
// is derived from the fill colour, and it is centred on the path, so half its width lies over the
// fill. Where a path holds several overlapping shapes, the outline of each one shows.
void fillWithOutline(cairo_t* cr, Rgb fill, double outline = 2.5) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, darker(fill, 0.45));
    cairo_stroke(cr);
}

// Strokes all open lines gathered in the current path in one go and then clears the path. It
// leaves the round cap and join set in the context until the next restore.
void strokeLine(cairo_t* cr, double width, Rgb color) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, color);
    cairo_stroke(cr);
}

// The round backdrop every portrait sits on, and the rim drawn over it at the end.
void backdrop(cairo_t* cr, Rgb color) {
    // The radius of 124 is the same as that of the clip in the painters, so figure and backdrop
    // end on the same circle.
    circle(cr, 128, 128, 124);
    // The light centre sits up and to the left of the middle. The outer gradient circle, radius
    // 140, is larger than the disc, so the disc ends slightly before the plain colour is reached.
    cairo_pattern_t* p = cairo_pattern_create_radial(110, 90, 10, 128, 128, 140);
    const Rgb light = lighter(color, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, color.r, color.g, color.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this drops just the one held here; leaving it
    // out would leak the pattern.
    cairo_pattern_destroy(p);
}

// The ring spans radii 120 to 125 and so hides the edge of the clipped picture at 124. It has to
// be drawn after the painter's clip is restored, otherwise its outermost pixel would be cut away.
void rim(cairo_t* cr) {
    circle(cr, 128, 128, 122.5);
    cairo_set_line_width(cr, 5);
    setColor(cr, pal::white, 0.85);
    cairo_stroke(cr);
}

// Eyes of a person or a dog: white, iris, pupil and a highlight that gives them life.
void roundEyes(cairo_t* cr, double cy, double spacing, double size, Rgb iris, bool whites = true) {
    // spacing is the distance from the middle of the face to one eye, not from eye to eye. The
    // other parts are fractions of size: at 7.5 the white is 9.4 by 7.5, the iris 5.9, the pupil
    // 3.2 and the highlight 1.9.
    for (int side = -1; side <= 1; side += 2) {
        const double x = 128 + side * spacing;
        if (whites) {
            ellipse(cr, x, cy, size * 1.25, size);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
        // The iris sits one pixel low. With size 7.5 it reaches 6.85 below cy and so stays inside
        // the white, which ends at 7.5.
        circle(cr, x, cy + 1, size * 0.78);
        setColor(cr, iris);
        cairo_fill(cr);
        circle(cr, x, cy + 1, size * 0.42);
        setColor(cr, hex(0x14161C));
        cairo_fill(cr);
        // The highlight is offset to the right in both eyes rather than mirrored, as if both
        // reflected the same light.
        circle(cr, x + size * 0.3, cy - size * 0.3, size * 0.25);
        setColor(cr, pal::white);
        cairo_fill(cr);
    }
}

// --- people --------------------------------------------------------------------------------

struct Person {
    // Used for women and men; a president is painted on a flag instead and leaves it at zero.
    Rgb background;
    Rgb skin;
    Rgb hair;
    Rgb clothes;
    Rgb eyes;
    // Ears, eyes, brows, glasses and hair are placed from this half width, so they follow when it
    // changes.
    double faceWidth;  // half width of the head
    double faceHeight; // half height of the head
    // One number selects both halves of the hair: hairBack draws what falls behind the head and
    // hairFront what lies over it. Styles 0, 3, 6, 7 and 10 have a back part; the others are drawn
    // wholly in front.
    int hairStyle;
    int facialHair; // 0 none, 1 moustache, 2 full beard, 3 goatee
    int glasses;    // 0 none, 1 round, 2 square
    // For women 0 is earrings, 1 a necklace and 2 a flower; for men 1 is a cap and 2 a bow tie.
    // For presidents it is the portrait number, which picks the flag and the colour of the tie.
    int accessory;  // group specific
    // Selects lashes, filled lips and thinner brows in face, and a brooch in place of the tie for
    // a president.
    bool feminine;
};

// Vertical centre of a person's head. Facial features hang from it by fixed offsets, while the
// crown and chin lie faceHeight above and below: with 60 they are at 58 and 178.
constexpr double HEAD_Y = 118;

// Draws neck and shoulders. The neck starts 20 pixels above the chin, where the head painted later
// covers it, and is slightly darker than the face so that the chin stands out. The shoulders run
// down to y = 262, below the canvas, which keeps their bottom outline out of the picture.
void body(cairo_t* cr, const Person& p) {
    cairo_rectangle(cr, 128 - 17, HEAD_Y + p.faceHeight - 20, 34, 40);
    setColor(cr, darker(p.skin, 0.08));
    cairo_fill(cr);
    cairo_move_to(cr, 28, 262);
    cairo_curve_to(cr, 34, 214, 70, 198, 128, 196);
    cairo_curve_to(cr, 186, 198, 222, 214, 228, 262);
    cairo_close_path(cr);
    fillWithOutline(cr, p.clothes);
}

// Called before body and head, which then cover the middle of these shapes and leave the hair
// showing at the sides. A style without a case here has nothing behind the head.
void hairBack(cairo_t* cr, const Person& p) {
    const double w = p.faceWidth, top = HEAD_Y - p.faceHeight;
    switch (p.hairStyle) {
    case 0: // long and straight, past the shoulders
        roundedRect(cr, 128 - w - 14, top - 8, 2 * w + 28, 170, 60);
        fillWithOutline(cr, p.hair);
        break;
    case 3: // big curls
        for (int i = 0; i < 14; ++i) {
            // The angles run from 0.9 to 2.2 times PI. As y grows downwards, that leads from just
            // below the left side of the head, over the crown, to below the right side.
            const double a = PI * (0.9 + i * 0.1);
            circle(cr, 128 + (w + 8) * std::cos(a) * 1.05,
                   HEAD_Y - 4 + (p.faceHeight + 6) * std::sin(a), 24);
        }
        for (int side = -1; side <= 1; side += 2) {
            circle(cr, 128 + side * (w + 6), HEAD_Y + 30, 22);
            circle(cr, 128 + side * (w + 2), HEAD_Y + 58, 20);
        }
        // The curls are filled as one path without an outline, so the overlapping circles merge
        // into one mass of hair.
        setColor(cr, p.hair);
        cairo_fill(cr);
        break;
    case 6: // long waves
        cairo_move_to(cr, 128 - w - 6, HEAD_Y - 20);
        // Four waves of 30 pixels go down the left side to HEAD_Y + 120. The second loop counts
        // backwards to climb the right side and ends at HEAD_Y - 20, level with the start, so that
        // the last curve can close over the crown.
        for (int i = 0; i < 4; ++i) {
            cairo_curve_to(cr, 128 - w - 26, HEAD_Y + i * 30, 128 - w - 2, HEAD_Y + i * 30 + 15,
                           128 - w - 20, HEAD_Y + i * 30 + 30);
        }
        cairo_line_to(cr, 128 + w + 20, HEAD_Y + 120);
        for (int i = 3; i >= 0; --i) {
            cairo_curve_to(cr, 128 + w + 2, HEAD_Y + i * 30 + 15, 128 + w + 26, HEAD_Y + i * 30,
                           128 + w + 6, HEAD_Y + i * 30 - 20);
        }
        cairo_curve_to(cr, 128 + w, top - 30, 128 - w, top - 30, 128 - w - 6, HEAD_Y - 20);
        fillWithOutline(cr, p.hair);
        break;
    case 7: // two braids
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 5; ++i) {
                // The links are 20 apart but 24 tall, so neighbours overlap by 4. Since they are
                // outlined separately within one path, the crossing outlines make them look
                // plaited.
                ellipse(cr, 128 + side * (w + 2), HEAD_Y + 10 + i * 20, 13, 12);
            }
        }
        fillWithOutline(cr, p.hair, 2);
        break;
    case 10: // long hair of a statesman, tied at the nape (shown as a short mane)
        roundedRect(cr, 128 - w - 8, top, 2 * w + 16, 2 * p.faceHeight + 6, 40);
        fillWithOutline(cr, p.hair);
        break;
    default: break;
    }
}

// The centre lies 2 pixels inside the edge of the face and the ear is 10 wide each way, so 8
// pixels stick out. The head is painted afterwards and hides the inner part.
void ears(cairo_t* cr, const Person& p) {
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, 128 + side * (p.faceWidth - 2), HEAD_Y + 6, 10, 15);
        fillWithOutline(cr, p.skin, 2);
    }
}

void head(cairo_t* cr, const Person& p) {
    ellipse(cr, 128, HEAD_Y, p.faceWidth, p.faceHeight);
    fillWithOutline(cr, p.skin);
}

// Called after the face and beard, so that fringes and partings fall over the forehead. The inner
// curve of each shape is the hairline, placed by its distance from the top of the head.
void hairFront(cairo_t* cr, const Person& p) {
    const double w = p.faceWidth, h = p.faceHeight, top = HEAD_Y - h;
    switch (p.hairStyle) {
    case 0:
    case 6:
    case 7: // a parting with hair framing the face
        cairo_move_to(cr, 128 - w - 4, HEAD_Y + 4);
        cairo_curve_to(cr, 128 - w - 8, top - 12, 128 + w + 8, top - 12, 128 + w + 4, HEAD_Y + 4);
        cairo_curve_to(cr, 128 + w - 8, top + 30, 140, top + 26, 128, top + 18);
        cairo_curve_to(cr, 110, top + 34, 128 - w + 6, top + 36, 128 - w - 4, HEAD_Y + 4);
        fillWithOutline(cr, p.hair);
        break;
    case 1: // bob with a straight fringe
        cairo_move_to(cr, 128 - w - 10, HEAD_Y + 36);
        cairo_curve_to(cr, 128 - w - 16, top - 16, 128 + w + 16, top - 16, 128 + w + 10,
                       HEAD_Y + 36);
        cairo_line_to(cr, 128 + w - 8, HEAD_Y + 36);
        cairo_line_to(cr, 128 + w - 10, top + 34);
        cairo_line_to(cr, 128 - w + 10, top + 34);
        cairo_line_to(cr, 128 - w + 8, HEAD_Y + 36);
        cairo_close_path(cr);
        fillWithOutline(cr, p.hair);
        break;
    case 2: // bun on top
        // The bun is finished first so that the cap of hair, painted next, covers its lower edge
        // and it appears to sit behind.
        circle(cr, 128, top - 10, 24);
        fillWithOutline(cr, p.hair);
        cairo_move_to(cr, 128 - w - 2, HEAD_Y);
        cairo_curve_to(cr, 128 - w, top - 8, 128 + w, top - 8, 128 + w + 2, HEAD_Y);
        cairo_curve_to(cr, 128 + w - 10, top + 20, 128 - w + 10, top + 20, 128 - w - 2, HEAD_Y);
        fillWithOutline(cr, p.hair);
        break;
    case 3: // curls over the forehead
        // Seven curls are spread evenly between 10 pixels inside either edge of the face. With a
        // half width of 48 they are 76 / 6, about 12.7, apart, and with radius 16 they overlap
        // into a closed band.
        for (int i = 0; i < 7; ++i) circle(cr, 128 - w + 10 + i * (2 * w - 20) / 6, top + 12, 16);
        setColor(cr, p.hair);
        cairo_fill(cr);
        break;
    case 4: // pulled back into a ponytail
        // The tail is painted before the cap of hair, which then covers the place where it is
        // attached.
        cairo_move_to(cr, 128 + w - 6, top + 30);
        cairo_curve_to(cr, 128 + w + 40, top + 20, 128 + w + 40, HEAD_Y + 60, 128 + w + 10,
                       HEAD_Y + 80);
        cairo_curve_to(cr, 128 + w + 22, HEAD_Y + 30, 128 + w + 10, top + 50, 128 + w - 6,
                       top + 40);
        fillWithOutline(cr, p.hair);
        cairo_move_to(cr, 128 - w, HEAD_Y - 4);
        cairo_curve_to(cr, 128 - w, top - 10, 128 + w, top - 10, 128 + w, HEAD_Y - 4);
        cairo_curve_to(cr, 128 + w - 14, top + 16, 128 - w + 14, top + 16, 128 - w, HEAD_Y - 4);
        fillWithOutline(cr, p.hair);
        break;
    case 5: // short pixie cut swept to one side
        cairo_move_to(cr, 128 - w - 2, HEAD_Y - 2);
        cairo_curve_to(cr, 128 - w - 6, top - 16, 128 + w + 10, top - 14, 128 + w + 2, HEAD_Y - 6);
        cairo_curve_to(cr, 128 + w - 16, top + 14, 120, top + 40, 108, top + 30);
        cairo_curve_to(cr, 128 - w + 10, top + 30, 128 - w + 4, HEAD_Y - 10, 128 - w - 2,
                       HEAD_Y - 2);
        fillWithOutline(cr, p.hair);
        break;
    case 8: // short crop
        cairo_move_to(cr, 128 - w, HEAD_Y - 8);
        cairo_curve_to(cr, 128 - w - 2, top - 10, 128 + w + 2, top - 10, 128 + w, HEAD_Y - 8);
        cairo_curve_to(cr, 128 + w - 8, top + 18, 128 - w + 8, top + 18, 128 - w, HEAD_Y - 8);
        fillWithOutline(cr, p.hair);
        break;
    case 9: // bald on top, hair around the sides
        for (int side = -1; side <= 1; side += 2) {
            // Multiplying the offsets by side mirrors one tuft to the other. Each is filled inside
            // the loop, because the highlight that follows needs an empty path.
            cairo_move_to(cr, 128 + side * (w + 2), HEAD_Y + 10);
            cairo_curve_to(cr, 128 + side * (w + 8), HEAD_Y - 20, 128 + side * (w - 4), HEAD_Y - 40,
                           128 + side * (w - 18), HEAD_Y - 44);
            cairo_curve_to(cr, 128 + side * (w - 10), HEAD_Y - 20, 128 + side * (w - 6), HEAD_Y,
                           128 + side * (w - 4), HEAD_Y + 14);
            cairo_close_path(cr);
            fillWithOutline(cr, p.hair, 2);
        }
        ellipse(cr, 110, top + 20, 14, 8);
        setColor(cr, pal::white, 0.35);
        cairo_fill(cr);
        break;
    case 10:
    case 11: // swept-back statesman's hair with a side parting
        cairo_move_to(cr, 128 - w - 2, HEAD_Y - 4);
        cairo_curve_to(cr, 128 - w - 8, top - 20, 128 + w + 8, top - 20, 128 + w + 2, HEAD_Y - 4);
        cairo_curve_to(cr, 128 + w - 6, top + 16, 128 + 10, top + 8, 128 - 16, top + 14);
        cairo_curve_to(cr, 128 - w + 6, top + 18, 128 - w + 2, HEAD_Y - 20, 128 - w - 2,
                       HEAD_Y - 4);
        fillWithOutline(cr, p.hair);
        // Three open strands are gathered and stroked together in a darker tone of the hair. They
        // rely on fillWithOutline having emptied the path; otherwise the outline of the hair would
        // be stroked again.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, 128 - 10 + k * 12, top + 6 + k * 2);
            cairo_curve_to(cr, 128 + 8 + k * 12, top - 4, 128 + w - 16, top + 2,
                           128 + w - 4 - k * 2, top + 22 + k * 6);
        }
        strokeLine(cr, 2, darker(p.hair, 0.3));
        break;
    case 12: // quiff
        cairo_move_to(cr, 128 - w, HEAD_Y - 6);
        cairo_curve_to(cr, 128 - w - 6, top - 2, 112, top - 16, 148, top - 12);
        cairo_curve_to(cr, 176, top - 8, 128 + w + 4, top + 2, 128 + w, HEAD_Y - 6);
        cairo_curve_to(cr, 128 + w - 10, top + 16, 128 - w + 10, top + 18, 128 - w, HEAD_Y - 6);
        fillWithOutline(cr, p.hair);
        // Combed strands sweeping up and back.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, 128 - w + 16 + k * 14, top + 16);
            cairo_curve_to(cr, 120 + k * 10, top - 2, 140 + k * 8, top - 6, 156 + k * 8, top - 2);
        }
        strokeLine(cr, 2, darker(p.hair, 0.3));
        break;
    default: break;
    }
}

void face(cairo_t* cr, const Person& p) {
    const double eyeY = HEAD_Y + 2;
    // The factor 0.4 of the half width places the eyes and is repeated for lashes, brows and
    // glasses, so all four places have to change together. With a half width of 50 the eyes are at
    // x = 108 and 148.
    roundEyes(cr, eyeY, p.faceWidth * 0.4, 7.5, p.eyes);
    if (p.feminine) {
        for (int side = -1; side <= 1; side += 2) {
            const double x = 128 + side * p.faceWidth * 0.4;
            for (int l = 0; l < 3; ++l) {
                // The offsets grow with l and are multiplied by side, so the three lashes fan
                // outwards from each eye.
                cairo_move_to(cr, x + side * (4 + l * 3), eyeY - 7);
                cairo_line_to(cr, x + side * (7 + l * 4), eyeY - 12 + l);
            }
            strokeLine(cr, 2, hex(0x1C1C24));
        }
    }
    // Eyebrows in the hair colour, heavier for men.
    for (int side = -1; side <= 1; side += 2) {
        const double x = 128 + side * p.faceWidth * 0.4;
        cairo_move_to(cr, x - 10, eyeY - 16);
        // The brow itself is not mirrored; side just shifts its right end. That end is at eyeY -
        // 18.5 on the left brow and eyeY - 15.5 on the right one, which makes the expression
        // slightly uneven.
        cairo_curve_to(cr, x - 4, eyeY - 21, x + 4, eyeY - 21, x + 10, eyeY - 17 + side * 1.5);
        strokeLine(cr, p.feminine ? 3 : 5, darker(p.hair, 0.2));
    }
    cairo_move_to(cr, 126, HEAD_Y + 10);
    cairo_curve_to(cr, 122, HEAD_Y + 22, 126, HEAD_Y + 26, 132, HEAD_Y + 24);
    strokeLine(cr, 2.5, darker(p.skin, 0.3));
    // The source colour is separate from the path, so it may be set before the circles are added.
    // Both cheeks are then filled at once, with the skin showing through.
    setColor(cr, hex(0xF08A8A), 0.35);
    circle(cr, 128 - p.faceWidth * 0.55, HEAD_Y + 22, 9);
    circle(cr, 128 + p.faceWidth * 0.55, HEAD_Y + 22, 9);
    cairo_fill(cr);
    if (p.feminine) {
        cairo_move_to(cr, 114, HEAD_Y + 38);
        cairo_curve_to(cr, 122, HEAD_Y + 34, 134, HEAD_Y + 34, 142, HEAD_Y + 38);
        cairo_curve_to(cr, 134, HEAD_Y + 48, 122, HEAD_Y + 48, 114, HEAD_Y + 38);
        setColor(cr, hex(0xC8384E));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, 114, HEAD_Y + 38);
        cairo_curve_to(cr, 122, HEAD_Y + 46, 134, HEAD_Y + 46, 142, HEAD_Y + 38);
        strokeLine(cr, 3.5, hex(0x8A3B3B));
    }
}

// Painted over the finished face in the hair colour. The moustache and goatee leave the mouth
// free, one above it and one below, while the full beard covers it.
void facialHair(cairo_t* cr, const Person& p) {
    const Rgb c = p.hair;
    switch (p.facialHair) {
    case 1:
        cairo_move_to(cr, 108, HEAD_Y + 36);
        cairo_curve_to(cr, 116, HEAD_Y + 24, 140, HEAD_Y + 24, 148, HEAD_Y + 36);
        cairo_curve_to(cr, 138, HEAD_Y + 32, 118, HEAD_Y + 32, 108, HEAD_Y + 36);
        fillWithOutline(cr, c, 1.5);
        break;
    case 2:
        cairo_move_to(cr, 128 - p.faceWidth + 2, HEAD_Y + 4);
        // A Bezier curve does not reach its control points: the middle of this one goes three
        // quarters of the way. With faceHeight 60 the lowest point is 65.5 below HEAD_Y, so the
        // beard hangs 5.5 below the chin.
        cairo_curve_to(cr, 128 - p.faceWidth + 6, HEAD_Y + p.faceHeight + 26, 128 + p.faceWidth - 6,
                       HEAD_Y + p.faceHeight + 26, 128 + p.faceWidth - 2, HEAD_Y + 4);
        cairo_curve_to(cr, 128 + p.faceWidth - 14, HEAD_Y + 30, 150, HEAD_Y + 30, 128, HEAD_Y + 30);
        cairo_curve_to(cr, 106, HEAD_Y + 30, 128 - p.faceWidth + 14, HEAD_Y + 30,
                       128 - p.faceWidth + 2, HEAD_Y + 4);
        fillWithOutline(cr, c);
        // Keep the smile visible through the beard.
        cairo_move_to(cr, 116, HEAD_Y + 40);
        cairo_curve_to(cr, 122, HEAD_Y + 46, 134, HEAD_Y + 46, 140, HEAD_Y + 40);
        strokeLine(cr, 3.5, hex(0x8A3B3B));
        break;
    case 3:
        cairo_move_to(cr, 116, HEAD_Y + 48);
        cairo_curve_to(cr, 118, HEAD_Y + 70, 138, HEAD_Y + 70, 140, HEAD_Y + 48);
        cairo_close_path(cr);
        fillWithOutline(cr, c, 1.5);
        break;
    default: break;
    }
}

// Called after hairFront, so a fringe does not hide the frame. Both lenses and the bridge are
// gathered in one path.
void glasses(cairo_t* cr, const Person& p) {
    if (!p.glasses) return;
    const double s = p.faceWidth * 0.4;
    for (int side = -1; side <= 1; side += 2) {
        if (p.glasses == 1) {
            circle(cr, 128 + side * s, HEAD_Y + 2, 14);
        } else {
            roundedRect(cr, 128 + side * s - 16, HEAD_Y - 9, 32, 22, 5);
        }
    }
    cairo_move_to(cr, 128 - s + 14, HEAD_Y);
    cairo_line_to(cr, 128 + s - 14, HEAD_Y);
    setColor(cr, pal::white, 0.2);
    // Tints the lenses with thin white and keeps the path for the frame. The bridge is a single
    // line without area, so the fill adds nothing to it.
    cairo_fill_preserve(cr);
    strokeLine(cr, 3.5, hex(0x2A2A30));
}

// --- women -----------------------------------------------------------------------------------

const Rgb SKINS[] = {hex(0xF7D7C4), hex(0xEFC3A0), hex(0xD9A27A),
                     hex(0xB97C56), hex(0x8E5A3C), hex(0x6B4330)};

// i must be below HAND_MADE, since it indexes the tables of eight directly; callers with larger
// numbers reduce it first. The same number therefore gives the same portrait each time.
Person handMadeWoman(int i) {
    const Rgb hair[] = {hex(0x2A1C16), hex(0xE0B25C), hex(0x9A3E1E), hex(0x5A3522),
                        hex(0x1A1A1E), hex(0xC9C9CF), hex(0x6E3B2A), hex(0xD77AA6)};
    const Rgb clothes[] = {hex(0x2F6FC4), hex(0x2E8B57), hex(0xC8323F), hex(0x7A4AB0),
                           hex(0xE07B22), hex(0x1F8A8A), hex(0xD6487E), hex(0x3A4A6A)};
    const Rgb bg[] = {hex(0xF2C46B), hex(0x7FB7E6), hex(0xA6D49F), hex(0xF29C8B),
                      hex(0xB9A6E8), hex(0xF5D76E), hex(0x8FD1C9), hex(0xE8A6C8)};
    const int styles[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const Rgb eyes[] = {hex(0x5A3A22), hex(0x3A7A4A), hex(0x3A6AB0), hex(0x5A3A22)};
    Person p{};
    p.background = bg[i];
    // 5 has no factor in common with 6, so six portraits in a row visit all six skins: entries 1,
    // 0, 5, 4, 3 and 2 for i from 0 to 5.
    p.skin = SKINS[(i * 5 + 1) % 6];
    p.hair = hair[i];
    p.clothes = clothes[i];
    p.eyes = eyes[i % 4];
    p.faceWidth = 46 + (i % 3) * 3;
    p.faceHeight = 56 + (i % 2) * 4;
    p.hairStyle = styles[i];
    p.glasses = i == 3 ? 1 : i == 5 ? 2 : 0;
    p.accessory = i % 3; // 0 earrings, 1 necklace, 2 flower
    p.feminine = true;
    return p;
}

Person woman(int i) {
    if (i < HAND_MADE) return handMadeWoman(i);
    // Of this base portrait the eye colour and the feminine flag remain; the other visible traits
    // are replaced below.
    Person p = handMadeWoman((i * 3) % HAND_MADE);
    // The term with i / HAND_MADE shifts the choice on each round of eight. Without it portraits i
    // and i + 8 would wear the same colour. Portrait 8 takes 45 % 8 = 5 and portrait 16 takes 87 %
    // 8 = 7.
    const Person clothesFrom = handMadeWoman((i * 5 + 3 + 2 * (i / HAND_MADE)) % HAND_MADE);
    p.background = comboBackdrop(0, i);
    p.hair = handMadeWoman((i * 3 + 2 * (i / HAND_MADE)) % HAND_MADE).hair;
    // i / 6 shifts the order after each six portraits, so skin does not stay tied to the same
    // position. Portrait 8 gives 57 % 6 = 3.
    p.skin = SKINS[(i * 7 + i / 6) % 6];
    p.clothes = clothesFrom.clothes;
    p.hairStyle = (i * 5 + 2 + 3 * (i / HAND_MADE)) % 8;
    p.faceWidth = 45 + (i % 4) * 2.5;
    p.faceHeight = 55 + (i % 3) * 3;
    // The round glasses are tested first and win where both rules match, as for portrait 11, where
    // 11 % 5 is 1 and 11 % 7 is 4.
    p.glasses = i % 5 == 1 ? 1 : i % 7 == 4 ? 2 : 0;
    // Halving first gives the same accessory to pairs: 8 and 9 have a necklace, 10 and 11 a
    // flower, 12 and 13 earrings.
    p.accessory = (i / 2) % 3;
    return p;
}

void womanAccessory(cairo_t* cr, const Person& p) {
    if (p.accessory == 0) {
        for (int side = -1; side <= 1; side += 2) {
            // The ear ends 21 pixels below HEAD_Y, and a circle of radius 5 centred at 26 begins
            // there, so the earring hangs from the lobe.
            circle(cr, 128 + side * (p.faceWidth - 2), HEAD_Y + 26, 5);
        }
        setColor(cr, pal::gold);
        cairo_fill(cr);
    } else if (p.accessory == 1) {
        // Nine beads of radius 4.2 at steps of 9 just fail to touch. The square term puts the
        // middle one at y = 206 and the outermost at 214, lower down as the shoulders fall away.
        for (int i = -4; i <= 4; ++i) circle(cr, 128 + i * 9, 206 + 0.5 * i * i, 4.2);
        setColor(cr, pal::white);
        cairo_fill(cr);
    } else {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * PI / 5;
            // Five petals stand 72 degrees apart on a circle of radius 9. Their centres are about
            // 10.6 apart, less than two petal radii, so they join into one blossom around the gold
            // centre.
            circle(cr, 128 + p.faceWidth - 6 + 9 * std::cos(a),
                   HEAD_Y - p.faceHeight + 22 + 9 * std::sin(a), 7);
        }
        setColor(cr, hex(0xF4F0F0));
        cairo_fill(cr);
        circle(cr, 128 + p.faceWidth - 6, HEAD_Y - p.faceHeight + 22, 5);
        setColor(cr, pal::gold);
        cairo_fill(cr);
    }
}

// --- men ---------------------------------------------------------------------------------------

Person handMadeMan(int i) {
    const Rgb hair[] = {hex(0x3A2A1E), hex(0x6A6A70), hex(0xD8A848), hex(0x1A1A1E),
                        hex(0x8A4A24), hex(0x4A3424), hex(0x2A2A2E), hex(0xB87A3A)};
    const Rgb clothes[] = {hex(0x3A5A8A), hex(0x8A3A3A), hex(0x2E7A4E), hex(0xE0A93A),
                           hex(0x5A4A8A), hex(0x3A3A44), hex(0x1F8A8A), hex(0xC8583A)};
    const Rgb bg[] = {hex(0x9FC7E8), hex(0xE8C79F), hex(0xB4E0A6), hex(0xE8A69F),
                      hex(0xC9B8E8), hex(0xA6E0D6), hex(0xF0B27A), hex(0xD0D6E0)};
    const int styles[] = {8, 9, 12, 3, 11, 5, 8, 5};
    const int beards[] = {0, 2, 0, 3, 1, 2, 0, 0};
    const int glassesFor[] = {0, 0, 0, 0, 2, 0, 1, 0};
    Person p{};
    p.background = bg[i];
    p.skin = SKINS[(i * 3 + 2) % 6];
    p.hair = hair[i];
    p.clothes = clothes[i];
    p.eyes = i % 2 ? hex(0x3A6AB0) : hex(0x5A3A22);
    p.faceWidth = 48 + (i % 4) * 3;
    p.faceHeight = 58 + (i % 3) * 3;
    p.hairStyle = styles[i];
    p.facialHair = beards[i];
    p.glasses = glassesFor[i];
    p.accessory = i == 7 ? 1 : i == 2 ? 2 : 0; // 1 cap, 2 bow tie
    p.feminine = false;
    return p;
}

// Same scheme as for the women: strides through the tables plus a shift for each round of eight.
// From the base portrait the hair and eye colours are kept.
Person man(int i) {
    if (i < HAND_MADE) return handMadeMan(i);
    const int styles[] = {8, 9, 12, 3, 11, 5, 1, 4};
    Person p = handMadeMan((i * 5 + i / HAND_MADE) % HAND_MADE);
    const Person clothesFrom = handMadeMan((i * 3 + 1 + 2 * (i / HAND_MADE)) % HAND_MADE);
    p.background = comboBackdrop(3, i);
    p.skin = SKINS[(i * 5 + i / 6) % 6];
    p.clothes = clothesFrom.clothes;
    // styles maps the stepped index to the cuts used for men. Portrait 8 gives 28 % 8 = 4 and so
    // style 11; portrait 16 gives 55 % 8 = 7 and so style 4, the ponytail.
    p.hairStyle = styles[(i * 3 + 1 + 3 * (i / HAND_MADE)) % 8];
    p.facialHair = (i * 3 + i / HAND_MADE) % 4;
    // The two rules cannot both match, because the first needs an even i and the second an odd
    // one.
    p.glasses = i % 4 == 2 ? 2 : i % 6 == 5 ? 1 : 0;
    p.faceWidth = 47 + (i % 3) * 3;
    p.faceHeight = 57 + (i % 4) * 2.5;
    p.accessory = i % 5 == 3 ? 1 : i % 5 == 1 ? 2 : 0;
    return p;
}

// Paints one accessory, but paintPerson calls it at two different moments: the bow tie before the
// head, so that chin and beard lie over it, and the cap after the hair.
void manAccessory(cairo_t* cr, const Person& p) {
    if (p.accessory == 1) { // a flat cap
        const double top = HEAD_Y - p.faceHeight;
        cairo_move_to(cr, 128 - p.faceWidth - 6, top + 30);
        cairo_curve_to(cr, 128 - p.faceWidth, top - 14, 128 + p.faceWidth, top - 14,
                       128 + p.faceWidth + 6, top + 26);
        // This curve goes further out on the right than on the left, which forms the peak of the
        // cap.
        cairo_curve_to(cr, 128 + p.faceWidth + 26, top + 30, 128 + p.faceWidth + 20, top + 40, 128,
                       top + 36);
        cairo_curve_to(cr, 110, top + 36, 128 - p.faceWidth, top + 36, 128 - p.faceWidth - 6,
                       top + 30);
        fillWithOutline(cr, hex(0x6A5A4A));
    } else if (p.accessory == 2) { // bow tie
        // Two triangles share the point (128, 206) as the knot. Both are closed in one path and
        // painted together.
        cairo_move_to(cr, 128, 206);
        cairo_line_to(cr, 106, 194);
        cairo_line_to(cr, 106, 218);
        cairo_close_path(cr);
        cairo_move_to(cr, 128, 206);
        cairo_line_to(cr, 150, 194);
        cairo_line_to(cr, 150, 218);
        cairo_close_path(cr);
        fillWithOutline(cr, hex(0xC8323F), 2);
    }
}

// --- presidents ------------------------------------------------------------------------------

struct Flag {
    // Stripes use a, b and c in order. The diagonal layout uses a as ground and b as band, and the
    // canton layout stripes a and b with c as the canton. The clothes take c for the sash and b
    // for the pin, so c matters even where the flag does not show it.
    Rgb a, b, c;
    int layout; // 0 horizontal stripes, 1 vertical, 2 diagonal band, 3 canton with star
};

// Invented flags: colour pairings and layouts chosen so that none is a real country's flag.
const Flag FLAGS[] = {
    {hex(0x1F8A8A), hex(0xF2EFE6), hex(0x7A3A7A), 1},
    {hex(0x5AA8E8), hex(0xF2C94C), hex(0x2A6A3A), 0},
    {hex(0x1F8A8A), hex(0xF2EFE6), hex(0xE07B22), 3},
    {hex(0x3A8A6A), hex(0xF2C94C), hex(0x8A2A3A), 2},
    {hex(0xE8705A), hex(0xF2EFE6), hex(0x3A4A6A), 0},
    {hex(0x2A4A8A), hex(0xE07B22), hex(0xA6E0C6), 1},
    {hex(0x5A3A8A), hex(0xF2C94C), hex(0x2A8A8A), 2},
    {hex(0x1F6F4F), hex(0xC8323F), hex(0xF2C94C), 3},
};

// The flags of the combined presidents: three colours of a muted palette, none of them the
// primary reds, blues and whites of real flags' usual pairings, in one of the four layouts.
Flag flagOf(int i) {
    if (i < HAND_MADE) return FLAGS[i];
    const Rgb muted[] = {hex(0x1F8A8A), hex(0xE8B04A), hex(0x7A4A8A), hex(0x6AAA5A),
                         hex(0xE88A6A), hex(0x3A5A7A), hex(0xC8A8D8), hex(0x8A6A3A),
                         hex(0xA8D8C8), hex(0x5A2A4A), hex(0xD8C86A)};
    const int n = static_cast<int>(std::size(muted));
    // The strides 3, 7 and 5 share no factor with the 11 colours, so each position of the flag
    // runs through the whole palette before it repeats.
    const int a = (i * 3) % n, b = (i * 7 + 2) % n;
    int c = (i * 5 + 4) % n;
    // Moves the third colour on when it equals one of the others; the second test covers a step
    // that lands on the other one. For portrait 9, a is 5, b is 10 and c starts at 5, so c becomes
    // 6.
    if (c == a || c == b) c = (c + 1) % n;
    if (c == a || c == b) c = (c + 1) % n;
    // If the first two colours coincide, the second moves on by one: for portrait 16 both are 4,
    // so entries 4, 5 and 7 are used. The i / 4 term keeps the layouts from following the same
    // order in each group of four.
    return {muted[a], muted[b == a ? (b + 1) % n : b], muted[c], (i + i / 4) % 4};
}

// Fills the same disc as backdrop, but through a clip, so the stripes can be plain rectangles. The
// clip is undone before returning, and the caller sets its own.
void paintFlag(cairo_t* cr, const Flag& f) {
    cairo_save(cr);
    circle(cr, 128, 128, 124);
    cairo_clip(cr);
    switch (f.layout) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            // Three bands of 86 make 258, enough to cover the 256 pixels without a gap; the six
            // stripes of 43 below add up to the same.
            cairo_rectangle(cr, 0, i * 86, 256, 86);
            setColor(cr, i == 0 ? f.a : i == 1 ? f.b : f.c);
            cairo_fill(cr);
        }
        break;
    case 1:
        for (int i = 0; i < 3; ++i) {
            cairo_rectangle(cr, i * 86, 0, 86, 256);
            setColor(cr, i == 0 ? f.a : i == 1 ? f.b : f.c);
            cairo_fill(cr);
        }
        break;
    case 2:
        setColor(cr, f.a);
        cairo_paint(cr);
        // The band lies between the lines x + y = 180 and x + y = 316, about 96 pixels wide, and
        // takes in the upper right and lower left corners.
        cairo_move_to(cr, 0, 180);
        cairo_line_to(cr, 180, 0);
        cairo_line_to(cr, 256, 0);
        cairo_line_to(cr, 256, 60);
        cairo_line_to(cr, 60, 256);
        cairo_line_to(cr, 0, 256);
        cairo_close_path(cr);
        setColor(cr, f.b);
        cairo_fill(cr);
        break;
    default:
        for (int i = 0; i < 6; ++i) {
            cairo_rectangle(cr, 0, i * 43, 256, 43);
            setColor(cr, i % 2 ? f.b : f.a);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 0, 110, 110);
        setColor(cr, f.c);
        cairo_fill(cr);
        break;
    }
    // A star emblem in the corner, then a veil so the statesman stands out from the flag.
    const double sx = 54, sy = 60;
    for (int k = 0; k < 10; ++k) {
        // Ten points 36 degrees apart alternate between radius 22 and 9. Starting at -PI / 2 puts
        // the first outer point straight up.
        const double a = k * PI / 5 - PI / 2;
        const double r = k % 2 ? 9 : 22;
        if (k == 0) {
            cairo_move_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
        } else {
            cairo_line_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
    setColor(cr, f.layout == 0 && f.b.r > 0.9 ? f.a : pal::white);
    cairo_fill(cr);
    setColor(cr, pal::white, 0.28);
    cairo_paint(cr);
    cairo_restore(cr);
}

// i must be below HAND_MADE, as in the other hand-made tables. No background is set, because the
// flag takes its place.
Person handMadePresident(int i) {
    const Rgb hair[] = {hex(0xE8E8EA), hex(0xA8A8AE), hex(0x6A6A70), hex(0xD8D8DC),
                        hex(0x8A8A92), hex(0xC8C0B0), hex(0x4A4A52), hex(0xB0B0B8)};
    const Rgb suits[] = {hex(0x1E2A44), hex(0x2A2A30), hex(0x2A3A5A), hex(0x3A3A44),
                         hex(0x1E2A44), hex(0x4A3A3A), hex(0x2A2A30), hex(0x2A3A5A)};
    const int styles[] = {11, 9, 8, 12, 5, 1, 11, 2};
    const int beards[] = {0, 1, 0, 0, 0, 0, 2, 0};
    const bool feminine[] = {false, false, false, false, true, true, false, true};
    Person p{};
    p.skin = SKINS[(i * 2 + 1) % 6];
    p.hair = hair[i];
    p.clothes = suits[i];
    p.eyes = i % 3 ? hex(0x5A3A22) : hex(0x3A6AB0);
    p.faceWidth = 50 + (i % 3) * 3;
    p.faceHeight = 60 + (i % 2) * 3;
    p.hairStyle = styles[i];
    p.facialHair = feminine[i] ? 0 : beards[i];
    p.glasses = i == 2 ? 2 : i == 5 ? 1 : 0;
    // The portrait number is kept so that paintPerson can find the matching flag later.
    p.accessory = i;
    p.feminine = feminine[i];
    return p;
}

Person president(int i) {
    if (i < HAND_MADE) return handMadePresident(i);
    const int styles[] = {11, 9, 8, 12, 5, 1, 2, 10};
    // The eye colour is what remains of this base portrait; the other traits that are painted are
    // chosen anew below.
    Person p = handMadePresident((i * 3 + 1 + i / HAND_MADE) % HAND_MADE);
    // This has to be set before the hair style and the beard, which both depend on it. Portraits
    // 9, 13, 17 and so on are women.
    p.feminine = i % 4 == 1;
    p.skin = SKINS[(i * 5 + 2) % 6];
    p.hair = handMadePresident((i * 5 + 2 * (i / HAND_MADE)) % HAND_MADE).hair;
    p.clothes = handMadePresident((i * 7 + 3 + 3 * (i / HAND_MADE)) % HAND_MADE).clothes;
    p.hairStyle = p.feminine ? (i % 2 ? 5 : 1) : styles[(i * 3) % 8];
    p.facialHair = p.feminine ? 0 : (i * 2) % 3;
    // Square glasses take precedence where both rules match, as for portrait 12.
    p.glasses = i % 3 == 0 ? 2 : i % 5 == 2 ? 1 : 0;
    p.faceWidth = 49 + (i % 4) * 2.5;
    p.faceHeight = 59 + (i % 3) * 2.5;
    // The full number is stored here, not one reduced to eight, so flagOf can build a separate
    // flag for each combined president.
    p.accessory = i;
    return p;
}

// Suit jacket with shirt, tie (or a brooch for the women), a sash and a flag pin.
void statesmanClothes(cairo_t* cr, const Person& p, const Flag& flag) {
    // Painted over the plain shoulders from body, from the inside out: shirt, tie or brooch,
    // lapels, sash, pin. The lapels cover the slanting edges of the shirt, and the sash crosses
    // whatever lies below it.
    cairo_move_to(cr, 108, 198);
    cairo_line_to(cr, 128, 250);
    cairo_line_to(cr, 148, 198);
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill(cr);
    if (!p.feminine) {
        cairo_move_to(cr, 122, 204);
        cairo_line_to(cr, 134, 204);
        cairo_line_to(cr, 138, 248);
        cairo_line_to(cr, 128, 258);
        cairo_line_to(cr, 118, 248);
        cairo_close_path(cr);
        setColor(cr, p.accessory % 2 ? hex(0xC8323F) : hex(0x2F6FC4));
        cairo_fill(cr);
    } else {
        circle(cr, 128, 214, 8);
        setColor(cr, pal::gold);
        cairo_fill(cr);
    }
    // Lapels.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 128 + side * 20, 198);
        cairo_line_to(cr, 128 + side * 6, 250);
        cairo_line_to(cr, 128 + side * 40, 210);
        cairo_close_path(cr);
        setColor(cr, darker(p.clothes, 0.25));
        cairo_fill(cr);
    }
    // The sash of office in the flag's colours, edged in gold.
    cairo_move_to(cr, 70, 206);
    cairo_line_to(cr, 94, 200);
    cairo_line_to(cr, 196, 262);
    cairo_line_to(cr, 166, 262);
    cairo_close_path(cr);
    // With channels from 0 to 1 a sum above 2.5 is close to white, and the sash would then take
    // the first colour instead. The palest third colour in the flag tables, 0xA6E0C6, adds up to
    // about 2.3 and is kept.
    setColor(cr, flag.c.r + flag.c.g + flag.c.b > 2.5 ? flag.a : flag.c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
    // Flag pin on the other lapel.
    roundedRect(cr, 152, 214, 16, 11, 2);
    setColor(cr, flag.b);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
}

// group is 0 for women, 3 for men and 4 for presidents, as in addFaces. The layers go from back to
// front, and their order decides what covers what: back hair, body and clothes, ears, head,
// features, beard, front hair, glasses. The clip keeps shoulders and hair inside the disc.
void paintPerson(cairo_t* cr, const Person& p, int group) {
    if (group == 4) {
        paintFlag(cr, flagOf(p.accessory));
    } else {
        backdrop(cr, p.background);
    }
    cairo_save(cr);
    circle(cr, 128, 128, 124);
    cairo_clip(cr);
    hairBack(cr, p);
    body(cr, p);
    // flagOf gives the same result for the same number, so the sash and pin match the flag painted
    // behind.
    if (group == 4) statesmanClothes(cr, p, flagOf(p.accessory));
    // The bow tie comes before the head and the cap after the hair, hence the two separate calls.
    if (group == 3 && p.accessory == 2) manAccessory(cr, p);
    ears(cr, p);
    head(cr, p);
    face(cr, p);
    facialHair(cr, p);
    hairFront(cr, p);
    glasses(cr, p);
    if (group == 0) womanAccessory(cr, p);
    if (group == 3 && p.accessory == 1) manAccessory(cr, p);
    cairo_restore(cr);
    rim(cr);
}

// --- cats --------------------------------------------------------------------------------------

struct Cat {
    // The use of patch depends on the pattern: stripes, one of the two patches, the dark face and
    // ears, or the light front of the tuxedo. A plain cat does not show it.
    Rgb background, fur, patch, eyes;
    int pattern; // 0 plain, 1 tabby stripes, 2 patches, 3 points (dark face), 4 tuxedo
    int collar;  // 0 none, 1 bell, 2 bow
    // Scales the tips of the ears; their bases on the head stay where they are.
    double earSize;
};

// Returns one of the eight by value, so callers may alter their copy freely. i must be from 0 to
// 7.
Cat handMadeCat(int i) {
    const Cat cats[] = {
        {hex(0x8FD1C9), hex(0xE8913A), hex(0xB8621E), hex(0x7AB83A), 1, 1, 1.0},  // ginger tabby
        {hex(0xF2C46B), hex(0x8A8E98), hex(0x5A5E68), hex(0xE8C23A), 1, 0, 0.9},  // grey tabby
        {hex(0xB9A6E8), hex(0x2A2A30), hex(0x2A2A30), hex(0xE8D23A), 0, 2, 1.05}, // black
        {hex(0x9FC7E8), hex(0xF4F0EA), hex(0xE8913A), hex(0x3A8AE0), 2, 1, 0.95}, // calico
        {hex(0xE8A6C8), hex(0xF2E4CC), hex(0x5A4032), hex(0x3A7AE0), 3, 2, 1.0},  // colourpoint
        {hex(0xA6D49F), hex(0x2A2A30), hex(0xF4F0EA), hex(0x7AC83A), 4, 1, 1.0},  // tuxedo
        {hex(0xF29C8B), hex(0x9A7454), hex(0x5E4430), hex(0xD8A03A), 1, 2, 0.85}, // brown tabby
        {hex(0xF5D76E), hex(0xF8F6F2), hex(0xD8D4CC), hex(0xE0A03A), 0, 0, 1.1},  // white
    };
    return cats[i];
}

Cat cat(int i) {
    if (i < HAND_MADE) return handMadeCat(i);
    Cat c = handMadeCat((i * 3 + 2 * (i / HAND_MADE)) % HAND_MADE);
    c.background = comboBackdrop(1, i);
    // Coats of real cats: ginger, grey, black, cream, brown, silver, chocolate, blue-grey,
    // cinnamon, fawn, smoke and white.
    const Rgb coats[] = {hex(0xE8913A), hex(0x8A8E98), hex(0x2A2A30), hex(0xF2E4CC),
                         hex(0x9A7454), hex(0xC8CCD4), hex(0x5E3A2A), hex(0x6A7484),
                         hex(0xB8743A), hex(0xD8B894), hex(0x4A4A52), hex(0xF8F6F2)};
    // A stride of 5 through twelve coats visits each before repeating. Portraits 8 and 20 both get
    // entry 4, but shade makes the first lighter and leaves the second as it is.
    c.fur = shade(coats[(i * 5) % 12], i / 12);
    // The patch never comes from the same table entry as the fur: 5 * i and 7 * i + 3 differ by an
    // odd number, which cannot be a multiple of 12.
    c.patch = coats[(i * 7 + 3) % 12];
    c.eyes = handMadeCat((i * 5 + 1) % HAND_MADE).eyes;
    c.pattern = (i + i / HAND_MADE) % 5;
    c.collar = (i / 2) % 3;
    c.earSize = 0.85 + (i % 5) * 0.06;
    return c;
}

void paintCat(cairo_t* cr, const Cat& c) {
    backdrop(cr, c.background);
    cairo_save(cr);
    circle(cr, 128, 128, 124);
    cairo_clip(cr);
    // The features hang from this height, so the whole head can be moved by changing it; the
    // shoulders have a position of their own.
    const double cy = 140;
    // Shoulders.
    ellipse(cr, 128, 268, 96, 70);
    fillWithOutline(cr, c.fur);
    // Ears.
    for (int side = -1; side <= 1; side += 2) {
        const double s = c.earSize;
        cairo_move_to(cr, 128 + side * 30, cy - 50);
        // With earSize 1 the tip is at y = 44 and with 1.1 at 34.4. The ears are drawn before the
        // head, which covers their base.
        cairo_line_to(cr, 128 + side * 66 * s, cy - 96 * s);
        cairo_line_to(cr, 128 + side * 76, cy - 22);
        cairo_close_path(cr);
        fillWithOutline(cr, c.pattern == 3 ? c.patch : c.fur);
        cairo_move_to(cr, 128 + side * 40, cy - 46);
        cairo_line_to(cr, 128 + side * 63 * s, cy - 82 * s);
        cairo_line_to(cr, 128 + side * 68, cy - 30);
        cairo_close_path(cr);
        setColor(cr, hex(0xF2A6B4));
        cairo_fill(cr);
    }
    // Head, wider than tall, with cheek tufts.
    cairo_move_to(cr, 128, cy - 62);
    cairo_curve_to(cr, 186, cy - 62, 206, cy - 16, 200, cy + 20);
    cairo_line_to(cr, 210, cy + 30);
    cairo_line_to(cr, 194, cy + 34);
    cairo_curve_to(cr, 178, cy + 60, 150, cy + 66, 128, cy + 66);
    cairo_curve_to(cr, 106, cy + 66, 78, cy + 60, 62, cy + 34);
    cairo_line_to(cr, 46, cy + 30);
    cairo_line_to(cr, 56, cy + 20);
    cairo_curve_to(cr, 50, cy - 16, 70, cy - 62, 128, cy - 62);
    cairo_close_path(cr);
    // fillWithOutline clears the path, so a copy is kept to clip the markings to the head. The
    // copy belongs to this function and has to be destroyed after use.
    cairo_path_t* headPath = cairo_copy_path(cr);
    fillWithOutline(cr, c.fur);

    // This inner save lets the head clip be dropped again without losing the round one. The
    // markings may then run past the edge of the head and are cut off there.
    cairo_save(cr);
    cairo_append_path(cr, headPath);
    cairo_clip(cr);
    switch (c.pattern) {
    case 1:
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, 128 + k * 14, cy - 64);
            // The middle stripe ends at cy - 34 and the two outer ones 8 pixels lower, while all
            // three lean slightly towards the centre.
            cairo_line_to(cr, 128 + k * 10, cy - 34 + std::abs(k) * 8);
        }
        for (int side = -1; side <= 1; side += 2) {
            for (int k = 0; k < 2; ++k) {
                cairo_move_to(cr, 128 + side * 84, cy + k * 16);
                cairo_line_to(cr, 128 + side * 62, cy + 4 + k * 14);
            }
        }
        strokeLine(cr, 7, c.patch);
        break;
    case 2:
        ellipse(cr, 88, cy - 30, 40, 36);
        setColor(cr, c.patch);
        cairo_fill(cr);
        ellipse(cr, 174, cy - 36, 34, 30);
        // The second patch has a fixed dark colour, so a cat with this pattern shows three
        // colours: fur, patch and near black.
        setColor(cr, hex(0x2A2A30));
        cairo_fill(cr);
        break;
    case 3:
        ellipse(cr, 128, cy + 24, 44, 40);
        // The mask is slightly transparent so the fur tints it; the ears were already painted in
        // the same patch colour.
        setColor(cr, c.patch, 0.85);
        cairo_fill(cr);
        break;
    case 4:
        cairo_move_to(cr, 128, cy - 20);
        cairo_curve_to(cr, 100, cy + 10, 90, cy + 40, 100, cy + 70);
        cairo_line_to(cr, 156, cy + 70);
        cairo_curve_to(cr, 166, cy + 40, 156, cy + 10, 128, cy - 20);
        setColor(cr, c.patch);
        cairo_fill(cr);
        break;
    default: break;
    }
    cairo_restore(cr);
    cairo_path_destroy(headPath);

    // Almond eyes with slit pupils.
    for (int side = -1; side <= 1; side += 2) {
        const double x = 128 + side * 34, y = cy - 8;
        cairo_move_to(cr, x - 20, y);
        // The lids reach three quarters of the way to their control points, 15 pixels up and 13.5
        // down, which leaves room for the pupil of half height 12.
        cairo_curve_to(cr, x - 10, y - 20, x + 10, y - 20, x + 20, y);
        cairo_curve_to(cr, x + 10, y + 18, x - 10, y + 18, x - 20, y);
        cairo_close_path(cr);
        setColor(cr, c.eyes);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, hex(0x1A1A1E));
        cairo_stroke(cr);
        ellipse(cr, x, y, 4.5, 12);
        setColor(cr, hex(0x111114));
        cairo_fill(cr);
        circle(cr, x + 6, y - 6, 3.5);
        setColor(cr, pal::white);
        cairo_fill(cr);
    }
    // Nose, mouth and whiskers.
    const Rgb lineColor = c.fur.r + c.fur.g + c.fur.b < 0.6 ? hex(0xB8B8C0) : hex(0x3A2A2A);
    cairo_move_to(cr, 118, cy + 16);
    cairo_line_to(cr, 138, cy + 16);
    cairo_line_to(cr, 128, cy + 27);
    cairo_close_path(cr);
    setColor(cr, hex(0xE87A8E));
    cairo_fill(cr);
    cairo_move_to(cr, 128, cy + 27);
    cairo_line_to(cr, 128, cy + 34);
    cairo_move_to(cr, 112, cy + 36);
    cairo_curve_to(cr, 118, cy + 42, 126, cy + 40, 128, cy + 34);
    cairo_curve_to(cr, 130, cy + 40, 138, cy + 42, 144, cy + 36);
    strokeLine(cr, 2.5, lineColor);
    for (int side = -1; side <= 1; side += 2) {
        for (int k = -1; k <= 1; ++k) {
            // The whiskers start 5 pixels apart and end 14 apart, so they spread out like a fan.
            cairo_move_to(cr, 128 + side * 26, cy + 28 + k * 5);
            cairo_line_to(cr, 128 + side * 92, cy + 22 + k * 14);
        }
    }
    strokeLine(cr, 1.8, c.fur.r + c.fur.g + c.fur.b < 0.6 ? hex(0xDADAE0) : hex(0x4A4A50));

    // Collar.
    if (c.collar) {
        cairo_move_to(cr, 70, cy + 70);
        cairo_curve_to(cr, 100, cy + 86, 156, cy + 86, 186, cy + 70);
        strokeLine(cr, 10, c.collar == 1 ? hex(0xC8323F) : hex(0x2F6FC4));
        if (c.collar == 1) {
            // The middle of the collar curve is at cy + 82, so the bell centred at cy + 90 hangs
            // from its lower edge.
            circle(cr, 128, cy + 90, 10);
            fillWithOutline(cr, pal::gold, 2);
        } else {
            cairo_move_to(cr, 128, cy + 84);
            cairo_line_to(cr, 106, cy + 72);
            cairo_line_to(cr, 106, cy + 96);
            cairo_close_path(cr);
            cairo_move_to(cr, 128, cy + 84);
            cairo_line_to(cr, 150, cy + 72);
            cairo_line_to(cr, 150, cy + 96);
            cairo_close_path(cr);
            fillWithOutline(cr, hex(0x2F6FC4), 2);
        }
    }
    cairo_restore(cr);
    rim(cr);
}

// --- dogs --------------------------------------------------------------------------------------

struct Dog {
    // ears also colours the poodle's curls, and muzzle the snout under the nose.
    Rgb background, fur, ears, muzzle;
    int earStyle;  // 0 floppy, 1 upright, 2 big upright (corgi), 3 curly top (poodle)
    bool spots;    // dalmatian
    // When painting, this suppresses the blaze on the forehead; the dark snout of the hand-made
    // dog comes from its muzzle colour.
    bool darkMask; // pug
    bool tongue;
    Rgb eyes;
};

Dog handMadeDog(int i) {
    const Dog dogs[] = {
        {hex(0x9FC7E8), hex(0xE0AA5A), hex(0xC88A3A), hex(0xF2D09A), 0, false, false, true,
         hex(0x5A3A22)},
        {hex(0xF29C8B), hex(0xF6F4F0), hex(0x2A2A30), hex(0xFFFFFF), 0, true, false, false,
         hex(0x5A3A22)},
        {hex(0xA6D49F), hex(0xF4F0EA), hex(0x8A5A2A), hex(0xFFFFFF), 0, false, false, true,
         hex(0x5A3A22)},
        {hex(0xE8C79F), hex(0x8A909C), hex(0x6A707C), hex(0xF4F4F6), 1, false, false, false,
         hex(0x5AA8E8)},
        {hex(0xB9A6E8), hex(0xE2C292), hex(0x3A3030), hex(0x3A3030), 0, false, true, true,
         hex(0x3A2A1E)},
        {hex(0xF5D76E), hex(0xF2DCC4), hex(0xE8C8A8), hex(0xF8EADA), 3, false, false, false,
         hex(0x3A2A1E)},
        {hex(0x8FD1C9), hex(0xE8943A), hex(0xE8943A), hex(0xFFFFFF), 2, false, false, true,
         hex(0x5A3A22)},
        {hex(0xE8A6C8), hex(0x2E2A2A), hex(0x242020), hex(0x3E3838), 0, false, false, false,
         hex(0x6A4A2A)},
    };
    return dogs[i];
}

Dog dog(int i) {
    if (i < HAND_MADE) return handMadeDog(i);
    Dog d = handMadeDog((i * 3 + 2 * (i / HAND_MADE)) % HAND_MADE);
    d.background = comboBackdrop(2, i);
    // Coats of real dogs, and ears a shade darker.
    const Rgb coats[] = {hex(0xE0AA5A), hex(0xF6F4F0), hex(0x8A909C), hex(0xE2C292),
                         hex(0xF2DCC4), hex(0xE8943A), hex(0x2E2A2A), hex(0x8A5A2A),
                         hex(0xC8A070), hex(0x5A4030), hex(0xB8B0A8), hex(0xD86A3A)};
    // Uses the same stride and shading as the cats: a coat returns after twelve portraits in
    // another tone.
    d.fur = shade(coats[(i * 5) % 12], i / 12);
    // As with the cats' patches, the table entry can never be the one used for the fur, so the
    // ears contrast with the head.
    d.ears = darker(coats[(i * 7 + 3) % 12], 0.15);
    // Taken from the fur after shading, so this line has to follow the one that sets d.fur.
    d.muzzle = lighter(d.fur, 0.45);
    d.earStyle = (i + i / HAND_MADE) % 4;
    d.spots = i % 6 == 1;
    d.darkMask = i % 9 == 4;
    d.tongue = i % 2 == 0;
    d.eyes = handMadeDog((i * 5 + 2) % HAND_MADE).eyes;
    return d;
}

void paintDog(cairo_t* cr, const Dog& d) {
    backdrop(cr, d.background);
    cairo_save(cr);
    circle(cr, 128, 128, 124);
    cairo_clip(cr);
    const double cy = 132;
    ellipse(cr, 128, 270, 96, 72);
    fillWithOutline(cr, d.fur);
    // Upright ears go behind the head.
    if (d.earStyle == 1 || d.earStyle == 2) {
        // The bigger style moves the tips up and outwards by 1.3, while the feet of the ears stay
        // where the head will cover them.
        const double s = d.earStyle == 2 ? 1.3 : 1.0;
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 128 + side * 22, cy - 50);
            cairo_line_to(cr, 128 + side * 56 * s, cy - 104 * s);
            cairo_line_to(cr, 128 + side * 72, cy - 24);
            cairo_close_path(cr);
            fillWithOutline(cr, d.ears);
            cairo_move_to(cr, 128 + side * 34, cy - 46);
            cairo_line_to(cr, 128 + side * 55 * s, cy - 88 * s);
            cairo_line_to(cr, 128 + side * 62, cy - 32);
            cairo_close_path(cr);
            setColor(cr, hex(0xF2B6B4));
            cairo_fill(cr);
        }
    }
    // Head.
    ellipse(cr, 128, cy, 68, 64);
    // The outline call below consumes the path, so a copy is kept to clip the spots and the blaze
    // to the head, and is freed once they are done.
    cairo_path_t* headPath = cairo_copy_path(cr);
    fillWithOutline(cr, d.fur);
    cairo_save(cr);
    cairo_append_path(cr, headPath);
    cairo_clip(cr);
    if (d.spots) {
        // Position and radius of each spot in canvas coordinates. They do not depend on cy, so
        // they have to be moved by hand if the head is.
        const double spots[][3] = {{84, 96, 10}, {160, 84, 8}, {176, 130, 11}, {96, 150, 7},
                                   {140, 70, 6}, {70, 126, 6}, {150, 176, 7}};
        for (const auto& s : spots) circle(cr, s[0], s[1], s[2]);
        setColor(cr, hex(0x2A2A30));
        cairo_fill(cr);
    }
    // Floppy-eared dogs without spots or mask get the blaze if ears and fur differ; comparing the
    // red channel is enough to tell the colours of the table apart.
    if (d.ears.r != d.fur.r && d.earStyle == 0 && !d.darkMask && !d.spots) {
        // A blaze down the forehead for the beagle and the retriever's lighter face.
        cairo_move_to(cr, 120, cy - 64);
        cairo_curve_to(cr, 116, cy - 20, 110, cy, 100, cy + 30);
        cairo_line_to(cr, 156, cy + 30);
        cairo_curve_to(cr, 146, cy, 140, cy - 20, 136, cy - 64);
        setColor(cr, lighter(d.fur, 0.4), 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_path_destroy(headPath);
    if (d.earStyle == 3) { // poodle's curly top knot and ear puffs
        // Six overlapping curls run from x = 92 to 164.5, every other one 6 pixels lower. Together
        // with three puffs on each side they form one path, and their separate outlines give the
        // curly look.
        for (int k = 0; k < 6; ++k) circle(cr, 92 + k * 14.5, cy - 62 + (k % 2) * 6, 18);
        for (int side = -1; side <= 1; side += 2) {
            for (int k = 0; k < 3; ++k) circle(cr, 128 + side * 70, cy - 10 + k * 22, 17);
        }
        fillWithOutline(cr, d.ears, 2);
    }
    // Floppy ears hang in front of the head's sides.
    if (d.earStyle == 0) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 128 + side * 40, cy - 58);
            cairo_curve_to(cr, 128 + side * 96, cy - 60, 128 + side * 96, cy + 20, 128 + side * 80,
                           cy + 50);
            cairo_curve_to(cr, 128 + side * 70, cy + 62, 128 + side * 56, cy + 40, 128 + side * 58,
                           cy + 10);
            cairo_curve_to(cr, 128 + side * 56, cy - 20, 128 + side * 50, cy - 40, 128 + side * 40,
                           cy - 58);
            cairo_close_path(cr);
            fillWithOutline(cr, d.ears);
        }
    }
    // Muzzle, nose, eyes, mouth.
    ellipse(cr, 128, cy + 32, 38, 28);
    fillWithOutline(cr, d.muzzle, 2);
    // Passing false leaves out the whites, and the iris lies directly on the fur.
    roundEyes(cr, cy - 12, 28, 9, d.eyes, false);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 128 + side * 18, cy - 30);
        cairo_curve_to(cr, 128 + side * 24, cy - 36, 128 + side * 34, cy - 36, 128 + side * 40,
                       cy - 30);
        strokeLine(cr, 4, darker(d.fur, 0.4));
    }
    ellipse(cr, 128, cy + 18, 15, 11);
    setColor(cr, hex(0x1E1A1A));
    cairo_fill(cr);
    ellipse(cr, 123, cy + 14, 5, 3);
    setColor(cr, pal::white, 0.6);
    cairo_fill(cr);
    if (d.tongue) {
        // The tongue comes before the line of the mouth, which is then drawn over its upper edge.
        cairo_move_to(cr, 118, cy + 42);
        cairo_curve_to(cr, 116, cy + 66, 140, cy + 66, 138, cy + 42);
        cairo_close_path(cr);
        fillWithOutline(cr, hex(0xE8707E), 2);
    }
    cairo_move_to(cr, 128, cy + 29);
    cairo_line_to(cr, 128, cy + 40);
    cairo_move_to(cr, 108, cy + 40);
    cairo_curve_to(cr, 116, cy + 48, 124, cy + 46, 128, cy + 40);
    cairo_curve_to(cr, 132, cy + 46, 140, cy + 48, 148, cy + 40);
    strokeLine(cr, 3, hex(0x2A2020));
    // Collar and tag.
    cairo_move_to(cr, 66, cy + 84);
    cairo_curve_to(cr, 100, cy + 100, 156, cy + 100, 190, cy + 84);
    // The collar is chosen to contrast with the backdrop: a strong red channel gives a blue one.
    // Backdrop 0xF29C8B has red at about 0.95 and gets blue, 0x9FC7E8 has 0.62 and gets red.
    strokeLine(cr, 11, d.background.r > 0.8 ? hex(0x2F6FC4) : hex(0xC8323F));
    circle(cr, 128, cy + 104, 9);
    fillWithOutline(cr, pal::gold, 2);
    cairo_restore(cr);
    rim(cr);
}

} // namespace

// Appends the portraits group by group and leaves what out already holds. Nothing is drawn here:
// each entry carries a function that works out the portrait's parameters and paints it when
// called, with the same result each time.
void addFaces(std::vector<Picture>& out) {
    for (int g = 0; g < 5; ++g) {
        for (int i = 0; i < FACES_PER_GROUP; ++i) {
            std::function<void(cairo_t*)> paint;
            switch (g) {
            // i is captured by value because the function is called after the loop has moved on; a
            // reference would no longer be valid. The number passed to paintPerson has to match
            // the case, since it selects accessories and backdrop.
            case 0: paint = [i](cairo_t* cr) { paintPerson(cr, woman(i), 0); }; break;
            case 1: paint = [i](cairo_t* cr) { paintCat(cr, cat(i)); }; break;
            case 2: paint = [i](cairo_t* cr) { paintDog(cr, dog(i)); }; break;
            case 3: paint = [i](cairo_t* cr) { paintPerson(cr, man(i), 3); }; break;
            default: paint = [i](cairo_t* cr) { paintPerson(cr, president(i), 4); }; break;
            }
            // The name joins the group and the number, such as a final "_0" for its first
            // portrait. FACE_GROUPS is indexed by the same g as the switch, so its order has to
            // agree with the cases.
            out.push_back({std::string("face_") + FACE_GROUPS[g] + "_" + std::to_string(i), FACE,
                           FACE, "faces", paint});
        }
    }
}

} // namespace marrowby::art
