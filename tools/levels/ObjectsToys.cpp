// Toys and party things.
#include <algorithm>
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Local y grows downward, so a figure stands on y = 0 and rises into negative y. Shape, FillOnly,
// Stroke and Patterned all consume the current path, so the order of calls is the stacking order:
// feet, body, belly, arms, ears, head, face. Two circles can share one call because Circle opens
// its own subpath.
void Teddy(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color fur = it.c[0], light = Lighter(it.c[0], 0.45);
    p.Shadow(0, -2, 40, 5);
    Circle(cr, -26, -10, 12);
    Circle(cr, 26, -10, 12);
    p.Shape(fur);
    Ellipse(cr, 0, -30, 28, 30);
    p.Shape(fur, -60, 0);
    Ellipse(cr, 0, -26, 16, 18);
    p.FillOnly(light);
    Circle(cr, -30, -40, 10);
    Circle(cr, 30, -40, 10);
    p.Shape(fur);
    Circle(cr, -20, -88, 10);
    Circle(cr, 20, -88, 10);
    p.Shape(fur);
    Circle(cr, -20, -88, 5);
    Circle(cr, 20, -88, 5);
    p.FillOnly(light);
    // The head comes after the ears because it has to cover their roots. An ear centre lies about
    // 25.6 units from the head centre, so the two radii, 22 and 10, overlap by roughly 6 units.
    Circle(cr, 0, -72, 22);
    p.Shape(fur, -94, -50);
    Ellipse(cr, 0, -64, 10, 8);
    p.FillOnly(light);
    Ellipse(cr, 0, -67, 4, 3);
    p.FillOnly(p.ink);
    Circle(cr, -8, -76, 2.8);
    Circle(cr, 8, -76, 2.8);
    p.FillOnly(p.ink);
    // Both triangles meet at (0, -50) and are painted by one Shape call, so the knot needs no
    // separate part.
    if (it.details & 1) {  // bow tie
        cairo_move_to(cr, 0, -50);
        cairo_line_to(cr, -14, -57);
        cairo_line_to(cr, -14, -43);
        cairo_close_path(cr);
        cairo_move_to(cr, 0, -50);
        cairo_line_to(cr, 14, -57);
        cairo_line_to(cr, 14, -43);
        cairo_close_path(cr);
        p.Shape(it.c[1]);
    }
}

// Rows are laid from the ground up, and each block is finished before the next one starts. The
// count is raised to at least 2, so the division by bottom is never by zero.
void Blocks(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    int n = std::max(2, it.count);
    Color cols[3] = {it.c[0], it.c[1], it.c[2]};
    // A pyramid of n blocks: bottom row of ceil(n/2).
    int bottom = (n + 1) / 2;
    // The side shrinks so that the bottom row stays within 96 units. Six blocks give bottom = 3
    // and a side of 32, in rows of 3, 2 and 1. With bottom = 2 the cap of 34 applies instead of
    // 48.
    double s = std::min(34.0, 96.0 / bottom);
    int placed = 0;
    for (int row = 0; placed < n; ++row) {
        int inRow = std::min(bottom - row, n - placed);
        if (inRow <= 0) break;
        // Each row is centred on x = 0 by itself, so a row of two blocks with side 34 starts at
        // -34.
        double x0 = -inRow * s / 2;
        for (int i = 0; i < inRow; ++i, ++placed) {
            double x = x0 + i * s, y = -(row + 1) * s;
            RoundRect(cr, x + 1, y + 1, s - 2, s - 2, 4);
            // The index uses placed, not i, so the colour cycle runs on from one row into the
            // next. With variant 0 and six blocks the rows take colours 0 1 2, then 0 1, then 2.
            // The variant must not be negative, since % keeps the sign.
            Color c = cols[(placed + it.variant) % 3];
            // The gradient spans this block alone, so every block is lit from its own top edge.
            p.Shape(c, y, y + s);
            RoundRect(cr, x + s * 0.22, y + s * 0.22, s * 0.56, s * 0.56, 3);
            p.Stroke(Lighter(c, 0.55), 2.5);
        }
    }
}

