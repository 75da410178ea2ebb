/*
 * Flies a node along a quadratic curve, then fades its particle and destroys the node. Set the
 * points before SetCanMove.
 */
#include "play/lizipath.h"

#include "engine/Tween.h"

namespace play {

void lizipath::SetPath(engine::Vec3 start, engine::Vec3 end) {
    p0 = start;
    p2 = end;
    // From (0, 0) to (100, 200) the control point is (0, 200): the flight starts vertically and
    // ends horizontally.
    p1 = engine::Vec3(start.x, end.y, end.z);
}

void lizipath::SetCanMove() { MoveNow(); }

void lizipath::MoveNow() {
    canMove = true;
    if (particle) particle->node()->SetActive(true);
}

engine::Vec3 lizipath::BuzierCurve(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t) {
    float u = 1 - t;
    return a * (u * u) + b * (2 * t * u) + c * (t * t);
}

void lizipath::OnUpdate(float dt) {
    if (!canMove) return;
    // Doubling the time makes the flight last half a second.
    t += 2 * dt;
    node()->SetWorldPosition(BuzierCurve(p0, p1, p2, std::min(t, 1.f)).xy());
    if (t > 1) {
        t = 0;
        canMove = false;
        if (particle) engine::DOFade(particle, 0, 0.3f);
        engine::Node* self = node();
        // The 1 s delay leaves room for the 0.3 s fade.
        engine::DOVirtual::DelayedCall(self, 1.f, [self] { engine::Node::Destroy(self); });
    }
}

}  // namespace play
