#pragma once
// The circular spotlight: a full-area image whose overlay material darkens
// everything but a round hole over the target, and lets taps reach only the
// target. The hole opens over the whole canvas and closes in on the target,
// then its edge breathes.
#include <array>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UI.h"

namespace guide {

class GuideMask : public engine::Behaviour {
public:
    engine::Image* target = nullptr;
    engine::Graphic* material = nullptr;  // the mask image; its parameters feed the overlay
    float diameter = 0;                   // resting radius of the hole, canvas units
    float current = 0;                    // radius drawn now
    std::array<engine::Vec3, 4> corners{};
    float yVelocity = 0;
    bool breathe = true;
    float ts = 0;

    static constexpr const char* kMaterial = "GuideMask";
    static constexpr float kSmoothTime = 0.15f;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    void SetTarget(engine::Image* target);
    static engine::Vec2 WordToCanvasPos(const engine::Node* canvas, engine::Vec3 point);

private:
    engine::Image* Own() const;
};

}  // namespace guide
