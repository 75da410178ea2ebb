/*
 * Runs an endless sprite sequence on one image: the close frames twice, the round frames forwards
 * and then backwards, with pauses between.
 */
#include "effects/EyeAnim.h"

namespace effects {

void EyeAnim::Anim() {
    // Without this a second call would leave two loops setting sprites on the same eye.
    if (routine_) StopRoutine(routine_);
    routine_ = StartRoutine(Blink());
}

engine::Routine EyeAnim::Blink() {
    while (true) {
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < closeSprites.size(); ++i) {
                const std::string s = closeSprites[i];
                if (eye) eye->sprite = s;
                co_await engine::Seconds(0.05);
            }
        co_await engine::Seconds(0.5);
        for (size_t i = 0; i < roundSprite.size(); ++i) {
            const std::string s = roundSprite[i];
            if (eye) eye->sprite = s;
            co_await engine::Seconds(0.05);
        }
        co_await engine::Seconds(0.4);
        // Testing before the decrement keeps the unsigned index from wrapping: 3 sprites give 2,
        // 1, 0, and an empty list gives no step.
        for (size_t i = roundSprite.size(); i-- > 0;) {
            if (i >= roundSprite.size()) continue;  // the list shrank meanwhile
            if (eye) eye->sprite = roundSprite[i];
            co_await engine::Seconds(0.05);
        }
        co_await engine::Seconds(3);
    }
}

}  // namespace effects
