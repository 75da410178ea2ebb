/*
 * Moves two pairs of clouds in opposite directions, the second of each pair starting one width
 * behind the first.
 */
#include "effects/CloudAnim.h"

namespace effects {

void CloudAnim::OnStart() {
    width = node()->size().x;
    if (r1) r1->localPosition.x = 0;
    if (l1) l1->localPosition.x = 0;
    if (r2) r2->localPosition.x = -width;
    if (l2) l2->localPosition.x = width;
}

void CloudAnim::OnUpdate(float dt) {
    float step = V * dt;
    for (engine::Node* n : {r1, r2})
        if (n) n->localPosition.x += step;
    for (engine::Node* n : {l1, l2})
        if (n) n->localPosition.x -= step;
    // With width 0 the wrap below would put the clouds back at 0 every frame, so under 1 they just
    // drift.
    if (width < 1) return;
    for (engine::Node* n : {r1, r2})
        if (n && n->localPosition.x > width) n->localPosition.x = -width;
    for (engine::Node* n : {l1, l2})
        if (n && n->localPosition.x < -width) n->localPosition.x = width;
}

}  // namespace effects
