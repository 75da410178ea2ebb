// The paged slider: pages wrap at both ends, short drags spring back, long ones
// turn the page, and the glide settles exactly on the page.
#include "effects/SliderControl.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

class SliderControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Node* root = e.sceneRoot().AddChild("Slider");
        bar = root->AddChild("Bar")->AddComponent<engine::Scrollbar>();
        bar->direction = engine::Scrollbar::Direction::LeftToRight;
        slider = root->AddComponent<effects::SliderControl>();
        slider->m_Scrollbar = bar;
        // The number of dots sets the number of pages, so there are three, at bar values 0, 0.5
        // and 1.
        for (int i = 0; i < 3; ++i) slider->buttonImgs.push_back(root->AddChild("Dot")->AddComponent<engine::Image>());
        slider->button_normal = "UI/dot";
        slider->button_nowPage = "UI/dot_now";
        // One step lets the slider start up, so that page 1 and its dot are set before a test
        // looks.
        e.Step();
    }
    // Steps 60 frames per second; the added 0.5 rounds to the nearest frame, so 0.05 s gives 3
    // steps.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) e.Step();
    }
    std::vector<std::string> Dots() const {
        std::vector<std::string> out;
        for (auto* d : slider->buttonImgs) out.push_back(d->sprite);
        return out;
    }
    engine::Engine e;
    engine::Scrollbar* bar = nullptr;
    effects::SliderControl* slider = nullptr;
};

TEST_F(SliderControlTest, StartsOnPageOneWithItsDotMarked) {
    EXPECT_EQ(slider->page, 1);
    EXPECT_EQ(Dots(), (std::vector<std::string>{"UI/dot_now", "UI/dot", "UI/dot"}));
}

TEST_F(SliderControlTest, PagesWrapAtBothEnds) {
    // Left from page 1 wraps to page 3, whose value is (3 - 1) / (3 - 1) = 1.
    slider->OnLeftClick();  // from page 1
    EXPECT_EQ(slider->page, 3);
    EXPECT_FLOAT_EQ(slider->mTargetValue, 1.f);
    EXPECT_EQ(Dots(), (std::vector<std::string>{"UI/dot", "UI/dot", "UI/dot_now"}));
    Run(1.5);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    // The glide has to end by itself and land on the page's value, not keep creeping towards it.
    EXPECT_FALSE(slider->mNeedMove);
    slider->OnRightClick();  // from page 3
    EXPECT_EQ(slider->page, 1);
    EXPECT_FLOAT_EQ(slider->mTargetValue, 0.f);
    Run(1.5);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    slider->OnButtonClick(2);
    EXPECT_FLOAT_EQ(slider->mTargetValue, 0.5f);
}

TEST_F(SliderControlTest, AShortDragSpringsBackALongOneTurnsThePage) {
    // One page is 0.5 of the range; a seventh of it is about 0.0714.
    slider->PointerDown();
    // 0.06 is under the 0.0714 threshold, so the page stays 1 and the bar glides back to 0.
    bar->SetValue(0.06f);
    slider->PointerUp();
    EXPECT_EQ(slider->page, 1);
    Run(1.5);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);

    slider->PointerDown();
    // 0.09 is past the threshold, so page 2 becomes the target at 0.5.
    bar->SetValue(0.09f);
    slider->PointerUp();
    EXPECT_EQ(slider->page, 2);
    Run(0.05);
    EXPECT_GT(bar->value(), 0.09f);  // gliding on
    Run(1.5);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);

    // Dragging back past a seventh from page 2 goes to page 1.
    slider->PointerDown();
    // The bar rested at 0.5, so this is a drag of 0.1 to the left, again past the threshold.
    bar->SetValue(0.4f);
    slider->PointerUp();
    EXPECT_EQ(slider->page, 1);
}

TEST_F(SliderControlTest, PressingStopsTheGlide) {
    slider->OnButtonClick(3);
    Run(0.05);
    slider->PointerDown();
    float held = bar->value();
    Run(0.5);
    // With the pointer down the bar must stay put, or it would pull away from the finger.
    EXPECT_FLOAT_EQ(bar->value(), held);
    // nowvalue is already page 3's value, although the glide was cut off after three frames.
    EXPECT_FLOAT_EQ(slider->nowvalue, 1.f);
}

TEST(SmoothDamp, ApproachesWithoutOvershoot) {
    // SmoothDamp updates speed through a reference, so the same variable has to be passed on every
    // call to carry the motion along.
    float v = 0, speed = 0;
    float last = 0;
    // 120 steps of 1/60 s make 2 s, over thirteen times the 0.15 s smoothing time, which is ample
    // to come within 0.001 of the target.
    for (int i = 0; i < 120; ++i) {
        v = engine::SmoothDamp(v, 1.f, speed, 0.15f, 1.f / 60);
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.f);
        last = v;
    }
    EXPECT_NEAR(v, 1.f, 1e-3f);
}

}  // namespace
