/*
 * Plays two sprite lists in turn on one image, after a first pause of loopdt.
 */
#include "effects/FlyAnim.h"

namespace effects {

void FlyAnim::Anim() {
    if (routine_) StopRoutine(routine_);
    routine_ = StartRoutine(Fly());
}

engine::Routine FlyAnim::Fly() {
    co_await engine::Seconds(loopdt);
    // The flag is read only between cycles, so clearing it lets the current one play to its end.
    while (loop) {
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < spritelist.size(); ++i) {
                const std::string s = spritelist[i];
                if (targetImg) targetImg->sprite = s;
                co_await engine::Seconds(dtf);
            }
        co_await engine::Seconds(loopdt);
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < spritelist_half.size(); ++i) {
                const std::string s = spritelist_half[i];
                if (targetImg) targetImg->sprite = s;
                co_await engine::Seconds(dts);
            }
        // With loopdt 0.4 the pause after the full frames is 0.4 s and this one 0.8 s.
        co_await engine::Seconds(2 * loopdt);
        // An empty loop must still give the frame back.
        if (spritelist.empty() && spritelist_half.empty() && loopdt <= 0) co_await engine::NextFrame();
    }
}

}  // namespace effects
