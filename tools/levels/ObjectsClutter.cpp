// Small things that fill a scene (grass, pebbles, leaves, ferns, socks,
// cushions) and things made of parts and patterns (tents, birdhouses,
// flowerpots, toy cars, pumpkins, lanterns, campfires).
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

// Paints thirteen props from cairo paths and lists them in a table that pairs a name with its
// painter. A painter works in local units around its anchor, with negative y upwards, and lays
// shapes from back to front. The Item drives what varies: count sets repeated parts, details bits
// switch extras, variant turns or leans a shape, and pattern decorates the larger surfaces. The
// painters use no random source and keep no state, so the same Item gives the same shapes again.
constexpr double kPi = 3.14159265358979323846;

// A tuft of blades; count blades, leaning by variant.
void Grass(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // The floor of three keeps n - 1 above zero for the spacing below.
    int n = std::max(3, it.count);
    // Variants 0 to 4 give leans of -10, -5, 0, 5 and 10, then the cycle repeats.
    double lean = (it.variant % 5 - 2) * 5;
    for (int i = 0; i < n; ++i) {
        double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.5;
        double x = -38 + 76 * f;
        // Blades are tallest in the middle, 60 plus up to 36, with 0 to 10 added from the index so
        // that the tips look uneven yet come out the same on each drawing. With four blades, i = 1
        // has f = 1/3 and h = 60 + 31.2 + 4, about 95.
        double h = 60 + 36 * std::sin(f * kPi) + (i * 37 % 11);
        double tip = x + lean + (f - 0.5) * 30;
        cairo_move_to(cr, x - 6, 0);
        cairo_curve_to(cr, x - 4, -h * 0.5, tip - 2, -h * 0.8, tip, -h);
        cairo_curve_to(cr, tip + 1, -h * 0.8, x + 4, -h * 0.5, x + 6, 0);
        cairo_close_path(cr);
        // Blades go without outlines: at their size a line would be all there is.
        p.FillOnly(i % 2 ? it.c[0] : Lighter(it.c[0], 0.14));
    }
}

// A few round stones.
void Pebbles(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    int n = std::max(2, it.count);
    static const double spots[][3] = {{-40, -16, 22}, {12, -20, 28}, {50, -12, 18}, {-10, -8, 14}, {-62, -8, 12}};
    p.Shadow(0, -2, 70, 6);
    // The table holds five stones, so the second test stops a larger count from reading past its
    // end. Stones are taken in table order, so a higher count adds new ones and leaves the earlier
    // ones in place.
    for (int i = 0; i < n && i < 5; ++i) {
        Ellipse(cr, spots[i][0], spots[i][1], spots[i][2] * 1.3, spots[i][2]);
        p.Shape(i % 2 ? it.c[0] : Lighter(it.c[0], 0.15), spots[i][1] - spots[i][2], spots[i][1] + spots[i][2]);
        p.Shine(spots[i][0] - spots[i][2] * 0.4, spots[i][1] - spots[i][2] * 0.45, spots[i][2] * 0.35, spots[i][2] * 0.2, 0.3);
    }
}

// A fallen leaf. details: 1 veins.
void Leaf(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_save(cr);
    // The angle runs from -45 to 44 degrees for variants from 0 up: variant 1 gives -16 and
    // variant 2 gives 13. The frame stays turned until the end, so blade, midrib and veins rotate
    // as one about the centre anchor.
    cairo_rotate(cr, (it.variant * 29 % 90 - 45) * kPi / 180);
    cairo_move_to(cr, 0, -46);
    cairo_curve_to(cr, 34, -26, 30, 22, 0, 42);
    cairo_curve_to(cr, -30, 22, -34, -26, 0, -46);
    cairo_close_path(cr);
    p.Shape(it.c[0], -46, 42);
    // The midrib runs to 48, past the blade's end at 42, and the extra part forms the stalk.
    p.Line(0, -40, 0, 48, Darker(it.c[0], 0.35), 3);
    if (it.details & 1)
        for (int i = 0; i < 3; ++i) {
            double y = -20 + i * 16;
            p.Line(0, y + 8, 16, y - 4, Darker(it.c[0], 0.3), 2);
            p.Line(0, y + 8, -16, y - 4, Darker(it.c[0], 0.3), 2);
        }
    cairo_restore(cr);
}

