/*
 * Builds SVG markup as plain strings: path data for shapes, element wrappers around it, and a
 * document that gathers both. A definition method such as Linear or Shadow takes a fresh id,
 * appends its markup to the defs text and returns a url(#id) reference, which goes into a fill or
 * attribute of an element passed to Add. Str joins the two texts at the end. Coordinates and sizes
 * given as doubles pass through F, so they keep at most two decimals.
 */
#include "Svg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tools::art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The digits are read as one number and split by byte: "#ff8000" gives r = 1, g = 128/255 and b =
// 0. Exactly six digits are expected, since "#fff" would be read as 0x000fff.
Color Color::Hex(const char* hex) {
    if (hex[0] == '#') ++hex;
    unsigned long v = std::strtoul(hex, nullptr, 16);
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

std::string Color::Str() const {
    // Mix does not clamp, so a channel can lie outside 0..1. Clamping here keeps each one to two
    // hex digits, which is what the 8-byte buffer has room for. 0.5 becomes 127.5 and rounds to
    // 128, written 80.
    auto c = [](double v) { return int(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c(r), c(g), c(b));
    return buf;
}

// t = 0 gives this colour and t = 1 gives o; values outside that range extrapolate.
Color Color::Mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

// Prints two decimals and then trims: 12.5 goes "12.50" to "12.5", and 100 goes "100.00" to "100."
// to "100". The point stops the zero trimming, so the zeros of 100 survive. A tiny negative such
// as -0.001 ends as "-0" and is turned into "0".
std::string F(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

namespace {
std::string StopsXml(const std::vector<Stop>& stops) {
    std::string s;
    for (auto& st : stops)
        s += "<stop offset=\"" + F(st.at) + "\" stop-color=\"" + st.color.Str() + "\" stop-opacity=\"" + F(st.opacity) + "\"/>";
    return s;
}
}  // namespace

std::string Svg::Linear(const std::vector<Stop>& stops, double x1, double y1, double x2, double y2) {
    // One counter serves all prefixes, so a first gradient lg1 may be followed by rg2. Ids are
    // unique only within one Svg object.
    std::string id = Id("lg");
    Def("<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + F(x1) + "\" y1=\"" + F(y1) + "\" x2=\"" + F(x2) +
        "\" y2=\"" + F(y2) + "\">" + StopsXml(stops) + "</linearGradient>");
    return "url(#" + id + ")";
}

std::string Svg::Radial(const std::vector<Stop>& stops, double cx, double cy, double r, double fx, double fy) {
    std::string id = Id("rg");
    Def("<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + F(cx) + "\" cy=\"" + F(cy) + "\" r=\"" + F(r) +
        "\" fx=\"" + F(fx) + "\" fy=\"" + F(fy) + "\">" + StopsXml(stops) + "</radialGradient>");
    return "url(#" + id + ")";
}

std::string Svg::Shadow(double dx, double dy, double blur, const Color& c, double opacity) {
    std::string id = Id("sh");
    // The element's alpha is blurred and shifted into "o", a flood of the shadow colour is cut to
    // that shape, and the merge paints the original on top. The empty feMergeNode takes the
    // preceding result, so the composite must come right before the merge. The region reaches 30%
    // past the element's box on each side; a blur that spreads further is cut off there.
    Def("<filter id=\"" + id + "\" x=\"-30%\" y=\"-30%\" width=\"160%\" height=\"160%\">"
        "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"" + F(blur) + "\"/>"
        "<feOffset dx=\"" + F(dx) + "\" dy=\"" + F(dy) + "\" result=\"o\"/>"
        "<feFlood flood-color=\"" + c.Str() + "\" flood-opacity=\"" + F(opacity) + "\"/>"
        "<feComposite in2=\"o\" operator=\"in\"/>"
        "<feMerge><feMergeNode/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter>");
    return "url(#" + id + ")";
}

std::string Svg::Glow(double blur, const Color& c, double opacity) { return Shadow(0, 0, blur, c, opacity); }

std::string Svg::Blur(double blur) {
    std::string id = Id("bl");
    Def("<filter id=\"" + id + "\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\"><feGaussianBlur stdDeviation=\"" + F(blur) +
        "\"/></filter>");
    return "url(#" + id + ")";
}

std::string Svg::Clip(const std::string& elements) {
    std::string id = Id("cp");
    Def("<clipPath id=\"" + id + "\">" + elements + "</clipPath>");
    return "url(#" + id + ")";
}

std::string Svg::Mask(const std::string& elements) {
    std::string id = Id("mk");
    // User space units make the mask cover the whole canvas. The default region follows the
    // bounding box of the masked element.
    Def("<mask id=\"" + id + "\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"" + std::to_string(w_) + "\" height=\"" +
        std::to_string(h_) + "\">" + elements + "</mask>");
    return "url(#" + id + ")";
}

std::string Svg::Str() const {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w_) + "\" height=\"" + std::to_string(h_) +
           "\" viewBox=\"0 0 " + std::to_string(w_) + " " + std::to_string(h_) + "\">\n<defs>\n" + defs_ + "</defs>\n" + body_ +
           "</svg>\n";
}

std::string RoundRectPath(double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that opposite arcs can't cross: a 100 x 40 box
    // with r = 30 gets r = 20 and becomes a pill.
    r = std::fmin(r, std::fmin(w, h) / 2);
    return "M" + F(x + r) + " " + F(y) + "H" + F(x + w - r) + "A" + F(r) + " " + F(r) + " 0 0 1 " + F(x + w) + " " + F(y + r) +
           "V" + F(y + h - r) + "A" + F(r) + " " + F(r) + " 0 0 1 " + F(x + w - r) + " " + F(y + h) + "H" + F(x + r) + "A" + F(r) +
           " " + F(r) + " 0 0 1 " + F(x) + " " + F(y + h - r) + "V" + F(y + r) + "A" + F(r) + " " + F(r) + " 0 0 1 " + F(x + r) +
           " " + F(y) + "Z";
}

std::string StarPath(double cx, double cy, double outer, double inner, int points, double rot) {
    std::string d;
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between outer and inner radius, 180 / points degrees apart, so 36
        // degrees for five points. The -90 puts the first outer tip at the top when rot is 0,
        // because y points down.
        double a = (rot - 90 + 180.0 * i / points) * kPi / 180;
        double r = i % 2 ? inner : outer;
        d += (i ? "L" : "M") + F(cx + r * std::cos(a)) + " " + F(cy + r * std::sin(a));
    }
    return d + "Z";
}

// Uses two half arcs, because an SVG arc whose start and end coincide draws nothing.
std::string EllipsePath(double cx, double cy, double rx, double ry) {
    return "M" + F(cx - rx) + " " + F(cy) + "A" + F(rx) + " " + F(ry) + " 0 1 0 " + F(cx + rx) + " " + F(cy) + "A" + F(rx) + " " +
           F(ry) + " 0 1 0 " + F(cx - rx) + " " + F(cy) + "Z";
}

std::string HeartPath(double cx, double cy, double s) {
    // The outline is written for a heart of width 1 around the origin and scaled by s: the tip
    // lies 0.35 s below the centre and the notch 0.3 s above it.
    auto P = [&](double x, double y) { return F(cx + x * s) + " " + F(cy + y * s); };
    return "M" + P(0, 0.35) + "C" + P(-0.1, 0.25) + " " + P(-0.5, 0.0) + " " + P(-0.5, -0.25) + "C" + P(-0.5, -0.5) + " " +
           P(-0.15, -0.55) + " " + P(0, -0.3) + "C" + P(0.15, -0.55) + " " + P(0.5, -0.5) + " " + P(0.5, -0.25) + "C" + P(0.5, 0.0) +
           " " + P(0.1, 0.25) + " " + P(0, 0.35) + "Z";
}

std::string PetalFlowerPath(double cx, double cy, double r, int petals, double pw, double rot) {
    // Each petal is a rounded teardrop from the centre outwards.
    std::string d;
    for (int i = 0; i < petals; ++i) {
        double a = (rot + 360.0 * i / petals) * kPi / 180;
        double ca = std::cos(a), sa = std::sin(a);
        // Maps petal coordinates, along its axis and across it, to the picture by rotating by a
        // and moving to the centre. Each petal is a closed subpath from 0.15 r out to r, and pw is
        // a fraction of r.
        auto P = [&](double along, double across) {
            return F(cx + along * ca - across * sa) + " " + F(cy + along * sa + across * ca);
        };
        d += "M" + P(r * 0.15, 0) + "C" + P(r * 0.35, -pw * r) + " " + P(r * 1.05, -pw * r * 0.9) + " " + P(r, 0) + "C" +
             P(r * 1.05, pw * r * 0.9) + " " + P(r * 0.35, pw * r) + " " + P(r * 0.15, 0) + "Z";
    }
    return d;
}

std::string SoftShadow(const std::string& d, double dx, double dy, double spread, const Color& c, double opacity) {
    const int layers = 6;
    std::string out = "<g transform=\"translate(" + F(dx) + " " + F(dy) + ")\" fill=\"" + c.Str() + "\" stroke=\"" + c.Str() +
                      "\" stroke-linejoin=\"round\">";
    for (int k = layers; k >= 1; --k) {
        // A stroke is centred on the outline, so only half its width reaches outwards. With spread
        // 12 the layers reach 12, 10, 8, 6, 4 and 2 pixels. With opacity 0.3 each layer gets 0.08,
        // and the shadow darkens inwards as more layers overlap.
        double width = 2 * spread * k / layers;
        out += "<path d=\"" + d + "\" stroke-width=\"" + F(width) + "\" opacity=\"" + F(opacity / layers * 1.6) + "\"/>";
    }
    return out + "</g>";
}

std::string PathEl(const std::string& d, const std::string& fill, const std::string& extra) {
    // An empty fill leaves the attribute out, so the path inherits it from an enclosing group or
    // takes it from extra.
    std::string f = fill.empty() ? std::string() : "fill=\"" + fill + "\" ";
    return "<path d=\"" + d + "\" " + f + extra + "/>";
}

std::string CircleEl(double cx, double cy, double r, const std::string& fill, const std::string& extra) {
    return "<circle cx=\"" + F(cx) + "\" cy=\"" + F(cy) + "\" r=\"" + F(r) + "\" fill=\"" + fill + "\" " + extra + "/>";
}

std::string EllipseEl(double cx, double cy, double rx, double ry, const std::string& fill, const std::string& extra) {
    return "<ellipse cx=\"" + F(cx) + "\" cy=\"" + F(cy) + "\" rx=\"" + F(rx) + "\" ry=\"" + F(ry) + "\" fill=\"" + fill + "\" " +
           extra + "/>";
}

std::string RectEl(double x, double y, double w, double h, double r, const std::string& fill, const std::string& extra) {
    return PathEl(RoundRectPath(x, y, w, h, r), fill, extra);
}

std::string Group(const std::string& content, const std::string& attrs) { return "<g " + attrs + ">" + content + "</g>"; }

std::string TextEl(const std::string& text, double x, double y, double size, const std::string& fill, const std::string& extra) {
    return "<text x=\"" + F(x) + "\" y=\"" + F(y) + "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"" + F(size) +
           "\" text-anchor=\"middle\" fill=\"" + fill + "\" " + extra + ">" + text + "</text>";
}

// A xorshift step. It maps zero to zero, so the state must start non-zero. The top 53 bits divided
// by 2^53 fit a double exactly and stay below 1.
double Rng::Next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 7;
    x_ ^= x_ << 17;
    return double(x_ >> 11) / 9007199254740992.0;
}

}  // namespace tools::art
