/*
 * Tells taps from drags and passes taps to the mark. Down starts a press, Frame ends it when the
 * pointer strays, and the click handler acts only if beTouch is still set. That flag lives on the
 * RightMark, while the positions belong to the touch area.
 */
#include "play/TouchArea.h"

#include "engine/Engine.h"
#include "play/RightMark.h"

namespace play {

void TapRule::Down(bool& beTouch, engine::Vec2& downPos, engine::Vec2& newPos, const engine::PointerEventData& e) {
    beTouch = true;
    engine::Engine* eng = engine::Engine::current();
    if (!eng) return;
    const auto& in = eng->input;
    // A negative id is treated as the mouse; a finger counts only if it is the first touch.
    bool primary = e.pointerId < 0 ? in.GetMouseButton(0) : (in.touchCount() > 0 && in.GetTouch(0).fingerId == e.pointerId);
    if (primary) downPos = newPos = e.position;
}

void TapRule::Frame(bool& beTouch, const engine::Vec2& downPos, engine::Vec2& newPos) {
    engine::Engine* eng = engine::Engine::current();
    if (!eng || !beTouch) return;
    const auto& in = eng->input;
    // Any touch takes precedence over the mouse, and a second finger ends the tap.
    if (in.touchCount() > 0) {
        if (in.touchCount() == 1) {
            if (in.GetTouch(0).deltaPosition.Length() > kSlop) beTouch = false;
        } else {
            beTouch = false;
        }
        return;
    }
    if (in.GetMouseButton(0)) {
        newPos = in.mousePosition();
        // Measured from the press point: 3 pixels away is still a tap, 4 is not.
        if (engine::Vec2::Distance(newPos, downPos) > kSlop) beTouch = false;
    }
}

void TouchArea::OnCreate() {
    if (!rightMark) rightMark = node()->GetComponentInParent<RightMark>();
}

void TouchArea::OnUpdate(float) {
    if (rightMark) TapRule::Frame(rightMark->beTouch, downPos, newPos);
}

void TouchArea::OnPointerDown(engine::PointerEventData& e) {
    if (rightMark) TapRule::Down(rightMark->beTouch, downPos, newPos, e);
}

void TouchArea::OnPointerExit(engine::PointerEventData&) {
    if (rightMark) rightMark->beTouch = false;
}

void TouchArea::OnPointerClick(engine::PointerEventData&) {
    if (!rightMark || !rightMark->beTouch) return;
    // Cleared before acting, so one press gives one find.
    rightMark->beTouch = false;
    rightMark->OnTouchAreaClick();
}

}  // namespace play
