// The interstitial break points: level and time tests, the 20 s wait after
// every break point that passes them, and the ready reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ADController.h"
#include "ads/AdManager.h"
#include "ads/InterADContorl.h"
#include "analytics/FlurryMsg.h"
#include "engine/Settings.h"
#include "state/GameCommon.h"
#include "support/PanelFixture.h"

namespace {

using ads::InterADContorl;
using platform::AdFormat;

// Waiting time and the ad services are static, so they outlive a single component and have to be
// set up anew for each test.
class InterADContorlTest : public testsupport::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Set before the ad services are created, and the static clock is reset before the
        // component starts to count it down.
        engine::Settings::Get().Set("ad_instant", "1");
        InterADContorl::ResetForTests();
        ads::EnsureAdServices();
        inter = canvas->AddChild("Inter")->AddComponent<InterADContorl>();
        Frames(3);
    }
    // Goes through the ADController singleton, so it may be used only after EnsureAdServices.
    platform::AdNetwork& net() { return *ads::ADController::single->configclient; }
    int Shown() { return net().shownCount(AdFormat::Interstitial); }
    // A break point, with the advert (if any) closed right after.
    void BreakPoint() {
        inter->ShowInterAd();
        Frames(3);
    }
    static int ReadyReports(const std::string& value) {
        auto& q = analytics::FlurryMsg::waitingList1;
        return int(std::count(q.begin(), q.end(), analytics::FlurryMsg::Keyed{"FullAdsIsReady", "state", value}));
    }
    InterADContorl* inter = nullptr;
};

TEST_F(InterADContorlTest, BelowLevelFiveNothingShows) {
    state::GameCommon::SetLevel(4);
    // 41 s is past the first wait of 40 s, so the level alone is what stops the advert.
    Run(41);
    BreakPoint();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(ReadyReports("yes") + ReadyReports("no"), 0);
    EXPECT_LT(InterADContorl::timeCount, 0.f);  // not reset
}

TEST_F(InterADContorlTest, FirstOneAfterFortySecondsThenTwentyApart) {
    state::GameCommon::SetLevel(5);
    // 1 s of the first 40 is left, so this break point is refused. It must not restart the wait:
    // 1.5 s later the next one already shows.
    Run(39);
    BreakPoint();
    EXPECT_EQ(Shown(), 0);
    Run(1.5);
    BreakPoint();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(ReadyReports("yes"), 1);
    EXPECT_NEAR(InterADContorl::timeCount, 20.f, 0.1f);
    EXPECT_TRUE(ads::AdManager::single->InterAdFirstShow);

    // Two wins 10 s apart: the second shows none.
    Run(10);
    // About 10 of the 20 s are left. The refusal leaves the clock running, so another 10.5 s bring
    // it below zero.
    BreakPoint();
    EXPECT_EQ(Shown(), 1);
    Run(10.5);
    BreakPoint();
    EXPECT_EQ(Shown(), 2);
}

TEST_F(InterADContorlTest, BreakPointWithoutAnAdvertStillRestartsTheWait) {
    state::GameCommon::SetLevel(7);
    // Set before the loaded advert is used up, so that no new one takes its place.
    engine::Settings::Get().Set("ad_fill_rate", "0");
    net().ShowInterstitial(0);  // uses up the loaded one
    Frames(3);
    // Includes the advert just used up, so the later comparison sees only what the break point
    // adds.
    int before = Shown();
    Run(41);
    BreakPoint();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(ReadyReports("no"), 1);
    EXPECT_NEAR(InterADContorl::timeCount, 20.f, 0.1f);
}

TEST_F(InterADContorlTest, ClockRunsOnlyWhileTheComponentIsActive) {
    inter->node()->SetActive(false);
    // The clock is a static member, so its value can be compared across the time the node is
    // inactive: it stands still, then goes on from the same point.
    float before = InterADContorl::timeCount;
    Run(5);
    EXPECT_FLOAT_EQ(InterADContorl::timeCount, before);
    inter->node()->SetActive(true);
    Run(5);
    EXPECT_NEAR(InterADContorl::timeCount, before - 5.f, 0.05f);
}

}  // namespace
