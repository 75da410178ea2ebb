#pragma once
// InterADContorl: the interstitial break points. The wait is process-wide: it
// starts at 40 s, runs only while a component is active, and is reset to 20 s
// at every break point that passes the level and time tests.
#include "engine/Node.h"

namespace ads {

class InterADContorl : public engine::Behaviour, public engine::Single<InterADContorl> {
public:
    static inline float Adtime = 40;
    static inline float timeCount = 40;
    // Copies for inspection, refreshed every frame.
    float a = 40, b = 40;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    static bool IsTimeToShowAD() { return timeCount < 0; }
    // The break point: an interstitial when the level is 5 or more and the wait is over.
    void ShowInterAd();
    static void ResetTimeline();
    // Back to the process start (tests).
    static void ResetForTests() { Adtime = timeCount = 40; }
};

}  // namespace ads
