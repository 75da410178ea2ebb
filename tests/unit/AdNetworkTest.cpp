// The ad-mediation stand-in: latency and fill from the settings, a rewarded
// advert that pays only when watched to its end, events only from its own
// frame step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/UI.h"
#include "platform/AdNetwork.h"
#include "support/PanelFixture.h"

namespace {

using platform::AdFormat;
using platform::AdNetwork;

// Drives an advert client of its own, with a 1 s load and a 2 s advert, and records the rewarded
// events in the order they arrive. The tests compare that whole list, so a missing, extra or
// reordered event fails them.
class AdNetworkTest : public testsupport::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        auto& s = engine::Settings::Get();
        s.Set("ad_latency", "1");
        s.Set("ad_duration", "2");
        net = std::make_unique<AdNetwork>(*engine);
        auto& l = net->rewardedListener();
        l.onSucceeded.AddListener([this] { events.push_back("succeeded"); });
        l.onFailed.AddListener([this](const std::string&) { events.push_back("failed"); });
        l.onShown.AddListener([this] { events.push_back("shown"); });
        l.onReward.AddListener([this] { events.push_back("reward"); });
        l.onDismissed.AddListener([this] { events.push_back("dismissed"); });
    }
    void TearDown() override {
        // The client was built on the engine and its listeners point at this fixture, so it goes
        // before the base teardown.
        net.reset();
        PanelTest::TearDown();
    }
    void LoadRewarded() {
        net->LoadRewardVideo();
        // Just past the 1 s latency.
        Run(1.05);
        ASSERT_TRUE(net->IsRewardLoaded());
        // Drops the "succeeded" of this load, so a test's list starts with what its own advert
        // does.
        events.clear();
    }
    std::string Countdown() { return net->canvas()->Find("Advert/Countdown")->GetComponent<engine::Text>()->text; }

    std::unique_ptr<AdNetwork> net;
    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, LoadAnswersAfterTheLatency) {
    bool ready = false;
    // The ready callback comes from the next frame step, never from inside initialize().
    net->initialize([&] { ready = true; });
    EXPECT_FALSE(ready);
    Frames(1);
    EXPECT_TRUE(ready);
    net->LoadRewardVideo();
    Run(0.9);
    EXPECT_FALSE(net->IsRewardLoaded());
    // 0.9 s is short of the 1 s latency; with 0.15 more the total is 1.05 s and the load has
    // answered.
    Run(0.15);
    EXPECT_TRUE(net->IsRewardLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"succeeded"});
}

TEST_F(AdNetworkTest, NeverFilledKeepsFailingAndTrying) {
    engine::Settings::Get().Set("ad_fill_rate", "0");
    net->LoadRewardVideo();
    // A failed load starts the next try by itself, and each try takes the 1 s latency: failures at
    // about 1, 2 and 3 s make three.
    Run(3.05);
    EXPECT_FALSE(net->IsRewardLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "failed", "failed"}));
}

TEST_F(AdNetworkTest, WatchedToTheEndPaysAndTheNextOneLoads) {
    LoadRewarded();
    net->ShowRewardAd();
    EXPECT_TRUE(events.empty());  // nothing inside the call
    EXPECT_TRUE(net->showing());
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"shown"});
    EXPECT_EQ(Countdown(), "Reward in 2 s");
    // The 2 s are over, but the advert stays open until it is closed.
    Run(2.05);
    EXPECT_TRUE(net->showing());  // waits for the close control
    net->CloseShown();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "reward", "dismissed"}));
    EXPECT_FALSE(net->IsRewardLoaded());
    // Nothing here asks for another load: the dismissed advert's successor loads by itself after
    // the latency.
    Run(1.05);
    EXPECT_TRUE(net->IsRewardLoaded());
}

TEST_F(AdNetworkTest, GameStandsStillWhileAnAdvertShows) {
    LoadRewarded();
    double before = engine->time.time;
    net->ShowRewardAd();
    Run(1.5);
    // Compared as equal, since game time must not move at all during the 1.5 s the advert runs.
    EXPECT_DOUBLE_EQ(engine->time.time, before);
    EXPECT_NEAR(net->showingRemaining(), 0.5f, 0.02f);  // the countdown runs on real time
    net->CloseShown();
    Run(0.5);
    // Once the advert is closed, game time moves on from where it stopped, without catching up the
    // time spent in the advert.
    EXPECT_NEAR(engine->time.time, before + 0.5, 0.02);
}

TEST_F(AdNetworkTest, ClosedEarlyPaysNothing) {
    LoadRewarded();
    net->ShowRewardAd();
    // Half of the 2 s advert, so closing it now earns no reward.
    Run(1);
    net->CloseShown();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "dismissed"}));

    // The second way to end early: the setting closes the advert by itself, with no CloseShown()
    // call.
    engine::Settings::Get().Set("ad_close_early", "1");
    // Lets the next advert load; its "succeeded" is then cleared from the list.
    Run(1.05);
    events.clear();
    net->ShowRewardAd();
    Frames(2);
    EXPECT_FALSE(net->showing());
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "dismissed"}));
}

TEST_F(AdNetworkTest, CloseControlIsATappableButton) {
    LoadRewarded();
    net->ShowRewardAd();
    // Past the 2 s, so the reward is earned before the tap. The tap also shows that input still
    // reaches the advert while the game stands still.
    Run(2.1);
    Tap(net->canvas()->Find("Advert/Close"));
    Frames(1);
    EXPECT_FALSE(net->showing());
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "reward", "dismissed"}));
}

TEST_F(AdNetworkTest, InstantAdvertsLoadNextFrameAndFinishAtOnce) {
    // Overrides the 1 s latency and 2 s duration from SetUp().
    engine::Settings::Get().Set("ad_instant", "1");
    net->LoadRewardVideo();
    Frames(1);
    ASSERT_TRUE(net->IsRewardLoaded());
    net->ShowRewardAd();
    Frames(2);
    EXPECT_FALSE(net->showing());
    // The last "succeeded" belongs to the next advert, which loads within the same two frames.
    EXPECT_EQ(events, (std::vector<std::string>{"succeeded", "shown", "reward", "dismissed", "succeeded"}));
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedAndHides) {
    // Showing the banner also starts its load, so it becomes visible only after the latency.
    net->ShowBanner(0, platform::BannerPosition::Bottom);
    EXPECT_FALSE(net->bannerVisible());
    Run(1.05);
    EXPECT_TRUE(net->bannerVisible());
    EXPECT_TRUE(net->canvas()->Find("Banner")->activeSelf());
    net->SetBannerVisibility(false);
    Frames(1);
    // Hiding only deactivates the node, which can still be found under the canvas.
    EXPECT_FALSE(net->canvas()->Find("Banner")->activeSelf());
}

TEST_F(AdNetworkTest, CleanedUpClientDeliversNothing) {
    LoadRewarded();
    net->ShowRewardAd();
    // Comes before any frame has stepped, so the "shown" event of the call above is still
    // undelivered and must be dropped.
    net->CleanUp();
    Run(0.5);
    EXPECT_TRUE(events.empty());
}

}  // namespace
