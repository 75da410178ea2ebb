#pragma once
// Lets a mask pass taps through to one object: a press, release or click on
// the mask reaches the target only when the target is under the pointer;
// anywhere else the mask swallows it.
#include "engine/EventSystem.h"
#include "engine/Node.h"

namespace guide {

class EventPermeate : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
public:
    engine::Node* target = nullptr;

    void SetTarget(engine::Node* t);
    // The target while it is alive.
    engine::Node* liveTarget() const;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

private:
    // True when the target is among the objects under the pointer.
    bool TargetUnderPointer(const engine::PointerEventData& e) const;
    engine::LifeWeak targetLife_;
};

}  // namespace guide
