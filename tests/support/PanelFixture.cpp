#include "support/PanelFixture.h"

#include <cmath>

#include "engine/Settings.h"

namespace testsupport {

void PanelTest::SetUp() {
    StateTest::SetUp();
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    engine->screenSize = {1080, 1920};
    canvas = engine->CreateCanvas("MainCanvas", 0);
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->tag = "maincanvas";
    engine->Step();
}

void PanelTest::TearDown() {
    engine.reset();
    StateTest::TearDown();
}

void PanelTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
}

void PanelTest::Run(double seconds) { Frames(int(std::ceil(seconds * 60.0 - 1e-6))); }

void PanelTest::PressBack() {
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::KeyDown;
    down.key = engine::Key::Escape;
    engine->input.Push(down);
    engine->Step();
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::KeyUp;
    engine->input.Push(up);
    engine->Step();
}

void PanelTest::Tap(engine::Node* node) {
    engine::Vec2 p = node->WorldMatrix().Apply(node->rect().Center());
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::TouchDown;
    e.position = p;
    engine->input.Push(e);
    engine->Step();
    e.type = engine::InputEvent::Type::TouchUp;
    engine->input.Push(e);
    engine->Step();
}

}  // namespace testsupport
