// Outdoor objects: trees, plants, sky things, houses, fences.
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

// Draws outdoor objects with cairo and hands them out as a table from NatureKinds. The function in
// a row builds paths in local coordinates and paints them through the Pen, taking colours, counts
// and optional parts from the Item. Plants and buildings stand on y = 0 and grow towards negative
// y, while things in the sky are drawn around the origin. Parts are painted from back to front, so
// moving a block changes what hides what. Rotated or mirrored parts are enclosed in save and
// restore, so the next part starts from the item's own frame.
constexpr double kPi = 3.14159265358979323846;
const Color kTrunk = Rgb(0x8a5a3c);
const Color kWhite = Rgb(0xffffff);

// Shapes a trunk that narrows from w at the ground to half of w at the top. The top is a height
// above the ground and so must be negative: Tree passes -48 and 16, giving a trunk 16 wide below
// and 8 above.
void Trunk(const Pen& p, double top, double w, Color c) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -w * 0.5, 0);
    cairo_curve_to(cr, -w * 0.35, top * 0.5, -w * 0.3, top * 0.8, -w * 0.25, top);
    cairo_line_to(cr, w * 0.25, top);
    cairo_curve_to(cr, w * 0.3, top * 0.8, w * 0.35, top * 0.5, w * 0.5, 0);
    cairo_close_path(cr);
    p.Shape(c, top, 0);
}

// Round leafy tree. details: 1 fruit, 2 hollow with a bird house look.
void Tree(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 42, 7);
    // The trunk goes in before the foliage, whose blobs reach down to about y = -36 and cover its
    // top.
    Trunk(p, -48, 16, Mix(kTrunk, it.c[1], 0.3));
    // The arrays hold x, y and radius for each blob: 12 numbers for four, 9 for three and 18 for
    // six. The counts passed to Blobs must change along with them.
    double c3[] = {-22, -58, 24, 20, -60, 25, 0, -76, 26, -6, -56, 22};
    double c4[] = {0, -66, 34, -20, -52, 18, 20, -52, 18};
    double c5[] = {-18, -70, 22, 16, -72, 22, 0, -84, 16, -26, -54, 16, 26, -54, 16, 0, -56, 20};
    if (it.variant % 3 == 0) p.Blobs(c3, 4, it.c[0], -100, -36);
    else if (it.variant % 3 == 1) p.Blobs(c4, 3, it.c[0], -100, -34);
    else p.Blobs(c5, 6, it.c[0], -100, -36);
    p.Shine(-14, -82, 10, 6, 0.25);
    if (it.details & 1) {
        double fx[] = {-20, 14, -4, 22, -26, 6, 8};
        double fy[] = {-62, -70, -80, -56, -52, -58, -90};
        // A count of 8 wraps to 0 and is raised to 3, so there are between three and seven fruits.
        int n = std::max(3, it.count % 8);
        // The second test ties the loop to the seven entries of fx and fy, whatever n is.
        for (int i = 0; i < n && i < 7; ++i) {
            Circle(cr, fx[i], fy[i], 5);
            p.Shape(it.c[2]);
        }
    }
    if (it.details & 2) {
        Ellipse(cr, 2, -30, 4, 6);
        p.FillOnly(Darker(kTrunk, 0.5));
    }
}

void Pine(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 26, 5);
    cairo_rectangle(cr, -5, -20, 10, 20);
    p.Shape(kTrunk);
    int tiers = 3 + it.variant % 2;
    for (int i = 0; i < tiers; ++i) {
        // The cast keeps the fraction; whole-number division would give 0 for every tier and stack
        // them all in one place.
        double t = static_cast<double>(i) / tiers;
        // Tiers climb, shrink and narrow as t grows. With three tiers the first spans -14 to -52
        // and the last about -61 to -93. Drawing from the bottom up lets each tier overlap the one
        // beneath.
        double base = -14 - t * 70, top = base - 38 + t * 8;
        double hw = 30 - t * 16;
        cairo_move_to(cr, -hw, base);
        cairo_line_to(cr, 0, top);
        cairo_line_to(cr, hw, base);
        cairo_curve_to(cr, hw * 0.4, base + 5, -hw * 0.4, base + 5, -hw, base);
        cairo_close_path(cr);
        p.Shape(Mix(it.c[0], Lighter(it.c[0], 0.3), t), top, base);
        if (it.details & 1) {  // snow caps
            // The sides are straight, so 45 percent of the way down the half width is also 45
            // percent, and the cap's corners land right on the tree's edges.
            cairo_move_to(cr, -hw * 0.45, top + (base - top) * 0.45);
            cairo_line_to(cr, 0, top);
            cairo_line_to(cr, hw * 0.45, top + (base - top) * 0.45);
            cairo_curve_to(cr, hw * 0.2, top + (base - top) * 0.6, -hw * 0.2, top + (base - top) * 0.35, -hw * 0.45,
                           top + (base - top) * 0.45);
            cairo_close_path(cr);
            p.FillOnly(Rgb(0xf4f8ff));
        }
    }
    if (it.details & 2) {  // star on top
        // The fixed height suits both sizes, as the top tier's tip is at about -93 with three
        // tiers and -98.5 with four.
        Star(cr, 0, -96, 7, 3, 5);
        p.Shape(Rgb(0xffd84a));
    }
}

