#pragma once
// A flying bird: two rounds of the full wing frames, a pause, two rounds of the
// half frames, a longer pause, over and over.
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/UI.h"

namespace effects {

class FlyAnim : public engine::Behaviour {
public:
    engine::Image* targetImg = nullptr;
    std::vector<std::string> spritelist;
    std::vector<std::string> spritelist_total;  // kept with the scene, not played
    std::vector<std::string> spritelist_half;
    bool enable = true;
    bool loop = true;
    float dtf = 0.05f;  // seconds per full frame
    float dts = 0.05f;  // seconds per half frame
    float loopdt = 0;

    void OnStart() override { Anim(); }
    // Starts the loop again from its beginning.
    void Anim();

private:
    engine::Routine Fly();
    std::uint64_t routine_ = 0;
};

}  // namespace effects
