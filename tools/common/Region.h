#pragma once
// A difference region in picture pixels: a rectangle of w x h centred at
// (cx, cy), turned by angle degrees counter-clockwise as seen on screen (the
// picture's y axis points down), holding a mark of shape type (MarkType:
// 0 rounded rectangle, 1-6 circles, 7-12 ellipses). The touch area is the
// whole rectangle; the drawn mark is the shape inscribed in it.
#include <array>

#include "state/LevelFormat.h"

namespace tools {

constexpr int kPictureWidth = 921;
constexpr int kPictureHeight = 614;

struct Point {
    double x = 0, y = 0;
};

struct Region {
    double cx = 0, cy = 0, w = 0, h = 0, angle = 0;
    int type = 0;

    bool IsRound() const { return type >= 1; }
    // Position in the region's own frame (u along its width, v along its height).
    Point Local(double x, double y) const;
    // Inside the mark's shape (the rectangle for type 0, the ellipse otherwise).
    bool ContainsInShape(double x, double y) const;
    bool ContainsInRect(double x, double y) const;
    std::array<Point, 4> Corners() const;
    // Axis-aligned bounds of the rectangle.
    void Bounds(double& x0, double& y0, double& x1, double& y1) const;

    state::DifferenceRow ToRow(const std::string& sprite, int picW = kPictureWidth, int picH = kPictureHeight) const;
    static Region FromRow(const state::DifferenceRow& row, int picW = kPictureWidth, int picH = kPictureHeight);
};

// Rectangles (touch areas) share any point, or come closer than gap pixels.
bool Overlaps(const Region& a, const Region& b, double gap = 0);

}  // namespace tools