void Palm(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 30, 5);
    cairo_move_to(cr, -6, 0);
    cairo_curve_to(cr, -4, -30, 6, -55, 14, -74);
    cairo_line_to(cr, 20, -72);
    cairo_curve_to(cr, 14, -52, 6, -28, 6, 0);
    cairo_close_path(cr);
    p.Shape(Rgb(0xb07d4f), -74, 0);
    for (int i = 0; i < 5; ++i) {
        // The marks shift right as they rise, following the trunk's lean.
        double y = -10 - i * 13;
        p.Line(-4 + i * 2.2, y, 6 + i * 2.6, y - 2, Darker(Rgb(0xb07d4f), 0.3), 1.5);
    }
    // Angles are in degrees, with negative ones pointing up. The nearly upright leaf is last in
    // the list so that it lies over the others.
    double ang[] = {-170, -130, -60, -20, 20, -95};
    for (int i = 0; i < 6; ++i) {
        double a = ang[i] * kPi / 180;
        double lx = 16 + std::cos(a) * 42, ly = -76 + std::sin(a) * 30 + 10;
        cairo_move_to(cr, 16, -76);
        cairo_curve_to(cr, 16 + std::cos(a) * 20, -90 + std::sin(a) * 20, lx, ly - 14, lx, ly);
        // The lower edge returns to a point 4 below where the leaf began, which gives the leaf
        // some width at its root.
        cairo_curve_to(cr, lx - std::cos(a) * 10, ly - 4, 16 + std::cos(a) * 14, -76 + std::sin(a) * 8, 16, -72);
        cairo_close_path(cr);
        p.Shape(it.c[0], -100, -50);
    }
    if (it.details & 1) {
        for (int i = 0; i < 3; ++i) {
            Circle(cr, 10 + i * 6, -70 + (i % 2) * 4, 4.5);
            p.Shape(Rgb(0x7a4a2a));
        }
    }
}

void Bush(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 48, 6);
    // Five blobs of three numbers each, in step with the count of 5 in the next call.
    double c[] = {-34, -20, 20, 34, -20, 20, -14, -32, 24, 14, -32, 24, 0, -20, 22};
    p.Blobs(c, 5, it.c[0], -58, 0);
    p.Shine(-16, -46, 8, 4, 0.2);
    if (it.details & 1) {
        double fx[] = {-30, -8, 16, 34, 0, -20, 24};
        double fy[] = {-26, -46, -44, -22, -18, -12, -30};
        // The limit must match the seven entries in both position arrays.
        for (int i = 0; i < 7; ++i) {
            Circle(cr, fx[i], fy[i], 4.5);
            p.Shape(it.c[2]);
        }
    }
}

