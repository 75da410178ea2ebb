#pragma once
// A meteor that streaks across the sky, fading in and out, again and again.
#include "engine/Routine.h"
#include "engine/UI.h"

namespace effects {

class Meteor : public engine::Behaviour {
public:
    engine::Image* meteorImg = nullptr;
    float oPosition_x = 0, oPosition_y = 0;  // start: read from the object's position
    float ePosition_x = 0, ePosition_y = 0;  // end
    float deltaPath_x = 0, deltaPath_y = 0;  // kept with the scene, not read
    float oAlpha = 0, eAlpha = 1;            // kept with the scene, not read
    float startTime = 0;
    float deltaTime = 0;

    void OnShow() override;

private:
    engine::Node* Moved() { return meteorImg ? meteorImg->node() : node(); }
    engine::Routine Fly();
    bool startRead_ = false;
};

}  // namespace effects
