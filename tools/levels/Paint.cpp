/*
 * Turns colours, outlines and a few style rules into cairo calls. The free shape functions only
 * append to the context's current path; the Pen methods then paint that path and clear it, so a
 * caller builds a shape and follows it with one painting call. The colour functions are pure and
 * supply the shades used for gradients, patterns and outlines. All drawing shares the state of one
 * cairo context, so source colour and line width are set anew before each paint, and a path left
 * over from earlier would be painted along with the next shape.
 */
#include "levels/Paint.h"

#include <algorithm>
#include <cmath>

namespace tools::pict {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Takes 0xRRGGBB and ignores higher bits. 0xffa62e gives 1.0, about 0.65 and about 0.18, with full
// alpha.
Color Rgb(int hex) { return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, 1}; }

Color Hsl(double h, double s, double l) {
    // The double fmod brings negative hues into range too: -30 becomes 330. The result lies below
    // 1, so the helper below needs to wrap only once after a third is added or taken away.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 360.0;
    s = std::clamp(s, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    // Gives one channel as a ramp up from p to q, a plateau, a ramp down and a floor. Hue 120 with
    // s = 1 and l = 0.5 has p = 0 and q = 1, so red and blue fall on the floor and green on the
    // plateau.
    auto hue = [](double p, double q, double t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    if (s == 0) return {l, l, l, 1};
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    return {hue(p, q, h + 1.0 / 3), hue(p, q, h), hue(p, q, h - 1.0 / 3), 1};
}

void ToHsl(Color c, double& h, double& s, double& l) {
    double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    l = (mx + mn) / 2;
    // Greys have no hue, and returning here keeps the divisions by d below from dividing by zero.
    if (mx == mn) {
        h = s = 0;
        return;
    }
    double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // The 6 keeps the hue from going negative when blue exceeds green: (1, 0, 0.5) gives -0.5 + 6
    // = 5.5, which is 330 degrees. Alpha is not carried, so a trip through Hsl comes back opaque.
    if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
    else if (mx == c.g) h = (c.b - c.r) / d + 2;
    else h = (c.r - c.g) / d + 4;
    h *= 60;
}

// t = 0 gives a and t = 1 gives b. It is not clamped, so values outside 0 to 1 overshoot.
Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// White takes the alpha of c, so mixing changes brightness and leaves transparency alone.
Color Lighter(Color c, double t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
Color Darker(Color c, double t) { return Mix(c, Color{0, 0, 0, c.a}, t); }
Color WithAlpha(Color c, double a) { return {c.r, c.g, c.b, a}; }
double Luma(Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side so that the corner arcs cannot overlap. Cairo
    // joins consecutive arcs with straight lines, which form the sides.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state, so an empty ellipse adds
    // nothing to the path.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // Restoring here keeps the ellipse in the path but drops the stretch, so a later stroke has an
    // even width.
    cairo_restore(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // rot is in degrees. Outer and inner corners alternate every 180 / points degrees, which
        // is 36 for a star of five.
        double a = (rot + 180.0 * i / points) * kPi / 180;
        double r = i % 2 == 0 ? r1 : r2;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Runs from the lower tip at 0.9 s below the centre up to the notch at 0.35 s above it, and back
// down the mirrored side.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.9, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// xy must hold 2 * n values, as x and y pairs.
void Polygon(cairo_t* cr, const double* xy, int n) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        if (i == 0) cairo_move_to(cr, xy[0], xy[1]);
        else cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    }
    cairo_close_path(cr);
}

Color Pen::OutlineOf(Color fill) const { return Mix(Darker(fill, 0.55), ink, 0.45); }

void Pen::SetColor(Color c) const { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// With y1 not above y0, as with the defaults, the fill is one solid colour. The fill preserves the
// path because the stroke needs it again; the stroke then clears it.
void Pen::Shape(Color fill, double y0, double y1) const {
    if (flat) {
        SetColor(fill);
        cairo_fill(cr);
        return;
    }
    if (y1 > y0) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
        Color top = Lighter(fill, 0.22), bottom = Darker(fill, 0.12);
        cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, fill.a);
        cairo_pattern_add_color_stop_rgba(p, 0.45, fill.r, fill.g, fill.b, fill.a);
        cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, fill.a);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this only gives up ours.
        cairo_pattern_destroy(p);
    } else {
        SetColor(fill);
        cairo_fill_preserve(cr);
    }
    SetColor(OutlineOf(fill));
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
}

void Pen::ShapeFlat(Color fill) const { Shape(fill); }

void Pen::Patterned(Color fill, int pattern, double y0, double y1) const {
    if (pattern <= 0) {
        Shape(fill, y0, y1);
        return;
    }
    // The path is copied because both Shape and the pattern marks use up the current one, and the
    // outline needs it once more at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    double x0, yy0, x1, yy1;
    cairo_fill_extents(cr, &x0, &yy0, &x1, &yy1);
    cairo_save(cr);
    // The clip confines the marks to the shape, and the path is preserved for Shape. Under this
    // clip only the inner half of Shape's outline shows.
    cairo_clip_preserve(cr);
    Shape(fill, y0, y1);
    // Light fills get darker marks and dark fills lighter ones, so the pattern stays visible on
    // either.
    Color ink2 = Luma(fill) > 0.55 ? Darker(fill, 0.42) : Lighter(fill, 0.5);
    SetColor(ink2);
    double step = 16;
    switch (pattern % kPatternCount) {
    case 1:  // diagonal stripes
        cairo_set_line_width(cr, 6);
        // The stripes lean at 45 degrees, so the first one starts a full height left of the box;
        // otherwise the upper left corner would stay bare.
        for (double d = x0 - (yy1 - yy0); d < x1; d += step) {
            cairo_move_to(cr, d, yy1);
            cairo_line_to(cr, d + (yy1 - yy0), yy0);
        }
        cairo_stroke(cr);
        break;
    case 2:  // dots
        for (double y = yy0 + step / 2; y < yy1 + step; y += step)
            for (double x = x0 + (static_cast<int>((y - yy0) / step) % 2) * step / 2; x < x1 + step; x += step)
                Circle(cr, x, y, 3.6);
        cairo_fill(cr);
        break;
    case 3:  // checks
        for (double y = yy0; y < yy1; y += step)
            for (double x = x0 + (static_cast<int>((y - yy0) / step) % 2) * step; x < x1; x += 2 * step)
                cairo_rectangle(cr, x, y, step, step);
        cairo_fill(cr);
        break;
    default:  // zigzag bands
        cairo_set_line_width(cr, 4.5);
        for (double y = yy0 + 8; y < yy1; y += step * 1.2) {
            cairo_move_to(cr, x0, y);
            for (double x = x0; x < x1 + 8; x += 8) cairo_line_to(cr, x + 4, y + (static_cast<int>((x - x0) / 8) % 2 ? -4 : 4));
        }
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
    if (!flat) {
        // The restore lifts the clip but does not bring back the path, so the copy is appended and
        // stroked at full width over the marks.
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColor(OutlineOf(fill));
        cairo_set_line_width(cr, ow);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
}

void Pen::FillOnly(Color fill) const {
    SetColor(fill);
    cairo_fill(cr);
}

void Pen::Stroke(Color c, double width) const {
    SetColor(c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Pen::Line(double x0, double y0, double x1, double y1, Color c, double width) const {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Stroke(c, width);
}

void Pen::Shine(double cx, double cy, double rx, double ry, double alpha) const {
    // Shine and Shadow append an ellipse and fill at once, so the path must be empty when they are
    // called.
    if (flat) alpha *= 0.5;
    Ellipse(cr, cx, cy, rx, ry);
    SetColor({1, 1, 1, alpha});
    cairo_fill(cr);
}

void Pen::Shadow(double cx, double cy, double rx, double ry, double alpha) const {
    Ellipse(cr, cx, cy, rx, ry);
    SetColor({0.1, 0.05, 0.15, alpha});
    cairo_fill(cr);
}

}  // namespace tools::pict

namespace tools::pict {

// The circles are first stroked at twice the outline width, then filled on top. The fill hides the
// inner half of each stroke and the arcs inside the union, leaving one rim that is ow wide. This
// relies on an opaque fill.
void Pen::Blobs(const double* c, int n, Color fill, double y0, double y1) const {
    if (!flat) {
        for (int i = 0; i < n; ++i) Circle(cr, c[3 * i], c[3 * i + 1], c[3 * i + 2]);
        SetColor(OutlineOf(fill));
        cairo_set_line_width(cr, ow * 2);
        cairo_stroke(cr);
    }
    for (int i = 0; i < n; ++i) Circle(cr, c[3 * i], c[3 * i + 1], c[3 * i + 2]);
    // Under the winding rule, circles drawn in the same direction fill as a union; with even-odd,
    // overlaps would become holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (flat || y1 <= y0) {
        SetColor(fill);
    } else {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
        Color top = Lighter(fill, 0.22), bottom = Darker(fill, 0.14);
        cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, fill.a);
        cairo_pattern_add_color_stop_rgba(p, 0.5, fill.r, fill.g, fill.b, fill.a);
        cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, fill.a);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    cairo_fill(cr);
}

}  // namespace tools::pict
