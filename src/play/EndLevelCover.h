#pragma once
#include "engine/Node.h"
#include "engine/UI.h"

namespace play {

// Shown in place of a level once every level of the list has been passed.
class EndLevelCover : public engine::Behaviour {
public:
    engine::Image* pic1 = nullptr;
    engine::Image* pic2 = nullptr;
    void OnCreate() override;
};

}  // namespace play
