#pragma once
// A twinkling star: it swells and brightens, settles, and waits for its turn.
#include "engine/Routine.h"
#include "engine/UI.h"

namespace effects {

class starAnim : public engine::Behaviour {
public:
    engine::Image* starImg = nullptr;
    float startTime = 0;
    float deltaTime = 0;

    void OnStart() override;

private:
    engine::Routine Twinkle();
};

}  // namespace effects
