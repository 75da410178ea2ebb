/*
 * Shows adverts, reports them to analytics and pays the rewards. UserChoseToWatchAd stores the
 * placement in id and starts the advert; the listeners added in OnStart bring the result back
 * later, and OnRewarded reads id to choose the reward. That makes id the only link between request
 * and payment. The network client belongs to ADController and is looked up again at each use,
 * since it can be null.
 */
#include "ads/AdManager.h"

#include <exception>

#include "ads/ADController.h"
#include "ads/WatchAd.h"
#include "analytics/FlurryMsg.h"
#include "analytics/TestGroups.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "state/GameCommon.h"
#include "state/GameData.h"
#include "tasks/DailyTaskData.h"
#include "ui/CoinPanel.h"
#include "ui/FailPanel.h"
#include "ui/GameLinks.h"
#include "ui/GuideRewardPanel.h"
#include "ui/NewRewardPanel.h"
#include "ui/SuccessPanel.h"
#include "ui/TimeoutPanel.h"

namespace ads {

using analytics::FlurryMsg;

namespace {

// Coins through the counter's animation when the scene has one.
void AddCoinsAnimated(int count) {
    if (ui::CoinPanel* coins = ui::CoinPanel::single)
        coins->AddCoin_New(count, true);
    else
        state::GameCommon::AddCoin(count);
}

}  // namespace

void AdManager::OnCreate() {
    if (!ClaimSingle(this, false)) {
        // OnStart and OnDestroy both test this, so a discarded copy neither subscribes to the
        // shared listeners nor clears those of the first manager.
        passive_ = true;
        engine::Node::Destroy(node());
        return;
    }
    if (engine::Engine* e = node()->engine()) e->DontDestroyOnLoad(node());
}

platform::AdNetwork* AdManager::client() const {
    // The controller set by EnsureAdServices comes first, then the global one. The result is null
    // when there is no controller or it has no client.
    ADController* c = adm ? adm : ADController::single;
    return c ? c->configclient.get() : nullptr;
}

void AdManager::OnStart() {
    if (passive_) return;
    platform::AdNetwork* net = client();
    if (!net) {
        engine::LogWarning("AdManager: no ad client");
        return;
    }
    // These point into the client and are not owned, so they are valid only as long as the client
    // is.
    rewardedAd = &net->rewardedListener();
    bannerView = &net->bannerListener();
    interAd = &net->interstitialListener();
    // Shown and failed act once: they only unsubscribe themselves.
    shownListener_ = rewardedAd->onShown.AddListener([this] { rewardedAd->onShown.RemoveListener(shownListener_); });
    // The lambda reads failedListener_ when the event fires, by which time AddListener has
    // returned and the number is stored.
    failedListener_ = rewardedAd->onFailed.AddListener(
        [this](const std::string&) { rewardedAd->onFailed.RemoveListener(failedListener_); });
    // Unlike the two above, these three stay subscribed, because they are needed for every
    // rewarded advert until OnDestroy.
    rewardedAd->onReward.AddListener([this] { OnRewarded(); });
    rewardedAd->onDismissed.AddListener([this] { OnDismissed(); });
    rewardedAd->onSucceeded.AddListener([this] { OnSucceeded(); });
    RequestBanner();
}

void AdManager::OnDestroy() {
    // The client goes with the controller; nothing of ours may be called after.
    if (passive_ || !rewardedAd || !client()) return;
    // Empties each event completely, including listeners that others may have added.
    rewardedAd->onShown.RemoveAllListeners();
    rewardedAd->onFailed.RemoveAllListeners();
    rewardedAd->onReward.RemoveAllListeners();
    rewardedAd->onDismissed.RemoveAllListeners();
    rewardedAd->onSucceeded.RemoveAllListeners();
}

void AdManager::RequestBanner() {
    FlurryMsg::Report_Banner();
    if (ADController* c = adm ? adm : ADController::single) c->SetBannerVisibility(true);
}

bool AdManager::rewardedAdIsLoaded() const {
    // In the editor the answer is teststate, whatever the network has loaded.
    if (ADController::InEditor()) return teststate;
    platform::AdNetwork* net = client();
    return net && net->IsRewardLoaded();
}

bool AdManager::interAdIsLoaded() const {
    platform::AdNetwork* net = client();
    return net && net->IsInterstitialLoaded(0);
}

// Shared by the real and the test route, and called before the advert is shown. Each call adds one
// to the total advert count.
void AdManager::ReportRewardedShow() {
    FlurryMsg::Report_VideoAdsShow(state::GameCommon::level());
    analytics::LevelPicTest::Report_VideoAds();
    analytics::TimeItemTest::Report_VideoAds();
    analytics::SpecialLevelTest::Report_VideoAds();
    analytics::GuideTest::Report_VideoAds();
    analytics::UIThemeTest::Report_VideoAds();
    analytics::TestBGM::Report_VideoAds();
    analytics::TestGuide::Report_VideoAds();
    state::GameCommon::AddTotalAdsCount(1);
}

void AdManager::UserChoseToWatchAd(int callbackID) {
    // Stored before any check, so id changes even when no advert can be shown.
    id = callbackID;
    // Needs both the editor setting and TestMode. The reward is paid directly and not through
    // OnRewarded, so this route adds no daily task progress and sends no "Done" report.
    if (ADController::InEditor() && state::GameData::TestMode) {
        engine::Log("Wathc Ads");
        ReportRewardedShow();
        if (callbackID == kFreeCoins) ui::links::PlaySound("show");
        GrantReward(callbackID);
        return;
    }
    platform::AdNetwork* net = client();
    // Asked of the network itself, because rewardedAdIsLoaded may have answered with teststate in
    // the editor.
    if (!net || !net->IsRewardLoaded()) return;
    ReportRewardedShow();
    net->ShowRewardAd();
}

void AdManager::ShowInterAd() {
    platform::AdNetwork* net = client();
    if (!net || !net->IsInterstitialLoaded(0)) return;
    // Set on the first interstitial that gets this far; nothing in this class sets it back.
    InterAdFirstShow = true;
    int level = state::GameCommon::level();
    FlurryMsg::Report_FullAdsShow(level);
    analytics::LevelPicTest::Report_FullAds();
    analytics::TimeItemTest::Report_FullAds();
    analytics::SpecialLevelTest::Report_FullAds();
    analytics::GuideTest::Report_FullAds();
    analytics::UIThemeTest::Report_FullAds();
    analytics::FrameTest::Report_FullAds();
    analytics::TestBGM::Report_FullAds();
    analytics::TestGuide::Report_FullAds();
    state::GameCommon::AddTotalAdsCount(1);
    net->ShowInterstitial(0);
}

void AdManager::OnRewarded() {
    // Counted before the reward and outside the try, so the task advances even if paying the
    // reward throws.
    tasks::DailyTaskData::AddTaskTargetJindu(tasks::TaskType::VideoAdsWatching, 1);
    try {
        // An exception stops here and does not pass back into the network's event call, and the
        // "Done" report below is still sent.
        GrantReward(id);
    } catch (const std::exception& e) {
        engine::LogError(e.what());
    }
    // Placement 0 reports "Game". Placements 6 and 7 give an empty string, so nothing is sent for
    // them.
    std::string done = DoneSource(id);
    if (!done.empty()) FlurryMsg::Report_VideoAdsDone(done);
}

void AdManager::OnDismissed() {
    try {
        // The scene may have no WatchAd, in which case there is no button to set.
        if (WatchAd* w = WatchAd::single) w->SetButton();
    } catch (const std::exception& e) {
        engine::LogError(std::string("On Dismiss something wrong!!! : ") + e.what());
    }
}

void AdManager::OnSucceeded() {
    try {
        if (WatchAd* w = WatchAd::single) w->SetButton();
    } catch (const std::exception& e) {
        engine::LogError(e.what());
    }
}

std::string AdManager::DoneSource(int callbackID) {
    // Both timeout and both fail placements share one value, so 1, 3, 4 and 5 cannot be told apart
    // in this report.
    switch (callbackID) {
        case kFreeCoins: return "Game";
        case kSuccessBonus: return "Passed";
        case kTimeoutContinue:
        case kTimeoutInfinite:
        case kFailContinue:
        case kFailSkip: return "Failed";
        default: return "";
    }
}

void AdManager::GrantReward(int callbackID) {
    // Panels are looked up when the reward is paid, not when the advert was requested. If the
    // panel has gone by then, its case does nothing and no other reward takes its place.
    switch (callbackID) {
        case kFreeCoins: AddCoinsAnimated(10); break;
        case kTimeoutContinue:
            if (ui::TimeoutPanel* p = ui::TimeoutPanel::single) p->ContinueAdd60sec();
            break;
        case kSuccessBonus:
            if (ui::SuccessPanel* p = ui::SuccessPanel::single) p->OnAdReward();
            break;
        case kTimeoutInfinite:
            if (ui::TimeoutPanel* p = ui::TimeoutPanel::single) p->ContinueWithInfiniteTime();
            break;
        case kFailContinue:
            if (ui::FailPanel* p = ui::FailPanel::single) p->ContinueGame();
            break;
        case kFailSkip:
            if (ui::FailPanel* p = ui::FailPanel::single) p->SkipStage();
            break;
        case kRewardBox: {
            // The guide's reward panel asks with the same placement; a watched
            // advert goes to whichever box is on screen.
            ui::GuideRewardPanel* guide = ui::GuideRewardPanel::single;
            // Existing is not enough: a guide panel that is hidden lets the reward go on to the
            // success panel's box.
            if (guide && guide->node()->activeInHierarchy()) {
                guide->OnVideoADReward();
            } else if (ui::SuccessPanel* p = ui::SuccessPanel::single; p && p->rewardPanel) {
                p->rewardPanel->OnVideoADReward();
            }
            break;
        }
        case kDailyTask:
            // Coins are added before the task list is refreshed.
            AddCoinsAnimated(10);
            ui::links::DailyTaskRefresh();
            break;
        // Reached only by numbers outside 0 to 7, since each named placement has its own case.
        default: engine::LogWarning("AdManager: no reward for placement " + std::to_string(callbackID)); break;
    }
}

}  // namespace ads
