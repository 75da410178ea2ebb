#pragma once
// Clouds drifting both ways across the screen, each pair wrapping round.
#include "engine/Node.h"

namespace effects {

class CloudAnim : public engine::Behaviour {
public:
    engine::Node* r1 = nullptr;  // moving right
    engine::Node* r2 = nullptr;
    engine::Node* l1 = nullptr;  // moving left
    engine::Node* l2 = nullptr;
    float width = 0;             // read from the own rect when created
    float V = 100;               // units per second

    void OnStart() override;
    void OnUpdate(float dt) override;
};

}  // namespace effects
