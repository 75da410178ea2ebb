/*
 * Holds the eye image with its two sprite lists and starts their animation when the behaviour
 * starts.
 */
#pragma once
// A blinking, rolling eye.
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/UI.h"

namespace effects {

class EyeAnim : public engine::Behaviour {
public:
    engine::Image* eye = nullptr;
    std::vector<std::string> closeSprites;
    std::vector<std::string> roundSprite;

    void OnStart() override { Anim(); }
    void Anim();

private:
    engine::Routine Blink();
    // Handle of the latest loop, 0 before the first; Anim stops it before starting another.
    std::uint64_t routine_ = 0;
};

}  // namespace effects
