#pragma once
// A real engine on a manual clock with a main canvas (tagged "maincanvas"),
// over a fresh game state, for the panel, coin and advert tests.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "support/StateFixture.h"

namespace testsupport {

class PanelTest : public StateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps whole frames covering `seconds` of game time.
    void Run(double seconds);
    void Frames(int n);
    // Pushes the back key for one frame.
    void PressBack();
    // Taps the centre of a node through the event system (down, up).
    void Tap(engine::Node* node);

    std::unique_ptr<engine::Engine> engine;
    engine::Node* canvas = nullptr;
};

}  // namespace testsupport