// The ball is centred on the origin. Its markings are clipped to the disc, and the rim, star and
// shine go on after the clip is lifted.
void Ball(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Circle(cr, 0, 0, 46);
    p.Shape(it.c[0], -46, 46);
    cairo_save(cr);
    // The clip radius is one unit less than the ball's, which keeps the markings from spilling
    // past the rim. The save and restore around it are needed because a cairo clip can only be
    // narrowed, not widened.
    Circle(cr, 0, 0, 45);
    cairo_clip(cr);
    cairo_new_path(cr);
    if (it.variant % 2 == 0) {
        for (int i = 0; i < 3; ++i) {
            // Cairo transforms points as they are added, so the restore undoes the rotation but
            // leaves the rotated ellipse in the path for FillOnly. The three ellipses sit 120
            // degrees apart, and later ones cover earlier ones where they meet near the centre.
            cairo_save(cr);
            cairo_rotate(cr, i * 2 * kPi / 3);
            Ellipse(cr, 0, -30, 18, 40);
            cairo_restore(cr);
            p.FillOnly(i == 0 ? it.c[1] : i == 1 ? it.c[2] : Rgb(0xffffff));
        }
    } else {
        cairo_rectangle(cr, -50, -12, 100, 24);
        p.FillOnly(it.c[1]);
    }
    cairo_restore(cr);
    // The markings may have painted over the inner part of the outline that Shape drew, so the rim
    // is stroked again on top.
    Circle(cr, 0, 0, 46);
    p.Stroke(p.OutlineOf(it.c[0]), p.ow);
    if (it.details & 1) {
        Star(cr, 0, 0, 14, 6, 5);
        p.FillOnly(Rgb(0xffffff));
    }
    p.Shine(-18, -20, 12, 8, 0.4);
}

// The side fins are painted first so that the hull hides their inner edges at x = 14 and -14. The
// triangle under the hull ends at (0, 0), the lowest point of the figure.
void Rocket(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // s takes the values -1 and 1 and mirrors the x coordinates, so one set of points serves both
    // sides. The same loop form appears in other functions here.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 14, -30);
        cairo_line_to(cr, s * 30, -4);
        cairo_line_to(cr, s * 14, -10);
        cairo_close_path(cr);
        p.Shape(it.c[1]);
    }
    cairo_move_to(cr, 0, -100);
    cairo_curve_to(cr, 24, -80, 20, -30, 16, -10);
    cairo_line_to(cr, -16, -10);
    cairo_curve_to(cr, -20, -30, -24, -80, 0, -100);
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -100, -10);
    Circle(cr, 0, -62, 9);
    p.Shape(Rgb(0x9fd8ff));
    cairo_move_to(cr, -10, -10);
    cairo_line_to(cr, 10, -10);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    p.Shape(Rgb(0xffa62e));
    if (it.details & 1) {
        // The tip starts at the hull's own top point and its sides follow the hull's curve only
        // approximately, so a change to the hull outline needs a matching change here.
        cairo_move_to(cr, 0, -100);
        cairo_curve_to(cr, 10, -92, 14, -86, 15, -80);
        cairo_line_to(cr, -15, -80);
        cairo_curve_to(cr, -14, -86, -10, -92, 0, -100);
        cairo_close_path(cr);
        p.Shape(it.c[1]);
    }
}