void Flower(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color stem = Rgb(0x4f9a45);
    // The same curve is stroked twice, 7 wide for the outline and then 4 wide for the stem. It is
    // built again because the first stroke used up the path.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -4, -25, 4, -45, 0, -68);
    p.Stroke(p.OutlineOf(stem), 7);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -4, -25, 4, -45, 0, -68);
    p.Stroke(stem, 4);
    cairo_move_to(cr, 0, -24);
    cairo_curve_to(cr, 10, -34, 20, -32, 24, -28);
    cairo_curve_to(cr, 18, -20, 8, -20, 0, -24);
    cairo_close_path(cr);
    p.Shape(stem);
    if (it.details & 2) {
        cairo_move_to(cr, 0, -40);
        cairo_curve_to(cr, -10, -50, -20, -48, -24, -44);
        cairo_curve_to(cr, -18, -36, -8, -36, 0, -40);
        cairo_close_path(cr);
        p.Shape(stem);
    }
    // At least four petals are drawn, which also keeps the division by n below away from zero.
    int n = std::max(4, it.count);
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        cairo_save(cr);
        cairo_translate(cr, 0, -74);
        cairo_rotate(cr, a);
        // The ellipse runs from 0 to -26 in the turned frame, so each petal has its inner end at
        // the flower's centre. With five petals they are 72 degrees apart.
        Ellipse(cr, 0, -13, 8, 13);
        cairo_restore(cr);
        // Petals are painted one at a time, so each overlaps the one before. The disc drawn after
        // the loop covers the point where they meet.
        p.Shape(it.c[0], -100, -60);
    }
    Circle(cr, 0, -74, 8);
    p.Shape(it.c[1]);
    if (it.details & 1) {
        Circle(cr, -2, -76, 2.5);
        p.FillOnly(Darker(it.c[1], 0.4));
    }
}

void Tulip(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color stem = Rgb(0x52a04a);
    p.Line(0, 0, 0, -60, p.OutlineOf(stem), 7);
    p.Line(0, 0, 0, -60, stem, 4);
    // The leaf is drawn over the stem, and the flower head after that hides the stem's upper end.
    cairo_move_to(cr, 0, -6);
    cairo_curve_to(cr, -18, -20, -22, -40, -16, -52);
    cairo_curve_to(cr, -10, -36, -4, -24, 0, -14);
    cairo_close_path(cr);
    p.Shape(stem);
    cairo_move_to(cr, -16, -84);
    cairo_line_to(cr, -8, -74);
    cairo_line_to(cr, 0, -90);
    cairo_line_to(cr, 8, -74);
    cairo_line_to(cr, 16, -84);
    cairo_curve_to(cr, 18, -66, 10, -56, 0, -56);
    cairo_curve_to(cr, -10, -56, -18, -66, -16, -84);
    cairo_close_path(cr);
    p.Shape(it.c[0], -90, -56);
    p.Shine(-7, -74, 3, 6, 0.3);
}

void Mushroom(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 36, 5);
    cairo_move_to(cr, -14, 0);
    cairo_curve_to(cr, -12, -20, -12, -40, -10, -50);
    cairo_line_to(cr, 10, -50);
    cairo_curve_to(cr, 12, -40, 12, -20, 14, 0);
    cairo_close_path(cr);
    p.Shape(Rgb(0xf6ead2), -50, 0);
    cairo_move_to(cr, -46, -46);
    // Control points at -100 pull the cap up only three quarters of the way from -46, to about
    // -86.5. The highest spot reaches -84 and so stays inside.
    cairo_curve_to(cr, -46, -100, 46, -100, 46, -46);
    cairo_curve_to(cr, 20, -40, -20, -40, -46, -46);
    cairo_close_path(cr);
    p.Shape(it.c[0], -92, -42);
    if (it.details & 1) {
        double sx[] = {-24, 2, 24, -8, 14};
        double sy[] = {-60, -78, -58, -56, -66};
        double sr[] = {7, 6, 6, 4, 4};
        for (int i = 0; i < 5; ++i) {
            Circle(cr, sx[i], sy[i], sr[i]);
            p.FillOnly(Rgb(0xfffaf0));
        }
    }
    p.Shine(-20, -74, 8, 4, 0.3);
}

void Rock(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -1, 48, 6);
    cairo_move_to(cr, -48, 0);
    cairo_curve_to(cr, -50, -40, -20, -72, 6, -70);
    cairo_curve_to(cr, 34, -68, 50, -36, 48, 0);
    cairo_close_path(cr);
    p.Shape(it.c[0], -72, 0);
    if (it.details & 1) {  // moss
        cairo_move_to(cr, -30, -50);
        cairo_curve_to(cr, -16, -70, 20, -72, 34, -48);
        cairo_curve_to(cr, 20, -56, -12, -58, -30, -50);
        cairo_close_path(cr);
        // The moss has no outline and lies on top of the rock, but under the highlight.
        p.FillOnly(Rgb(0x6db35a));
    }
    p.Shine(-18, -52, 10, 5, 0.2);
}

void Cloud(const Pen& p, const Item& it) {
    double c[] = {-50, 12, 26, -18, -2, 34, 20, -10, 30, 52, 10, 26, 0, 18, 28};
    // The colour range runs from -46 to 40, close to the cloud's full height, so the blobs are
    // shaded as one body.
    p.Blobs(c, 5, it.c[0], -46, 40);
    (void)it;
}

