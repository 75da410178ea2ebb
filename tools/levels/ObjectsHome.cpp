// Indoor objects: furniture, wall things, plants, books.
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

// Draws furniture, wall pieces and other room objects with cairo, and returns them as a table from
// HomeKinds. A row's function receives a Pen, which holds the cairo context and the painting
// calls, and an Item, which chooses colours, counts and optional details. The functions work in
// local coordinates with y pointing down: standing objects rest on y = 0, and wall pieces and the
// rug are laid out around the origin. Painting order gives the depth, and clips or transforms are
// wrapped in save and restore so that they do not leak into later steps.
constexpr double kPi = 3.14159265358979323846;
const Color kWood = Rgb(0xa8764e);

// Paints from back to front: backrest, seat cushions, arms, legs and then the optional pillows,
// which lie over everything before them.
void Sofa(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 150, 8);
    RoundRect(cr, -128, -92, 256, 60, 22);
    p.Patterned(Darker(it.c[0], 0.08), it.pattern, -92, -32);
    int cushions = 2 + it.count % 2;
    // The seat is 200 wide, and 200.0 keeps the division in floating point. Two cushions get 100
    // each and three about 66.7, with 3 trimmed from either side as a gap.
    double cw = 200.0 / cushions;
    for (int i = 0; i < cushions; ++i) {
        RoundRect(cr, -100 + i * cw + 3, -48, cw - 6, 28, 10);
        p.Shape(it.c[0], -48, -20);
    }
    RoundRect(cr, -148, -66, 46, 60, 18);
    p.Shape(it.c[0], -66, -6);
    RoundRect(cr, 102, -66, 46, 60, 18);
    p.Shape(it.c[0], -66, -6);
    cairo_rectangle(cr, -130, -8, 14, 8);
    cairo_rectangle(cr, 116, -8, 14, 8);
    p.Shape(Rgb(0x6a4a3a));
    if (it.details & 1) {  // a throw pillow
        cairo_save(cr);
        cairo_translate(cr, -70, -60);
        cairo_rotate(cr, -0.2);
        RoundRect(cr, -22, -20, 44, 40, 12);
        // Restoring before painting undoes the tilt for the Pen call but not for the path, whose
        // points were already transformed when added.
        cairo_restore(cr);
        p.Shape(it.c[1]);
    }
    if (it.details & 2) {
        cairo_save(cr);
        cairo_translate(cr, 66, -60);
        cairo_rotate(cr, 0.2);
        RoundRect(cr, -20, -19, 40, 38, 12);
        cairo_restore(cr);
        p.Shape(it.c[2]);
    }
}

void Armchair(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 60, 6);
    RoundRect(cr, -44, -96, 88, 64, 22);
    // The back is slightly darker than the seat and arms, so they stand out where they overlap it.
    p.Patterned(Darker(it.c[0], 0.08), it.pattern, -96, -32);
    RoundRect(cr, -40, -44, 80, 26, 10);
    p.Shape(it.c[0]);
    RoundRect(cr, -62, -66, 30, 58, 14);
    p.Shape(it.c[0], -66, -8);
    RoundRect(cr, 32, -66, 30, 58, 14);
    p.Shape(it.c[0], -66, -8);
    cairo_rectangle(cr, -52, -8, 10, 8);
    cairo_rectangle(cr, 42, -8, 10, 8);
    p.Shape(Rgb(0x6a4a3a));
    if (it.details & 1) {
        for (int i = 0; i < 3; ++i) {
            Circle(cr, -22 + i * 22, -74, 3);
            p.FillOnly(p.OutlineOf(it.c[0]));
        }
    }
}