// The duck faces right. The head is painted over the body, and the beak over the head, so that its
// straight back edge at x = 34 sits on the face.
void Duck(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -44, -30);
    cairo_curve_to(cr, -50, -4, -30, 0, 0, 0);
    cairo_curve_to(cr, 34, 0, 44, -14, 40, -30);
    cairo_curve_to(cr, 20, -24, 0, -26, -20, -30);
    cairo_curve_to(cr, -30, -34, -40, -40, -44, -30);
    cairo_close_path(cr);
    p.Shape(it.c[0], -40, 0);
    Circle(cr, 18, -52, 20);
    p.Shape(it.c[0], -72, -32);
    cairo_move_to(cr, 34, -52);
    cairo_curve_to(cr, 48, -54, 54, -48, 50, -44);
    cairo_curve_to(cr, 44, -42, 38, -44, 34, -44);
    cairo_close_path(cr);
    p.Shape(it.c[1]);
    Circle(cr, 22, -58, 3.2);
    p.FillOnly(p.ink);
    // This path has no close call. Its second curve ends at the starting point (-16, -24), so the
    // outline still meets.
    cairo_move_to(cr, -16, -24);
    cairo_curve_to(cr, -6, -36, 14, -30, 12, -16);
    cairo_curve_to(cr, 2, -12, -12, -14, -16, -24);
    p.Shape(Darker(it.c[0], 0.08));
    if (it.details & 1) {  // sailor hat
        cairo_move_to(cr, 2, -68);
        cairo_curve_to(cr, 4, -84, 32, -84, 34, -68);
        cairo_close_path(cr);
        p.Shape(Rgb(0x3a6ad4));
    }
}

// The string goes down first, so the sail covers its top end, which starts at y = 10, just above
// the sail's lower corner at y = 12.
void Kite(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, 0, 10);
    cairo_curve_to(cr, -10, 24, 14, 32, 0, 48);
    p.Stroke(Rgb(0x6a5a6a), 2);
    double xy[] = {0, -48, 30, -10, 0, 12, -30, -10};
    Polygon(cr, xy, 4);
    p.Patterned(it.c[0], it.pattern, -48, 12);
    // Two triangles, the upper right and the lower left quarter, are tinted in one fill. They go
    // over the pattern, so a patterned kite shows its pattern in the other two quarters only.
    cairo_move_to(cr, 0, -48);
    cairo_line_to(cr, 30, -10);
    cairo_line_to(cr, 0, -10);
    cairo_close_path(cr);
    cairo_move_to(cr, 0, -10);
    cairo_line_to(cr, -30, -10);
    cairo_line_to(cr, 0, 12);
    cairo_close_path(cr);
    p.FillOnly(it.c[1]);
    for (int i = 0; i < 3; ++i) {
        // The bows sit at y = 22, 32 and 42, which keeps them on the string, whose end is at y =
        // 48.
        double y = 22 + i * 10;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, -7, y - 4);
        cairo_line_to(cr, -7, y + 4);
        cairo_close_path(cr);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 7, y - 4);
        cairo_line_to(cr, 7, y + 4);
        cairo_close_path(cr);
        p.FillOnly(it.c[2]);
    }
}

// The string is painted before the body and the knot after it, so the knot covers the place where
// they join. The shine comes last because it must lie over the pattern and the heart.
void Balloon(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, 0, 8);
    cairo_curve_to(cr, -8, 22, 8, 34, -2, 50);
    p.Stroke(Rgb(0x7a6a7a), 1.8);
    cairo_move_to(cr, 0, 4);
    cairo_curve_to(cr, -30, -4, -30, -50, 0, -50);
    cairo_curve_to(cr, 30, -50, 30, -4, 0, 4);
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -50, 4);
    cairo_move_to(cr, 0, 3);
    cairo_line_to(cr, -5, 10);
    cairo_line_to(cr, 5, 10);
    cairo_close_path(cr);
    p.Shape(it.c[0]);
    if (it.details & 1) {
        Heart(cr, 0, -24, 8);
        p.FillOnly(Lighter(it.c[0], 0.6));
    }
    p.Shine(-10, -34, 5, 9, 0.45);
}