void Sun(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // There are at least eight rays.
    int rays = std::max(8, it.count);
    for (int i = 0; i < rays; ++i) {
        double a = 2 * kPi * i / rays;
        // A ray is 0.24 radians wide at its base. Twelve rays are about 0.52 apart, so gaps
        // remain; beyond 26 they would start to overlap.
        double a1 = a - 0.12, a2 = a + 0.12;
        cairo_move_to(cr, std::cos(a1) * 32, std::sin(a1) * 32);
        cairo_line_to(cr, std::cos(a) * 48, std::sin(a) * 48);
        cairo_line_to(cr, std::cos(a2) * 32, std::sin(a2) * 32);
        cairo_close_path(cr);
        p.Shape(it.c[1]);
    }
    Circle(cr, 0, 0, 30);
    p.Shape(it.c[0], -30, 30);
    if (it.details & 1) {
        Circle(cr, -10, -4, 3.5);
        Circle(cr, 10, -4, 3.5);
        p.FillOnly(p.OutlineOf(it.c[0]));
        // With y pointing down, this range of angles is the lower part of the circle, which makes
        // a smile. The arc has no new sub-path before it, so it counts on the fill having emptied
        // the path; otherwise a line would join it to the eyes.
        cairo_arc(cr, 0, 4, 12, 0.2 * kPi, 0.8 * kPi);
        p.Stroke(p.OutlineOf(it.c[0]), 3);
    }
    p.Shine(-12, -14, 8, 5, 0.35);
}

void Moon(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // Crescent: outer disc less an offset disc.
    cairo_push_group(cr);
    Circle(cr, 0, 0, 40);
    p.Shape(it.c[0], -40, 40);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The bite removes fill and outline alike, so the inner edge of the crescent has no border
    // line.
    Circle(cr, 20, -10, 34);
    cairo_fill(cr);
    // Popping the group also restores the state saved when it was pushed, so the clear operator is
    // gone before the paint call.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    if (it.details & 1) {
        // The crater has to sit on the part that is left: it is about 48 from the centre of the
        // bite, whose radius is 34.
        Circle(cr, -24, 10, 4);
        p.FillOnly(Darker(it.c[0], 0.15));
    }
}

void Bird(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // The tail comes first so that the body covers where it joins.
    cairo_move_to(cr, -30, 0);
    cairo_line_to(cr, -52, -10);
    cairo_line_to(cr, -48, 10);
    cairo_close_path(cr);
    p.Shape(Darker(it.c[0], 0.15));
    Ellipse(cr, -6, 4, 30, 22);
    p.Shape(it.c[0], -18, 26);
    Circle(cr, 24, -12, 16);
    p.Shape(it.c[0], -28, 4);
    cairo_move_to(cr, 38, -16);
    cairo_line_to(cr, 52, -10);
    cairo_line_to(cr, 38, -6);
    cairo_close_path(cr);
    p.Shape(Rgb(0xffb030));
    Circle(cr, 28, -15, 3.2);
    p.FillOnly(p.ink);
    // The tiny highlight is offset up and to the right, which keeps it inside the pupil.
    Circle(cr, 29, -16, 1.1);
    p.FillOnly(kWhite);
    Ellipse(cr, 4, 12, 12, 8);
    p.FillOnly(Lighter(it.c[0], 0.4));
    // Wing.
    cairo_move_to(cr, -20, -2);
    cairo_curve_to(cr, -10, -30, 14, -28, 10, -2);
    cairo_close_path(cr);
    p.Shape(it.c[1]);
    if (it.details & 1) {
        cairo_move_to(cr, 16, -26);
        cairo_curve_to(cr, 18, -40, 28, -40, 26, -28);
        p.Stroke(p.OutlineOf(it.c[0]), 3);
    }
}

