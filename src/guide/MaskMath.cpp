/*
 * Geometry shared by the guide's masks: a node's corners in world space, its canvas, and points
 * converted into that canvas's units.
 */
#include "guide/MaskMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace guide {

std::array<engine::Vec3, 4> WorldCorners(const engine::Node& node) {
    engine::Affine m = node.WorldMatrix();
    engine::Rect r = node.rect();
    auto at = [&](float x, float y) { return engine::Vec3(m.Apply({x, y})); };
    // Runs from the lowest x and y up the left side and round, so 0 and 2, like 1 and 3, are
    // opposite corners.
    return {at(r.x, r.y), at(r.x, r.y + r.h), at(r.x + r.w, r.y + r.h), at(r.x + r.w, r.y)};
}

engine::Node* FindCanvas(const engine::Node& from) {
    engine::Node* top = const_cast<engine::Node*>(&from);
    for (engine::Node* n = top; n; n = n->parent()) {
        if (n->name == "Canvas") return n;
        if (n->parent() && !n->parent()->parent()) top = n;  // child of a root
    }
    return top;
}

engine::Vec2 WordToCanvasPos(const engine::Node* canvas, engine::Vec3 point) {
    if (!canvas) return point.xy();
    return canvas->WorldToLocal(point.xy());
}

bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the values, about 0.001 near 1000, and has a small floor for values
    // near zero.
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.f);
}

}  // namespace guide
