// The play area and item bar shrink and rise only when the banner would cover them.
#include "effects/LayoutAdaptive.h"

#include "ads/ADController.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

TEST(LayoutAdaptive, FitValues) {
    // 120 px banner on a 1920 px screen: a = 0.040625, nothing changes.
    auto none = effects::LayoutAdaptive::FitFor(0.103125f, 120, 1920);
    EXPECT_FALSE(none.change);
    // 240 px on 1280 px: a = -0.084375, d = 0.089375.
    auto fit = effects::LayoutAdaptive::FitFor(0.103125f, 240, 1280);
    EXPECT_TRUE(fit.change);
    EXPECT_NEAR(fit.scale, 0.910625f, 1e-5f);
    EXPECT_NEAR(fit.raise, 60.2f, 0.01f);
    // Either side of the 0.005 margin.
    EXPECT_FALSE(effects::LayoutAdaptive::FitFor(0.1051f, 100, 1000).change);
    EXPECT_TRUE(effects::LayoutAdaptive::FitFor(0.1049f, 100, 1000).change);
}

TEST(LayoutAdaptive, SetLayoutScalesAndRaisesBothAreas) {
    engine::Engine e;
    e.screenSize = {540, 600};  // a short screen: the simulated 120 px banner covers the bar
    ads::EnsureAdServices();
    engine::Node* root = e.sceneRoot().AddChild("Game");
    engine::Node* pics = root->AddChild("Pictures");
    engine::Node* items = root->AddChild("Items");
    pics->localPosition = {0, 100};
    items->localPosition = {0, -700};
    auto* layout = root->AddComponent<effects::LayoutAdaptive>();
    layout->PictureArea = pics;
    layout->ItemArea = items;
    e.Step();  // starts: SetLayout
    EXPECT_FLOAT_EQ(layout->screenHeight, 600);
    EXPECT_FLOAT_EQ(layout->panelHeight, 120);
    auto fit = effects::LayoutAdaptive::FitFor(0.103125f, 120, 600);
    ASSERT_TRUE(fit.change);
    EXPECT_NEAR(pics->localScale.x, fit.scale, 1e-6f);
    EXPECT_NEAR(items->localScale.y, fit.scale, 1e-6f);
    EXPECT_NEAR(pics->localPosition.y, 100 + fit.raise, 1e-4f);
    EXPECT_NEAR(items->localPosition.y, -700 + fit.raise, 1e-4f);
    // A taller window leaves room for the banner: the areas go back as laid out.
    e.screenSize = {540, 1920};
    e.Step();
    EXPECT_FLOAT_EQ(pics->localScale.x, 1);
    EXPECT_NEAR(pics->localPosition.y, 100, 1e-4f);
    EXPECT_NEAR(items->localPosition.y, -700, 1e-4f);
}

}  // namespace
