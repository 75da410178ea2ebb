// Town objects: buildings, cars, street furniture.
#include <cmath>

#include "levels/Scene.h"

namespace tools::pict {
namespace {

// Paints town motifs as layered cairo paths standing on a ground line at y = 0 and reaching up to
// about y = -100. StreetKinds() returns the table through which the painters, private to this
// file, are reached. Each painter reads its colours and options from the Item and draws back to
// front, so reordering calls changes what is hidden. Parts are fitted to each other by plain
// coordinates, so moving one usually means moving its neighbours.
constexpr double kPi = 3.14159265358979323846;

// Draws a dark tyre and then a hub at 0.45 of its radius. Car passes y = -14 with r = 14, which
// makes the wheels just touch the ground line.
void Wheel(const Pen& p, double x, double y, double r) {
    Circle(p.cr, x, y, r);
    p.Shape(Rgb(0x3a3440));
    Circle(p.cr, x, y, r * 0.45);
    p.FillOnly(Rgb(0xd8d8e0));
}

void Car(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 80, 5);
    cairo_move_to(cr, -78, -14);
    cairo_line_to(cr, -76, -40);
    cairo_curve_to(cr, -70, -46, -56, -48, -44, -48);
    cairo_line_to(cr, -30, -74);
    cairo_curve_to(cr, -26, -80, 26, -80, 32, -74);
    cairo_line_to(cr, 50, -48);
    cairo_curve_to(cr, 66, -46, 78, -42, 80, -30);
    cairo_line_to(cr, 80, -14);
    cairo_close_path(cr);
    p.Shape(it.c[0], -80, -14);
    // The windows end at x = -4 and start again at x = 4, so 8 units of body colour remain as the
    // pillar between them.
    double xy1[] = {-38, -50, -26, -70, -4, -70, -4, -50};
    Polygon(cr, xy1, 4);
    p.Shape(Rgb(0xbfe6ff));
    double xy2[] = {4, -50, 4, -70, 26, -70, 40, -50};
    Polygon(cr, xy2, 4);
    p.Shape(Rgb(0xbfe6ff));
    Wheel(p, -46, -14, 14);
    Wheel(p, 48, -14, 14);
    Circle(cr, 76, -34, 4);
    p.FillOnly(Rgb(0xfff2a0));
    if (it.details & 1) {  // roof box
        // The roof curve peaks at 0.25 * -74 + 0.75 * -80 = -78.5, so a box ending at y = -78
        // rests on it without a gap.
        RoundRect(cr, -24, -90, 48, 12, 5);
        p.Shape(it.c[1]);
    }
    if (it.details & 2) {  // stripe
        // The stripe ends at y = -29, one unit above the wheel tops at -28, so it doesn't paint
        // over the wheels although it is drawn after them.
        cairo_rectangle(cr, -76, -36, 156, 7);
        p.FillOnly(it.c[1]);
    }
}

void StreetLamp(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -1, 14, 3);
    RoundRect(cr, -9, -12, 18, 12, 3);
    p.Shape(it.c[0]);
    // The pole is stroked twice, 8 wide in the outline colour and 5 wide in the item's colour,
    // leaving an edge of 1.5 on each side. The arm below does the same with 6 and 3.
    p.Line(0, -10, 0, -80, p.OutlineOf(it.c[0]), 8);
    p.Line(0, -10, 0, -80, it.c[0], 5);
    // Curved arm and the lantern hanging from it.
    cairo_move_to(cr, 0, -80);
    cairo_curve_to(cr, 0, -96, 14, -98, 14, -90);
    p.Stroke(p.OutlineOf(it.c[0]), 6);
    cairo_move_to(cr, 0, -80);
    cairo_curve_to(cr, 0, -96, 14, -98, 14, -90);
    p.Stroke(it.c[0], 3);
    cairo_move_to(cr, 6, -90);
    cairo_line_to(cr, 22, -90);
    cairo_line_to(cr, 19, -76);
    cairo_line_to(cr, 9, -76);
    cairo_close_path(cr);
    // Detail bit 1 means the lamp is lit: it picks the warm glass here and adds the glow at the
    // end.
    p.Shape(it.details & 1 ? Rgb(0xfff2a0) : Rgb(0xe4eef4));
    cairo_rectangle(cr, 4, -93, 20, 4);
    p.Shape(it.c[0]);
    if (it.details & 1) p.Shine(14, -80, 10, 8, 0.35);
}

void Bench(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Shadow(0, -2, 62, 4);
    cairo_rectangle(cr, -50, -30, 8, 30);
    cairo_rectangle(cr, 42, -30, 8, 30);
    p.Shape(Rgb(0x4a4450));
    for (int i = 0; i < 2; ++i) {
        RoundRect(cr, -60, -62 + i * 14, 120, 10, 3);
        p.Shape(it.c[0]);
    }
    // The seat starts at y = -32 and is painted after the legs, so it covers their tops at -30.
    RoundRect(cr, -62, -32, 124, 10, 3);
    p.Shape(it.c[0]);
}