void Butterfly(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        // Scaling x by -1 mirrors the whole side, so both wings come from one set of numbers. The
        // scale stays in force during painting, unlike the inner tilt, which is undone before each
        // wing is painted.
        cairo_scale(cr, s, 1);
        cairo_save(cr);
        cairo_translate(cr, 24, -16);
        cairo_rotate(cr, -0.5);
        Ellipse(cr, 0, 0, 24, 20);
        cairo_restore(cr);
        p.Patterned(it.c[0], it.pattern, -40, 10);
        cairo_save(cr);
        cairo_translate(cr, 20, 18);
        cairo_rotate(cr, 0.5);
        Ellipse(cr, 0, 0, 16, 14);
        cairo_restore(cr);
        p.Shape(it.c[1], 4, 34);
        if (it.details & 1) {
            Circle(cr, 26, -18, 7);
            p.FillOnly(Lighter(it.c[0], 0.6));
        }
        cairo_restore(cr);
    }
    // The body goes on after both sides to hide the inner ends of the wings.
    Ellipse(cr, 0, 4, 5, 26);
    p.Shape(Rgb(0x4a3a4a));
    cairo_move_to(cr, -2, -20);
    cairo_curve_to(cr, -6, -34, -12, -40, -16, -42);
    cairo_move_to(cr, 2, -20);
    cairo_curve_to(cr, 6, -34, 12, -40, 16, -42);
    p.Stroke(Rgb(0x4a3a4a), 2.5);
}

void Fence(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    double w = 125;
    int n = std::max(3, it.count);
    // The rails are drawn before the pickets and run behind them.
    cairo_rectangle(cr, -w, -62, 2 * w, 12);
    p.Shape(Darker(it.c[0], 0.08));
    cairo_rectangle(cr, -w, -30, 2 * w, 12);
    p.Shape(Darker(it.c[0], 0.08));
    double step = 2 * w / n;
    for (int i = 0; i < n; ++i) {
        // The half step centres the pickets in equal slots. Five of them have a step of 50 and
        // stand at -100, -50, 0, 50 and 100, each 27.5 wide.
        double x = -w + step * (i + 0.5);
        double pw = step * 0.55;
        cairo_move_to(cr, x - pw / 2, 0);
        cairo_line_to(cr, x - pw / 2, -78);
        cairo_line_to(cr, x, -92);
        cairo_line_to(cr, x + pw / 2, -78);
        cairo_line_to(cr, x + pw / 2, 0);
        cairo_close_path(cr);
        p.Shape(it.c[0], -92, 0);
    }
}

void House(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 58, 6);
    if (it.details & 1) {  // chimney
        // The chimney reaches down to -68, which is below the roof's slope at that spot. The roof,
        // painted later, cuts its foot to the right angle.
        cairo_rectangle(cr, 18, -94, 14, 26);
        p.Shape(Rgb(0xb8645a));
    }
    cairo_rectangle(cr, -42, -58, 84, 58);
    p.Shape(it.c[0], -58, 0);
    cairo_move_to(cr, -52, -54);
    cairo_line_to(cr, 0, -96);
    cairo_line_to(cr, 52, -54);
    cairo_close_path(cr);
    p.Shape(it.c[1], -96, -54);
    // Door.
    RoundRect(cr, -10, -32, 20, 32, 8);
    p.Shape(it.c[2]);
    Circle(cr, 5, -15, 1.8);
    p.FillOnly(Rgb(0xffe070));
    int windows = 1 + it.count % 2;
    // The colour is chosen once and shared with the attic window, so the whole house is either lit
    // or unlit.
    Color glass = it.variant % 2 ? Rgb(0xffe59a) : Rgb(0xbfe6ff);
    for (int s = -1; s <= 1; s += 2) {
        for (int k = 0; k < windows; ++k) {
            // The offset of 8 is half a window, which centres the windows at -27 and 27, clear of
            // the door. Two on a side start at -48 and -28, while a single one is moved to -40.
            double wx = s * 27 - 8, wy = -48 + k * 20;
            if (windows == 1) wy = -40;
            cairo_rectangle(cr, wx, wy, 16, 14);
            p.Shape(glass);
            p.Line(wx + 8, wy, wx + 8, wy + 14, p.OutlineOf(it.c[0]), 1.6);
        }
    }
    if (it.details & 2) {  // round attic window
        Circle(cr, 0, -70, 7);
        p.Shape(glass);
    }
}

