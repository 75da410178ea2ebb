/*
 * Swaps between two sprites every dt seconds, with the arrow active only beside the second.
 */
#include "guide/ScaleRemind.h"

namespace guide {

void ScaleRemind::OnCreate() {
    if (!img) img = GetComponent<engine::Image>();
    if (img) img->sprite = animsprites[0];
}

void ScaleRemind::OnUpdate(float frameTime) {
    t += frameTime;
    if (t < dt) return;
    // Subtracting dt keeps the remainder, so uneven frames don't slow the rhythm.
    t -= dt;
    if (img) img->sprite = animsprites[size_t(i)];
    if (arrow) arrow->SetActive(i == 1);
    i = 1 - i;
}

}  // namespace guide
