#pragma once
// Theme_CoinAnim: one flying coin. It bursts out from where it is placed into
// the next quarter around the screen centre, spinning, then flies to `target`
// along a curve that dips just below the target and rises into it.
//
// Coordinates here are design units about the screen centre, y up.
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace ui {

class Theme_CoinAnim : public engine::Behaviour {
public:
    std::vector<std::string> coinImgs;  // spin frames
    engine::Node* target = nullptr;
    engine::Node* effect = nullptr;     // shown on arrival
    float delay = 1;                    // flight time of the collection, seconds
    static constexpr engine::Vec2 range{2, 1.5f};
    static constexpr std::array<int, 16> rangeCon = {0, 1, 0, 1, -1, 0, 0, 1, -1, 0, -1, 0, 0, 1, -1, 0};
    // Start of the next quarter's group; shared by every coin of the run.
    static inline int quadrant = 0;

    void Scatter();
    void CollecteParabola(float delta);

    // The 27 points of the collection path from `start` to `target`.
    static std::vector<engine::Vec2> ParabolaPoints(engine::Vec2 start, engine::Vec2 target, float delta);
    // The burst point of the next quarter (advances `quadrant`).
    static engine::Vec2 NextScatterPoint();

    // Design units about the centre <-> world pixels.
    static engine::Vec2 CentreToWorld(engine::Vec2 c);
    static engine::Vec2 WorldToCentre(engine::Vec2 w);

private:
    engine::Routine Spin();
    engine::Tween move_, turn_;
    std::uint64_t spin_ = 0;
};

// coinefect: the burst on a coin picture each time it is shown.
class coinefect : public engine::Behaviour {
public:
    engine::Image* image = nullptr;
    float s = 1.7f;
    void OnShow() override;
};

}  // namespace ui