void Hydrant(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    RoundRect(cr, -22, -8, 44, 8, 2);
    p.Shape(Darker(it.c[0], 0.1));
    RoundRect(cr, -16, -70, 32, 64, 6);
    p.Shape(it.c[0], -70, -6);
    RoundRect(cr, -26, -50, 52, 12, 5);
    p.Shape(Darker(it.c[0], 0.1));
    cairo_move_to(cr, -16, -70);
    cairo_curve_to(cr, -16, -94, 16, -94, 16, -70);
    cairo_close_path(cr);
    p.Shape(it.c[0]);
    // The cap peaks at 0.25 * -70 + 0.75 * -94 = -88, exactly where this knob of radius 4 centred
    // at -92 ends.
    Circle(cr, 0, -92, 4);
    p.Shape(Darker(it.c[0], 0.1));
}

void Mailbox(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, -5, -50, 10, 50);
    p.Shape(Rgb(0x8a5a3c));
    cairo_move_to(cr, -34, -50);
    cairo_line_to(cr, -34, -76);
    cairo_curve_to(cr, -34, -96, 34, -96, 34, -76);
    cairo_line_to(cr, 34, -50);
    cairo_close_path(cr);
    p.Shape(it.c[0], -96, -50);
    // The test is inverted compared with the other painters: the flag is drawn when the bit is
    // clear. Pole and flap share the corner (26, -94) and go into one path.
    if (!(it.details & 1)) {
        cairo_rectangle(cr, 26, -94, 5, 26);
        cairo_rectangle(cr, 26, -94, 16, 10);
        p.Shape(Rgb(0xe8342e));
    }
}

// Paints walls, roof edge, window grid and shop front in that order, then the optional awning and
// water tower on top. Variant drives the gable, the column count and the lit windows together, so
// one change of it alters several features.
void Building(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // c[0] walls, c[1] trim, c[2] awning and shop sign; count = upper window rows.
    const double w = 58;
    Color trim = it.c[1];
    cairo_rectangle(cr, -w, -86, 2 * w, 86);
    p.Shape(it.c[0], -86, 0);
    // The gable's base at y = -88 is hidden by the roof band, which covers -90 to -83 and is
    // painted next.
    if (it.variant % 3 == 0) {  // a gable on top
        cairo_move_to(cr, -w + 10, -88);
        cairo_line_to(cr, 0, -100);
        cairo_line_to(cr, w - 10, -88);
        cairo_close_path(cr);
        p.Shape(Darker(it.c[0], 0.12));
    }
    cairo_rectangle(cr, -w - 3, -90, 2 * w + 6, 7);
    p.Shape(trim);
    // Upper floors.
    int rows = 2 + it.count % 3;
    int cols = 2 + it.variant % 2;
    double top = -80, bottom = -44;
    // The grid always fills the same area, and cells shrink as rows or columns are added. With 3
    // rows and 2 columns a cell is 12 high and 58 wide, and its window 7.44 by about 30.2.
    double rh = (bottom - top) / rows, cw = 2 * w / cols;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            double ww = cw * 0.52, wh = rh * 0.62;
            double x = -w + c * cw + (cw - ww) / 2, y = top + r * rh + rh * 0.14;
            // Lit windows come from a formula instead of random numbers, so the same item gives
            // the same picture. Variant 0 lights row 0, column 0 and row 1, column 1.
            bool lit = ((r * 7 + c * 3 + it.variant) % 5) == 0;
            cairo_rectangle(cr, x - 1.5, y - 1.5, ww + 3, wh + 3);
            p.FillOnly(trim);
            cairo_rectangle(cr, x, y, ww, wh);
            p.Shape(lit ? Rgb(0xffe9a0) : Rgb(0xcfe9ff), y, y + wh);
            cairo_move_to(cr, x + ww * 0.2, y + wh * 0.8);
            cairo_line_to(cr, x + ww * 0.55, y + wh * 0.2);
            p.Stroke({1, 1, 1, 0.6}, 1.6);
            cairo_rectangle(cr, x - 2.5, y + wh, ww + 5, 2.5);
            p.FillOnly(Darker(trim, 0.15));
        }
    }
    // Ground floor: a shop window, a door, a sign band.
    cairo_rectangle(cr, -w, -40, 2 * w, 4);
    p.FillOnly(Darker(it.c[0], 0.15));
    // The shop window runs from x = -50 to 13.8 and the door starts at about 18.6. Both depend on
    // w, so check this gap when changing either factor.
    RoundRect(cr, -w + 8, -30, w * 1.1, 24, 2);
    p.Shape(Rgb(0xd6eeff), -30, -6);
    p.Line(-w + 8 + w * 0.55, -30, -w + 8 + w * 0.55, -6, p.OutlineOf(trim), 1.5);
    RoundRect(cr, w * 0.32, -32, 22, 32, 3);
    p.Shape(it.c[2]);
    Circle(cr, w * 0.32 + 17, -16, 1.8);
    p.FillOnly(Rgb(0xffe070));
    if (it.details & 1) {  // striped awning over the shop window
        double x0 = -w + 4, x1 = -w + 12 + w * 1.1;
        cairo_move_to(cr, x0 + 4, -40);
        cairo_line_to(cr, x1 - 4, -40);
        cairo_line_to(cr, x1, -31);
        cairo_line_to(cr, x0, -31);
        cairo_close_path(cr);
        p.Shape(Rgb(0xffffff));
        int n = 6;
        for (int i = 0; i < n; i += 2) {
            double a0 = x0 + (x1 - x0) * i / n, a1 = x0 + (x1 - x0) * (i + 1) / n;
            // The top edge is 4 units narrower on each side than the bottom, so the shift slides
            // from +4 at the left end through 0 in the middle towards -4 at the right, slanting
            // the stripes. The cast is needed because i / n in integers would be 0.
            cairo_move_to(cr, a0 + 4 * (1 - static_cast<double>(i) / n * 2), -40);
            cairo_line_to(cr, a1 + 4 * (1 - static_cast<double>(i + 1) / n * 2), -40);
            cairo_line_to(cr, a1, -31);
            cairo_line_to(cr, a0, -31);
            cairo_close_path(cr);
            p.FillOnly(it.c[2]);
        }
        for (int i = 0; i < n; ++i) {
            double cx = x0 + (x1 - x0) * (i + 0.5) / n;
            cairo_new_sub_path(cr);
            // Each half circle hangs below the awning edge, since 0 to pi is the lower half. Its
            // radius is half a stripe width, so the six meet without gaps, and even ones take the
            // stripe colour above them.
            cairo_arc(cr, cx, -31, (x1 - x0) / n / 2, 0, kPi);
            p.Shape(i % 2 ? Rgb(0xffffff) : it.c[2]);
        }
    }
    if (it.details & 2) {  // rooftop water tower
        cairo_rectangle(cr, w - 30, -96, 4, 6);
        cairo_rectangle(cr, w - 16, -96, 4, 6);
        p.FillOnly(Rgb(0x6a5a50));
        RoundRect(cr, w - 32, -100, 22, 6, 2);
        p.Shape(Rgb(0xb07d4f));
    }
}

