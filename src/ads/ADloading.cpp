/*
 * Covers the time between a tap on a rewarded button and an advert being ready. RequestRewardedAd
 * shows a loaded advert at once, otherwise it hands the button's operation to the spinner.
 * OnUpdate then polls AdManager until an advert arrives, which runs the operation again, or until
 * the time is up.
 */
#include "ads/ADloading.h"

#include "ads/AdManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/GameLinks.h"

namespace ads {

double ADloading::Now() {
    engine::Engine* e = engine::Engine::current();
    return e ? e->time.time : 0.0;
}

void ADloading::OnCreate() {
    ClaimSingle(this);
    node()->localPosition = {0, 0, 0};
    node()->SetActive(false);
}

void ADloading::OnDestroy() { onADLoadSuccess.clear(); }

// All waiting callbacks share one start time, so a second request also restarts the wait of the
// first.
void ADloading::WaitingForRewardAD(AdCallback callback, float waitingtime) {
    node()->SetActive(true);
    start_time = Now();
    waiting_time = waitingtime;
    if (callback) onADLoadSuccess.push_back(std::move(callback));
}

void ADloading::OnUpdate(float frameTime) {
    if (Now() - start_time >= waiting_time) {
        ui::links::ShowToast(ui::links::Localize("ADNOTLOADED"), 1);
        Hide();
        return;
    }
    dt += frameTime;
    if (dt <= 0.05f) return;
    // Leaves dt near -0.1, so the next tick comes about 0.15 s later. At 45 degrees a tick a full
    // turn takes eight ticks, about 1.2 s, and the advert is polled at the same pace.
    dt -= 0.15f;
    rz += 45;
    if (rz >= 360) rz -= 360;
    if (_rtrans) _rtrans->localRotation = -rz;  // clockwise
    AdManager* ads = AdManager::single;
    if (ads && ads->rewardedAdIsLoaded()) {
        // Copy: a callback may change the list; the spinner may go with the scene.
        auto callbacks = onADLoadSuccess;
        auto alive = life();
        for (auto& cb : callbacks) {
            cb();
            // Once the spinner is gone, not even Hide may run, as it touches members.
            if (alive.expired() || destroyed()) return;
        }
        Hide();
    }
}

void ADloading::Hide() {
    RemoveAll();
    node()->SetActive(false);
}

void ADloading::OnHide() { RemoveAll(); }

void ADloading::RemoveAll() {
    for (auto& cb : onADLoadSuccess) engine::Log("Remove " + cb.name);
    onADLoadSuccess.clear();
}

void RequestRewardedAd(int placement, const AdCallback& again, const std::function<void()>& reportClick) {
    AdManager* ads = AdManager::single;
    if (ads && ads->rewardedAdIsLoaded()) {
        if (reportClick) reportClick();
        ads->UserChoseToWatchAd(placement);
        return;
    }
    if (ADloading* spinner = ADloading::single) {
        spinner->WaitingForRewardAD(again, 3);
    } else {
        engine::LogWarning("No advert ready and no spinner to wait with; nothing granted");
    }
}

}  // namespace ads
