#pragma once
// The rectangular spotlight: like the circular one, with a rounded-rectangle
// hole the size of the target's rectangle that grows from its centre.
#include <array>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UI.h"

namespace guide {

class RectGuideMask : public engine::Behaviour {
public:
    engine::Node* target = nullptr;       // a UI rectangle, set in the scene
    engine::Graphic* material = nullptr;
    float diameter = 0;
    float current = 0;
    std::array<engine::Vec3, 4> corners{};
    float yVelocity = 0;

    static constexpr const char* kMaterial = "RectGuideMask";
    static constexpr float kSmoothTime = 0.15f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    void SetTarget(engine::Node* target);
    static engine::Vec2 WordToCanvasPos(const engine::Node* canvas, engine::Vec3 point);

private:
    engine::Image* Own() const;
    bool applied_ = false;
};

}  // namespace guide
