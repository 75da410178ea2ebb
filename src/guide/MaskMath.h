#pragma once
// Geometry shared by the spotlight masks: world corners of a UI rectangle, the
// canvas they are measured in, and the spring that closes the hole.
#include <array>

#include "engine/Math.h"
#include "engine/Node.h"

namespace guide {

// World corners of a node's rect: bottom-left, top-left, top-right, bottom-right.
std::array<engine::Vec3, 4> WorldCorners(const engine::Node& node);

// The canvas the masks measure in: the nearest ancestor named "Canvas", else
// the top-level canvas that holds `from`.
engine::Node* FindCanvas(const engine::Node& from);

// A screen point in the canvas's local space (origin at its centre, y up).
// The canvas has no camera of its own: world space is screen pixels.
engine::Vec2 WordToCanvasPos(const engine::Node* canvas, engine::Vec3 point);


// Equal within float noise, relative to the values' size.
bool Approximately(float a, float b);

}  // namespace guide
