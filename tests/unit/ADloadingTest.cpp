// The rewarded-advert request and its waiting spinner: a retry as soon as an
// advert loads within 3 s, the toast after 3 s, a second tap adding a
// second callback and restarting the wait.
#include <gtest/gtest.h>

#include "ads/ADController.h"
#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "engine/Settings.h"
#include "play/HintObject.h"
#include "state/GameCommon.h"
#include "support/PanelFixture.h"

namespace {

using ads::ADloading;
using ads::AdCallback;

// A rewarded button: every tap makes the same request.
class AdButton : public engine::Behaviour {
public:
    int runs = 0;
    void OnClick() {
        ++runs;
        ads::RequestRewardedAd(ads::kFreeCoins, AdCallback::Of(this, "OnClick", &AdButton::OnClick));
    }
};

class ADloadingTest : public testsupport::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        auto& s = engine::Settings::Get();
        s.Set("ad_latency", "1");
        s.Set("ad_duration", "0");
        s.Set("ad_auto_close", "1");
        play::HintObject::Build(*canvas, 0);
        ads::EnsureAdServices();
        spinnerNode = canvas->AddChild("Spinner");
        spinner = spinnerNode->AddComponent<ADloading>();
        button = canvas->AddChild("Button")->AddComponent<AdButton>();
        Frames(1);
    }
    platform::AdNetwork& net() { return *ads::ADController::single->configclient; }
    std::string Toast() { return play::HintObject::single->hintText->text; }
    bool ToastShown() { return play::HintObject::single->node()->activeSelf(); }

    engine::Node* spinnerNode = nullptr;
    ADloading* spinner = nullptr;
    AdButton* button = nullptr;
};

TEST_F(ADloadingTest, AdvertArrivingWithinThreeSecondsRunsTheButtonAgain) {
    ASSERT_FALSE(ads::AdManager::single->rewardedAdIsLoaded());
    button->OnClick();
    EXPECT_TRUE(spinnerNode->activeSelf());
    EXPECT_EQ(spinner->onADLoadSuccess.size(), 1u);
    Run(1.3);
    EXPECT_EQ(button->runs, 2);  // ran again, and this time the advert showed
    EXPECT_FALSE(spinnerNode->activeSelf());
    EXPECT_TRUE(spinner->onADLoadSuccess.empty());
    EXPECT_EQ(net().shownCount(platform::AdFormat::Rewarded), 1);
    Run(0.2);
    EXPECT_EQ(state::GameCommon::totalCoin(), 60);  // the free coins' reward
}

TEST_F(ADloadingTest, NoAdvertWithinThreeSecondsShowsTheToast) {
    engine::Settings::Get().Set("ad_fill_rate", "0");
    button->OnClick();
    Run(2.9);
    EXPECT_TRUE(spinnerNode->activeSelf());
    EXPECT_FALSE(ToastShown());
    Run(0.2);
    EXPECT_FALSE(spinnerNode->activeSelf());
    EXPECT_TRUE(spinner->onADLoadSuccess.empty());
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(Toast(), "ADNOTLOADED");
    EXPECT_EQ(button->runs, 1);
    EXPECT_EQ(state::GameCommon::totalCoin(), 50);
}

TEST_F(ADloadingTest, SecondTapAddsACallbackAndRestartsTheWait) {
    engine::Settings::Get().Set("ad_fill_rate", "0");
    button->OnClick();
    Run(2);
    button->OnClick();
    EXPECT_EQ(spinner->onADLoadSuccess.size(), 2u);
    Run(1.5);
    EXPECT_TRUE(spinnerNode->activeSelf());  // 3.5 s after the first tap, 1.5 after the second
    engine::Settings::Get().Set("ad_fill_rate", "1");
    Run(1.2);
    // Both callbacks ran; the first one showed the advert.
    EXPECT_EQ(button->runs, 4);
    EXPECT_FALSE(spinnerNode->activeSelf());
}

}  // namespace