void Snowman(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Color snow = Rgb(0xf7fbff);
    p.Shadow(0, -2, 30, 5);
    Circle(cr, 0, -22, 24);
    p.Shape(snow, -46, 2);
    Circle(cr, 0, -58, 18);
    p.Shape(snow, -76, -40);
    cairo_rectangle(cr, -12, -22, 24, 0);
    cairo_new_path(cr);
    // Scarf.
    RoundRect(cr, -18, -46, 36, 8, 4);
    p.Shape(it.c[0]);
    RoundRect(cr, 6, -44, 8, 20, 3);
    p.Shape(it.c[0]);
    // Hat.
    cairo_rectangle(cr, -16, -78, 32, 5);
    p.Shape(it.c[1]);
    cairo_rectangle(cr, -10, -98, 20, 21);
    p.Shape(it.c[1]);
    Circle(cr, -6, -62, 2.5);
    Circle(cr, 6, -62, 2.5);
    p.FillOnly(p.ink);
    cairo_move_to(cr, 0, -58);
    cairo_line_to(cr, 16, -55);
    cairo_line_to(cr, 0, -53);
    cairo_close_path(cr);
    p.Shape(Rgb(0xff8a2a));
    if (it.details & 1) {
        for (int i = 0; i < 3; ++i) {
            // The buttons go down the body at -32, -22 and -12, starting below the scarf.
            Circle(cr, 0, -32 + i * 10, 2.8);
            p.FillOnly(p.ink);
        }
    }
    if (it.details & 2) {  // stick arms
        p.Line(-20, -30, -40, -46, kTrunk, 3);
        p.Line(20, -30, 40, -44, kTrunk, 3);
    }
}

void StarItem(const Pen& p, const Item& it) {
    // The centre is 2 below the origin because a five-pointed star reaches further up than down.
    Star(p.cr, 0, 2, 48, 21, 5);
    p.Shape(it.c[0], -48, 48);
    p.Shine(-10, -12, 8, 5, 0.35);
}

void Windmill(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 20, 4);
    cairo_move_to(cr, -16, 0);
    cairo_line_to(cr, -9, -60);
    cairo_line_to(cr, 9, -60);
    cairo_line_to(cr, 16, 0);
    cairo_close_path(cr);
    p.Shape(it.c[0], -60, 0);
    RoundRect(cr, -5, -18, 10, 18, 4);
    p.Shape(it.c[2]);
    // Each variant turns the sails by 20 degrees. Four equal sails look the same after a quarter
    // turn, so variant 9, at 180 degrees, matches variant 0.
    double base = it.variant * 20.0;
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, -62);
        cairo_rotate(cr, (base + 90 * i) * kPi / 180);
        cairo_rectangle(cr, -4, -38, 8, 36);
        // This paints before the restore, so the turned frame is still active here, unlike in
        // Flower.
        p.Shape(it.c[1]);
        cairo_restore(cr);
    }
    // The hub covers the small gap at the centre, as the sails start 2 away from it.
    Circle(cr, 0, -62, 5);
    p.Shape(Rgb(0x6a4a3a));
}

}  // namespace

std::vector<Kind> NatureKinds() {
    // The fifth value must cover the detail bits the function tests, such as 3 for Tree and 0 for
    // Cloud, and the next two are non-zero only where count is read. The functions above are
    // private to this file, so a new one needs a row here to be reachable.
    return {
        {"tree", 0.95, Anchor::Bottom, false, 3, 3, 7, Tree},
        {"pine", 0.62, Anchor::Bottom, false, 3, 0, 0, Pine},
        {"palm", 0.9, Anchor::Bottom, true, 1, 0, 0, Palm},
        {"bush", 1.0, Anchor::Bottom, false, 1, 0, 0, Bush},
        {"flower", 0.5, Anchor::Bottom, false, 3, 5, 8, Flower},
        {"tulip", 0.45, Anchor::Bottom, true, 0, 0, 0, Tulip},
        {"mushroom", 0.95, Anchor::Bottom, false, 1, 0, 0, Mushroom},
        {"rock", 1.0, Anchor::Bottom, false, 1, 0, 0, Rock},
        {"cloud", 1.65, Anchor::Centre, true, 0, 0, 0, Cloud},
        {"sun", 1.0, Anchor::Centre, false, 1, 8, 12, Sun},
        {"moon", 0.9, Anchor::Centre, true, 1, 0, 0, Moon},
        {"bird", 1.1, Anchor::Centre, true, 1, 0, 0, Bird},
        {"butterfly", 0.9, Anchor::Centre, false, 1, 0, 0, Butterfly},
        {"fence", 2.5, Anchor::Bottom, false, 0, 4, 6, Fence},
        {"house", 1.15, Anchor::Bottom, true, 3, 0, 1, House},
        {"snowman", 0.8, Anchor::Bottom, true, 3, 0, 0, Snowman},
        {"star", 1.0, Anchor::Centre, false, 0, 0, 0, StarItem},
        {"windmill", 0.8, Anchor::Bottom, false, 0, 0, 0, Windmill},
    };
}

}  // namespace tools::pict