// Box, lid, ribbon and bow are stacked in that order, so the ribbon runs unbroken across the edge
// of the lid.
void Gift(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 40, 5);
    RoundRect(cr, -36, -58, 72, 58, 4);
    p.Patterned(it.c[0], it.pattern, -58, 0);
    RoundRect(cr, -40, -70, 80, 16, 4);
    p.Shape(Lighter(it.c[0], 0.1));
    cairo_rectangle(cr, -7, -70, 14, 70);
    p.Shape(it.c[1]);
    // This bit works the other way round from the usual: setting it takes the bow away. Details 0
    // gives a bow, 1 neither extra, 2 a bow with dots, and 3 dots alone.
    if (!(it.details & 1)) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, 0, -70);
            cairo_curve_to(cr, s * 10, -96, s * 32, -92, s * 22, -76);
            cairo_curve_to(cr, s * 16, -70, s * 6, -70, 0, -70);
            cairo_close_path(cr);
            p.Shape(it.c[1]);
        }
    }
    if (it.details & 2) {
        for (int i = 0; i < 4; ++i) {
            // The centres come out as (-22, -40), (18, -40), (-26, -18) and (14, -18). With radius
            // 4 they all stay clear of the ribbon, which covers x from -7 to 7.
            Circle(cr, -22 + (i % 2) * 40 - (i / 2) * 4, -40 + (i / 2) * 22, 4);
            p.FillOnly(Lighter(it.c[0], 0.6));
        }
    }
}

// The cone is painted whole, then bands are laid over it inside a clip, and the ball at y = -88
// finally covers the point of the cone at y = -84.
void PartyHat(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -34, 0);
    cairo_line_to(cr, 0, -84);
    cairo_line_to(cr, 34, 0);
    cairo_curve_to(cr, 12, 6, -12, 6, -34, 0);
    cairo_close_path(cr);
    p.Shape(it.c[0], -84, 0);
    cairo_save(cr);
    // The clip follows the cone's straight sides and stops at y = 0, so the bands, drawn as plain
    // rectangles 80 wide, are trimmed to the narrowing shape.
    cairo_move_to(cr, -34, 0);
    cairo_line_to(cr, 0, -84);
    cairo_line_to(cr, 34, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // y takes the values -14, -34, -54 and -74. The four bands do not overlap, so a single
        // fill after the loop paints them all.
        double y = -14 - i * 20;
        cairo_rectangle(cr, -40, y - 5, 80, 8);
    }
    p.FillOnly(it.c[1]);
    cairo_restore(cr);
    Circle(cr, 0, -88, 10);
    p.Shape(it.c[2]);
}

void Drum(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 46, 5);
    cairo_rectangle(cr, -42, -60, 84, 52);
    p.Patterned(it.c[0], it.pattern, -60, -8);
    for (int i = 0; i < 5 && it.pattern == 0; ++i) {
        double x = -42 + i * 21;
        p.Line(x, -56, x + 21, -12, Rgb(0xfff2c8), 3);
    }
    // The two ellipses turn the flat rectangle into a cylinder: the lower one reaches down to y =
    // 0, and the upper one hides the straight top edge at y = -60.
    Ellipse(cr, 0, -8, 42, 8);
    p.Shape(it.c[1]);
    Ellipse(cr, 0, -60, 42, 10);
    p.Shape(Rgb(0xf8f2ea));
    if (it.details & 1) {
        p.Line(-20, -66, -46, -96, Rgb(0xc08a5a), 5);
        p.Line(20, -66, 46, -96, Rgb(0xc08a5a), 5);
    }
}

