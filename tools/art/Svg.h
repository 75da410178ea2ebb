#pragma once
// A small SVG writer for the UI art: gradients, soft shadows and the shapes the
// game's art is made of. Each asset builds one document and librsvg renders it.
#include <string>
#include <utility>
#include <vector>

namespace tools::art {

struct Color {
    double r = 0, g = 0, b = 0;  // 0..1
    static Color Hex(const char* hex);  // "#rrggbb"
    std::string Str() const;            // "#rrggbb"
    Color Mix(const Color& o, double t) const;
    Color Lighter(double t) const { return Mix(Hex("#ffffff"), t); }
    Color Darker(double t) const { return Mix(Hex("#000000"), t); }
};

struct Stop { double at; Color color; double opacity = 1.0; };

std::string F(double v);  // number for SVG, short and locale-free

class Svg {
public:
    Svg(int w, int h) : w_(w), h_(h) {}
    int W() const { return w_; }
    int H() const { return h_; }

    // Gradients return "url(#id)". Coordinates are in user space (pixels).
    std::string Linear(const std::vector<Stop>& stops, double x1, double y1, double x2, double y2);
    std::string Radial(const std::vector<Stop>& stops, double cx, double cy, double r, double fx, double fy);
    std::string Radial(const std::vector<Stop>& stops, double cx, double cy, double r) { return Radial(stops, cx, cy, r, cx, cy); }
    // A soft drop shadow under the element (filter url).
    std::string Shadow(double dx, double dy, double blur, const Color& c, double opacity);
    // A soft glow around the element.
    std::string Glow(double blur, const Color& c, double opacity);
    std::string Blur(double blur);
    // A clip path made of raw SVG elements; returns "url(#id)".
    std::string Clip(const std::string& elements);
    // A luminance mask (white shows, black hides); returns "url(#id)".
    std::string Mask(const std::string& elements);

    void Add(const std::string& element) { body_ += element; body_ += '\n'; }
    void Def(const std::string& element) { defs_ += element; defs_ += '\n'; }
    std::string Id(const char* prefix) { return std::string(prefix) + std::to_string(++ids_); }
    std::string Str() const;

private:
    int w_, h_;
    int ids_ = 0;
    std::string defs_, body_;
};

// Shapes as path data.
std::string RoundRectPath(double x, double y, double w, double h, double r);
std::string StarPath(double cx, double cy, double outer, double inner, int points, double rotationDeg);
std::string EllipsePath(double cx, double cy, double rx, double ry);
std::string HeartPath(double cx, double cy, double size);
std::string PetalFlowerPath(double cx, double cy, double r, int petals, double petalWidth, double rotationDeg);

// A soft shadow under the shape `d` without a blur filter (large blurs are slow
// to render): the shape is stacked a few times, each layer a little wider and
// fainter, so the edge falls off smoothly.
std::string SoftShadow(const std::string& d, double dx, double dy, double spread, const Color& c, double opacity);

// Elements.
std::string PathEl(const std::string& d, const std::string& fill, const std::string& extra = "");
std::string CircleEl(double cx, double cy, double r, const std::string& fill, const std::string& extra = "");
std::string EllipseEl(double cx, double cy, double rx, double ry, const std::string& fill, const std::string& extra = "");
std::string RectEl(double x, double y, double w, double h, double r, const std::string& fill, const std::string& extra = "");
std::string Group(const std::string& content, const std::string& attrs);
// Text in a rounded bold face, centred on (x, y baseline).
std::string TextEl(const std::string& text, double x, double y, double size, const std::string& fill, const std::string& extra = "");

// Deterministic pseudo-random numbers for scattering decorations.
class Rng {
public:
    explicit Rng(unsigned long long seed) : x_(seed * 2654435761ull + 0x9E3779B97F4A7C15ull) {}
    double Next();                                          // [0, 1)
    double Range(double a, double b) { return a + (b - a) * Next(); }
private:
    unsigned long long x_;
};

}  // namespace tools::art
