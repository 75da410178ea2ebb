#pragma once
// OpenAdManager: the app-open advert, shown at launch and when the app comes
// back, from level 6 on.
#include "engine/Node.h"
#include "platform/AdNetwork.h"

namespace ads {

class OpenAdManager : public engine::Behaviour, public engine::Single<OpenAdManager> {
public:
    platform::AppOpenAd* openAds = nullptr;
    // An app-open advert has loaded and not been dismissed since.
    bool finished = false;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void ShowAd();

private:
    bool passive_ = false;
    int succeededId_ = 0, dismissedId_ = 0;
};

}  // namespace ads