// Parts overlap from the ground up. The body ends at y = -10 and so covers the top 2 units of the
// legs, and the head's lower edge meets the body at y = -54.
void Robot(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 32, 4);
    cairo_rectangle(cr, -18, -12, 12, 12);
    cairo_rectangle(cr, 6, -12, 12, 12);
    p.Shape(Darker(it.c[0], 0.2));
    RoundRect(cr, -28, -54, 56, 44, 8);
    p.Shape(it.c[0], -54, -10);
    RoundRect(cr, -14, -44, 28, 16, 4);
    p.Shape(it.c[1]);
    RoundRect(cr, -24, -88, 48, 34, 10);
    p.Shape(it.c[0], -88, -54);
    Circle(cr, -10, -72, 6);
    Circle(cr, 10, -72, 6);
    p.Shape(Rgb(0xfff6c0));
    p.Line(0, -88, 0, -96, p.OutlineOf(it.c[0]), 3);
    Circle(cr, 0, -97, 4);
    p.Shape(it.c[2]);
    if (it.details & 1) {
        RoundRect(cr, -40, -52, 10, 30, 5);
        RoundRect(cr, 30, -52, 10, 30, 5);
        p.Shape(Darker(it.c[0], 0.1));
    }
}

// The cord is stroked first and the flags hang over it. Nine flags over 300 units are 33.3 apart
// and 26 wide, which leaves a gap of about 7.
void Bunting(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -150, -40);
    cairo_curve_to(cr, -60, 0, 60, 0, 150, -40);
    p.Stroke(Rgb(0x7a6a7a), 2);
    int n = 9;
    Color cols[3] = {it.c[0], it.c[1], it.c[2]};
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        double x = -150 + 300 * t;
        // This parabola has the same y for a given t as the cord's curve, while x differs
        // slightly, so flags stay close to the cord. The middle flag has t = 0.5 and y = -10, and
        // the first has t of about 0.056 and y of about -33.7. If the cord's sag changes, the 30
        // has to change with it.
        double y = -40 + 30 * (1 - (2 * t - 1) * (2 * t - 1)) * 1.0;
        cairo_move_to(cr, x - 13, y);
        cairo_line_to(cr, x + 13, y);
        cairo_line_to(cr, x, y + 34);
        cairo_close_path(cr);
        p.Shape(cols[i % 3]);
    }
}

void Confetti(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color cols[3] = {it.c[0], it.c[1], it.c[2]};
    for (int i = 0; i < 14; ++i) {
        // The scatter is arithmetic, not random, so one variant always gives the same picture.
        // Offsets stay in -40 to 39 for a variant that is not negative. Piece 3 with variant 1 has
        // x = -40 + 94 % 80 = -26 and y = -40 + 64 = 24. As 29 and 17 share no factor with 80, no
        // two pieces share an x or a y.
        double x = -40 + (i * 29 + it.variant * 7) % 80, y = -40 + (i * 17 + it.variant * 13) % 80;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, i * 0.9);
        cairo_rectangle(cr, -5, -2.5, 10, 5);
        // The restore comes before the fill: the path keeps the moved and turned rectangle, and
        // the next piece starts from the untouched transform.
        cairo_restore(cr);
        p.FillOnly(cols[i % 3]);
    }
}

// The ring is split in two so that it seems to pass round the planet: the far half is painted
// before the disc and the near half after it.
void Planet(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    bool ring = it.details & 1;
    if (ring) {
        cairo_save(cr);
        cairo_scale(cr, 1, 0.32);
        cairo_new_sub_path(cr);
        // With y pointing down, angles from pi to two pi trace the upper half of the ring, which
        // is the far side.
        cairo_arc(cr, 0, 0, 58, kPi, 2 * kPi);
        // The squashed scale must be gone before the stroke, or the line would be thinned along
        // with the ring instead of staying 7 units wide.
        cairo_restore(cr);
        p.Stroke(it.c[1], 7);
    }
    Circle(cr, 0, 0, 36);
    p.Shape(it.c[0], -36, 36);
    cairo_save(cr);
    Circle(cr, 0, 0, 35);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        // The variant moves all three bands down by 0, 3 or 6 units. Variant 1 puts them at -17, 1
        // and 19.
        double y = -20 + i * 18 + (it.variant % 3) * 3;
        cairo_rectangle(cr, -40, y, 80, 6);
    }
    p.FillOnly(WithAlpha(Lighter(it.c[0], 0.35), 0.8));
    cairo_restore(cr);
    if (ring) {
        cairo_save(cr);
        cairo_scale(cr, 1, 0.32);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 58, 0, kPi);
        cairo_restore(cr);
        p.Stroke(it.c[1], 7);
    }
    p.Shine(-14, -14, 9, 6, 0.3);
}

