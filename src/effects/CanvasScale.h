#pragma once
// Chooses the canvas scaler's width-or-height match from the screen's aspect
// against the 4:7 design aspect, and measures the canvas width once.
#include "engine/Engine.h"

namespace effects {

class CanvasScale : public engine::Behaviour {
public:
    engine::CanvasScaler* canvasScaler = nullptr;  // the own node's scaler when unset
    void* camera = nullptr;                        // kept with the scene, not read
    static inline float canvasWidth = -1;          // cached, -1 until measured

    void OnCreate() override;
    void OnUpdate(float) override;
    void OnDestroy() override;
    // The cached canvas width, measured on the first call.
    float GetWidth();
    // The match for a screen of w x h pixels: (w/h)/0.5714286 when the screen
    // is wider than 4:7 by more than 0.001, else 0.
    static float MatchFor(float w, float h);

    // The widest the canvas gets: a wider window shows it centred.
    static constexpr float kWidestAspect = 0.75f;

private:
    engine::CanvasScaler* Scaler();
    float Measure();
    void Match(engine::Vec2 screen);
    engine::Vec2 matched_{};
};

}  // namespace effects