// Fronds arching out of the ground; count fronds.
void Fern(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    int n = std::max(3, it.count);
    for (int i = 0; i < n; ++i) {
        // Fronds fan from -150 to -30 degrees, which is above the ground because y grows
        // downwards. Three fronds stand at -150, -90 and -30 with lengths 70, 95 and 70. The
        // minimum of three also keeps this division away from zero.
        double a = (-150 + 120.0 * i / (n - 1)) * kPi / 180;
        double len = 70 + 25 * std::sin(kPi * i / (n - 1));
        double ex = std::cos(a) * len, ey = std::sin(a) * len;
        Color c = i % 2 ? it.c[0] : Darker(it.c[0], 0.1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, ex * 0.3, ey * 0.7, ex * 0.7, ey * 1.05, ex, ey * 0.85);
        p.Stroke(Darker(c, 0.25), 4);
        for (int k = 1; k <= 6; ++k) {
            double t = k / 7.0;
            // The leaflets follow an approximation of the stem's curve, not the curve itself, so a
            // change to the control points above needs a matching change here. They shrink from
            // about 13.8 units near the root to 7.9 at k = 6.
            double px = ex * t, py = ey * (0.7 * t + 0.3 * t * t) * 1.0;
            double s = 15 * (1 - t * 0.55);
            Ellipse(cr, px, py - s * 0.3, s, s * 0.55);
            p.FillOnly(k % 2 ? c : Lighter(c, 0.12));
        }
    }
}

// A plump cushion. details: 1 a button, 2 tassels at the corners.
void Cushion(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 58, 6);
    cairo_move_to(cr, -58, -6);
    cairo_curve_to(cr, -66, -40, -62, -70, -54, -78);
    cairo_curve_to(cr, -20, -70, 20, -70, 54, -78);
    cairo_curve_to(cr, 62, -70, 66, -40, 58, -6);
    cairo_curve_to(cr, 20, -12, -20, -12, -58, -6);
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -78, -6);
    if (it.details & 1) {
        Circle(cr, 0, -42, 7);
        p.Shape(it.c[1]);
    }
    // Tassels are painted after the cushion so that they sit on top of its corners.
    if (it.details & 2)
        for (int s = -1; s <= 1; s += 2) {
            Circle(cr, s * 58, -80, 6);
            p.Shape(it.c[1]);
            Circle(cr, s * 58, -6, 6);
            p.Shape(it.c[1]);
        }
}

// A sock standing on its cuff. details: 1 heel and toe in the second colour.
void Sock(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_move_to(cr, -22, -96);
    cairo_line_to(cr, 14, -96);
    cairo_line_to(cr, 14, -38);
    cairo_curve_to(cr, 36, -34, 40, -2, 20, -2);
    cairo_line_to(cr, -14, -2);
    cairo_curve_to(cr, -28, -2, -26, -20, -22, -34);
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -96, 0);
    // The cuff covers the open top edge of the sock at -96 and keeps a plain tint, so the pattern
    // stays on the leg and foot.
    RoundRect(cr, -24, -100, 40, 16, 4);
    p.Shape(Lighter(it.c[0], 0.35));
    if (it.details & 1) {
        Circle(cr, 22, -16, 12);
        p.Shape(it.c[1]);
        Ellipse(cr, -14, -14, 10, 11);
        p.Shape(it.c[1]);
    }
}

// A toy car; count windows (1 or 2), details: 1 a racing stripe.
void ToyCar(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 70, 6);
    cairo_move_to(cr, -34, -44);
    cairo_curve_to(cr, -28, -74, 24, -74, 34, -44);
    cairo_close_path(cr);
    p.Shape(Darker(it.c[0], 0.08), -74, -44);
    int windows = std::max(1, it.count);
    for (int i = 0; i < windows; ++i) {
        // The cabin's 48 units are shared between the windows. One window is 44 wide; two are 20
        // wide and start at x = -26 and 2.
        double w = 48.0 / windows;
        RoundRect(cr, -26 + i * (w + 4), -64, w - 4, 18, 4);
        p.Shape(Rgb(0xcfe9ff));
    }
    // The body goes over the cabin's base and the windows' lower edge, which ends at -46, so it
    // has to come after them.
    RoundRect(cr, -72, -48, 144, 32, 12);
    p.Patterned(it.c[0], it.pattern, -48, -16);
    if (it.details & 1) {
        cairo_rectangle(cr, -70, -36, 140, 7);
        p.FillOnly(it.c[1]);
    }
    for (int s = -1; s <= 1; s += 2) {
        Circle(cr, s * 42, -16, 16);
        p.Shape(Rgb(0x3a3440));
        Circle(cr, s * 42, -16, 6);
        p.Shape(Rgb(0xd8d8e0));
    }
    Circle(cr, 66, -36, 5);
    p.FillOnly(Rgb(0xfff3a0));
}

