#include "state/ProgressImg.h"

namespace state {

void ProgressImg::OnCreate() {
    rtrans = node();
    rtrans->pivot = {0.5f, 0.5f};
    size_x = rtrans->size().x;
    size_y = rtrans->size().y;
}

void ProgressImg::OnUpdate(float frameTime) {
    dt += frameTime;
    if (dt <= 0.05f) return;
    // The first step comes after 0.05 s, the later ones about every 0.15 s.
    dt -= 0.15f;
    rz += 45;
    if (rz >= 360) rz -= 360;
    rtrans->localRotation = rz;
}

void ProgressImg::UpdateProgress(float) {}

}  // namespace state