// The dome is painted first so that the saucer hides its flat base. The pale trapezoid below is
// translucent and comes last, overlapping the saucer's lower edge by 2 units.
void Ufo(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -22, -2);
    cairo_curve_to(cr, -22, -36, 22, -36, 22, -2);
    cairo_close_path(cr);
    p.Shape(Rgb(0xbfe8ff));
    Ellipse(cr, 0, 4, 60, 16);
    p.Shape(it.c[0], -12, 20);
    int n = std::max(3, it.count);
    for (int i = 0; i < n; ++i) {
        // The lights spread evenly from -44 to 44. The minimum of 3 set above keeps n - 1 from
        // being zero. Five lights are 22 apart.
        double x = -44 + 88.0 * i / (n - 1);
        Circle(cr, x, 6, 4);
        p.FillOnly(it.c[1]);
    }
    if (it.details & 1) {
        cairo_move_to(cr, -20, 18);
        cairo_line_to(cr, 20, 18);
        cairo_line_to(cr, 36, 46);
        cairo_line_to(cr, -36, 46);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 0.7, 0.45);
        cairo_fill(cr);
    }
}

// A lumpy rock adrift. count: craters on its face.
void Asteroid(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    static const double r[] = {44, 38, 46, 40, 36, 45, 39, 42};
    // The variant picks where in the radius table the outline starts, so the eight variants are
    // one set of bumps turned to different positions.
    int k = it.variant % 8;
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4, rr = r[(i + k) % 8];
        double x = std::cos(a) * rr * 1.2, y = std::sin(a) * rr * 0.95;
        if (i == 0) cairo_move_to(cr, x, y);
        else {
            // Each side bulges because both control points sit at one spot, halfway in angle and 6
            // units beyond the mean radius of its two corners. For k = 0 and i = 1 the radii 38
            // and 44 give 47. Adding 7 before the modulo reaches the previous corner without a
            // negative index.
            double am = a - kPi / 8, rm = (rr + r[(i + k + 7) % 8]) / 2 + 6;
            cairo_curve_to(cr, std::cos(am) * rm * 1.2, std::sin(am) * rm * 0.95, std::cos(am) * rm * 1.2,
                           std::sin(am) * rm * 0.95, x, y);
        }
    }
    // The last side runs from corner 7 back to corner 0. It uses a fixed radius of 50 in place of
    // the mean plus 6, and it ends at angle 0, where the point is simply r[k] * 1.2 and 0.
    cairo_curve_to(cr, std::cos(-kPi / 8) * 50 * 1.2, std::sin(-kPi / 8) * 50 * 0.95, std::cos(-kPi / 8) * 50 * 1.2,
                   std::sin(-kPi / 8) * 50 * 0.95, r[k] * 1.2, 0);
    cairo_close_path(cr);
    p.Shape(it.c[0], -44, 44);
    static const double pits[][3] = {{-18, -12, 11}, {16, 10, 9}, {20, -20, 7}, {-22, 18, 7}, {2, 2, 6}};
    // The upper limit is the number of rows in pits, so it must grow along with the table. Pits
    // are taken in table order, so a higher count adds pits without moving the earlier ones.
    int n = std::clamp(it.count, 1, 5);
    for (int i = 0; i < n; ++i) {
        Ellipse(cr, pits[i][0], pits[i][1], pits[i][2] * 1.2, pits[i][2]);
        p.Shape(Darker(it.c[0], 0.28));
    }
    p.Shine(-20, -26, 12, 6, 0.3);
}

