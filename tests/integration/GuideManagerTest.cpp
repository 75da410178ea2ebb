// The guide driver on the real game scene and a manual clock: the interactive
// first-level guide for the "Guide" group, its pinch reminder and last
// spotlight, the reward hand-off, and the hint spotlight everyone gets.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "guide/GuideHand.h"
#include "guide/GuideManager.h"
#include "guide/GuideMask.h"
#include "guide/RectGuideMask.h"
#include "guide/ScaleRemind.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "play/RightMark.h"
#include "play/Timeline.h"
#include "state/MPlayerPrefs.h"
#include "support/PlayFixture.h"
#include "ui/GuideRewardPanel.h"
#include "ui/PanelManager.h"

using guide::GuideManager;
using state::MPlayerPrefs;

namespace {

class GuideManagerTest : public testsupport::PlayTest {
protected:
    void StartInGuideGroup() {
        MPlayerPrefs::SetInt("TestGuide", 1);  // the "Guide" group, before any stock is read
        StartGame();
        ASSERT_NE(GuideManager::single, nullptr);
    }
    GuideManager& gm() { return *GuideManager::single; }
    bool HandsShown() { return gm().hand1->node()->activeSelf() && gm().hand2->node()->activeSelf(); }
    bool HandsHidden() { return !gm().hand1->node()->activeSelf() && !gm().hand2->node()->activeSelf(); }
    // The mark each spotlight is on, when both are shown on the same one.
    int Spotlit() {
        auto* m1 = gm().guideMask1;
        auto* m2 = gm().guideMask2;
        if (!m1->node()->activeSelf() || !m2->node()->activeSelf()) return -1;
        for (int i = 0; i < 5; ++i)
            if (m1->target == pic(1).rightMark[size_t(i)]->touchArea && m2->target == pic(2).rightMark[size_t(i)]->touchArea)
                return i;
        return -2;
    }
    float TimeLeft() { return play::Timeline::single->timeCount; }
    play::PicScaleCtrl& zoom() { return *pic(1).pictureScale->scaleCtrl; }

    // Runs the guide up to its pinch reminder: differences 0 to 3 found.
    void FindFirstFour() {
        for (int k = 0; k < 4; ++k) {
            TapDiff(k);
            Run(0.2);
        }
        ASSERT_EQ(pc().foundCount, 4);
        ASSERT_TRUE(gm().scalingRemind);
    }
};

}  // namespace

TEST_F(GuideManagerTest, SpotlightWalksTheFirstFourDifferencesWithHandsAfterASecond) {
    StartInGuideGroup();
    EXPECT_TRUE(gm().picguide_state);
    EXPECT_FALSE(gm().Bottom->activeSelf());
    EXPECT_FLOAT_EQ(play::Timeline::single->group->alpha, 0.f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Spotlit(), k);
        EXPECT_TRUE(gm().isfocus);
        EXPECT_TRUE(HandsHidden()) << k;
        Run(0.9);
        EXPECT_TRUE(HandsHidden()) << k;
        Run(0.2);
        EXPECT_TRUE(HandsShown()) << k;

        // While it points: the clock stands, a pinch does nothing, and taps
        // off the spotlit difference neither find nor cost anything.
        float before = TimeLeft();
        Run(2);
        EXPECT_FLOAT_EQ(TimeLeft(), before);
        zoom().Enlarge(2);
        EXPECT_FLOAT_EQ(pic(1).pictureScale->scale(), 1.f);
        TapDiff(4);
        TapWorld(EmptySpot());
        EXPECT_EQ(pc().foundCount, k);
        EXPECT_EQ(pc().wrongCount, 0);
        EXPECT_FLOAT_EQ(TimeLeft(), before);

        TapDiff(k, k % 2 + 1);  // either picture finds it
        Frames(1);
        EXPECT_EQ(pc().foundCount, k + 1);
    }
    // After the fourth the spotlight goes and the pinch reminder comes.
    Frames(1);
    EXPECT_EQ(Spotlit(), -1);
    EXPECT_TRUE(HandsHidden());
    EXPECT_TRUE(gm().scalingRemind);
    EXPECT_TRUE(gm().remind1->node()->activeSelf());
    EXPECT_FALSE(gm().picguide_state);
    EXPECT_FALSE(gm().isfocus);
    float before = TimeLeft();
    Run(1);
    EXPECT_LT(TimeLeft(), before);  // the clock runs again
}

// How the pinch reminder ends, and what follows each way.
struct ReminderEnd {
    const char* name;
    int how;  // 0: a zoom beyond 1.05, 1: a wrong tap, 2: the last find
};

class GuideReminderTest : public GuideManagerTest, public ::testing::WithParamInterface<ReminderEnd> {};

TEST_P(GuideReminderTest, ReminderEndsAndTheFifthSpotlightHasNoHands) {
    StartInGuideGroup();
    FindFirstFour();
    zoom().Enlarge(1.04f);  // not yet
    Run(0.5);
    EXPECT_TRUE(gm().scalingRemind);
    EXPECT_EQ(Spotlit(), -1);

    switch (GetParam().how) {
        case 0: zoom().Enlarge(1.6f); break;
        case 1: TapWorld(EmptySpot()); break;
        case 2: TapDiff(4); break;
    }
    Frames(2);
    EXPECT_FALSE(gm().scalingRemind);
    EXPECT_FALSE(gm().remind1->node()->activeSelf());
    if (GetParam().how == 2) {
        // Found during the reminder: the level is won, no last spotlight.
        EXPECT_EQ(Spotlit(), -1);
        return;
    }
    EXPECT_EQ(Spotlit(), 4);
    EXPECT_TRUE(play::Timeline::single->pause);
    Run(2);
    EXPECT_TRUE(HandsHidden());
    EXPECT_EQ(Spotlit(), 4);
    // The fifth find ends the spotlight and lets the clock go.
    TapDiff(4);
    Frames(1);
    EXPECT_EQ(Spotlit(), -1);
    EXPECT_FALSE(gm().isfocus);
}

