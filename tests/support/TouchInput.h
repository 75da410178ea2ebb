#pragma once
// Pointer input for tests that drive a real engine frame by frame.
#include "engine/Engine.h"

namespace testkit {

// Queues one touch event at a world point.
inline void PushTouch(engine::Engine& e, engine::InputEvent::Type type, engine::Vec2 world, int finger = 0) {
    engine::InputEvent ev;
    ev.type = type;
    ev.id = finger;
    ev.position = world;
    e.input.Push(ev);
}

// Down and up at a world point, a frame each.
inline void TapWorld(engine::Engine& e, engine::Vec2 world) {
    PushTouch(e, engine::InputEvent::Type::TouchDown, world);
    e.Step();
    PushTouch(e, engine::InputEvent::Type::TouchUp, world);
    e.Step();
}

// One touch event at a design-canvas point (origin top left), then a frame.
inline void TouchDesign(engine::Engine& e, engine::InputEvent::Type type, engine::Vec2 design) {
    PushTouch(e, type, e.DesignToWorld(design));
    e.Step();
}

// Down and up at a design-canvas point, a frame each.
inline void TapDesign(engine::Engine& e, engine::Vec2 design) {
    TouchDesign(e, engine::InputEvent::Type::TouchDown, design);
    TouchDesign(e, engine::InputEvent::Type::TouchUp, design);
}

}  // namespace testkit
