/*
 * Geometry of turned rectangles: hit tests, corners, bounds, overlap, and conversion to and from
 * level rows. Hit tests bring the point into the region's own frame through Local, while Bounds
 * and Overlaps work from Corners in picture pixels. Rows hold position and size as fractions of
 * the picture.
 */
#include "common/Region.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Rotates the offset from the centre into the region's frame. At 90 degrees a point 10 pixels
// above the centre (dx = 0, dy = -10) gives u = 10, v = 0, so the width axis points up.
Point Region::Local(double x, double y) const {
    double a = angle * kPi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    double dx = x - cx, dy = y - cy;
    // Width axis (c, -s), height axis (s, c) in picture pixels.
    return {dx * c - dy * s, dx * s + dy * c};
}

bool Region::ContainsInRect(double x, double y) const {
    Point p = Local(x, y);
    return std::abs(p.x) <= w / 2 && std::abs(p.y) <= h / 2;
}

bool Region::ContainsInShape(double x, double y) const {
    if (!IsRound()) return ContainsInRect(x, y);
    Point p = Local(x, y);
    // Scaling by the half sizes turns the ellipse into a unit circle, whose edge counts as inside.
    double u = p.x / (w / 2), v = p.y / (h / 2);
    return u * u + v * v <= 1.0;
}

// At angle 0 the order is top left, top right, bottom right, bottom left. Overlaps needs corners 1
// and 3 to be the neighbours of corner 0.
std::array<Point, 4> Region::Corners() const {
    double a = angle * kPi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    Point ux{c * w / 2, -s * w / 2}, vy{s * h / 2, c * h / 2};
    return {Point{cx - ux.x - vy.x, cy - ux.y - vy.y}, Point{cx + ux.x - vy.x, cy + ux.y - vy.y},
            Point{cx + ux.x + vy.x, cy + ux.y + vy.y}, Point{cx - ux.x + vy.x, cy - ux.y + vy.y}};
}

void Region::Bounds(double& x0, double& y0, double& x1, double& y1) const {
    auto cs = Corners();
    x0 = x1 = cs[0].x;
    y0 = y1 = cs[0].y;
    for (auto& p : cs) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
}

state::DifferenceRow Region::ToRow(const std::string& sprite, int picW, int picH) const {
    // Five decimals of a 921 pixel width are steps of about 0.009 pixels, and the angle keeps one
    // decimal, so FromRow restores a region closely but not exactly.
    auto round = [](double v, double scale) { return std::round(v * scale) / scale; };
    state::DifferenceRow r;
    r.sprite = sprite;
    r.x = round(cx / picW, 1e5);
    r.y = round(cy / picH, 1e5);
    r.w = round(w / picW, 1e5);
    r.h = round(h / picH, 1e5);
    r.angle = round(angle, 10);
    r.type = type;
    return r;
}

Region Region::FromRow(const state::DifferenceRow& row, int picW, int picH) {
    Region g;
    g.cx = row.x * picW;
    g.cy = row.y * picH;
    g.w = row.w * picW;
    g.h = row.h * picH;
    g.angle = row.angle;
    g.type = row.type;
    return g;
}

bool Overlaps(const Region& a, const Region& b, double gap) {
    // Separating axes of two rectangles: the two edge directions of each.
    auto ca = a.Corners(), cb = b.Corners();
    auto axes = [](const std::array<Point, 4>& c) {
        return std::array<Point, 2>{Point{c[1].x - c[0].x, c[1].y - c[0].y}, Point{c[3].x - c[0].x, c[3].y - c[0].y}};
    };
    for (auto set : {axes(ca), axes(cb)}) {
        for (Point ax : set) {
            double len = std::hypot(ax.x, ax.y);
            // A region of zero width or height has an edge without direction, which can't be
            // normalised.
            if (len == 0) continue;
            ax.x /= len;
            ax.y /= len;
            double amin = 1e18, amax = -1e18, bmin = 1e18, bmax = -1e18;
            for (auto& p : ca) {
                double d = p.x * ax.x + p.y * ax.y;
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (auto& p : cb) {
                double d = p.x * ax.x + p.y * ax.y;
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            // One separating axis is enough to decide. With gap 5 and amax 100, a bmin of 106
            // separates the two but 105 does not; with gap 0, touching edges overlap.
            if (amax + gap < bmin || bmax + gap < amin) return false;
        }
    }
    return true;
}

}  // namespace tools
