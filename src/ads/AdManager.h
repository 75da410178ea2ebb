#pragma once
// AdManager: the game's side of rewarded, interstitial and banner adverts. It
// requests them, reports them, and pays the reward of the placement that was
// asked for once a rewarded advert has been watched to its end.
#include <string>

#include "engine/Node.h"
#include "platform/AdNetwork.h"

namespace ads {

class ADController;

// Rewarded placements: why an advert is watched and which reward follows.
enum Placement : int {
    kFreeCoins = 0,         // free-coins button, shop: 10 coins
    kTimeoutContinue = 1,   // 45 s more
    kSuccessBonus = 2,      // 12 coins
    kTimeoutInfinite = 3,   // no time limit
    kFailContinue = 4,      // wrong taps cleared
    kFailSkip = 5,          // level skipped
    kRewardBox = 6,         // reward box: 30 coins
    kDailyTask = 7,         // 10 coins, task list refreshed
};

class AdManager : public engine::Behaviour, public engine::Single<AdManager> {
public:
    ADController* adm = nullptr;
    platform::AdListener* rewardedAd = nullptr;
    platform::AdListener* bannerView = nullptr;
    platform::AdListener* interAd = nullptr;
    bool teststate = true;
    int id = 0;
    bool InterAdFirstShow = false;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool rewardedAdIsLoaded() const;
    void UserChoseToWatchAd(int callbackID);
    bool interAdIsLoaded() const;
    void ShowInterAd();
    void RequestBanner();

    // The reward of a placement (the table above).
    void GrantReward(int callbackID);
    // The "VideoAdsSource" "Done" value of a placement; "" when it has none.
    static std::string DoneSource(int callbackID);

private:
    platform::AdNetwork* client() const;
    void OnRewarded();
    void OnDismissed();
    void OnSucceeded();
    void ReportRewardedShow();
    bool passive_ = false;
    int shownListener_ = 0, failedListener_ = 0;
};

}  // namespace ads
