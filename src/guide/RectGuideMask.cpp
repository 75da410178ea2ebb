/*
 * Measures a target node and writes its centre and size to this node's own image, then eases
 * `_Silder` toward half the target's diagonal frame by frame. SetTarget does the measuring and
 * OnUpdate moves the one value. applied_ keeps OnStart from repeating what OnCreate has already
 * done.
 */
#include "guide/RectGuideMask.h"

#include "engine/Log.h"
#include "guide/EventPermeate.h"
#include "guide/MaskMath.h"

namespace guide {

engine::Image* RectGuideMask::Own() const { return node() ? node()->GetComponent<engine::Image>() : nullptr; }

void RectGuideMask::OnCreate() {
    if (engine::Image* img = Own()) {
        img->material = kMaterial;
        img->raycastTarget = true;
    }
    if (target) SetTarget(target);
}

// A target given after creation is applied before the first frame.
void RectGuideMask::OnStart() {
    if (target && !applied_) SetTarget(target);
}

engine::Vec2 RectGuideMask::WordToCanvasPos(const engine::Node* canvas, engine::Vec3 point) {
    return guide::WordToCanvasPos(canvas, point);
}

void RectGuideMask::SetTarget(engine::Node* t) {
    target = t;
    // Null clears the pointer alone: diameter and the material keep their values, so a hole
    // already growing goes on to its old size.
    if (!t) {
        engine::LogWarning("RectGuideMask: no target");
        return;
    }
    applied_ = true;
    if (auto* permeate = node()->GetComponent<EventPermeate>()) permeate->SetTarget(t);
    engine::Node* canvas = FindCanvas(*node());
    corners = WorldCorners(*t);
    const auto& c = corners;
    // Half the diagonal, so a radius despite the name: corners 300 by 400 apart give 500 / 2 =
    // 250.
    diameter = engine::Vec2::Distance(WordToCanvasPos(canvas, c[0]), WordToCanvasPos(canvas, c[2])) / 2;
    engine::Vec3 mid(c[0].x + (c[3].x - c[0].x) / 2, c[0].y + (c[1].y - c[0].y) / 2, 0);
    engine::Vec2 centre = WordToCanvasPos(canvas, mid);
    material = Own();
    if (!material) return;
    engine::Rect r = t->rect();
    material->SetVector("_Center", {centre.x, centre.y, 0, 0});
    material->SetVector("_Rect", {r.w, r.h, 0, 0});
    // `current` is kept: the first time the hole grows from nothing.
    material->SetFloat("_Silder", current);
}

void RectGuideMask::OnUpdate(float dt) {
    float value = engine::SmoothDamp(current, diameter, yVelocity, kSmoothTime, dt);
    // Once a step is within float noise, the material is no longer written.
    if (Approximately(value, current)) return;
    current = value;
    if (material) material->SetFloat("_Silder", current);
}

}  // namespace guide