void Lamp(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 22, 4);
    Ellipse(cr, 0, -4, 18, 5);
    p.Shape(it.c[1]);
    // The wide line in the outline colour under a narrower one gives the pole a border of 1.5 on
    // both sides.
    p.Line(0, -6, 0, -70, p.OutlineOf(it.c[1]), 6);
    p.Line(0, -6, 0, -70, it.c[1], 3);
    cairo_move_to(cr, -16, -70);
    cairo_line_to(cr, -26, -70);
    cairo_line_to(cr, -14, -100);
    cairo_line_to(cr, 14, -100);
    cairo_line_to(cr, 26, -70);
    cairo_close_path(cr);
    p.Shape(it.c[0], -100, -70);
    if (it.details & 1) {
        // At this height the sloping shade is about 23.6 wide from its centre, so a line to 24
        // spans it from edge to edge.
        cairo_move_to(cr, -24, -76);
        cairo_line_to(cr, 24, -76);
        p.Stroke(p.OutlineOf(it.c[0]), 3);
    }
}

void Table(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 110, 6);
    cairo_rectangle(cr, -90, -88, 12, 88);
    cairo_rectangle(cr, 78, -88, 12, 88);
    p.Shape(Darker(it.c[0], 0.15), -88, 0);
    RoundRect(cr, -112, -100, 224, 16, 5);
    p.Shape(it.c[0]);
    if (it.variant % 2) {  // tablecloth
        cairo_move_to(cr, -114, -100);
        cairo_line_to(cr, 114, -100);
        cairo_line_to(cr, 118, -62);
        for (int i = 0; i < 8; ++i) {
            // The eight scallops run from right to left and must end at -118 for the closing line
            // to meet the cloth's left side. The step is 29.5, so the first one ends at 88.5.
            double x = 118 - (i + 1) * 236.0 / 8;
            cairo_curve_to(cr, x + 22, -54, x + 8, -54, x, -62);
        }
        cairo_close_path(cr);
        p.Shape(it.c[1], -100, -54);
    }
}

void Plant(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 28, 4);
    Color leaf = it.c[1];
    int leaves = 5 + it.variant % 3;
    for (int i = 0; i < leaves; ++i) {
        // Leaves fan from 27 to 153 degrees, left to right because of the minus sign on lx. There
        // are at least five for a non-negative variant, so leaves - 1 does not reach zero.
        double a = kPi * (0.15 + 0.7 * i / (leaves - 1));
        double lx = -std::cos(a) * 34, ly = -40 - std::sin(a) * 54;
        cairo_move_to(cr, 0, -36);
        cairo_curve_to(cr, lx * 0.3 - 10, ly * 0.6, lx - 8, ly + 10, lx, ly);
        cairo_curve_to(cr, lx + 10, ly + 14, lx * 0.3 + 10, ly * 0.6, 0, -36);
        cairo_close_path(cr);
        p.Shape(i % 2 ? leaf : Lighter(leaf, 0.15), -100, -36);
    }
    // The pot is painted after the leaves to hide the point at (0, -36) where they all start.
    cairo_move_to(cr, -24, -40);
    cairo_line_to(cr, 24, -40);
    cairo_line_to(cr, 18, 0);
    cairo_line_to(cr, -18, 0);
    cairo_close_path(cr);
    p.Shape(it.c[0], -40, 0);
    cairo_rectangle(cr, -27, -44, 54, 10);
    p.Shape(Darker(it.c[0], 0.1));
    if (it.details & 1) {
        for (int i = 0; i < 3; ++i) {
            Circle(cr, -16 + i * 16, -22, 3.5);
            p.FillOnly(Lighter(it.c[0], 0.5));
        }
    }
}