// A pot with one flower; count petals.
void FlowerPot(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 30, 4);
    // The stem starts at -40, inside the pot. The pot and the blossom are painted later and hide
    // its two ends.
    p.Line(0, -40, 0, -78, Rgb(0x4f9a42), 5);
    Ellipse(cr, 10, -58, 12, 5);
    p.Shape(Rgb(0x5cae4c));
    int n = std::max(4, it.count);
    for (int i = 0; i < n; ++i) {
        // Petals of radius 9 are spaced evenly on a circle of radius 12 around (0, -82), starting
        // on the right. They are painted one by one, so a petal overlaps the one before it, and
        // the yellow centre covers the inner edges.
        double a = 2 * kPi * i / n;
        Ellipse(cr, std::cos(a) * 12, -82 + std::sin(a) * 12, 9, 9);
        p.Shape(it.c[1]);
    }
    Circle(cr, 0, -82, 7);
    p.Shape(Rgb(0xffd23a));
    cairo_move_to(cr, -28, -44);
    cairo_line_to(cr, 28, -44);
    cairo_line_to(cr, 20, 0);
    cairo_line_to(cr, -20, 0);
    cairo_close_path(cr);
    p.Patterned(it.c[0], it.pattern, -44, 0);
    RoundRect(cr, -32, -50, 64, 12, 3);
    p.Shape(Lighter(it.c[0], 0.12));
}

// A birdhouse on a post. details: 1 a perch, 2 a heart over the hole.
void Birdhouse(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // The post reaches 6 units up behind the box, and the roof laps 2 units over the box, so no
    // gap shows at either joint.
    cairo_rectangle(cr, -5, -50, 10, 50);
    p.Shape(Rgb(0x8a5a3c));
    cairo_rectangle(cr, -26, -84, 52, 40);
    p.Patterned(it.c[0], it.pattern, -84, -44);
    double roof[] = {-34, -82, 0, -104, 34, -82};
    Polygon(cr, roof, 3);
    p.Shape(it.c[1]);
    Circle(cr, 0, -66, 8);
    p.FillOnly(Rgb(0x3a2a2a));
    if (it.details & 1) p.Line(0, -54, 0, -48, Rgb(0x6a4a2c), 4);
    if (it.details & 2) {
        Heart(cr, 0, -90, 5);
        p.FillOnly(Rgb(0xffffff));
    }
}

// A camping tent. details: 1 a flag on the pole, 2 the door open.
void Tent(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 74, 6);
    double body[] = {-74, 0, 0, -84, 74, 0};
    Polygon(cr, body, 3);
    p.Patterned(it.c[0], it.pattern, -84, 0);
    double door[] = {-20, 0, 0, -50, 20, 0};
    Polygon(cr, door, 3);
    // Bit 2 changes the door's colour and not its outline: dark for open, a deeper shade of the
    // tent for closed.
    p.Shape((it.details & 2) ? Rgb(0x3a2e3a) : Darker(it.c[0], 0.25));
    p.Line(0, -84, 0, -98, Rgb(0x6a5a5a), 3);
    if (it.details & 1) {
        double flag[] = {0, -98, 18, -93, 0, -88};
        Polygon(cr, flag, 3);
        p.Shape(it.c[1]);
    }
}

// A pumpkin with count ribs; details: 1 a leaf on the stalk.
void Pumpkin(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 54, 6);
    int n = std::max(3, it.count);
    for (int i = n - 1; i >= 0; --i) {
        // Ribs are centred on x = 0 and spaced 80 / n apart: five ribs lie at -32, -16, 0, 16 and
        // 32. With an even n no rib is in the middle, and n / 2 picks the one just to the right,
        // at 10 for n = 4.
        double off = (i - (n - 1) / 2.0) * (80.0 / n);
        Ellipse(cr, off, -36, 26 + 6 * (i == n / 2), 36);
        // The chosen rib is wider and carries the pattern; the others get pattern 0. Painting runs
        // from right to left, so the ribs to its left partly cover it.
        p.Patterned(it.c[0], i == n / 2 ? it.pattern : 0, -72, 0);
    }
    RoundRect(cr, -5, -84, 10, 16, 3);
    p.Shape(Rgb(0x6a8a3a));
    if (it.details & 1) {
        Ellipse(cr, 16, -80, 13, 6);
        p.Shape(Rgb(0x5cae4c));
    }
}