// A star with a tail, flying up to the right. details: 1 a second, thinner tail.
void Comet(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, 36, -22);
    cairo_curve_to(cr, 0, -26, -40, -6, -80, 30);
    cairo_curve_to(cr, -30, 20, 10, 10, 38, 6);
    cairo_close_path(cr);
    p.FillOnly(WithAlpha(it.c[1], 0.75));
    if (it.details & 1) {
        cairo_move_to(cr, 30, -30);
        cairo_curve_to(cr, -10, -40, -50, -34, -84, -12);
        cairo_curve_to(cr, -44, -22, -6, -20, 26, -14);
        cairo_close_path(cr);
        p.FillOnly(WithAlpha(Lighter(it.c[1], 0.3), 0.7));
    }
    // The rotation of -70 degrees instead of the default -90 tips the star 20 degrees clockwise,
    // leaning it towards the upper right.
    Star(cr, 44, -8, 22, 11, 5, -70);
    p.Shape(it.c[0]);
    Circle(cr, 42, -8, 6);
    p.FillOnly(Rgb(0xffffff));
}

// A body with two solar wings. count: panes on each wing; details: 1 a dish.
void Satellite(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    int n = std::clamp(it.count, 2, 4);
    // Each wing is 64 units long whatever the count, from -84 to -20 and from 20 to 84. Four panes
    // get 16 units each and are drawn 14 wide, so the boom shows in the gaps.
    double pw = 64.0 / n;
    p.Line(-84, 0, 84, 0, Rgb(0x9aa2b8), 4);
    for (int s = -1; s <= 1; s += 2)
        for (int i = 0; i < n; ++i) {
            double x0 = s < 0 ? -84 + i * pw : 20 + i * pw;
            cairo_rectangle(cr, x0, -16, pw - 2, 32);
            p.Shape(it.c[1], -16, 16);
        }
    RoundRect(cr, -20, -24, 40, 48, 6);
    p.Patterned(it.c[0], it.pattern, -24, 24);
    Circle(cr, 0, -6, 7);
    p.Shape(Rgb(0x9fd8ff));
    if (it.details & 1) {
        p.Line(0, -24, 0, -36, Rgb(0x9aa2b8), 3);
        cairo_new_sub_path(cr);
        // From 0 to pi the arc traces the lower half of the circle, so the dish opens upwards. It
        // reaches down to y = -26 and covers the upper part of the mast.
        cairo_arc(cr, 0, -42, 16, 0, kPi);
        cairo_close_path(cr);
        p.Shape(Rgb(0xe8ecf4));
    }
}

// A pit in moon ground, seen from low down. details: 1 a rock inside.
void Crater(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Ellipse(cr, 0, -22, 104, 22);
    p.Shape(Lighter(it.c[0], 0.12), -44, 0);
    Ellipse(cr, 0, -20, 82, 14);
    p.Shape(Darker(it.c[0], 0.3), -34, -6);
    if (it.details & 1) {
        Ellipse(cr, 20, -20, 18, 10);
        p.Shape(it.c[0]);
    }
}

