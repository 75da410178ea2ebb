#pragma once
// Drawing helpers shared by every object and backdrop: colours, shapes and the
// house style (soft top-lit shading, an outline a shade darker than the fill,
// round joins, a small shine on rounded forms).
#include <cairo.h>

namespace tools::pict {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(int hex);
Color Hsl(double h, double s, double l);  // h in degrees, s and l in 0..1
void ToHsl(Color c, double& h, double& s, double& l);
Color Mix(Color a, Color b, double t);
Color Lighter(Color c, double t);  // towards white
Color Darker(Color c, double t);   // towards black
Color WithAlpha(Color c, double a);
double Luma(Color c);              // 0..1

// Shapes add to the current path.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rot = -90);
void Heart(cairo_t* cr, double cx, double cy, double s);
void Polygon(cairo_t* cr, const double* xy, int n);

// Patterns a fill can carry (Item::pattern): 0 plain.
constexpr int kPatternCount = 5;  // plain, stripes, dots, checks, zigzag

// A pen for one object: fills and outlines in the house style. Outline width
// is in the object's local units (set from its scale).
struct Pen {
    cairo_t* cr;
    double ow = 2.4;
    Color ink{0.20, 0.14, 0.22, 1};
    bool flat = false;  // vector look: no shading, no outline

    Color OutlineOf(Color fill) const;
    void SetColor(Color c) const;
    // Fills the current path (shaded top to bottom between y0 and y1 when
    // y1 > y0), outlines it and clears it.
    void Shape(Color fill, double y0 = 0, double y1 = 0) const;
    // Shape with a pattern inside the path, in a shade of the fill that
    // differs from it in brightness, and the outline drawn over both.
    void Patterned(Color fill, int pattern, double y0 = 0, double y1 = 0) const;
    void ShapeFlat(Color fill) const;           // no shading, outlined
    void FillOnly(Color fill) const;            // no outline
    void Stroke(Color c, double width) const;   // stroke and clear the path
    void Line(double x0, double y0, double x1, double y1, Color c, double width) const;
    void Shine(double cx, double cy, double rx, double ry, double alpha = 0.35) const;
    void Shadow(double cx, double cy, double rx, double ry, double alpha = 0.22) const;
    // A union of circles (cx, cy, r triples) with one outline round the whole.
    void Blobs(const double* circles, int n, Color fill, double y0, double y1) const;
};

}  // namespace tools::pict
