#pragma once
// The tap target of one difference. A press, then a release on it without a
// drag (3 pixels) or a second finger, is a tap that finds the difference.
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace play {

class RightMark;

// The rule both a picture and a touch area use to tell a tap from a drag.
struct TapRule {
    // Moves beyond this many pixels turn a press into a drag.
    static constexpr float kSlop = 3.f;
    // Press started: true, and the pointer position remembered.
    static void Down(bool& beTouch, engine::Vec2& downPos, engine::Vec2& newPos, const engine::PointerEventData& e);
    // Per frame: touches that move or multiply, or a held mouse that strays,
    // end the tap.
    static void Frame(bool& beTouch, const engine::Vec2& downPos, engine::Vec2& newPos);
};

class TouchArea : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerExitHandler,
                  public engine::IPointerClickHandler {
public:
    RightMark* rightMark = nullptr;
    engine::Vec2 downPos, newPos;

    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace play
