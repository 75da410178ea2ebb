#pragma once
// The pinch reminder: two fingers closing and spreading, the arrows showing
// with the spread frame.
#include <array>
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace guide {

class ScaleRemind : public engine::Behaviour {
public:
    engine::Image* img = nullptr;
    std::array<std::string, 2> animsprites;
    engine::Node* arrow = nullptr;
    float dt = 0.5f;
    float t = 0;
    int i = 0;

    void OnCreate() override;
    void OnUpdate(float frameTime) override;
};

}  // namespace guide
