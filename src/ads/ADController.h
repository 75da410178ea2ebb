#pragma once
// ADController: owns the ad-mediation client for the whole run. The first one
// created survives scene changes; a later copy destroys itself.
#include <memory>

#include "engine/Node.h"
#include "platform/AdNetwork.h"

namespace ads {

class ADController : public engine::Behaviour, public engine::Single<ADController> {
public:
    std::unique_ptr<platform::AdNetwork> configclient;

    void OnCreate() override;
    void OnDestroy() override;

    void SetBannerVisibility(bool show);
    int GetBannerHeight() const;

    // Answer of "in the development editor": the desktop build is a device
    // with the simulated network unless the setting "ad_editor" is 1.
    static bool InEditor();

private:
    void OnClientReady();
    bool passive_ = false;
};

// Makes the persistent advert objects (ADController, AdManager, OpenAdManager)
// once; later calls find them and do nothing.
void EnsureAdServices();

}  // namespace ads
