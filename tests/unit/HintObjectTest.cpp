// The toast: shown at once, faded after its delay, restarted when shown again.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "play/HintObject.h"

namespace {

struct Toast : ::testing::Test {
    engine::Engine engine{std::make_unique<engine::ManualClock>(1.0 / 60.0)};
    play::HintObject* toast = nullptr;
    void SetUp() override {
        engine::Node* canvas = engine.CreateCanvas("Canvas");
        toast = play::HintObject::Build(*canvas, 0);
        engine.Step();
    }
    void Run(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.9 s gives 54 frames.
        for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.Step();
    }
    float Alpha() const { return toast->groupCanvas->alpha; }
    bool Shown() const { return toast->node()->activeSelf(); }
};

}  // namespace

TEST_F(Toast, ShowsThenFadesOutAfterItsDelay) {
    EXPECT_FALSE(Shown());
    toast->SetText("No video");
    toast->Show(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(toast->hintText->text, "No video");
    Run(0.9);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // 1.25 s in total, past the delay of 1 s and in the middle of the fade; 0.4 s later the toast
    // has to be gone.
    Run(0.35);
    EXPECT_GT(Alpha(), 0);
    EXPECT_LT(Alpha(), 1);
    Run(0.4);
    EXPECT_FALSE(Shown());
}

TEST_F(Toast, ShowingAgainWhileFadingRestartsFullyOpaqueWithTheDelay) {
    toast->Show(1);
    Run(1.3);
    ASSERT_LT(Alpha(), 1);
    toast->Show(1);
    // Checked without a step in between: Show itself must restore the opacity and drop the running
    // fade, or the old fade would hide the toast during the new delay.
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Run(0.9);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(Shown());
    Run(0.8);
    EXPECT_FALSE(Shown());
}