// A lantern; details: 1 lit.
void Lantern(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // The glow is translucent and goes down first, so that the lantern stands in front of it. The
    // same bit also turns the glass yellow further down.
    if (it.details & 1) {
        Circle(cr, 0, -44, 40);
        p.SetColor({1, 0.93, 0.55, 0.35});
        cairo_fill(cr);
    }
    // Without a new sub-path a line could run from an earlier point to the handle. The arc from pi
    // to 2 pi is the upper half of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -88, 12, kPi, 2 * kPi);
    p.Stroke(Darker(it.c[0], 0.3), 4);
    RoundRect(cr, -24, -80, 48, 12, 3);
    p.Shape(it.c[0]);
    RoundRect(cr, -20, -68, 40, 58, 4);
    p.Shape((it.details & 1) ? Rgb(0xffe98a) : Rgb(0xbcd4e0));
    p.Line(0, -68, 0, -10, it.c[0], 4);
    RoundRect(cr, -26, -12, 52, 12, 3);
    p.Shape(it.c[0]);
}

// Logs round a fire; count logs, details: 1 flames.
void Campfire(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 60, 6);
    // The flames come before the logs, which then cover their flat foot at -10.
    if (it.details & 1) {
        cairo_move_to(cr, -30, -10);
        cairo_curve_to(cr, -40, -44, -10, -50, -4, -86);
        cairo_curve_to(cr, 10, -60, 22, -66, 18, -96);
        cairo_curve_to(cr, 42, -64, 44, -30, 30, -10);
        cairo_close_path(cr);
        p.Shape(Rgb(0xff8a2a), -96, -10);
        cairo_move_to(cr, -14, -10);
        cairo_curve_to(cr, -18, -34, 0, -40, 4, -60);
        cairo_curve_to(cr, 20, -40, 22, -24, 14, -10);
        cairo_close_path(cr);
        p.FillOnly(Rgb(0xffe066));
    }
    int n = std::max(2, it.count);
    for (int i = 0; i < n; ++i) {
        // Logs turn about their shared middle in steps of 0.5 radians: two lie at -0.25 and 0.25,
        // three at -0.5, 0 and 0.5. Saving and restoring around each log keeps the turns from
        // adding up.
        double a = (i - (n - 1) / 2.0) * 0.5;
        cairo_save(cr);
        cairo_translate(cr, 0, -12);
        cairo_rotate(cr, a);
        RoundRect(cr, -56, -8, 112, 16, 8);
        p.Shape(Mix(Rgb(0x8a5a3c), it.c[0], 0.3));
        Ellipse(cr, 54, 0, 5, 7);
        p.FillOnly(Rgb(0xe8c8a0));
        cairo_restore(cr);
    }
}

}  // namespace

// The fifth value is the sum of the details bits the painter tests. The next two match the range
// of count it is built for, or are 0 where count is not read. Keep them in step with the painters:
// pebbles end at 5 because the table of spots has five entries, and the lower ends are not below
// the minimums the painters enforce.
std::vector<Kind> ClutterKinds() {
    return {
        {"grass", 1.0, Anchor::Bottom, false, 0, 4, 7, Grass},
        {"pebbles", 1.6, Anchor::Bottom, false, 0, 2, 5, Pebbles},
        {"leaf", 0.8, Anchor::Centre, true, 1, 0, 0, Leaf},
        {"fern", 1.7, Anchor::Bottom, true, 0, 3, 6, Fern},
        {"cushion", 1.3, Anchor::Bottom, false, 3, 0, 0, Cushion},
        {"sock", 0.7, Anchor::Bottom, true, 1, 0, 0, Sock},
        {"toycar", 1.5, Anchor::Bottom, true, 1, 1, 2, ToyCar},
        {"flowerpot", 0.65, Anchor::Bottom, false, 0, 5, 8, FlowerPot},
        {"birdhouse", 0.7, Anchor::Bottom, false, 3, 0, 0, Birdhouse},
        {"tent", 1.5, Anchor::Bottom, true, 3, 0, 0, Tent},
        {"pumpkin", 1.15, Anchor::Bottom, false, 1, 3, 5, Pumpkin},
        {"lantern", 0.55, Anchor::Bottom, false, 1, 0, 0, Lantern},
        {"campfire", 1.25, Anchor::Bottom, false, 1, 2, 3, Campfire},
    };
}

}  // namespace tools::pict
