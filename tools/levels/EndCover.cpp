/*
 * Paints the end-cover pictures at 921 by 614, from back to front: a two-tone sunburst, six
 * objects from the item library, a scatter of confetti and a large centre piece. The name "231b"
 * selects violet rays and a chest, and any other name gets orange rays and the trophy. Positions
 * and confetti come from one random stream keyed by the seed and the name, so adding or reordering
 * draws shifts everything drawn later from it.
 */
#include "levels/EndCover.h"

#include <cairo.h>

#include <cmath>

#include "common/Rng.h"
#include "levels/Paint.h"
#include "levels/Scene.h"

namespace tools {
namespace {

using namespace pict;
constexpr double kPi = 3.14159265358979323846;

// Covers the whole surface with colour a, lays rays of colour b over it and brightens the middle
// with a white glow.
void Sunburst(cairo_t* cr, double cx, double cy, Color a, Color b) {
    cairo_set_source_rgb(cr, a.r, a.g, a.b);
    cairo_paint(cr);
    // Steps by two through 24 sectors of 15 degrees, so twelve wedges are added to one path and
    // filled together. Their length of 1400 reaches well past the corners.
    for (int i = 0; i < 24; i += 2) {
        double a0 = i * kPi / 12, a1 = (i + 1) * kPi / 12;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a0) * 1400, cy + std::sin(a0) * 1400);
        cairo_line_to(cr, cx + std::cos(a1) * 1400, cy + std::sin(a1) * 1400);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, b.r, b.g, b.b);
    cairo_fill(cr);
    // The glow fades from 55 per cent white to nothing at radius 560, just beyond the farthest
    // corner, which is about 558 from the centre used here.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 40, cx, cy, 560);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// The cup is drawn in its own units round (cx, cy) and enlarged by s. Handles come first so that
// the cup's body covers their inner ends.
void Trophy(cairo_t* cr, double cx, double cy, double s) {
    Pen pen{cr};
    pen.ow = 3;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Color gold = Rgb(0xffc533);
    for (int k = -1; k <= 1; k += 2) {
        cairo_new_sub_path(cr);
        // The left handle is the left half of a circle and the right one the right half. Each is
        // stroked 16 wide in the outline colour, then 10 wide in gold, which leaves a rim of 3
        // units on both sides.
        cairo_arc(cr, k * 62, -70, 28, k < 0 ? 0.5 * kPi : -0.5 * kPi, k < 0 ? 1.5 * kPi : 0.5 * kPi);
        pen.Stroke(pen.OutlineOf(gold), 16);
        cairo_new_sub_path(cr);
        cairo_arc(cr, k * 62, -70, 28, k < 0 ? 0.5 * kPi : -0.5 * kPi, k < 0 ? 1.5 * kPi : 0.5 * kPi);
        pen.Stroke(gold, 10);
    }
    cairo_move_to(cr, -70, -110);
    cairo_line_to(cr, 70, -110);
    cairo_curve_to(cr, 70, -30, 40, 0, 0, 6);
    cairo_curve_to(cr, -40, 0, -70, -30, -70, -110);
    cairo_close_path(cr);
    pen.Shape(gold, -110, 6);
    RoundRect(cr, -12, 4, 24, 40, 4);
    pen.Shape(Darker(gold, 0.1));
    RoundRect(cr, -50, 40, 100, 20, 6);
    pen.Shape(gold);
    RoundRect(cr, -64, 58, 128, 30, 6);
    pen.Shape(Rgb(0x7a4a8a));
    Star(cr, 0, -62, 30, 13, 5);
    pen.Shape(Rgb(0xfff3b0));
    pen.Shine(-40, -86, 10, 20, 0.45);
    cairo_restore(cr);
}

}  // namespace

Image DrawEndCover(const std::string& name, std::uint64_t seed) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 921, 614);
    cairo_t* cr = cairo_create(s);
    bool second = name == "231b";
    Sunburst(cr, 460, 300, second ? Rgb(0x6a5ad8) : Rgb(0xff9a5a), second ? Rgb(0x7d6ee6) : Rgb(0xffab6e));
    Rng rng(seed, "cover:" + name);
    // Balloons and stars round the middle piece, from the object library.
    const char* kinds[] = {"balloon", "star", "balloon", "gift", "balloon", "star"};
    Color cols[] = {Rgb(0xff5a7a), Rgb(0xffe066), Rgb(0x5ac8ff), Rgb(0x8ad45a), Rgb(0xc07aff), Rgb(0xffe066)};
    double xs[] = {110, 250, 800, 700, 180, 640};
    double ys[] = {170, 90, 190, 560, 520, 80};
    double sizes[] = {150, 60, 150, 110, 130, 54};
    for (int i = 0; i < 6; ++i) {
        Item it;
        it.kind = KindIndex(kinds[i]);
        it.x = xs[i] + rng.Range(-10, 10);
        it.y = ys[i] + rng.Range(-10, 10);
        it.size = sizes[i];
        it.c[0] = cols[i];
        it.c[1] = Rgb(0xffffff);
        it.c[2] = Rgb(0xffd23a);
        it.details = second ? 1 : 0;
        DrawItem(cr, it);
    }
    for (int i = 0; i < 60; ++i) {
        double x = rng.Range(0, 921), y = rng.Range(0, 614);
        // The strip is outlined in the turned frame and filled after the restore, since cairo
        // keeps the path. Each of the 60 pieces thus gets its own place and angle without
        // disturbing the next.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Range(0, kPi));
        cairo_rectangle(cr, -6, -3, 12, 6);
        cairo_restore(cr);
        Color c = cols[rng.Int(0, 5)];
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_fill(cr);
    }
    if (second) {
        Item chest;
        chest.kind = KindIndex("chest");
        chest.x = 460;
        chest.y = 470;
        chest.size = 260;
        chest.c[0] = Rgb(0xb0703a);
        chest.c[1] = Rgb(0xffc533);
        chest.details = 1;
        DrawItem(cr, chest);
    } else {
        // At scale 2 the trophy spans from y = 110 at the cup's rim to 506 at the foot.
        Trophy(cr, 460, 330, 2.0);
    }
    cairo_destroy(cr);
    // The pixels are taken after the context has finished drawing and before the surface that owns
    // them is destroyed.
    Image img = FromSurface(s);
    cairo_surface_destroy(s);
    return img;
}

}  // namespace tools
