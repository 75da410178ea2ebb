/*
 * Checks how touches become button clicks: which target is hit, when a press and a release make a
 * click, and how canvas groups and parent nodes change the result. Each test places buttons on a
 * fresh canvas, steps the engine once and then sends touches in design coordinates. The buttons
 * count their clicks in local ints of the test.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/TouchInput.h"

using namespace engine;

namespace {

// The screen is 1080 by 1920, so design point (540, 960) is the centre, where a button at local
// position (0, 0) sits.
struct Fixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    Node* canvas = nullptr;
    void SetUp() override {
        engine.screenSize = {1080, 1920};
        canvas = engine.CreateCanvas("ui");
        canvas->AddComponent<CanvasScaler>();
    }
    // The position is relative to the canvas centre. The listener keeps the raw clicks pointer, so
    // the int has to outlive the last touch sent to the button.
    Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, float rotation, int* clicks) {
        Node* n = canvas->AddChild(name);
        n->localPosition = {pos.x, pos.y};
        n->sizeDelta = size;
        n->localRotation = rotation;
        n->AddComponent<Image>();
        auto* b = n->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Touch(InputEvent::Type t, Vec2 design) { testkit::TouchDesign(engine, t, design); }
    void Tap(Vec2 design) { testkit::TapDesign(engine, design); }
};

}  // namespace

TEST_F(Fixture, TopmostOfTwoOverlappingRotatedTargetsGetsTheClick) {
    int below = 0, above = 0;
    MakeButton("below", {0, 0}, {400, 400}, 0, &below);
    MakeButton("above", {0, 0}, {400, 100}, 45, &above);
    engine.Step();
    Tap({540, 960});  // centre: both contain it, the later sibling wins
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // (540+120, 960-120) is on the rotated bar's axis: still the top one.
    Tap({660, 840});
    // The point lies about 170 units from the centre along the bar, within its half length of 200.
    EXPECT_EQ(above, 2);
    // (540+120, 960+120) is outside the rotated bar but inside the square.
    Tap({660, 1080});
    // The same 170 units now run across the bar, past its half height of 50, while the square
    // reaches 200 to each side.
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 2);
}

TEST_F(Fixture, DragPastTheThresholdIsNoClick) {
    int clicks = 0;
    MakeButton("b", {0, 0}, {600, 600}, 0, &clicks);
    engine.Step();
    Touch(InputEvent::Type::TouchDown, {540, 960});
    // The finger is still over the button, whose half width is 300, so only the 40 units of
    // movement can cancel the click.
    Touch(InputEvent::Type::TouchMove, {540 + 40, 960});
    Touch(InputEvent::Type::TouchUp, {540 + 40, 960});
    EXPECT_EQ(clicks, 0);
    // A small wobble under the threshold still clicks.
    Touch(InputEvent::Type::TouchDown, {540, 960});
    Touch(InputEvent::Type::TouchMove, {543, 960});
    Touch(InputEvent::Type::TouchUp, {543, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Fixture, ReleaseOverAnotherTargetIsNoClick) {
    int a = 0, b = 0;
    MakeButton("a", {-300, 0}, {200, 200}, 0, &a);
    MakeButton("b", {300, 0}, {200, 200}, 0, &b);
    engine.events.dragThreshold = 10000;  // only the release target matters here
    engine.Step();
    // The press at x = 540 - 300 is on a, the release at x = 540 + 300 is on b.
    Touch(InputEvent::Type::TouchDown, {240, 960});
    Touch(InputEvent::Type::TouchUp, {840, 960});
    // The sum covers both buttons: neither the pressed one nor the one under the release may fire.
    EXPECT_EQ(a + b, 0);
}

TEST_F(Fixture, CanvasGroupThatDoesNotBlockLetsTheTargetBelowBeHit) {
    int below = 0, above = 0;
    MakeButton("below", {0, 0}, {400, 400}, 0, &below);
    Button* top = MakeButton("above", {0, 0}, {400, 400}, 0, &above);
    auto* group = top->node()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    engine.Step();
    Tap({540, 960});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);
    // RaycastAll sees only what can be hit, topmost first.
    group->blocksRaycasts = true;
    // No engine step lies between setting the flag and this query, so the change has to take
    // effect at once. RaycastAll works in world coordinates, hence the conversion.
    auto hits = engine.events.RaycastAll(engine.DesignToWorld({540, 960}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->name, "above");
}

TEST_F(Fixture, ClickBubblesToTheFirstHandlerUpTheParents) {
    int clicks = 0;
    Button* b = MakeButton("b", {0, 0}, {300, 300}, 0, &clicks);
    // The icon has an Image but no Button. It covers the touched point, so the click has to climb
    // to its parent to be handled.
    Node* icon = b->node()->AddChild("icon");
    icon->sizeDelta = {100, 100};
    icon->AddComponent<Image>();
    engine.Step();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Fixture, NonInteractableButtonIgnoresClicks) {
    int clicks = 0;
    Button* b = MakeButton("b", {0, 0}, {300, 300}, 0, &clicks);
    // The flag is set on a group beside the button, not on the button itself, which has to respect
    // it.
    b->node()->AddComponent<CanvasGroup>()->interactable = false;
    engine.Step();
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
}
