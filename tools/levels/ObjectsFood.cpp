// Food and sweets.
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Color kCream = Rgb(0xfff4e2);

// Adds a scalloped lower edge to a path the caller has already begun, running from right to left,
// and paints nothing. The caller must have reached the right-hand end first and must close the
// path afterwards. The depth is a Bezier control distance, so the drips stop short of y + depth.
void Drips(cairo_t* cr, double x0, double x1, double y, int n, double depth) {
    double step = (x1 - x0) / n;
    cairo_line_to(cr, x1, y);
    for (int i = 0; i < n; ++i) {
        // For the widest cake layer x runs from 44 to -44 with n = 5, so the step is 17.6 and the
        // second drip starts at 26.4.
        double x = x1 - i * step;
        cairo_curve_to(cr, x - step * 0.1, y + depth, x - step * 0.5, y + depth, x - step * 0.55, y + depth * 0.3);
        cairo_curve_to(cr, x - step * 0.6, y, x - step * 0.9, y, x - step, y);
    }
}

void Cake(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 60, 6);
    Ellipse(cr, 0, -4, 58, 8);
    p.Shape(Rgb(0xf0f0f4));
    int layers = 2 + it.variant % 2;
    // Two layers of 28 make 56 and three of 20 make 60, so both cakes come out nearly the same
    // height.
    double h = layers == 2 ? 28 : 20;
    double y = -6;
    for (int i = 0; i < layers; ++i) {
        double w = 46 - i * 9;
        RoundRect(cr, -w, y - h, 2 * w, h, 6);
        p.Shape(i % 2 ? it.c[1] : it.c[0], y - h, y);
        cairo_move_to(cr, -w + 2, y - h);
        cairo_line_to(cr, w - 2, y - h);
        Drips(cr, -w + 2, w - 2, y - h + 3, 5, 8);
        cairo_close_path(cr);
        p.Shape(kCream);
        // Layers stack upwards because y becomes the top of the layer just drawn. After the loop
        // it is the cake's top surface, which the candles and cherry use.
        y -= h;
    }
    int candles = std::max(1, it.count);
    double top = y;
    // This is the top layer's half width less 10, which keeps candles off the edge: 27 for two
    // layers and 18 for three.
    double span = 46 - (layers - 1) * 9 - 10;
    for (int i = 0; i < candles; ++i) {
        // A lone candle is centred separately because candles - 1 would be zero and the division
        // would give no usable position. Three candles on a two-layer cake stand at -27, 0 and 27.
        double cx = candles == 1 ? 0 : -span + 2 * span * i / (candles - 1);
        cairo_rectangle(cr, cx - 3, top - 20, 6, 20);
        p.Shape(i % 2 ? it.c[2] : Lighter(it.c[2], 0.5));
        // The bit works in reverse here: setting it leaves the flames out.
        if (!(it.details & 1)) {  // lit
            cairo_move_to(cr, cx, top - 32);
            cairo_curve_to(cr, cx + 6, top - 24, cx + 3, top - 20, cx, top - 20);
            cairo_curve_to(cr, cx - 3, top - 20, cx - 6, top - 24, cx, top - 32);
            p.Shape(Rgb(0xffb52e));
        }
    }
    if (it.details & 2) {  // cherry on top
        Circle(cr, 0, top - 8, 8);
        p.Shape(Rgb(0xe0283c));
    }
}

void Cupcake(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 34, 5);
    cairo_move_to(cr, -30, -46);
    cairo_line_to(cr, 30, -46);
    cairo_line_to(cr, 22, 0);
    cairo_line_to(cr, -22, 0);
    cairo_close_path(cr);
    p.Shape(it.c[1], -46, 0);
    // The pleats go from i * 10 at the top to i * 8 at the bottom, so they lean in with the
    // tapering wrapper.
    for (int i = -2; i <= 2; ++i) p.Line(i * 10, -44, i * 8, -2, p.OutlineOf(it.c[1]), 1.5);
    // Each blob takes three numbers, x, y and radius, so the count passed to Blobs must stay at a
    // third of the array length.
    double c[] = {-24, -52, 14, 24, -52, 14, -12, -62, 16, 12, -62, 16, 0, -76, 14};
    p.Blobs(c, 5, it.c[0], -90, -40);
    if (it.details & 1) {
        Circle(cr, 2, -92, 7);
        p.Shape(Rgb(0xe0283c));
        p.Line(2, -98, 8, -100, Rgb(0x4f7a35), 2);
    }
    if (it.details & 2) {
        for (int i = 0; i < 9; ++i) {
            // Steps of 2.4 radians, about 137 degrees, keep neighbouring sprinkles apart, while
            // the sideways reach grows from 8 to 24.
            double a = i * 2.4;
            double x = std::cos(a) * (8 + i * 2), y = -66 + std::sin(a) * 10;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            RoundRect(cr, -3.5, -1.2, 7, 2.4, 1.2);
            // Cairo fixes path points with the transform in force when they are added, and restore
            // leaves the path alone. The sprinkle therefore stays rotated while the painting
            // happens in the item's own coordinates.
            cairo_restore(cr);
            p.FillOnly(i % 2 ? Rgb(0x3ab0ff) : Rgb(0xffe14a));
        }
    }
}

