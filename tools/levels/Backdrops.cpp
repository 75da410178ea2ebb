// Backdrops: the fixed part of a picture behind the items.
#include <cmath>

#include "common/Rng.h"
#include "levels/Backdrops.h"
#include "levels/Scene.h"

namespace tools::pict {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The gradient is set in picture coordinates from y to y + h, so it spans the rectangle exactly.
// Only r, g and b are used, so the band is opaque whatever alpha the colours carry. The context
// keeps its own reference to the pattern, which is why it can be destroyed here.
void Vertical(cairo_t* cr, double x, double y, double w, double h, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Set(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Paints the whole surface rather than a disc. Past radius r cairo carries the last stop outward,
// and its alpha is 0, so pixels out there stay as they were.
void Glow(cairo_t* cr, double x, double y, double r, Color c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A rolling line of hills from the left edge to the right edge.
void Hills(cairo_t* cr, double base, double amp, double phase, double waves, Color c, int w, int h) {
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 6) {
        double t = x / static_cast<double>(w);
        // The weights 0.6 and 0.4 add up to 1, so the line stays within amp of base. The second
        // wave runs 2.3 times as fast, which keeps the ridge from looking like a plain sine. Since
        // t goes from 0 to 1, waves counts half periods across the picture.
        double y = base - amp * (0.6 * std::sin(t * waves * kPi + phase) + 0.4 * std::sin(t * waves * 2.3 * kPi + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // Starts at the highest point a crest can reach, so the gradient covers the full height of the
    // shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base - amp, 0, h);
    Color top = Lighter(c, 0.12), bottom = Darker(c, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Each turn draws a peak and then a valley up to 30 above base, moving at least 110 to the right,
// so the loop ends. The shape is closed 200 below base; Outdoor paints the hills afterwards, down
// to the bottom edge, and they hide that flat part.
void Mountains(cairo_t* cr, double base, Rng& rng, Color c, int w) {
    cairo_move_to(cr, 0, base);
    double x = 0;
    while (x < w) {
        double peakW = rng.Range(110, 220);
        double peakH = rng.Range(70, 150);
        cairo_line_to(cr, x + peakW / 2, base - peakH);
        x += peakW;
        cairo_line_to(cr, x, base - rng.Range(0, 30));
    }
    cairo_line_to(cr, w, base + 200);
    cairo_line_to(cr, 0, base + 200);
    cairo_close_path(cr);
    Set(cr, c);
    cairo_fill(cr);
}

void Stars(cairo_t* cr, Rng& rng, int n, double maxY, int w) {
    for (int i = 0; i < n; ++i) {
        double x = rng.Range(0, w), y = rng.Range(0, maxY);
        double r = rng.Range(0.8, 2.2);
        Circle(cr, x, y, r);
        // Each star has its own opacity, so each needs its own fill.
        cairo_set_source_rgba(cr, 1, 1, 0.92, rng.Range(0.5, 0.95));
        cairo_fill(cr);
    }
}

// Paints from back to front, each layer covering the foot of the one before. The variant is a set
// of bits: 1 glow, 2 mountains, 4 path, 8 stars. All layers draw from one generator seeded with
// bg.seed, so switching a bit on or adding a draw also moves everything placed after it.
void Outdoor(cairo_t* cr, const Backdrop& bg, int w, int h) {
    Rng rng(bg.seed);
    double hz = bg.horizon;
    // The sky goes 60 below the horizon because the far hills can dip to hz + 33. A sky ending at
    // hz would leave the plain ground colour of DrawBackdrop showing in the dips.
    Vertical(cr, 0, 0, w, hz + 60, bg.col[0], bg.col[1]);
    if (bg.variant & 1) Glow(cr, rng.Range(100, w - 100), hz * 0.4, 320, bg.col[9], 0.5);
    if (bg.variant & 8) Stars(cr, rng, 90, hz, w);
    if (bg.variant & 2) Mountains(cr, hz + 10, rng, Mix(bg.col[1], bg.col[4], 0.5), w);
    Hills(cr, hz + 5, 28, rng.Range(0, 6), rng.Range(1.5, 3), Mix(bg.col[2], bg.col[1], 0.45), w, h);
    Hills(cr, hz + 30, 22, rng.Range(0, 6), rng.Range(1.5, 3.5), bg.col[2], w, h);
    // Near ground.
    cairo_move_to(cr, 0, h);
    // The near hills dip to hz + 52 at most, but they are filled down to the bottom edge, so no
    // gap opens where this ground curves lower than they do.
    double g0 = hz + 62;
    cairo_line_to(cr, 0, g0);
    cairo_curve_to(cr, w * 0.3, g0 - 16, w * 0.6, g0 + 14, w, g0 - 8);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, g0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, bg.col[3].r, bg.col[3].g, bg.col[3].b);
    cairo_pattern_add_color_stop_rgb(p, 1, bg.col[4].r, bg.col[4].g, bg.col[4].b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (bg.variant & 4) {  // a winding path
        double px = rng.Range(w * 0.3, w * 0.7);
        // The path widens towards the viewer: 16 across at the top, from px - 8 to px + 8, and 170
        // at the bottom edge, from px - 20 to px + 150.
        cairo_move_to(cr, px - 8, g0 + 4);
        cairo_curve_to(cr, px - 60, g0 + 80, px + 120, g0 + 140, px - 20, h);
        cairo_line_to(cr, px + 150, h);
        cairo_curve_to(cr, px + 220, g0 + 140, px + 30, g0 + 80, px + 8, g0 + 4);
        cairo_close_path(cr);
        Set(cr, bg.col[5]);
        cairo_fill(cr);
    }
    // Grass tufts for texture.
    for (int i = 0; i < 40; ++i) {
        double x = rng.Range(0, w), y = rng.Range(g0 + 20, h);
        // Tufts grow as they come nearer: s is 4.5 at g0 + 20 and 9 at g0 + 200. The outline below
        // has two spikes, 1.6 and 1.9 times s high.
        double s = 4 + (y - g0) / 40;
        cairo_move_to(cr, x - s, y);
        cairo_line_to(cr, x - s * 0.4, y - s * 1.6);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + s * 0.5, y - s * 1.9);
        cairo_line_to(cr, x + s, y);
        cairo_close_path(cr);
        Set(cr, WithAlpha(Darker(bg.col[3], 0.12), 0.7));
        cairo_fill(cr);
    }
}

// Uses no random numbers, so bg.seed has no effect here. The variant holds two choices: the
// remainder by 4 picks the wall and the next bit picks the floor. Variant 6 gives 6 % 4 = 2,
// diamonds, and 6 / 4 % 2 = 1, boards running into the distance.
void Room(cairo_t* cr, const Backdrop& bg, int w, int h) {
    double hz = bg.horizon;
    Vertical(cr, 0, 0, w, hz, Lighter(bg.col[0], 0.08), bg.col[0]);
    Color pat = bg.col[1];
    switch (bg.variant % 4) {
    case 0:  // stripes
        for (int x = 0; x < w; x += 46) {
            cairo_rectangle(cr, x, 0, 20, hz);
        }
        Set(cr, WithAlpha(pat, 0.35));
        cairo_fill(cr);
        break;
    case 1:  // dots
        // Every second row is shifted by half a step: y = 20 starts at x = 10 and y = 60 at x =
        // 30. Dots that hang below the wall are covered when the floor is painted.
        for (int y = 20; y < hz; y += 40)
            for (int x = (y / 40) % 2 * 20 + 10; x < w; x += 40) Circle(cr, x, y, 4);
        Set(cr, WithAlpha(pat, 0.45));
        cairo_fill(cr);
        break;
    case 2:  // diamonds
        // Rows run up to 40 past the horizon so the pattern is cut off by the floor instead of
        // stopping short of it. This works only because the floor is painted later.
        for (int y = 0; y < hz + 40; y += 50)
            for (int x = (y / 50) % 2 * 30; x < w + 60; x += 60) {
                double xy[] = {static_cast<double>(x), y - 14.0, x + 10.0, static_cast<double>(y), static_cast<double>(x),
                               y + 14.0, x - 10.0, static_cast<double>(y)};
                Polygon(cr, xy, 4);
            }
        Set(cr, WithAlpha(pat, 0.35));
        cairo_fill(cr);
        break;
    default:  // wainscot
        cairo_rectangle(cr, 0, hz * 0.62, w, hz * 0.38);
        Set(cr, Mix(bg.col[0], pat, 0.45));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, hz * 0.62 - 6, w, 8);
        Set(cr, Lighter(pat, 0.3));
        cairo_fill(cr);
        // The panels end at hz - 14, just above the skirting board that starts at hz - 12. With hz
        // = 400 the wainscot starts at 248 and the panels run from 264 to 386.
        for (int x = 30; x < w; x += 110) {
            RoundRect(cr, x, hz * 0.62 + 16, 80, hz * 0.38 - 30, 4);
        }
        Set(cr, WithAlpha(Darker(pat, 0.3), 0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    }
    // Floor.
    Vertical(cr, 0, hz, w, h - hz, bg.col[2], bg.col[3]);
    if (bg.variant / 4 % 2 == 0) {
        for (int i = 0; i < 14; ++i) {
            double y = hz + (h - hz) * (i / 14.0) * (i / 14.0) * 1.0;
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        Set(cr, WithAlpha(Darker(bg.col[2], 0.3), 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        // Each board line meets the horizon at 45% of its bottom distance from the centre. With w
        // = 900, x = 0 at the bottom becomes 247.5 at the top, so the extra 400 on each side is
        // needed to bring lines further out along the wall.
        for (int x = -400; x < w + 400; x += 70) {
            cairo_move_to(cr, w / 2.0 + (x - w / 2.0) * 0.45, hz);
            cairo_line_to(cr, x, h);
        }
        Set(cr, WithAlpha(Darker(bg.col[2], 0.3), 0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The skirting board reaches from 12 above the horizon to 2 below it and covers the seam
    // between wall and floor, so it has to come after both.
    cairo_rectangle(cr, 0, hz - 12, w, 14);
    Set(cr, bg.col[4]);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, hz - 12, w, 3);
    Set(cr, Lighter(bg.col[4], 0.35));
    cairo_fill(cr);
}

void Paving(cairo_t* cr, double y0, double y1, int w, Color c) {
    Vertical(cr, 0, y0, w, y1 - y0, c, Darker(c, 0.08));
    // Joints lean 20 to the left on their way down, so one that starts just past the right edge
    // still enters the picture. Stopping at w could leave the lower right corner bare.
    for (int i = 0; i < w + 40; i += 60) {
        cairo_move_to(cr, i, y0);
        cairo_line_to(cr, i - 20, y1);
    }
    Set(cr, WithAlpha(Darker(c, 0.25), 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Stacks bands downwards: sky, far pavement, kerb, road, kerb, near pavement. The fixed heights
// need a horizon well above h - 137, or the crossing stripes have no height left. With h = 614 and
// hz = 300 the road runs from 364 to 556 and the lane marks are centred on 460.
void Street(cairo_t* cr, const Backdrop& bg, int w, int h) {
    Rng rng(bg.seed);
    double hz = bg.horizon;
    Vertical(cr, 0, 0, w, hz, bg.col[0], bg.col[1]);
    if (bg.variant & 8) Stars(cr, rng, 60, hz * 0.6, w);
    // Far skyline above the buildings.
    double x = -10;
    // A gap may be negative, so neighbours can overlap, yet x still grows by at least 34 a turn.
    // All the blocks go into one path with a single fill and read as one silhouette. Their feet
    // reach 2 below the horizon, under the paving.
    while (x < w) {
        double bw = rng.Range(40, 90), bh = rng.Range(200, 300);
        cairo_rectangle(cr, x, hz - bh, bw, bh + 2);
        x += bw + rng.Range(-6, 10);
    }
    Set(cr, Mix(bg.col[1], bg.col[5], 0.35));
    cairo_fill(cr);
    double sw = hz + 55;
    double road1 = h - 58;
    Paving(cr, hz, sw, w, bg.col[2]);
    cairo_rectangle(cr, 0, sw, w, 9);
    Set(cr, Darker(bg.col[2], 0.2));
    cairo_fill(cr);
    Vertical(cr, 0, sw + 9, w, road1 - sw - 9, bg.col[3], bg.col[4]);
    double lane = (sw + 9 + road1) / 2;
    for (int i = 20; i < w; i += 110) RoundRect(cr, i, lane - 4, 60, 8, 4);
    Set(cr, Rgb(0xf6f0d8));
    cairo_fill(cr);
    // A crossing.
    double cx = rng.Range(120, w - 220);
    for (int i = 0; i < 5; ++i) cairo_rectangle(cr, cx + i * 22, sw + 16, 12, road1 - sw - 24);
    Set(cr, WithAlpha(Rgb(0xf6f0d8), 0.85));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, road1, w, 8);
    Set(cr, Darker(bg.col[2], 0.2));
    cairo_fill(cr);
    Paving(cr, road1 + 8, h, w, bg.col[2]);
}

void Beach(cairo_t* cr, const Backdrop& bg, int w, int h) {
    Rng rng(bg.seed);
    double hz = bg.horizon;
    Vertical(cr, 0, 0, w, hz, bg.col[0], bg.col[1]);
    if (bg.variant & 1) Glow(cr, rng.Range(100, w - 100), hz * 0.6, 300, bg.col[9], 0.55);
    double shore = hz + (h - hz) * 0.45;
    // The water continues 30 past the shore because the foam edge swings 8 to either side of it;
    // the foam and the sand then cover the surplus.
    Vertical(cr, 0, hz, w, shore - hz + 30, bg.col[2], bg.col[3]);
    for (int i = 0; i < 7; ++i) {
        double y = hz + 10 + i * (shore - hz) / 7;
        double off = rng.Range(0, 60);
        for (double xx = off; xx < w; xx += 120) {
            cairo_move_to(cr, xx, y);
            cairo_curve_to(cr, xx + 12, y - 5, xx + 24, y - 5, xx + 36, y);
        }
    }
    Set(cr, WithAlpha(Rgb(0xffffff), 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Foam line and sand.
    cairo_move_to(cr, 0, shore);
    // White is filled all the way down and the sand is laid over it with the same wave, 10 lower.
    // What remains visible is a foam strip of even height. The step, the divisor and the phase
    // must match in both loops, or the strip becomes uneven.
    for (int xx = 0; xx <= w; xx += 8) cairo_line_to(cr, xx, shore + 8 * std::sin(xx / 60.0 + bg.seed % 7));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    Set(cr, Rgb(0xffffff));
    cairo_fill(cr);
    cairo_move_to(cr, 0, shore + 8);
    for (int xx = 0; xx <= w; xx += 8) cairo_line_to(cr, xx, shore + 10 + 8 * std::sin(xx / 60.0 + bg.seed % 7));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, shore, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, bg.col[4].r, bg.col[4].g, bg.col[4].b);
    cairo_pattern_add_color_stop_rgb(p, 1, bg.col[5].r, bg.col[5].g, bg.col[5].b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 60; ++i) {
        // The sand edge dips to shore + 18 at most, so grains centred from shore + 20 on lie on
        // sand.
        Circle(cr, rng.Range(0, w), rng.Range(shore + 20, h), rng.Range(1, 2.2));
        Set(cr, WithAlpha(Darker(bg.col[4], 0.2), 0.5));
        cairo_fill(cr);
    }
}

void Underwater(cairo_t* cr, const Backdrop& bg, int w, int h) {
    Rng rng(bg.seed);
    Vertical(cr, 0, 0, w, h, bg.col[0], bg.col[1]);
    // Light shafts, 60 wide at the surface and 100 at the bottom. Each is filled on its own so
    // that crossings look brighter, and the sea bed drawn next hides their lower ends.
    for (int i = 0; i < 5; ++i) {
        double x = rng.Range(0, w);
        cairo_move_to(cr, x - 30, 0);
        cairo_line_to(cr, x + 30, 0);
        cairo_line_to(cr, x + 160, h);
        cairo_line_to(cr, x + 60, h);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
        cairo_fill(cr);
    }
    Hills(cr, bg.horizon + 20, 40, rng.Range(0, 6), 2.5, Mix(bg.col[1], bg.col[2], 0.35), w, h);
    Hills(cr, bg.horizon + 90, 20, rng.Range(0, 6), 2, bg.col[2], w, h);
    for (int i = 0; i < 70; ++i) {
        // The nearer bed has its deepest dip at horizon + 110, so the specks are centred on it and
        // not on the bed behind.
        Circle(cr, rng.Range(0, w), rng.Range(bg.horizon + 110, h), rng.Range(1, 2.5));
        Set(cr, WithAlpha(Darker(bg.col[2], 0.2), 0.5));
        cairo_fill(cr);
    }
}

// Like Room, this takes nothing from bg.seed. The lowest bit of the variant picks the wall and the
// next one the table: variant 1 gives the glow with the cloth, variant 2 the tiles with the wood
// grain.
void Tabletop(cairo_t* cr, const Backdrop& bg, int w, int h) {
    double hz = bg.horizon;
    Vertical(cr, 0, 0, w, hz, Lighter(bg.col[0], 0.1), bg.col[0]);
    if (bg.variant % 2 == 0) {  // tiles
        for (int y = 0; y < hz; y += 44)
            for (int x = (y / 44) % 2 * 22; x < w; x += 44) RoundRect(cr, x + 2, y + 2, 40, 40, 4);
        Set(cr, WithAlpha(Lighter(bg.col[1], 0.5), 0.5));
        cairo_fill(cr);
    } else {  // a shelf line with a window glow
        Glow(cr, w * 0.7, hz * 0.3, 260, Rgb(0xffffff), 0.5);
    }
    Vertical(cr, 0, hz, w, h - hz, bg.col[2], bg.col[3]);
    if (bg.variant / 2 % 2 == 0) {  // checked cloth
        // Counting rows from the table edge makes the first row start at x = 0 whatever the
        // horizon is. With hz = 300, row 300 starts at 0 and row 336 at 36, which makes the
        // checks.
        for (int y = static_cast<int>(hz); y < h; y += 36)
            for (int x = ((y - static_cast<int>(hz)) / 36) % 2 * 36; x < w; x += 72) cairo_rectangle(cr, x, y, 36, 36);
        Set(cr, WithAlpha(bg.col[4], 0.35));
        cairo_fill(cr);
    } else {  // wood grain
        for (int y = static_cast<int>(hz) + 20; y < h; y += 28) {
            cairo_move_to(cr, 0, y);
            cairo_curve_to(cr, w * 0.3, y - 6, w * 0.6, y + 6, w, y - 2);
        }
        Set(cr, WithAlpha(Darker(bg.col[2], 0.25), 0.4));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, hz, w, 8);
    Set(cr, Darker(bg.col[2], 0.15));
    cairo_fill(cr);
}

void Space(cairo_t* cr, const Backdrop& bg, int w, int h) {
    Rng rng(bg.seed);
    Vertical(cr, 0, 0, w, h, bg.col[0], bg.col[1]);
    Glow(cr, rng.Range(0, w), rng.Range(0, h), 340, bg.col[2], 0.35);
    Glow(cr, rng.Range(0, w), rng.Range(0, h), 260, bg.col[3], 0.3);
    Stars(cr, rng, 160, h, w);
    // A planet surface at the bottom.
    cairo_new_sub_path(cr);
    // The circle's centre lies 900 below the picture and its radius is 1000, so only a cap 100
    // high shows, about 872 wide at the bottom edge.
    cairo_arc(cr, w / 2.0, h + 900, 1000, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, bg.horizon, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, bg.col[4].r, bg.col[4].g, bg.col[4].b);
    cairo_pattern_add_color_stop_rgb(p, 1, bg.col[5].r, bg.col[5].g, bg.col[5].b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 8; ++i) {
        Ellipse(cr, rng.Range(0, w), rng.Range(bg.horizon + 60, h - 10), rng.Range(14, 34), rng.Range(4, 9));
        Set(cr, WithAlpha(Darker(bg.col[4], 0.25), 0.6));
        cairo_fill(cr);
    }
}

}  // namespace

void DrawBackdrop(cairo_t* cr, const Backdrop& bg, int w, int h) {
    cairo_save(cr);
    // An opaque ground under everything: where two bands meet on a
    // fractional row, each covers it only in part, and the picture would
    // show whatever lies behind it through that row.
    cairo_set_source_rgb(cr, bg.col[0].r, bg.col[0].g, bg.col[0].b);
    cairo_paint(cr);
    switch (bg.style) {
    case kOutdoor: Outdoor(cr, bg, w, h); break;
    case kRoom: Room(cr, bg, w, h); break;
    case kStreet: Street(cr, bg, w, h); break;
    case kBeach: Beach(cr, bg, w, h); break;
    case kUnderwater: Underwater(cr, bg, w, h); break;
    case kTabletop: Tabletop(cr, bg, w, h); break;
    case kSpace: Space(cr, bg, w, h); break;
    default: Outdoor(cr, bg, w, h); break;
    }
    cairo_restore(cr);
}

}  // namespace tools::pict
