// The greyed button state and back: sprites, outline colour, mask, the hidden
// object and the fade of the whole button.
#include "effects/ButtonColor.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

class ButtonColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        button = e.sceneRoot().AddChild("Button");
        bg = button->AddComponent<engine::Image>();
        icon = button->AddChild("Icon")->AddComponent<engine::Image>();
        label = button->AddChild("Label")->AddComponent<engine::Text>();
        badge = button->AddChild("Badge");
        color = button->AddComponent<effects::ButtonColor>();
        // The image list and the two sprite lists run in parallel: index 0 is the background and
        // index 1 the icon. They must keep the same order and length.
        color->btnImg = {bg, icon};
        color->normalbtn = {"UI/btn", "UI/icon"};
        color->greybtn = {"UI/btn_grey", "UI/icon_grey"};
        color->btnText = label;
        color->normal_r = 0.9f;
        color->normal_g = 0.4f;
        color->normal_b = 0.1f;
        color->hideobj = badge;
    }
    engine::Engine e;
    engine::Node* button = nullptr;
    engine::Node* badge = nullptr;
    engine::Image *bg = nullptr, *icon = nullptr;
    engine::Text* label = nullptr;
    effects::ButtonColor* color = nullptr;
};

TEST_F(ButtonColorTest, GreySwapsSpritesOutlineAndHidesTheObject) {
    color->SetGrey();
    EXPECT_EQ(bg->sprite, "UI/btn_grey");
    EXPECT_EQ(icon->sprite, "UI/icon_grey");
    EXPECT_EQ(label->outlineColor, engine::Color(0.31f, 0.34f, 0.3f, 1));
    EXPECT_FALSE(badge->activeSelf());
    color->SetNormal();
    EXPECT_EQ(bg->sprite, "UI/btn");
    EXPECT_EQ(icon->sprite, "UI/icon");
    // The three normal_ fields supply red, green and blue; the alpha of 1 is not configured in the
    // fixture.
    EXPECT_EQ(label->outlineColor, engine::Color(0.9f, 0.4f, 0.1f, 1));
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(ButtonColorTest, AMaskIsShownInsteadOfSwappingSprites) {
    auto* mask = button->AddChild("Mask")->AddComponent<engine::Image>();
    // Hidden first, so that finding it active afterwards can only be the work of SetGrey.
    mask->node()->SetActive(false);
    color->mask = mask;
    color->SetGrey();
    EXPECT_TRUE(mask->node()->activeSelf());
    EXPECT_EQ(bg->sprite, "");          // the mask step ends the change
    // The badge stays visible although it is set as hideobj, because with a mask that step is not
    // reached.
    EXPECT_TRUE(badge->activeSelf());
    color->SetNormal();
    EXPECT_FALSE(mask->node()->activeSelf());
}

TEST_F(ButtonColorTest, HidingFadesTheWholeButtonWhenItHasAGroup) {
    // The group is added after the ButtonColor and no frame runs in between, so SetGrey has to
    // find it at the time of the call.
    auto* group = button->AddComponent<engine::CanvasGroup>();
    color->SetGrey();
    EXPECT_EQ(group->alpha, 1.f);  // not hiding: the group is left alone
    color->hiding = true;
    // The button is already grey here. The second call must still apply the fade, so SetGrey
    // cannot return early on an unchanged state.
    color->SetGrey();
    EXPECT_EQ(group->alpha, 0.f);
    color->SetNormal();
    EXPECT_EQ(group->alpha, 1.f);
}

}  // namespace
