#pragma once
// The level timer: counts down in timed play, gains and loses seconds, can be
// paused or switched to infinite, warns at 3 seconds and ends the level at 0.
// Its two looks are the normal bar and the special levels' bar with a clock.
#include "engine/Node.h"
#include "engine/UI.h"

namespace play {

class SpecialTimeline : public engine::Behaviour {
public:
    engine::Image* progressImg = nullptr;
    engine::Text* timetext = nullptr;

    void SetTime(float resetTime);
    void SetProgress(float fa);
    static std::string FormatTime(int seconds);

private:
    float velocity_ = 0;
};

class Timeline : public engine::Behaviour, public engine::Single<Timeline> {
public:
    float limitTime = 90;
    float actual_limit = 90;
    float timeCount = 90;
    engine::Image* progressImg = nullptr;
    engine::Image* efxImg = nullptr;
    bool pause = false;
    engine::Node* normal = nullptr;
    engine::Node* special = nullptr;
    float passedTime = 0;
    bool infinite = false;
    float totalTime = 0;
    // Its fading group (Show/Hide).
    engine::CanvasGroup* group = nullptr;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    void SetTimelimit(float timelimit);
    void Restart();
    void SetPause(bool p);
    void SetInfinite(bool on);
    void AddTimeCount(float dt);
    void OnSuccess(int level);
    void SetSpecialActive(bool active);
    void Show();
    void Hide();
    void SetProgress(float fa);

    // Unity-style critically damped smoothing towards a target.
};

// Shine lines that run over the full bar while the clock is stopped.
class InfiniteTimeline : public engine::Behaviour, public engine::Single<InfiniteTimeline> {
public:
    engine::Image* lineA = nullptr;
    engine::Image* lineB = nullptr;
    bool infinite = false;
    float leftx = 0, rightx = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void SetTimelineActive(bool active);
};

}  // namespace play