void WindowItem(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // Frame, view, panes; c[0] frame, c[1] sky, c[2] curtains.
    RoundRect(cr, -62, -50, 124, 100, 6);
    p.Shape(it.c[0]);
    cairo_rectangle(cr, -54, -42, 108, 84);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, -42, 0, 42);
    Color top = it.c[1], bottom = Lighter(it.c[1], 0.5);
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // The source set on the context holds its own reference, so this gives up only the one made by
    // the create call. Without it a pattern would leak for each window drawn.
    cairo_pattern_destroy(sky);
    // Hills in the view.
    cairo_save(cr);
    // The fill used up the first rectangle, so it is built again for the clip. The hills run out
    // to 60 on both sides and rely on the clip to end at the glass.
    cairo_rectangle(cr, -54, -42, 108, 84);
    cairo_clip(cr);
    cairo_move_to(cr, -60, 42);
    cairo_curve_to(cr, -30, 0, 0, 10, 20, 14);
    cairo_curve_to(cr, 40, 18, 50, 6, 60, 10);
    cairo_line_to(cr, 60, 42);
    cairo_close_path(cr);
    p.FillOnly(Rgb(0x8fcf7a));
    if (it.details & 1) {
        Circle(cr, 28, -20, 10);
        p.FillOnly(Rgb(0xffe27a));
    }
    if (it.details & 2) {
        double c[] = {-30, -18, 9, -18, -22, 11, -6, -17, 8};
        // The three circles go into one path and are filled once, so the cloud has no seams.
        for (int i = 0; i < 3; ++i) Circle(cr, c[3 * i], c[3 * i + 1], c[3 * i + 2]);
        p.FillOnly(Rgb(0xffffff));
    }
    cairo_restore(cr);
    // The bars are drawn after the clip is lifted and lie across the view, dividing it into four
    // panes.
    p.Line(0, -42, 0, 42, it.c[0], 6);
    p.Line(-54, 0, 54, 0, it.c[0], 6);
    if (it.variant % 2) {  // curtains
        for (int s = -1; s <= 1; s += 2) {
            // Multiplying x by s gives the right curtain as a mirror image of the left. They come
            // last because they overlap the frame's sides.
            cairo_move_to(cr, s * 70, -54);
            cairo_line_to(cr, s * 44, -54);
            cairo_curve_to(cr, s * 52, -10, s * 40, 20, s * 56, 50);
            cairo_line_to(cr, s * 70, 50);
            cairo_close_path(cr);
            p.Shape(it.c[2], -54, 50);
        }
    }
}

void Frame(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    RoundRect(cr, -40, -50, 80, 100, 4);
    p.Shape(it.c[0]);
    cairo_rectangle(cr, -32, -42, 64, 84);
    p.FillOnly(Lighter(it.c[1], 0.6));
    cairo_save(cr);
    // The picture needs this clip because its shapes overrun the opening; the mountains, for one,
    // start at -40 while the opening starts at -32.
    cairo_rectangle(cr, -32, -42, 64, 84);
    cairo_clip(cr);
    // The variant picks the picture by remainder, so 5 gives the portrait, as 2 does.
    switch (it.variant % 3) {
    case 0:  // mountains
        cairo_move_to(cr, -40, 42);
        cairo_line_to(cr, -12, -6);
        cairo_line_to(cr, 4, 14);
        cairo_line_to(cr, 16, 0);
        cairo_line_to(cr, 40, 42);
        cairo_close_path(cr);
        p.FillOnly(it.c[1]);
        break;
    case 1:  // a flower
        p.Line(0, 42, 0, 0, Rgb(0x4f9a45), 3);
        for (int i = 0; i < 6; ++i) {
            Circle(cr, std::cos(i * kPi / 3) * 10, -6 + std::sin(i * kPi / 3) * 10, 7);
        }
        p.FillOnly(it.c[1]);
        Circle(cr, 0, -6, 6);
        p.FillOnly(Rgb(0xffd24a));
        break;
    default:  // a portrait
        Circle(cr, 0, -8, 13);
        p.FillOnly(Rgb(0xf2c6a0));
        cairo_move_to(cr, -24, 42);
        cairo_curve_to(cr, -22, 10, 22, 10, 24, 42);
        p.FillOnly(it.c[1]);
        break;
    }
    if (it.details & 1) {
        Circle(cr, 20, -28, 7);
        p.FillOnly(Rgb(0xffd24a));
    }
    cairo_restore(cr);
}

