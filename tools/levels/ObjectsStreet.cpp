// Town objects: buildings, cars, street furniture.
#include <cmath>

#include "levels/Scene.h"

namespace tools::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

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
        RoundRect(cr, -24, -90, 48, 12, 5);
        p.Shape(it.c[1]);
    }
    if (it.details & 2) {  // stripe
        cairo_rectangle(cr, -76, -36, 156, 7);
        p.FillOnly(it.c[1]);
    }
}

void StreetLamp(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, -8, -8, 16, 8);
    p.Shape(it.c[0]);
    p.Line(0, -6, 0, -86, p.OutlineOf(it.c[0]), 7);
    p.Line(0, -6, 0, -86, it.c[0], 4);
    cairo_move_to(cr, -12, -86);
    cairo_line_to(cr, 12, -86);
    cairo_line_to(cr, 8, -100);
    cairo_line_to(cr, -8, -100);
    cairo_close_path(cr);
    p.Shape(it.details & 1 ? Rgb(0xfff2a0) : Rgb(0xd8e4ec));
    cairo_rectangle(cr, -14, -88, 28, 4);
    p.Shape(it.c[0]);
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
    if (!(it.details & 1)) {
        cairo_rectangle(cr, 26, -94, 5, 26);
        cairo_rectangle(cr, 26, -94, 16, 10);
        p.Shape(Rgb(0xe8342e));
    }
}

void Building(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    // c[0] walls, c[1] trim, c[2] awning. count = window rows.
    double w = 56;
    cairo_rectangle(cr, -w, -84, 2 * w, 84);
    p.Shape(it.c[0], -84, 0);
    cairo_rectangle(cr, -w - 3, -88, 2 * w + 6, 8);
    p.Shape(it.c[1]);
    int rows = 2 + it.count % 3;
    int cols = 2 + it.variant % 2;
    double top = -78, bottom = -36;
    double rh = (bottom - top) / rows;
    double cw = 2 * w / cols;
    Color glass = Rgb(0xcfe9ff);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            double x = -w + c * cw + cw * 0.22, y = top + r * rh + rh * 0.18;
            bool lit = ((r * 7 + c * 3 + it.variant) % 5) == 0;
            cairo_rectangle(cr, x, y, cw * 0.56, rh * 0.62);
            p.Shape(lit ? Rgb(0xffe9a0) : glass);
        }
    }
    RoundRect(cr, -11, -30, 22, 30, 4);
    p.Shape(it.c[1]);
    if (it.details & 1) {  // awning
        cairo_move_to(cr, -w + 6, -42);
        cairo_line_to(cr, w - 6, -42);
        cairo_line_to(cr, w - 2, -30);
        cairo_line_to(cr, -w + 2, -30);
        cairo_close_path(cr);
        p.Shape(it.c[2]);
        for (int i = 0; i < 5; ++i) {
            double x = -w + 2 + (i + 0.5) * (2 * w - 4) / 5;
            Circle(cr, x, -30, 5);
            p.FillOnly(i % 2 ? it.c[2] : Rgb(0xffffff));
        }
    }
    if (it.details & 2) {  // roof antenna
        p.Line(w - 20, -88, w - 20, -100, Rgb(0x5a5460), 3);
        Circle(cr, w - 20, -100, 3);
        p.FillOnly(Rgb(0xff4a3a));
    }
}

void TrafficLight(const Pen& p, const Item& it) {
    cairo_t* cr = p.cr;
    p.Line(0, 0, 0, -56, Rgb(0x4a4450), 6);
    RoundRect(cr, -14, -100, 28, 50, 6);
    p.Shape(it.c[0]);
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

std::vector<Kind> StreetKinds() {
    return {
        {"car", 1.65, Anchor::Bottom, true, 3, 0, 0, Car},
        {"streetlamp", 0.3, Anchor::Bottom, false, 1, 0, 0, StreetLamp},
        {"bench", 1.3, Anchor::Bottom, false, 0, 0, 0, Bench},
        {"hydrant", 0.55, Anchor::Bottom, false, 0, 0, 0, Hydrant},
        {"mailbox", 0.9, Anchor::Bottom, true, 1, 0, 0, Mailbox},
        {"building", 1.2, Anchor::Bottom, false, 3, 2, 4, Building},
        {"trafficlight", 0.32, Anchor::Bottom, false, 0, 0, 0, TrafficLight},
        {"signpost", 0.9, Anchor::Bottom, true, 1, 0, 0, Signpost},
    };
}

}  // namespace tools::art
