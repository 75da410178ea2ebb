#include "effects/ButtonAnim.h"

#include <cmath>

namespace effects {

void ButtonAnim::ReadRest() {
    engine::Node* t = Target();
    if (!t) return;
    s0 = t->localScale.x;
    nx = t->localScale.x < 0 ? -1.f : 1.f;
    ny = t->localScale.y < 0 ? -1.f : 1.f;
    read_ = true;
    readFrom_ = t;
}

void ButtonAnim::ScaleTo(float factor) {
    engine::Node* t = Target();
    if (!t) return;
    tween_.Kill();
    float a = std::fabs(s0);
    tween_ = engine::DOScale(t, engine::Vec2(factor * nx * a, factor * ny * a), 0.1f);
}

void ButtonAnim::OnPointerDown(engine::PointerEventData&) {
    // The target may have been set after the component was created.
    if (!read_ || readFrom_ != Target()) ReadRest();
    ScaleTo(s);
}

void ButtonAnim::OnPointerUp(engine::PointerEventData&) { ScaleTo(1.f); }

void ButtonAnim::OnPointerExit(engine::PointerEventData&) {
    // Only a rest scale never measured is read here: reading a mirrored
    // button's scale in the middle of its press would keep it shrunk.
    if (s0 == 0) {
        if (engine::Node* t = Target()) s0 = t->localScale.x;
    }
    ScaleTo(1.f);
}

}  // namespace effects