void Clock(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Circle(cr, 0, 0, 46);
    p.Shape(it.c[0], -46, 46);
    Circle(cr, 0, 0, 37);
    p.Shape(Rgb(0xfffaf0));
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        // The ticks at 12, 3, 6 and 9 start nearer the centre and are thicker, while all of them
        // end at 34.
        double r0 = i % 3 == 0 ? 27 : 31;
        p.Line(std::cos(a) * r0, std::sin(a) * r0, std::cos(a) * 34, std::sin(a) * 34, p.ink, i % 3 == 0 ? 3 : 1.5);
    }
    // Taking off a quarter turn makes zero point up, and angles grow clockwise because y points
    // down. A count of 3 gives angle 0, which is three o'clock. The hour hand does not shift with
    // the minutes.
    double hour = (it.count % 12) * kPi / 6 - kPi / 2;
    // The variant is read as a twelfth of an hour, so 6 points straight down for half past.
    double minute = (it.variant % 12) * kPi / 6 - kPi / 2;
    p.Line(0, 0, std::cos(hour) * 18, std::sin(hour) * 18, p.ink, 5);
    p.Line(0, 0, std::cos(minute) * 28, std::sin(minute) * 28, it.c[1], 3.5);
    Circle(cr, 0, 0, 4);
    p.FillOnly(p.ink);
}

void Books(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    int n = std::max(3, it.count);
    double w = 100.0 / n;
    Color cols[3] = {it.c[0], it.c[1], it.c[2]};
    for (int i = 0; i < n; ++i) {
        // Heights are one of 70, 77, 84, 91 or 98, picked by remainder so that a given item looks
        // the same each time. Book 0 with variant 1 gives 11 % 5 = 1, hence 77.
        double h = 70 + ((i * 37 + it.variant * 11) % 5) * 7;
        double x = -50 + i * w;
        if (i == n - 1 && (it.details & 1)) {  // the last one leans
            cairo_save(cr);
            cairo_translate(cr, x + 2, 0);
            // The book turns about its bottom left corner, and a positive angle is clockwise, so
            // its top leans right, away from the row.
            cairo_rotate(cr, 0.28);
            cairo_rectangle(cr, 0, -h, w - 2, h);
            cairo_restore(cr);
        } else {
            cairo_rectangle(cr, x + 1, -h, w - 2, h);
        }
        Color c = cols[i % 3];
        p.Shape(c, -h, 0);
        // The stripe is an upright rectangle and would not fit the leaning book, so that one goes
        // without.
        if (!(it.details & 1) || i != n - 1) {
            cairo_rectangle(cr, x + 1, -h + 12, w - 2, 5);
            p.FillOnly(Lighter(c, 0.45));
        }
    }
}

void Shelf(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, -150, -10, 300, 10);
    p.Shape(it.c[0]);
    // The two brackets are separate open lines in one path, mirrored about the centre and stroked
    // together.
    cairo_move_to(cr, -120, 0);
    cairo_line_to(cr, -120, 14);
    cairo_line_to(cr, -106, 0);
    cairo_move_to(cr, 120, 0);
    cairo_line_to(cr, 120, 14);
    cairo_line_to(cr, 106, 0);
    p.Stroke(p.OutlineOf(it.c[0]), 4);
}

