#pragma once
// A frame loop: each sprite in turn, then a pause, over and over.
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/UI.h"

namespace effects {

class FrameAnim : public engine::Behaviour {
public:
    engine::Image* targetImg = nullptr;
    std::vector<std::string> spritelist;
    bool enable = true;
    bool loop = true;
    float dt = 0.05f;
    float loopdt = 0;

    void OnStart() override { Anim(); }
    void Anim();

private:
    engine::Routine Frames();
    std::uint64_t routine_ = 0;
};

}  // namespace effects
