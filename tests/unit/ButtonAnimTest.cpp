// Press feedback: the button shrinks to 0.95 while pressed and comes back on
// release or leave; a mirrored button stays mirrored.
#include "effects/ButtonAnim.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

class ButtonAnimTest : public ::testing::Test {
protected:
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.2 s gives int(12.5), which is 12 steps.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) e.Step();
    }
    engine::Engine e;
    engine::PointerEventData ev;
};

TEST_F(ButtonAnimTest, PressAndReleaseKeepTheSignOfEachAxis) {
    struct Case {
        engine::Vec2 rest, pressed;
    };
    // The pressed scale is the rest scale times 0.95 on each axis, so -2 becomes -1.9. Scaling to
    // a fixed 0.95 would flip a mirrored button.
    const Case cases[] = {
        {{1, 1}, {0.95f, 0.95f}},
        {{-1, 1}, {-0.95f, 0.95f}},
        {{1, -1}, {0.95f, -0.95f}},
        {{-2, -2}, {-1.9f, -1.9f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.rest.x);
        engine::Node* n = e.sceneRoot().AddChild("Button");
        n->localScale = c.rest;
        auto* anim = n->AddComponent<effects::ButtonAnim>();
        anim->OnPointerDown(ev);
        Run(0.2);
        EXPECT_NEAR(n->localScale.x, c.pressed.x, 1e-4f);
        EXPECT_NEAR(n->localScale.y, c.pressed.y, 1e-4f);
        anim->OnPointerUp(ev);
        Run(0.2);
        EXPECT_NEAR(n->localScale.x, c.rest.x, 1e-4f);
        EXPECT_NEAR(n->localScale.y, c.rest.y, 1e-4f);
    }
}

TEST_F(ButtonAnimTest, LeavingWhilePressedRestoresTheMirroredRestScale) {
    engine::Node* n = e.sceneRoot().AddChild("Back");
    n->localScale = {-1, 1};
    auto* anim = n->AddComponent<effects::ButtonAnim>();
    anim->OnPointerDown(ev);
    Run(0.2);
    // No release follows, so leaving has to restore the scale by itself.
    anim->OnPointerExit(ev);
    Run(0.2);
    EXPECT_NEAR(n->localScale.x, -1.f, 1e-4f);
    EXPECT_NEAR(n->localScale.y, 1.f, 1e-4f);
}

TEST_F(ButtonAnimTest, ATargetSetAfterCreationIsTheOneScaled) {
    engine::Node* n = e.sceneRoot().AddChild("Button");
    engine::Node* art = n->AddChild("Art");
    art->localScale = {-1, 1};
    auto* anim = n->AddComponent<effects::ButtonAnim>();
    // The target arrives after creation and its x scale is -1 while the button's is 1. Reaching
    // -0.95 therefore requires the rest scale to be taken from the target, not from the node that
    // owns the component.
    anim->target = art;
    anim->OnPointerDown(ev);
    Run(0.2);
    EXPECT_NEAR(art->localScale.x, -0.95f, 1e-4f);
    EXPECT_EQ(n->localScale.x, 1.f);
}

}  // namespace