void Donut(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Ellipse(cr, 0, 4, 48, 40);
    p.Shape(Rgb(0xd9995a), -36, 44);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -44, 0);
    cairo_curve_to(cr, -46, -44, 46, -44, 44, 0);
    cairo_curve_to(cr, 42, 16, 30, 8, 22, 22);
    cairo_curve_to(cr, 12, 34, 0, 22, -10, 30);
    cairo_curve_to(cr, -24, 40, -30, 16, -44, 0);
    cairo_close_path(cr);
    p.Shape(it.c[0], -36, 30);
    // The hole is a pale ellipse painted on top, not a cut-out, so the background does not show
    // through it.
    Ellipse(cr, 0, 0, 14, 11);
    p.Shape(Rgb(0xfff6ee));
    if (it.details & 1) {
        for (int i = 0; i < 14; ++i) {
            double a = i * 0.449 * 2;
            // The radius cycles through 22, 28 and 34. Even the innermost ring clears the hole,
            // since a sprinkle reaches 4 inwards and the hole is 14 wide from its centre.
            double r = 22 + (i % 3) * 6;
            cairo_save(cr);
            cairo_translate(cr, std::cos(a) * r, -2 + std::sin(a) * r * 0.8);
            cairo_rotate(cr, a * 1.7);
            RoundRect(cr, -4, -1.3, 8, 2.6, 1.3);
            cairo_restore(cr);
            Color sc[] = {Rgb(0xffffff), Rgb(0x3ab0ff), Rgb(0xffe14a), Rgb(0x5ad46a)};
            p.FillOnly(sc[i % 4]);
        }
    }
    p.Shine(-22, -20, 9, 5, 0.35);
}

void Apple(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, 0, -34);
    cairo_curve_to(cr, -20, -50, -48, -40, -46, -10);
    cairo_curve_to(cr, -44, 26, -16, 44, 0, 36);
    cairo_curve_to(cr, 16, 44, 44, 26, 46, -10);
    cairo_curve_to(cr, 48, -40, 20, -50, 0, -34);
    cairo_close_path(cr);
    p.Shape(it.c[0], -46, 42);
    p.Line(0, -32, 4, -48, Rgb(0x6a4a2a), 4);
    // The leaf is there by default, and setting the bit removes it. Orange and Cherries treat
    // their leaf the same way.
    if (!(it.details & 1)) {
        cairo_move_to(cr, 4, -44);
        cairo_curve_to(cr, 14, -56, 26, -52, 28, -46);
        cairo_curve_to(cr, 20, -40, 10, -40, 4, -44);
        p.Shape(Rgb(0x5ab04a));
    }
    p.Shine(-22, -14, 8, 12, 0.35);
}

void Orange(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Circle(cr, 0, 4, 42);
    p.Shape(it.c[0], -38, 46);
    for (int i = 0; i < 6; ++i) {
        // The remainders scatter the pores in a fixed pattern: i = 1 gives (3, 15) and i = 2 gives
        // (-10, 10).
        Circle(cr, -14 + (i * 17) % 30, -8 + (i * 23) % 28, 1.5);
        p.FillOnly(Darker(it.c[0], 0.15));
    }
    if (!(it.details & 1)) {
        cairo_move_to(cr, 0, -36);
        cairo_curve_to(cr, 10, -50, 24, -48, 28, -40);
        cairo_curve_to(cr, 18, -32, 8, -32, 0, -36);
        p.Shape(Rgb(0x4fa044));
    }
    p.Shine(-16, -12, 9, 7, 0.35);
}

