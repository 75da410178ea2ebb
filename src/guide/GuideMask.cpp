/*
 * Drives the round hole in the dark layer through two overlay parameters, the centre and the
 * radius. SetTarget measures the target in canvas units, sends the centre and widens the radius to
 * the farthest canvas corner. OnUpdate then damps that radius down to the resting one and, once it
 * has settled, lets the edge pulse.
 */
#include "guide/GuideMask.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "guide/EventPermeate.h"
#include "guide/MaskMath.h"

namespace guide {

engine::Image* GuideMask::Own() const { return node() ? node()->GetComponent<engine::Image>() : nullptr; }

void GuideMask::OnCreate() {
    if (engine::Image* img = Own()) {
        img->material = kMaterial;
        img->raycastTarget = true;  // the whole area takes taps; the hole passes them on
    }
}

engine::Vec2 GuideMask::WordToCanvasPos(const engine::Node* canvas, engine::Vec3 point) {
    return guide::WordToCanvasPos(canvas, point);
}

void GuideMask::SetTarget(engine::Image* t) {
    target = t;
    if (!t || !t->node()) {
        engine::LogWarning("GuideMask: no target");
        return;
    }
    if (auto* permeate = node()->GetComponent<EventPermeate>()) permeate->SetTarget(t->node());
    engine::Node* canvas = FindCanvas(*node());

    // Corners 0 and 2 are opposite, so this is half the diagonal: a 300 x 400 target gets a radius
    // of 250, and the circle runs through its corners.
    auto c = WorldCorners(*t->node());
    engine::Vec2 p0 = WordToCanvasPos(canvas, c[0]), p2 = WordToCanvasPos(canvas, c[2]);
    diameter = engine::Vec2::Distance(p0, p2) / 2;
    engine::Vec3 mid = engine::Vec3::Lerp(c[1], c[3], 0.5f);
    engine::Vec2 centre = WordToCanvasPos(canvas, mid);
    material = Own();
    if (material) material->SetVector("_Center", {centre.x, centre.y, 0, 0});

    // Start wide enough to uncover the whole canvas, then close in.
    if (canvas) {
        corners = WorldCorners(*canvas);
        for (const engine::Vec3& k : corners) {
            engine::Vec2 p = WordToCanvasPos(canvas, engine::Vec3(k.x, k.y, 0));
            current = std::max(current, engine::Vec2::Distance(p, centre));
        }
    }
    if (material) material->SetFloat("_Silder", current);
}

void GuideMask::OnUpdate(float dt) {
    float value = engine::SmoothDamp(current, diameter, yVelocity, kSmoothTime, dt);
    if (!Approximately(value, current)) {
        current = value;
        if (material) material->SetFloat("_Silder", current);
        return;
    }
    // The pulse adds 0 to 10 units to the resting radius over two seconds. With ts at 0 the sine
    // is -1 and the offset 0, so it starts without a jump. The pulse is not stored in current,
    // which would restart the damping.
    if (breathe) {
        ts += dt;
        if (material) material->SetFloat("_Silder", value + 5 * std::sin((ts - 0.5f) * engine::kPi) + 5);
    }
}

}  // namespace guide
