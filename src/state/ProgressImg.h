#pragma once
// ProgressImg: the loading spinner. It turns by itself in 45-degree steps;
// the progress it is given is kept but not shown.
#include "engine/Node.h"

namespace state {

class ProgressImg : public engine::Behaviour {
public:
    engine::Node* rtrans = nullptr;
    float size_x = 0, size_y = 0;
    float rz = 0;
    float dt = 0;
    float o_progress = 0, progress = 0;

    void OnCreate() override;
    void OnUpdate(float frameTime) override;
    void UpdateProgress(float value);
};

}  // namespace state