INSTANTIATE_TEST_SUITE_P(Ends, GuideReminderTest,
                         ::testing::Values(ReminderEnd{"Zoom", 0}, ReminderEnd{"WrongTap", 1}, ReminderEnd{"Find", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideManagerTest, TheFifthDifferenceIsPannedIntoViewAfterTheReminder) {
    StartInGuideGroup();
    FindFirstFour();
    // Zoomed in at the far corner: difference 4 (lower right) lies outside.
    zoom().Enlarge(2.5f);
    zoom().Move({5000, 5000});
    engine::Vec2 before = pic(1).rightMark[4]->touchArea->node()->worldPosition();
    Frames(3);
    EXPECT_EQ(Spotlit(), 4);
    engine::Vec2 after = pic(1).rightMark[4]->touchArea->node()->worldPosition();
    EXPECT_NE(before, after);
    // Its centre is back inside the picture's window.
    engine::Node* window = pic(1).pictureScale->node()->parent();
    engine::Vec2 local = window->WorldToLocal(after);
    engine::Rect r = window->rect();
    EXPECT_TRUE(r.Contains(local)) << local.x << "," << local.y;
}

TEST_F(GuideManagerTest, WinningTheGuidedLevelOpensTheGuideRewardWithTheStarterStock) {
    StartInGuideGroup();
    EXPECT_EQ(MPlayerPrefs::GetInt("Total Coin"), 0);
    FindFirstFour();
    TapDiff(4);
    Run(3);
    ASSERT_NE(ui::GuideRewardPanel::single, nullptr);
    EXPECT_TRUE(ui::GuideRewardPanel::single->node()->activeInHierarchy());
    EXPECT_EQ(MPlayerPrefs::GetInt("Total Coin"), 50);
    EXPECT_EQ(MPlayerPrefs::GetInt("Timeitem_FreeCount"), 5);
    EXPECT_EQ(MPlayerPrefs::GetInt("HintItem_FreeCount"), 5);
    EXPECT_EQ(MPlayerPrefs::GetInt("Skipitem_FreeCount"), 1);
}

TEST_F(GuideManagerTest, AHintSpotlightsTheFirstUnfoundUnhintedDifferenceAndBlocksZoom) {
    StartGame();  // outside the guide group: no interactive guide
    EXPECT_FALSE(gm().picguide_state);
    EXPECT_EQ(Spotlit(), -1);
    TapDiff(0);
    Frames(1);
    pc().ShowHint();
    Frames(2);
    EXPECT_EQ(Spotlit(), 1);
    EXPECT_TRUE(gm().isfocus);
    EXPECT_TRUE(gm().itemMask->activeSelf());
    EXPECT_FALSE(pic(1).pictureScale->enable);
    EXPECT_TRUE(HandsHidden());

    // A tap outside the hole is swallowed: no wrong tap, no time lost.
    float before = TimeLeft();
    TapWorld(EmptySpot());
    TapDiff(2);
    EXPECT_EQ(pc().wrongCount, 0);
    EXPECT_EQ(pc().foundCount, 1);
    EXPECT_NEAR(TimeLeft(), before - 4 / 60.f, 1e-3f);

    // Finding the hinted difference ends the spotlight and frees the zoom.
    TapDiff(1);
    Frames(2);
    EXPECT_EQ(pc().foundCount, 2);
    EXPECT_EQ(Spotlit(), -1);
    EXPECT_FALSE(gm().isfocus);
    EXPECT_TRUE(pic(1).pictureScale->enable);

    // The next hint skips what was found.
    pc().ShowHint();
    Frames(1);
    EXPECT_EQ(Spotlit(), 2);
}

TEST_F(GuideManagerTest, TheFirstSpecialLevelSpotlightsItsTitleOnce) {
    MPlayerPrefs::DeleteKey(GuideManager::kSpecialGuideKey);
    StartGame();
    pc().isSpecialLevel = true;
    pc().Init(180);
    Run(1);
    engine::Node* rect = gm().rectGuideMask->node();
    EXPECT_TRUE(rect->activeSelf());
    EXPECT_TRUE(gm().hand_leveltext->activeSelf());
    EXPECT_TRUE(MPlayerPrefs::GetBool(GuideManager::kSpecialGuideKey));

    // Only the title takes taps: a difference under the dark layer does not.
    TapDiff(0);
    EXPECT_EQ(pc().foundCount, 0);
    engine::Node* title = engine->sceneRoot().Find("MainCanvas/Top/LevelText");
    TapWorld(title->worldPosition());
    Frames(1);
    EXPECT_FALSE(rect->activeSelf());
    EXPECT_FALSE(gm().hand_leveltext->activeSelf());
    auto* pm = ui::PanelManager::single;
    EXPECT_TRUE(pm->activePanel && pm->activePanel.get() == pm->specialSwitch());

    // The next special level starts without it.
    pm->CloseSwitchPanel();
    Run(1);
    pc().Init(180);
    Run(0.5);
    EXPECT_FALSE(rect->activeSelf());
}