void TrafficLight(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Line(0, 0, 0, -56, Rgb(0x4a4450), 6);
    RoundRect(cr, -14, -100, 28, 50, 6);
    p.Shape(it.c[0]);
    // Selects the one bright lamp: 0 is red at the top, 1 amber, 2 green. The other two keep their
    // hue, strongly darkened.
    int on = it.variant % 3;
    Color cols[3] = {Rgb(0xff4a3a), Rgb(0xffc83a), Rgb(0x4ad06a)};
    for (int i = 0; i < 3; ++i) {
        Circle(cr, 0, -91 + i * 15, 5.5);
        p.FillOnly(i == on ? cols[i] : Darker(cols[i], 0.6));
    }
}

void Signpost(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, -4, -80, 8, 80);
    p.Shape(Rgb(0x9a6a44));
    // Five corners form a board with its tip at x = 42. The optional second board is the mirror
    // image, pointing left, and starts 8 units below this one.
    double xy[] = {-34, -92, 30, -92, 42, -80, 30, -68, -34, -68};
    Polygon(cr, xy, 5);
    p.Shape(it.c[0]);
    if (it.details & 1) {
        double xy2[] = {34, -60, -30, -60, -42, -48, -30, -36, 34, -36};
        Polygon(cr, xy2, 5);
        p.Shape(it.c[1]);
    }
    (void)kPi;
}

}  // namespace

// Each row's fifth value covers the detail bits its painter tests: 3 for car and building, which
// use bits 1 and 2. Only building has a count range, as no other painter here reads count. All
// kinds are anchored at the bottom to match the shared ground line.
std::vector<Kind> StreetKinds() {
    return {
        {"car", 1.65, Anchor::Bottom, true, 3, 0, 0, Car},
        {"streetlamp", 0.5, Anchor::Bottom, true, 1, 0, 0, StreetLamp},
        {"bench", 1.3, Anchor::Bottom, false, 0, 0, 0, Bench},
        {"hydrant", 0.55, Anchor::Bottom, false, 0, 0, 0, Hydrant},
        {"mailbox", 0.9, Anchor::Bottom, true, 1, 0, 0, Mailbox},
        {"building", 1.22, Anchor::Bottom, false, 3, 2, 4, Building},
        {"trafficlight", 0.32, Anchor::Bottom, false, 0, 0, 0, TrafficLight},
        {"signpost", 0.9, Anchor::Bottom, true, 1, 0, 0, Signpost},
    };
}

}  // namespace tools::pict