void Pear(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, 0, -44);
    cairo_curve_to(cr, -16, -44, -14, -16, -30, 4);
    cairo_curve_to(cr, -44, 26, -26, 48, 0, 48);
    cairo_curve_to(cr, 26, 48, 44, 26, 30, 4);
    cairo_curve_to(cr, 14, -16, 16, -44, 0, -44);
    cairo_close_path(cr);
    p.Shape(it.c[0], -44, 48);
    p.Line(0, -42, -3, -52, Rgb(0x6a4a2a), 3.5);
    p.Shine(-14, 8, 6, 10, 0.3);
    (void)it;
}

void Cherries(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // Both stems share one path and meet at (8, -44), where the leaf also begins. They are stroked
    // before the fruit so that the cherries cover their lower ends.
    cairo_move_to(cr, -18, 14);
    cairo_curve_to(cr, -14, -14, 0, -34, 8, -44);
    cairo_move_to(cr, 22, 18);
    cairo_curve_to(cr, 22, -10, 12, -30, 8, -44);
    p.Stroke(Rgb(0x5a7a2a), 3.5);
    Circle(cr, -20, 26, 18);
    p.Shape(it.c[0], 8, 44);
    Circle(cr, 22, 28, 18);
    p.Shape(it.c[0], 10, 46);
    p.Shine(-26, 20, 5, 4, 0.4);
    p.Shine(16, 22, 5, 4, 0.4);
    if (!(it.details & 1)) {
        cairo_move_to(cr, 8, -44);
        cairo_curve_to(cr, 20, -50, 32, -42, 34, -36);
        cairo_curve_to(cr, 24, -32, 14, -36, 8, -44);
        p.Shape(Rgb(0x5ab04a));
    }
}

void Lollipop(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, -3, -50, 6, 50);
    p.Shape(Rgb(0xf8f4f0));
    Circle(cr, 0, -70, 28);
    p.Shape(it.c[0], -98, -42);
    cairo_save(cr);
    // The clip is 2 smaller than the disc, so the spiral cannot paint over the disc's edge. It has
    // to be lifted before the bow, which reaches outside it.
    Circle(cr, 0, -70, 26);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (double a = 0; a < 3 * 2 * kPi; a += 0.15) {
        // The radius grows by about 9.1 a turn, so a stroke 5 wide leaves a gap of about 4 between
        // turns. It ends near 27, just past the clip, so the spiral's tail is cut off at the rim.
        double r = a * 1.45;
        double x = std::cos(a) * r, y = -70 + std::sin(a) * r;
        if (a == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    p.Stroke(it.c[1], 5);
    cairo_restore(cr);
    if (it.details & 1) {  // bow
        cairo_move_to(cr, 0, -42);
        cairo_line_to(cr, -14, -50);
        cairo_line_to(cr, -14, -34);
        cairo_close_path(cr);
        cairo_move_to(cr, 0, -42);
        cairo_line_to(cr, 14, -50);
        cairo_line_to(cr, 14, -34);
        cairo_close_path(cr);
        p.Shape(it.c[2]);
    }
    p.Shine(-10, -82, 7, 4, 0.4);
}

void IceCream(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -20, -46);
    cairo_line_to(cr, 20, -46);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    p.Shape(Rgb(0xe0a55a), -46, 0);
    for (int i = -1; i <= 1; ++i) {
        p.Line(-16 + i * 10, -46, 2 + i * 10, -12, Darker(Rgb(0xe0a55a), 0.2), 1.5);
        p.Line(16 + i * 10, -46, -2 + i * 10, -12, Darker(Rgb(0xe0a55a), 0.2), 1.5);
    }
    // The remainder keeps this between 1 and 3, which also keeps cols[i] inside its three entries.
    int scoops = 1 + it.count % 3;
    Color cols[3] = {it.c[0], it.c[1], it.c[2]};
    for (int i = 0; i < scoops; ++i) {
        // Scoops go from the bottom up, each 20 higher and 2 smaller in radius, so each new one
        // overlaps the one below.
        double y = -54 - i * 20;
        Circle(cr, 0, y, 21 - i * 2);
        p.Shape(cols[i], y - 21, y + 21);
    }
    if (it.details & 1) {
        // This is one more step of 20 above the last scoop's centre; with three scoops the cherry
        // sits at y = -114.
        double y = -54 - (scoops - 1) * 20 - 20;
        Circle(cr, 0, y, 6);
        p.Shape(Rgb(0xe0283c));
    }
}

