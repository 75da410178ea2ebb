#pragma once
// The breathing pulse and the shake that draw the eye to a button or a chest.
#include <cstdint>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace effects {

class BreathAnim : public engine::Behaviour {
public:
    engine::Node* target = nullptr;  // scaled and rotated; the own node when unset
    std::int32_t times_ = 0;         // pulses completed
    std::int32_t timesRt = 0;        // shakes completed
    engine::Tween tween;             // the running pulse
    engine::Tween tweenRt;           // the running shake
    bool enable = true;

    // Pulses `count` times (9999: until stopped).
    void Play(int count);
    // Shakes `count` times, each after a 3 s pause.
    void PlayShake(int count);
    // Pulses `count` times now and again every `deltatime` seconds, `loopcount` bursts.
    void PlayLoop(int count, float deltatime, int loopcount);
    // Ends both and puts scale and rotation back to rest.
    void Stop();

private:
    engine::Node* Target() { return target ? target : node(); }
    void Pulse(int count);
    void Shake(int count);
    engine::Routine Bursts(int count, float deltatime, int loopcount);
    std::uint64_t burstRoutine_ = 0;
};

}  // namespace effects