// A small round visitor on legs. count: eyes; details: 1 a waving arm.
void Alien(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 28, 4);
    for (int s = -1; s <= 1; s += 2) {
        RoundRect(cr, s * 14 - 5, -22, 10, 22, 4);
        p.Shape(Darker(it.c[0], 0.15));
    }
    p.Line(-8, -80, -18, -98, p.OutlineOf(it.c[0]), 3);
    p.Line(8, -80, 18, -98, p.OutlineOf(it.c[0]), 3);
    Circle(cr, -18, -98, 5);
    Circle(cr, 18, -98, 5);
    p.Shape(it.c[1]);
    if (it.details & 1) {
        // The arm is one curve stroked twice, 10 wide in the outline colour and then 5 wide in the
        // fill, which leaves an edge of 2.5 on each side. The curve is built again because Stroke
        // clears the path.
        cairo_move_to(cr, 24, -46);
        cairo_curve_to(cr, 36, -52, 40, -66, 38, -76);
        p.Stroke(p.OutlineOf(it.c[0]), 10);
        cairo_move_to(cr, 24, -46);
        cairo_curve_to(cr, 36, -52, 40, -66, 38, -76);
        p.Stroke(it.c[0], 5);
    }
    Ellipse(cr, 0, -50, 32, 36);
    p.Patterned(it.c[0], it.pattern, -86, -14);
    int n = std::clamp(it.count, 1, 3);
    for (int i = 0; i < n; ++i) {
        // A single eye is centred, which also avoids dividing by zero. Two eyes stand at -14 and
        // 14, three at -14, 0 and 14.
        double x = n == 1 ? 0 : -14 + 28.0 * i / (n - 1);
        Circle(cr, x, -62, n == 1 ? 11 : 8);
        p.Shape(Rgb(0xffffff));
        Circle(cr, x + 1, -61, n == 1 ? 5 : 3.5);
        p.FillOnly(p.ink);
    }
    cairo_new_sub_path(cr);
    // The arc passes through the lower part of the circle and is left open, so stroking it gives a
    // smile rather than a closed shape.
    cairo_arc(cr, 0, -42, 9, 0.15 * kPi, 0.85 * kPi);
    p.Stroke(p.OutlineOf(it.c[0]), 3);
}

}  // namespace

// The fifth value of each row equals the details bits its function tests, such as 3 for the gift,
// which tests 1 and 2. The two after it bound the count where a function reads one, and are 0
// elsewhere. The second value roughly follows the drawn width in hundreds of units: the bunting
// spans 300 and has 3.05. Kinds with Anchor::Bottom are drawn up from y = 0, the others around the
// origin. Keep these in step with the drawing code.
std::vector<Kind> ToyKinds() {
    return {
        {"teddy", 0.85, Anchor::Bottom, false, 1, 0, 0, Teddy},
        {"blocks", 1.05, Anchor::Bottom, false, 0, 3, 6, Blocks},
        {"ball", 0.95, Anchor::Centre, false, 1, 0, 0, Ball},
        {"rocket", 0.62, Anchor::Bottom, false, 1, 0, 0, Rocket},
        {"duck", 1.05, Anchor::Bottom, true, 1, 0, 0, Duck},
        {"kite", 0.65, Anchor::Centre, false, 0, 0, 0, Kite},
        {"balloon", 0.62, Anchor::Centre, false, 1, 0, 0, Balloon},
        {"gift", 0.85, Anchor::Bottom, false, 3, 0, 0, Gift},
        {"partyhat", 0.72, Anchor::Bottom, false, 0, 0, 0, PartyHat},
        {"drum", 1.0, Anchor::Bottom, false, 1, 0, 0, Drum},
        {"robot", 0.85, Anchor::Bottom, false, 1, 0, 0, Robot},
        {"bunting", 3.05, Anchor::Centre, false, 0, 0, 0, Bunting},
        {"confetti", 0.95, Anchor::Centre, false, 0, 0, 0, Confetti},
        {"planet", 1.25, Anchor::Centre, false, 1, 0, 0, Planet},
        {"ufo", 1.3, Anchor::Centre, false, 1, 3, 5, Ufo},
        {"asteroid", 1.2, Anchor::Centre, false, 0, 1, 5, Asteroid},
        {"comet", 1.7, Anchor::Centre, true, 1, 0, 0, Comet},
        {"satellite", 1.75, Anchor::Centre, false, 1, 2, 4, Satellite},
        {"crater", 2.1, Anchor::Bottom, false, 1, 0, 0, Crater},
        {"alien", 0.8, Anchor::Bottom, true, 1, 1, 3, Alien},
    };
}

}  // namespace tools::pict
