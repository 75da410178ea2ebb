#pragma once
// The found particle's flight: a quadratic curve from the difference to the
// counter slot that leaves straight up or down and arrives sideways.
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UI.h"

namespace play {

class lizipath : public engine::Behaviour {
public:
    engine::Vec3 p0, p1, p2;
    float t = 0;
    bool canMove = false;
    // The sparkle that plays while the particle flies (its "particle system").
    engine::Image* particle = nullptr;

    // p1 takes p0's x and p2's height.
    void SetPath(engine::Vec3 start, engine::Vec3 end);
    void SetCanMove();
    void MoveNow();
    static engine::Vec3 BuzierCurve(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t);

    void OnUpdate(float dt) override;
};

}  // namespace play
