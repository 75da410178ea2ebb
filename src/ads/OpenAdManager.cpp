/*
 * Claims the single instance, takes the app-open advert from the ad controller's config client,
 * then fetches it and listens for loads and dismissals. OnCreate has to find the advert first,
 * because the later methods do nothing without it.
 */
#include "ads/OpenAdManager.h"

#include "ads/ADController.h"
#include "engine/Engine.h"
#include "state/GameCommon.h"

namespace ads {

void OpenAdManager::OnCreate() {
    if (!ClaimSingle(this, false)) {
        // A duplicate marks itself passive, so its OnStart and OnDestroy touch no listeners.
        passive_ = true;
        engine::Node::Destroy(node());
        return;
    }
    if (engine::Engine* e = node()->engine()) e->DontDestroyOnLoad(node());
    if (ADController* c = ADController::single; c && c->configclient) openAds = &c->configclient->appOpenAd();
}

void OpenAdManager::OnStart() {
    if (passive_ || !openAds) return;
    openAds->fetchAd();
    succeededId_ = openAds->listener().onSucceeded.AddListener([this] { finished = true; });
    dismissedId_ = openAds->listener().onDismissed.AddListener([this] {
        finished = false;
        if (openAds) openAds->fetchAd();
    });
}

void OpenAdManager::OnDestroy() {
    // The advert was reached through the config client, so listeners are removed only while that
    // client exists.
    if (passive_ || !openAds || !ADController::single || !ADController::single->configclient) return;
    openAds->listener().onSucceeded.RemoveListener(succeededId_);
    openAds->listener().onDismissed.RemoveListener(dismissedId_);
}

void OpenAdManager::ShowAd() {
    if (state::GameCommon::level() < 6 || !openAds) return;
    openAds->showAdIfAvailable(nullptr);
}

}  // namespace ads
