#pragma once
// PlayButton: the start screen's play button. It shows the current level and,
// on a tap, applies the asset gate and changes to the game scene.
#include "engine/Node.h"
#include "engine/UI.h"

namespace content {

class PlayButton : public engine::Behaviour {
public:
    engine::Text* leveltxt = nullptr;

    void OnCreate() override;
    void OnDestroy() override;
    void OnShow() override;
    void OnClick();

private:
    int listener_ = 0;
    engine::Button* button_ = nullptr;
    engine::LifeWeak buttonLife_;
};

}  // namespace content