void Mug(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 30, 4);
    // The handle is drawn twice, 10 wide in the outline colour and then 6 wide in the mug colour,
    // leaving a border of 2 on both sides. Stroking uses up the path, so the arc is built again.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 26, -30, 13, -kPi / 2, kPi / 2);
    p.Stroke(p.OutlineOf(it.c[0]), 10);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 26, -30, 13, -kPi / 2, kPi / 2);
    p.Stroke(it.c[0], 6);
    // The handle's arc is centred on the mug's right side, so drawing the body afterwards hides
    // both of its ends.
    RoundRect(cr, -26, -58, 52, 58, 8);
    p.Patterned(it.c[0], it.pattern, -58, 0);
    if (it.details & 1) {
        Heart(cr, 0, -30, 11);
        p.FillOnly(it.c[1]);
    }
    if (it.details & 2) {
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * 12, -64);
            cairo_curve_to(cr, i * 12 - 8, -74, i * 12 + 8, -82, i * 12, -94);
        }
        p.Stroke(Rgb(0xc8c8d8), 3.5);
    }
}

void Teapot(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 50, 5);
    cairo_move_to(cr, 30, -30);
    cairo_curve_to(cr, 48, -34, 50, -52, 62, -62);
    cairo_line_to(cr, 64, -56);
    cairo_curve_to(cr, 56, -44, 52, -22, 30, -14);
    cairo_close_path(cr);
    p.Shape(it.c[0]);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -36, -32, 16, kPi / 2, 1.5 * kPi);
    p.Stroke(p.OutlineOf(it.c[0]), 10);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -36, -32, 16, kPi / 2, 1.5 * kPi);
    p.Stroke(it.c[0], 6);
    // The body comes after the spout and handle to cover where they join it.
    Ellipse(cr, 0, -28, 40, 28);
    p.Patterned(it.c[0], it.pattern, -56, 0);
    Ellipse(cr, 0, -56, 22, 6);
    p.Shape(Darker(it.c[0], 0.1));
    Circle(cr, 0, -64, 6);
    p.Shape(it.c[1]);
    if (it.details & 1) {
        for (int i = 0; i < 3; ++i) {
            Circle(cr, -18 + i * 18, -26, 5);
            p.FillOnly(it.c[1]);
        }
    }
    p.Shine(-16, -40, 10, 6, 0.3);
}

void Jar(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 34, 4);
    RoundRect(cr, -30, -80, 60, 80, 14);
    p.Shape(Mix(Rgb(0xdff2ff), it.c[0], 0.1));
    cairo_save(cr);
    // Sweets near the edge are cut off by this inner outline, so they appear to be inside the
    // glass. The lid and label are drawn once the clip is gone.
    RoundRect(cr, -27, -60, 54, 57, 12);
    cairo_clip(cr);
    cairo_new_path(cr);
    int n = 10 + it.count % 5;
    for (int i = 0; i < n; ++i) {
        // The sums use whole numbers, so i / 4 lifts the sweets by 6 after every fourth one. For i
        // = 11 this gives y = -59, and that sweet's top, at -67, is clipped at -60.
        double x = -20 + (i * 13) % 40, y = -10 - (i * 7) % 40 - (i / 4) * 6;
        Circle(cr, x, y, 8);
        p.Shape(i % 3 == 0 ? it.c[0] : i % 3 == 1 ? it.c[1] : it.c[2]);
    }
    cairo_restore(cr);
    RoundRect(cr, -26, -96, 52, 18, 5);
    p.Shape(it.c[2]);
    if (it.details & 1) {
        RoundRect(cr, -18, -50, 36, 20, 3);
        p.Shape(Rgb(0xfff8e0));
    }
    p.Shine(-16, -54, 4, 14, 0.35);
}

void Candy(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    for (int s = -1; s <= 1; s += 2) {
        // The factor s mirrors one wrapper end to the other side. The inner tips at 22 lie under
        // the sweet, which is 28 wide from its centre and drawn later.
        cairo_move_to(cr, s * 22, 0);
        cairo_line_to(cr, s * 48, -20);
        cairo_line_to(cr, s * 48, 20);
        cairo_close_path(cr);
        p.Shape(it.c[1]);
    }
    Ellipse(cr, 0, 0, 28, 22);
    p.Shape(it.c[0], -22, 22);
    if (it.details & 1) {
        cairo_save(cr);
        Ellipse(cr, 0, 0, 27, 21);
        cairo_clip(cr);
        for (int i = -3; i <= 3; ++i) p.Line(i * 12 - 10, 24, i * 12 + 10, -24, Lighter(it.c[0], 0.6), 5);
        cairo_restore(cr);
    }
    p.Shine(-10, -8, 8, 4, 0.4);
}

