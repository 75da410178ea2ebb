#pragma once
// An image drawn as a quad whose four corners can be pulled apart, for shaped
// overlay graphics. Its overlay material draws the moved quad.
#include <array>

#include "engine/Math.h"
#include "engine/UI.h"

namespace guide {

class ShapeImage : public engine::Image {
public:
    float offset = 0;  // kept with the scene; nothing reads it
    engine::Vec3 upl, upr, bottoml, bottomr;

    static constexpr const char* kMaterial = "ShapeImage";

    ShapeImage() { material = kMaterial; }

    // The quad in local units, bottom-left, top-left, top-right, bottom-right,
    // each corner moved by its offset.
    std::array<engine::Vec3, 4> Mesh() const;
    // Hands the corner offsets to the overlay ("_UpL", "_UpR", "_BottomL", "_BottomR").
    void Apply();
    void OnCreate() override { Apply(); }
    void OnLateUpdate(float) override { Apply(); }
};

}  // namespace guide
