// AdManager: the placement table's rewards, the "Done" sources, the daily
// task count of every finished advert, and nothing for an advert closed early.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ADController.h"
#include "ads/AdManager.h"
#include "ads/OpenAdManager.h"
#include "analytics/FlurryMsg.h"
#include "engine/Settings.h"
#include "state/GameCommon.h"
#include "state/GameData.h"
#include "support/PanelFixture.h"
#include "tasks/DailyTaskData.h"
#include "ui/GuideRewardPanel.h"
#include "ui/NewRewardPanel.h"
#include "ui/SuccessPanel.h"

namespace {

using ads::AdManager;
using state::GameCommon;

// Plays adverts through the run-long client in the real game scene and checks coins, task progress
// and queued analytics events afterwards.
class AdManagerTest : public testsupport::PanelPlayTest {
protected:
    AdManager& ads() { return *AdManager::single; }
    // Counts matching events still waiting in the queue, which StateTest::SetUp() empties, so the
    // number covers this test alone.
    static int Done(const std::string& source) {
        auto& q = analytics::FlurryMsg::waitingList1;
        return int(std::count(q.begin(), q.end(), analytics::FlurryMsg::Keyed{"VideoAdsSource", "Done", source}));
    }
    int Watched() { return tasks::DailyTaskData::GetJindu(tasks::TaskType::VideoAdsWatching); }
    // The advert's events arrive on later frames and not inside the call, so three frames pass
    // before the caller checks the reward.
    void Watch(int code) {
        WaitForAds();
        ads().UserChoseToWatchAd(code);
        Frames(3);
    }
};

TEST_F(AdManagerTest, DoneSourcesFollowThePlacementTable) {
    // The position in the array is the placement code; codes 6 and 7 have an empty source.
    const char* expected[] = {"Game", "Failed", "Passed", "Failed", "Failed", "Failed", "", ""};
    for (int code = 0; code < 8; ++code) EXPECT_EQ(AdManager::DoneSource(code), expected[code]) << code;
}

TEST_F(AdManagerTest, FreeCoinsAndDailyTaskPayTenAndCountTheAdvert) {
    StartGame();
    Watch(ads::kFreeCoins);
    // A fresh state holds 50 coins, so the first advert makes 60 and the daily task's makes 70.
    EXPECT_EQ(GameCommon::totalCoin(), 60);
    EXPECT_EQ(Done("Game"), 1);
    EXPECT_EQ(Watched(), 1);
    EXPECT_EQ(GameCommon::totalAdsCount(), 1);
    Watch(ads::kDailyTask);
    EXPECT_EQ(GameCommon::totalCoin(), 70);
    EXPECT_EQ(Watched(), 2);
    EXPECT_EQ(Done("Game"), 1);  // placement 7 has no source
}

TEST_F(AdManagerTest, AdvertClosedEarlyPaysNothing) {
    StartGame();
    // The advert still loads and is shown, so the zeros below come from closing it early and not
    // from a lack of adverts.
    engine::Settings::Get().Set("ad_close_early", "1");
    Watch(ads::kFreeCoins);
    EXPECT_EQ(GameCommon::totalCoin(), 50);
    EXPECT_EQ(Watched(), 0);
    EXPECT_EQ(Done("Game"), 0);
}

TEST_F(AdManagerTest, RewardBoxGoesToTheBoxOnScreen) {
    StartGame();
    // The guide's welcome gift is showing: the watched advert opens its box.
    ui::GuideRewardPanel::single->Open();
    // Opening the gift has already paid: 50 starting coins become 100. The advert then marks the
    // box as claimed without adding coins.
    int afterGift = GameCommon::totalCoin();
    EXPECT_EQ(afterGift, 100);
    Watch(ads::kRewardBox);
    EXPECT_TRUE(ui::GuideRewardPanel::single->claimed);
    EXPECT_EQ(GameCommon::totalCoin(), afterGift);
    // The guide panel has to be gone before the second half, because while it shows it is the one
    // that receives the reward-box advert.
    Run(3.2);  // the opening, then the level starts
    EXPECT_FALSE(ui::GuideRewardPanel::single->node()->activeSelf());

    // Otherwise the success panel's reward box pays 30.
    ui::NewRewardPanel* box = ui::SuccessPanel::single->rewardPanel;
    // Readies the box directly, so no level has to be won first.
    box->Init();
    Watch(ads::kRewardBox);
    EXPECT_TRUE(box->claimed);
    EXPECT_EQ(GameCommon::totalCoin(), afterGift + 30);
}

TEST_F(AdManagerTest, EditorTestModeGrantsWithoutAnAdvert) {
    engine::Settings::Get().Set("ad_editor", "1");
    // With nothing ever filled, the loaded answer and the coins below can come only from the
    // editor's test mode.
    engine::Settings::Get().Set("ad_fill_rate", "0");
    // Static, so it would carry over to later tests if StateTest::SetUp() did not set it back to
    // false.
    state::GameData::TestMode = true;
    StartGame();
    ASSERT_TRUE(ads().rewardedAdIsLoaded());  // the editor's answer
    // Called directly because Watch() would first wait for a loaded advert, and none arrives at
    // this fill rate.
    ads().UserChoseToWatchAd(ads::kFreeCoins);
    Frames(1);
    EXPECT_EQ(GameCommon::totalCoin(), 60);
    // No advert was shown, which proves the ten coins were granted without one.
    EXPECT_EQ(ads::ADController::single->configclient->shownCount(platform::AdFormat::Rewarded), 0);
}

TEST_F(AdManagerTest, AppOpenAdvertFromLevelSix) {
    StartGame();
    Frames(3);
    auto& net = *ads::ADController::single->configclient;
    ASSERT_TRUE(ads::OpenAdManager::single->finished);
    // Levels 5 and 6 sit on either side of the limit: the same call shows nothing at 5 and one
    // advert at 6.
    GameCommon::SetLevel(5);
    ads::OpenAdManager::single->ShowAd();
    Frames(2);
    EXPECT_EQ(net.shownCount(platform::AdFormat::AppOpen), 0);
    GameCommon::SetLevel(6);
    ads::OpenAdManager::single->ShowAd();
    Frames(3);
    EXPECT_EQ(net.shownCount(platform::AdFormat::AppOpen), 1);
    // Showing used up the loaded advert, so these frames give its replacement time to load.
    Frames(3);
    EXPECT_TRUE(ads::OpenAdManager::single->finished);  // the next one has loaded
}

}  // namespace
