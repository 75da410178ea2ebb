/*
 * After an initial delay, a routine starts scale and fade tweens side by side and sleeps until
 * both have run before starting the next round. The image begins fully transparent, so the first
 * fade brings it in.
 */
#include "effects/starAnim.h"

#include "engine/Tween.h"

namespace effects {

void starAnim::OnStart() {
    if (starImg) starImg->color = {1, 1, 1, 0};
    StartRoutine(Twinkle());
}

engine::Routine starAnim::Twinkle() {
    co_await engine::Seconds(startTime);
    engine::Node* n = starImg ? starImg->node() : node();
    while (node()->activeInHierarchy()) {
        engine::DOScale(n, 1.1f, 1.f).SetEase(engine::Ease::OutQuad).OnComplete([n] {
            engine::DOScale(n, 0.9f, 1.f).SetDelay(1.f);
        });
        if (engine::Image* img = starImg) {
            engine::DOFade(img, 1.f, 1.f).SetEase(engine::Ease::OutQuad).OnComplete([img] {
                engine::DOFade(img, 0.6f, 1.f).SetDelay(1.f);
            });
        }
        // One round takes 3 seconds: one growing, one waiting, one shrinking; deltaTime adds a
        // pause after it.
        co_await engine::Seconds(double(deltaTime) + 3.0);
    }
}

}  // namespace effects
