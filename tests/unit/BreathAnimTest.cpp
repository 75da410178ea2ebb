// The breathing pulse and the shake: their timing, their counts, and Stop
// putting the target back to rest at any point.
#include "effects/BreathAnim.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

class BreathAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = e.sceneRoot().AddChild("Button");
        anim = node->AddComponent<effects::BreathAnim>();
    }
    void Run(double seconds) {
        int frames = int(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) e.Step();
    }
    engine::Engine e;
    engine::Node* node = nullptr;
    effects::BreathAnim* anim = nullptr;
};

TEST_F(BreathAnimTest, APulseSwellsToOnePointZeroFiveAndBackInOneAndAHalfSeconds) {
    anim->Play(1);
    Run(0.75);
    EXPECT_NEAR(node->localScale.x, 1.05f, 1e-3f);
    EXPECT_NEAR(node->localScale.y, 1.05f, 1e-3f);
    Run(0.75);
    EXPECT_NEAR(node->localScale.x, 1.f, 1e-4f);
    Run(1.0);
    EXPECT_NEAR(node->localScale.x, 1.f, 1e-4f);  // one pulse only
    EXPECT_EQ(anim->times_, 0);                   // reset once the count is reached
}

TEST_F(BreathAnimTest, PulsesRepeatUntilTheCount) {
    anim->Play(3);
    Run(1.5 + 0.75);  // inside the second pulse, at its peak
    EXPECT_NEAR(node->localScale.x, 1.05f, 1e-3f);
    EXPECT_EQ(anim->times_, 1);
    Run(0.75 + 1.5 + 1.5);
    EXPECT_NEAR(node->localScale.x, 1.f, 1e-4f);
    EXPECT_FALSE(anim->tween.IsPlaying());
}

TEST_F(BreathAnimTest, StopHalfwayLeavesScaleOneRotationZeroAndNoFurtherPulse) {
    for (double at : {0.4, 1.1, 3.1, 3.5}) {  // swelling, shrinking, early and late in a shake
        SCOPED_TRACE(at);
        node->localScale = {1, 1};
        node->localRotation = 0;
        anim->Play(9999);
        anim->PlayShake(9999);
        Run(at);
        anim->Stop();
        EXPECT_FALSE(anim->enable);
        EXPECT_NEAR(node->localScale.x, 1.f, 1e-5f);
        EXPECT_NEAR(node->localScale.y, 1.f, 1e-5f);
        EXPECT_NEAR(node->localRotation, 0.f, 1e-4f);
        Run(5);
        EXPECT_NEAR(node->localScale.x, 1.f, 1e-5f);
        EXPECT_NEAR(node->localRotation, 0.f, 1e-4f);
    }
}

TEST_F(BreathAnimTest, TheShakeWaitsThreeSecondsThenSwingsFifteenDegreesEachWay) {
    anim->PlayShake(1);
    Run(2.9);
    EXPECT_NEAR(node->localRotation, 0.f, 1e-4f);
    Run(0.1 + 0.2);
    EXPECT_NEAR(node->localRotation, 15.f, 0.5f);
    Run(0.4);
    EXPECT_NEAR(node->localRotation, -15.f, 0.5f);
    Run(0.2);
    EXPECT_NEAR(node->localRotation, 0.f, 0.5f);
    Run(4);
    EXPECT_NEAR(node->localRotation, 0.f, 1e-4f);
    EXPECT_EQ(anim->timesRt, 0);
}

TEST_F(BreathAnimTest, BurstsPulseAgainEachTimeTheIntervalPasses) {
    anim->PlayLoop(1, 3, 1);
    Run(0.75);
    EXPECT_NEAR(node->localScale.x, 1.05f, 1e-3f);
    Run(1.5);  // 2.25 s: the first burst is over
    EXPECT_NEAR(node->localScale.x, 1.f, 1e-4f);
    // The accumulator passes 3 s at 3.5 s: the second burst peaks at 4.25 s.
    Run(2.0);
    EXPECT_NEAR(node->localScale.x, 1.05f, 2e-3f);
    // Stopped: the routine rewinds the pulse and no burst follows.
    anim->Stop();
    Run(8);
    EXPECT_NEAR(node->localScale.x, 1.f, 1e-5f);
}

TEST_F(BreathAnimTest, ATargetOtherThanTheOwnNodeIsAnimated) {
    engine::Node* other = e.sceneRoot().AddChild("Chest");
    anim->target = other;
    anim->Play(1);
    Run(0.75);
    EXPECT_NEAR(other->localScale.x, 1.05f, 1e-3f);
    EXPECT_EQ(node->localScale.x, 1.f);
}

}  // namespace
