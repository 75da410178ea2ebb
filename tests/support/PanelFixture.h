#pragma once
// A real engine on a manual clock with a main canvas (tagged "maincanvas"),
// over a fresh game state, for the panel, coin and advert tests.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "support/PlayFixture.h"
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

// The real game scene with its panels, adverts that load and finish at once
// (unless a test sets the advert settings otherwise) and purchases that
// confirm at once.
class PanelPlayTest : public PlayTest {
protected:
    void SetUp() override;
    // Runs until the run-long advert client has a rewarded advert loaded.
    void WaitForAds();
    // Taps the centre of a scene node by its path under the main canvas.
    void Press(const std::string& path);
    void Press(engine::Node* node);
    engine::Node* Canvas() const;
    engine::Node* Find(const std::string& path) const;
    // Plays the current level to its win and waits for the result panel.
    void WinLevel();
};

}  // namespace testsupport