void Cookie(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Circle(cr, 0, 0, 44);
    p.Shape(it.c[0], -44, 44);
    int n = std::max(3, it.count);
    for (int i = 0; i < n; ++i) {
        // The golden angle, about 137.5 degrees, spreads the chips without lining them up in
        // spokes. The radius runs 10, 19, 28, 13 and so on up to 31, so chips stay inside the
        // cookie's 44.
        double a = i * 2.39996, r = 10 + (i * 9) % 24;
        Ellipse(cr, std::cos(a) * r, std::sin(a) * r, 6, 5);
        p.FillOnly(Rgb(0x5a3422));
    }
}

void Watermelon(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -50, -20);
    // Going from kPi down to 0 passes through the bottom because y points down, so the flat side
    // of the slice is on top.
    cairo_arc_negative(cr, 0, -20, 50, kPi, 0);
    cairo_close_path(cr);
    p.Shape(Rgb(0x3f9a45));
    cairo_move_to(cr, -43, -20);
    cairo_arc_negative(cr, 0, -20, 43, kPi, 0);
    cairo_close_path(cr);
    p.Shape(it.c[0], -20, 24);
    int n = std::max(4, it.count);
    for (int i = 0; i < n; ++i) {
        // Seeds fan from 27 to 153 degrees. The minimum of 4 seeds keeps n - 1 above zero, and 0.7
        // makes the division a floating-point one.
        double a = kPi * (0.15 + 0.7 * i / (n - 1));
        Ellipse(cr, std::cos(a) * 24, -20 + std::sin(a) * 22, 2.5, 4);
        p.FillOnly(Rgb(0x2a1a1a));
    }
}

void Pie(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 56, 5);
    cairo_move_to(cr, -54, -22);
    cairo_line_to(cr, 54, -22);
    cairo_line_to(cr, 44, 0);
    cairo_line_to(cr, -44, 0);
    cairo_close_path(cr);
    p.Shape(Rgb(0xc9c9d6));
    Ellipse(cr, 0, -24, 52, 16);
    p.Shape(Rgb(0xe3a85e));
    // The bit picks one of two tops: lattice strips over plain crust, or an open filling in the
    // item's colour.
    if (it.details & 1) {
        for (int i = -2; i <= 2; ++i) {
            p.Line(i * 16, -38, i * 16, -10, Darker(Rgb(0xe3a85e), 0.2), 5);
        }
    } else {
        Ellipse(cr, 0, -26, 40, 11);
        p.FillOnly(it.c[0]);
    }
}

}  // namespace

std::vector<Kind> FoodKinds() {
    // The fifth value in a row covers the detail bits its function tests, such as 3 for Cake,
    // which tests 1 and 2, and 0 for Pear, which tests none. The two after it are both zero for
    // functions that do not read count. Keep them in step when a function changes.
    return {
        {"cake", 1.2, Anchor::Bottom, false, 3, 1, 5, Cake},
        {"cupcake", 0.7, Anchor::Bottom, false, 3, 0, 0, Cupcake},
        {"donut", 1.0, Anchor::Centre, false, 1, 0, 0, Donut},
        {"apple", 1.0, Anchor::Centre, true, 1, 0, 0, Apple},
        {"orange", 0.95, Anchor::Centre, true, 1, 0, 0, Orange},
        {"pear", 0.9, Anchor::Centre, true, 0, 0, 0, Pear},
        {"cherries", 0.95, Anchor::Centre, true, 1, 0, 0, Cherries},
        {"lollipop", 0.62, Anchor::Bottom, false, 1, 0, 0, Lollipop},
        {"icecream", 0.5, Anchor::Bottom, false, 1, 0, 2, IceCream},
        {"mug", 0.85, Anchor::Bottom, true, 3, 0, 0, Mug},
        {"teapot", 1.3, Anchor::Bottom, true, 1, 0, 0, Teapot},
        {"jar", 0.65, Anchor::Bottom, false, 1, 0, 4, Jar},
        {"candy", 1.0, Anchor::Centre, false, 1, 0, 0, Candy},
        {"cookie", 0.9, Anchor::Centre, false, 0, 5, 9, Cookie},
        {"watermelon", 1.0, Anchor::Centre, false, 0, 5, 8, Watermelon},
        {"pie", 1.15, Anchor::Bottom, false, 1, 0, 0, Pie},
    };
}

}  // namespace tools::pict
