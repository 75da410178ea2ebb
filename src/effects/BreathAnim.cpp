/*
 * Runs a scale pulse and a rotation shake, each as its own tween sequence that starts its next
 * round from its completion callback. Pulse and shake have separate tweens and counters, so both
 * can run at once, but they share the enable flag. PlayLoop adds a routine on top that calls Play
 * again at intervals.
 */
#include "effects/BreathAnim.h"

#include "engine/Engine.h"

namespace effects {

using engine::Ease;

void BreathAnim::Play(int count) {
    enable = true;
    // A new pulse replaces one still running, so two never fight over the scale.
    tween.Kill();
    Pulse(count);
}

void BreathAnim::Pulse(int count) {
    engine::Node* t = Target();
    if (!t) return;
    // Both halves on one timeline: rewinding it at any point restores the rest scale.
    tween = engine::DOSequence(this)
                .Append(engine::DOScale(t, 1.05f, 0.75f).SetEase(Ease::OutSine))
                .Append(engine::DOScale(t, 1.f, 0.75f).SetEase(Ease::OutSine))
                .OnComplete([this, count] {
                    // With count 2 the first round makes this 1 and starts another; the second
                    // makes it 2 and resets it to 0. The check comes after a round, so even count
                    // 0 gives one pulse.
                    ++times_;
                    if (times_ < count && enable) Pulse(count);
                    else times_ = 0;
                });
}

void BreathAnim::PlayShake(int count) {
    enable = true;
    tweenRt.Kill();
    Shake(count);
}

void BreathAnim::Shake(int count) {
    engine::Node* t = Target();
    if (!t) return;
    // One round lasts 3.8 s: the 3 s pause, then 0.2, 0.4 and 0.2 s. The middle swing covers 30
    // degrees, twice the others, hence twice the time.
    tweenRt = engine::DOSequence(this)
                  .AppendInterval(3.f)
                  .Append(engine::DORotate(t, 15.f, 0.2f, engine::RotateMode::Fast))
                  .Append(engine::DORotate(t, -15.f, 0.4f, engine::RotateMode::Fast))
                  .Append(engine::DORotate(t, 0.f, 0.2f, engine::RotateMode::Fast))
                  .OnComplete([this, count] {
                      ++timesRt;
                      if (timesRt < count && enable) Shake(count);
                      else timesRt = 0;
                  });
}

void BreathAnim::PlayLoop(int count, float deltatime, int loopcount) {
    if (burstRoutine_) StopRoutine(burstRoutine_);
    burstRoutine_ = StartRoutine(Bursts(count, deltatime, loopcount));
    if (!burstRoutine_) Play(count);  // inactive: at least the first burst
}

engine::Routine BreathAnim::Bursts(int count, float deltatime, int loopcount) {
    Play(count);
    float accumulated = 0;
    int bursts = 0;
    while (bursts <= loopcount) {
        co_await engine::Seconds(0.5);
        // Stop does not end this routine; the cleared flag is seen at the next half-second step.
        if (!enable) {
            tween.Rewind();
            break;
        }
        accumulated += 0.5f;
        // The remainder carries over. With deltatime 3 the first repeat comes at 3.5 s, leaving
        // 0.5, and the later ones follow 3 s apart.
        if (accumulated > deltatime) {
            accumulated -= deltatime;
            Play(count);
            ++bursts;
        }
    }
    burstRoutine_ = 0;
}

void BreathAnim::Stop() {
    enable = false;
    tween.Rewind();
    tweenRt.Rewind();
}

}  // namespace effects
