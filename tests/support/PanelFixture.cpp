/*
 * Gives panel tests an engine whose time moves only when they step it, and helpers that feed it
 * input. PanelTest builds the engine and a tagged canvas on top of StateTest, while PanelPlayTest
 * sets up through PlayTest and finds its canvas by tag. Taps aim at the centre of a node in world
 * coordinates, so they go through the engine's input rather than calling handlers.
 */
#include "support/PanelFixture.h"

#include <cmath>

#include "ads/AdManager.h"
#include "ads/InterADContorl.h"
#include "engine/Settings.h"
#include "play/PictureControl.h"
#include "ui/Panel.h"
#include "ui/Theme_CoinAnim.h"
#include "support/TouchInput.h"

namespace testsupport {

void PanelTest::SetUp() {
    StateTest::SetUp();
    // Each Step advances the clock by 1/60 s regardless of real time, which makes Run repeatable.
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    engine->screenSize = {1080, 1920};
    canvas = engine->CreateCanvas("MainCanvas", 0);
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->tag = "maincanvas";
    engine->Step();
}

void PanelTest::TearDown() {
    // Reverse of SetUp: the engine goes while the state beneath it still exists.
    engine.reset();
    StateTest::TearDown();
}

void PanelTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
}

// Rounds up to whole frames: 0.51 s is 30.6, so 31. The small subtraction keeps a rounding error
// such as 6.0000000001 from costing a seventh frame.
void PanelTest::Run(double seconds) { Frames(int(std::ceil(seconds * 60.0 - 1e-6))); }

void PanelTest::PressBack() {
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::KeyDown;
    down.key = engine::Key::Escape;
    engine->input.Push(down);
    // Press and release get a frame each, so PressBack advances time by two frames.
    engine->Step();
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::KeyUp;
    engine->input.Push(up);
    engine->Step();
}

void PanelTest::Tap(engine::Node* node) {
    testkit::TapWorld(*engine, node->WorldMatrix().Apply(node->rect().Center()));
}

void PanelPlayTest::SetUp() {
    PlayTest::SetUp();
    auto& s = engine::Settings::Get();
    s.Set("ad_instant", "1");
    s.Set("purchase_auto_confirm", "1");
    // This and the static quadrant below outlive a single test, so they are put back before each
    // one.
    ads::InterADContorl::ResetForTests();
    ui::Theme_CoinAnim::quadrant = 0;
}

void PanelPlayTest::WaitForAds() {
    for (int i = 0; i < 30; ++i) {
        // single is checked on each pass, so the manager may appear while frames are running.
        if (ads::AdManager::single && ads::AdManager::single->rewardedAdIsLoaded()) return;
        engine->Step();
    }
    FAIL() << "no rewarded advert loaded";
}

engine::Node* PanelPlayTest::Canvas() const { return ui::FindWithTag("maincanvas"); }

engine::Node* PanelPlayTest::Find(const std::string& path) const {
    engine::Node* c = Canvas();
    return c ? c->Find(path) : nullptr;
}

void PanelPlayTest::Press(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for fatal
    // failures.
    ASSERT_TRUE(node->activeInHierarchy()) << node->name << " is not showing";
    TapWorld(node->WorldMatrix().Apply(node->rect().Center()));
}

void PanelPlayTest::Press(const std::string& path) {
    engine::Node* n = Find(path);
    // Checked here as well so that the failure message names the path.
    ASSERT_NE(n, nullptr) << path;
    Press(n);
}

void PanelPlayTest::WinLevel() {
    FindAll();
    Run(2.6);  // the win sequence opens the result panel after 2 s
}

}  // namespace testsupport
