/*
 * Repeats a flight from start to end for as long as the node is active, with the move and the fade
 * as separate tweens timed to match.
 */
#include "effects/Meteor.h"

#include "engine/Tween.h"

namespace effects {

namespace {
constexpr engine::Color kClearWhite{1, 1, 1, 0};
}

void Meteor::OnShow() {
    // Read only once, since on a later show the object may stand somewhere along its path.
    if (!startRead_) {
        startRead_ = true;
        oPosition_x = Moved()->localPosition.x;
        oPosition_y = Moved()->localPosition.y;
    }
    StartRoutine(Fly());
}

engine::Routine Meteor::Fly() {
    engine::Node* n = Moved();
    n->localPosition = {oPosition_x, oPosition_y, n->localPosition.z};
    if (meteorImg) meteorImg->color = kClearWhite;
    co_await engine::Seconds(startTime);
    while (node()->activeInHierarchy()) {
        engine::Vec3 start{oPosition_x, oPosition_y, n->localPosition.z};
        engine::DOLocalMove(n, {ePosition_x, ePosition_y, n->localPosition.z}, 3.f)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([n, start] { n->localPosition = start; });
        if (engine::Image* img = meteorImg) {
            // Fading in for 1 s, holding for 1.5 s and fading out for 0.5 s fills the 3 s of the
            // move.
            engine::DOFade(img, 1.f, 1.f).SetEase(engine::Ease::OutQuad).OnComplete([img] {
                engine::DOFade(img, 0.f, 0.5f).SetDelay(1.5f).SetEase(engine::Ease::OutQuad).OnComplete([img] {
                    img->color = kClearWhite;
                });
            });
        }
        // The 3 s cover the flight itself, so deltaTime is the pause before the next one.
        co_await engine::Seconds(double(deltaTime) + 3.0);
    }
}

}  // namespace effects
