#pragma once
// Press feedback: the button shrinks a little while pressed. Mirrored buttons
// (negative scale) keep facing their way.
#include "engine/EventSystem.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace effects {

class ButtonAnim : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler {
public:
    engine::Node* target = nullptr;  // the own node when unset
    float s = 0.95f;                 // press scale
    float s0 = 0;                    // resting x scale
    float nx = 1, ny = 1;            // signs of the resting scale

    void OnCreate() override { ReadRest(); }
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;

private:
    engine::Node* Target() { return target ? target : node(); }
    void ReadRest();
    void ScaleTo(float factor);
    engine::Tween tween_;
    bool read_ = false;
    engine::Node* readFrom_ = nullptr;
};

}  // namespace effects
