/*
 * Counts frame time off the shared wait and, at a break point that passes, reports whether an
 * interstitial is loaded before asking the manager to show it.
 */
#include "ads/InterADContorl.h"

#include "ads/AdManager.h"
#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "state/GameCommon.h"

namespace ads {

void InterADContorl::OnCreate() { ClaimSingle(this); }

void InterADContorl::OnUpdate(float dt) {
    timeCount -= dt;
    a = Adtime;
    b = timeCount;
}

void InterADContorl::ResetTimeline() { Adtime = timeCount = 20; }

void InterADContorl::ShowInterAd() {
    if (state::GameCommon::level() < 5 || !IsTimeToShowAD()) return;
    engine::Log("Show InterAD");
    AdManager* ads = AdManager::single;
    // A missing manager counts as not ready, so the event still goes out, with "no".
    bool ready = ads && ads->interAdIsLoaded();
    analytics::FlurryMsg::Report_FullAdsIsReady(ready);
    if (ads && ads->InterAdFirstShow) analytics::FlurryMsg::Report_FullAdsIsReadyAfterFirstShow(ready);
    if (ads) ads->ShowInterAd();
    ResetTimeline();
}

}  // namespace ads
