/*
 * Steps one image through a sprite list in a routine that Anim can restart from the first frame.
 */
#include "effects/FrameAnim.h"

namespace effects {

void FrameAnim::Anim() {
    if (routine_) StopRoutine(routine_);
    routine_ = StartRoutine(Frames());
}

engine::Routine FrameAnim::Frames() {
    while (loop) {
        for (size_t i = 0; i < spritelist.size(); ++i) {
            const std::string s = spritelist[i];
            if (targetImg) targetImg->sprite = s;
            co_await engine::Seconds(dt);
        }
        co_await engine::Seconds(loopdt);
        // With no sprites and no pause, this wait keeps the loop from spinning within one frame.
        if (spritelist.empty() && loopdt <= 0) co_await engine::NextFrame();
    }
}

}  // namespace effects
