// The two reward box panels: the success panel's box (10 coins, 30 after an
// advert, paid once) and the guide's welcome gift (granted on opening).
#include <gtest/gtest.h>

#include "play/HintItem.h"
#include "play/PictureControl.h"
#include "play/SkipItem.h"
#include "play/TimeItem.h"
#include "state/GameCommon.h"
#include "support/PanelFixture.h"
#include "ui/GuideRewardPanel.h"
#include "ui/NewRewardPanel.h"
#include "ui/SuccessPanel.h"

namespace {

using state::GameCommon;

class RewardPanelsTest : public testsupport::PanelPlayTest {};

TEST_F(RewardPanelsTest, GuideGiftIsGrantedWithoutAClaim) {
    StartGame();
    // Read before opening, because the gift is paid by Open itself and the checks compare against
    // these counts.
    int hints = play::HintItem::freeCount(), times = play::TimeItem::freeCount(), skips = play::SkipItem::freeCount();
    ui::GuideRewardPanel::single->Open();
    // The game starts with 50 coins here and the gift adds 50.
    EXPECT_EQ(GameCommon::totalCoin(), 100);
    EXPECT_EQ(play::HintItem::freeCount(), hints + 5);
    EXPECT_EQ(play::TimeItem::freeCount(), times + 5);
    EXPECT_EQ(play::SkipItem::freeCount(), skips + 1);
}

TEST_F(RewardPanelsTest, GuideClaimPlaysTheOpeningThenStartsTheLevel) {
    StartGame();
    auto* gift = ui::GuideRewardPanel::single;
    gift->Open();
    // Cleared by hand so that the true seen at the end can only come from the claim.
    pc().isStart = false;
    gift->OnClickClaim();
    gift->OnClickClaim();  // once only
    // Six frames take 0.18 s, so by 0.3 s the box rests on its last opening sprite.
    Run(0.3);  // six frames 0.03 s apart
    EXPECT_EQ(gift->boximg->sprite, gift->boxOpenSprite.back());
    Run(2.8);
    EXPECT_FALSE(gift->node()->activeSelf());
    EXPECT_TRUE(pc().isStart);
    // Still 100: claiming only closes the gift, since the coins were paid on opening.
    EXPECT_EQ(GameCommon::totalCoin(), 100);
}

TEST_F(RewardPanelsTest, BoxClaimPaysTenOnce) {
    StartGame();
    ui::NewRewardPanel* box = ui::SuccessPanel::single->rewardPanel;
    box->Init();
    box->Open();
    box->OnClickClaim();
    // The second click lands before any frame has run, so the box has to refuse it by itself. Paid
    // twice, the balance would be 50 + 20 = 70 instead of 60.
    box->OnClickClaim();
    Run(0.6);
    EXPECT_EQ(GameCommon::totalCoin(), 60);
    EXPECT_FALSE(box->node()->activeSelf());
}

TEST_F(RewardPanelsTest, BoxAdvertClaimPaysThirty) {
    StartGame();
    // The advert claim needs an advert ready, so this wait comes before the box opens.
    WaitForAds();
    ui::NewRewardPanel* box = ui::SuccessPanel::single->rewardPanel;
    box->Init();
    box->Open();
    box->OnClickClaimAd();
    Run(0.6);
    // 50 at the start plus 30; the advert claim replaces the plain 10 and does not add to it.
    EXPECT_EQ(GameCommon::totalCoin(), 80);
    EXPECT_EQ(box->rewardCount, 30);
}

}  // namespace