void Vase(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    int n = 3 + it.count % 3;
    for (int i = 0; i < n; ++i) {
        // Stems spread between 45 and 135 degrees. With three flowers the heads are at about x =
        // -18, 0 and 18, the middle one highest.
        double a = kPi * (0.25 + 0.5 * i / std::max(1, n - 1));
        double fx = -std::cos(a) * 26, fy = -58 - std::sin(a) * 30;
        p.Line(0, -40, fx, fy, Rgb(0x4f9a45), 3);
        for (int k = 0; k < 5; ++k) {
            // The angle 1.2566 is a fifth of a full turn, which spaces the five petals evenly.
            Circle(cr, fx + std::cos(k * 1.2566) * 6, fy + std::sin(k * 1.2566) * 6, 5.5);
        }
        p.Shape(i % 2 ? it.c[1] : it.c[2]);
        Circle(cr, fx, fy, 3);
        p.FillOnly(Rgb(0xffe06a));
    }
    // The vase is drawn over the stems, which start at y = -40, below its rim at -46.
    cairo_move_to(cr, -10, -46);
    cairo_curve_to(cr, -10, -36, -26, -30, -24, -14);
    cairo_curve_to(cr, -22, 0, 22, 0, 24, -14);
    cairo_curve_to(cr, 26, -30, 10, -36, 10, -46);
    cairo_close_path(cr);
    p.Shape(it.c[0], -46, 0);
    p.Shine(-12, -20, 4, 8, 0.3);
}

void Rug(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    Ellipse(cr, 0, 0, 150, 46);
    p.Shape(it.c[0]);
    Ellipse(cr, 0, 0, 122, 34);
    p.Stroke(it.c[1], 6);
    Ellipse(cr, 0, 0, 90, 22);
    p.Patterned(Lighter(it.c[0], 0.2), it.pattern);
}

void Bed(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 150, 6);
    RoundRect(cr, -150, -100, 22, 100, 8);
    p.Shape(kWood, -100, 0);
    RoundRect(cr, 128, -70, 22, 70, 8);
    p.Shape(kWood, -70, 0);
    RoundRect(cr, -132, -56, 264, 40, 10);
    p.Shape(Rgb(0xf8f4ee));
    RoundRect(cr, -124, -76, 64, 26, 12);
    p.Shape(Rgb(0xffffff));
    // The blanket starts at -70 and so covers the last 10 of the pillow, which ends at -60.
    RoundRect(cr, -70, -60, 200, 44, 12);
    p.Shape(it.c[0], -60, -16);
    if (it.details & 1) {
        for (int i = 0; i < 4; ++i) {
            Star(cr, -40 + i * 44, -38, 7, 3, 5);
            p.FillOnly(it.c[1]);
        }
    }
    // The rail goes on last, across both end boards, right under the mattress.
    cairo_rectangle(cr, -136, -16, 272, 10);
    p.Shape(Darker(kWood, 0.1));
}

}  // namespace

std::vector<Kind> HomeKinds() {
    // A new vector is built on each call. The fifth value has to cover the detail bits the row's
    // function tests: 3 for Sofa, 1 for Bed, 0 for Clock. Rows whose function reads count have a
    // non-zero seventh value; for Clock the pair is 0 and 11, the twelve hours.
    return {
        {"sofa", 3.0, Anchor::Bottom, false, 3, 2, 3, Sofa},
        {"armchair", 1.25, Anchor::Bottom, false, 1, 0, 0, Armchair},
        {"lamp", 0.55, Anchor::Bottom, false, 1, 0, 0, Lamp},
        {"table", 2.3, Anchor::Bottom, false, 0, 0, 0, Table},
        {"plant", 0.8, Anchor::Bottom, false, 1, 0, 0, Plant},
        {"window", 1.4, Anchor::Centre, false, 3, 0, 0, WindowItem},
        {"frame", 0.82, Anchor::Centre, false, 1, 0, 0, Frame},
        {"clock", 0.95, Anchor::Centre, false, 0, 0, 11, Clock},
        {"books", 1.15, Anchor::Bottom, true, 1, 3, 6, Books},
        {"shelf", 3.05, Anchor::Centre, false, 0, 0, 0, Shelf},
        {"vase", 0.7, Anchor::Bottom, false, 0, 3, 5, Vase},
        {"rug", 3.05, Anchor::Centre, false, 0, 0, 0, Rug},
        {"bed", 3.05, Anchor::Bottom, true, 1, 0, 0, Bed},
    };
}

}  // namespace tools::pict
