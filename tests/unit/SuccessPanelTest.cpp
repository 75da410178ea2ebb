// The success panel in the real game scene: the bonus bar and box, the
// advert bonus, and continuing to the next level.
#include <gtest/gtest.h>

#include "content/AssetsLoadingPage.h"
#include "content/DeliveryServices.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "play/PictureControl.h"
#include "state/AssetsReader.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "support/PanelFixture.h"
#include "ui/RewardLine.h"
#include "ui/SuccessPanel.h"

namespace {

using state::GameCommon;
using ui::SuccessPanel;

// The helpers dereference SuccessPanel::single on each call without a null check, so the tests
// call them only after StartGame.
class SuccessPanelTest : public testsupport::PanelPlayTest {
protected:
    SuccessPanel& panel() { return *SuccessPanel::single; }
    float Fill() { return panel().rewardLine->progressImg->fillAmount; }
    std::string Steps() { return panel().rewardLine->progressText->text; }
    bool BoxOpen() { return panel().rewardBox->boxImg->sprite == panel().rewardBox->box_open; }
};

TEST_F(SuccessPanelTest, FirstWinFillsTheBarToOneStep) {
    StartGame();
    FindAll();
    Run(2.05);
    ASSERT_TRUE(panel().node()->activeInHierarchy());
    // The stored count is already 1 while the bar still shows the old 0, so the count cannot be
    // used to tell how far the animation is.
    EXPECT_EQ(GameCommon::bonus(), 1);
    EXPECT_NEAR(Fill(), 0.f, 1e-4);  // the state before this win
    Run(1.2);
    // One win of the ten needed fills 1/10 of the bar, and the box stays closed.
    EXPECT_NEAR(Fill(), 0.1f, 1e-4);
    EXPECT_EQ(Steps(), "1/10");
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(GameCommon::totalCoin(), 50);
}

TEST_F(SuccessPanelTest, TenthWinOpensTheBoxByItselfAndPaysFifteen) {
    // Nine earlier wins are stored before the game starts, so the win below is the tenth.
    state::MPlayerPrefs::SetInt("Reward Bonus", 9);
    StartGame();
    FindAll();
    Run(2.05);
    ASSERT_TRUE(panel().node()->activeInHierarchy());
    Frames(1);
    EXPECT_NEAR(Fill(), 0.9f, 1e-4);
    EXPECT_EQ(Steps(), "9/10");
    // The fades end at 0.5 s; the bar fills over 0.4 s, the box opens 0.5 s
    // after the fades and the coins come 0.2 s after that.
    Run(0.85);
    // Counted from the start of the fades, the bar is full at 0.9 s, the box opens at 1.0 s and
    // the coins come at 1.2 s. The checks here, 0.2 s later and 0.25 s after that each fall
    // between two of these moments, so a change to one delay means adjusting the Run times too.
    EXPECT_NEAR(Fill(), 1.f, 1e-4);
    EXPECT_EQ(Steps(), "10/10");
    EXPECT_FALSE(BoxOpen());
    Run(0.2);
    EXPECT_TRUE(BoxOpen());
    EXPECT_EQ(GameCommon::totalCoin(), 50);
    Run(0.25);
    // The box adds 15 to the 50 coins held before it opened.
    EXPECT_EQ(GameCommon::totalCoin(), 65);

    panel().Close();
    Run(0.5);
    // After the tenth step the bar starts over from empty instead of staying full.
    EXPECT_NEAR(Fill(), 0.f, 1e-4);
}

TEST_F(SuccessPanelTest, AdvertBonusPaysTwelveOnce) {
    StartGame();
    WaitForAds();
    FindAll();
    Run(3.0);
    engine::Node* ad = Find("SuccessPanel/Card/Ad_Group/AdButton");
    Press(ad);
    Run(0.2);
    EXPECT_EQ(GameCommon::totalCoin(), 62);
    EXPECT_FALSE(panel().adbtn->interactable);
    // Waiting for adverts again keeps the second press from failing just for want of one; the
    // total staying at 62, which is 50 plus 12, then shows that the bonus is paid once.
    WaitForAds();
    Press(ad);
    Run(0.2);
    EXPECT_EQ(GameCommon::totalCoin(), 62);
}

TEST_F(SuccessPanelTest, ContinueStartsTheNextLevel) {
    StartGame();
    FindAll();
    Run(3.0);
    // The win itself has already moved the stored level to 2, before Continue is pressed.
    EXPECT_EQ(GameCommon::level(), 2);
    Press("SuccessPanel/Card/Continue");
    Frames(2);
    EXPECT_FALSE(panel().node()->activeInHierarchy());
    EXPECT_EQ(pc().level, 2);
    EXPECT_TRUE(pc().isStart);
    EXPECT_EQ(pc().foundCount, 0);
}

TEST_F(SuccessPanelTest, ContinueWaitsForTheNextLevelsFiles) {
    // Level 2 is a downloaded level here, and its files are not in the cache.
    struct Restore {
        // The limit is static and outlives the test, so a destructor puts back 150 even when an
        // ASSERT returns early.
        ~Restore() { state::AssetsReader::preBuildLevel = 150; }
    } restore;
    // With the limit at 1, level 2 lies past the built-in levels. It is set before the game
    // starts.
    state::AssetsReader::preBuildLevel = 1;
    engine::Settings::Get().Set("content_url", "http://127.0.0.1:9/");
    content::EnsureDeliveryServices();
    StartGame();
    FindAll();
    Run(3.0);
    Press("SuccessPanel/Card/Continue");
    Frames(2);
    ASSERT_NE(content::AssetsLoadingPage::single, nullptr);
    EXPECT_TRUE(content::AssetsLoadingPage::single->shown());
    // The success panel stays open beneath the wait, and the next level has not started.
    EXPECT_TRUE(panel().node()->activeInHierarchy());
    EXPECT_FALSE(pc().isStart);

    // Once the files are in the cache the game continues by itself, with no second press of
    // Continue.
    AddCachedLevel("lv2");
    Run(0.3);
    EXPECT_FALSE(panel().node()->activeInHierarchy());
    EXPECT_EQ(pc().level, 2);
    EXPECT_TRUE(pc().isStart);
}

}  // namespace
