/*
 * Creates the advert client, keeps it across scenes and makes the first requests once the client
 * reports ready. EnsureAdServices builds the persistent node with the controller first, because
 * the manager is handed a pointer to it. Everything else reaches the client through configclient,
 * which is null before OnCreate and after OnDestroy, so callers test it.
 */
#include "ads/ADController.h"

#include "ads/AdManager.h"
#include "ads/OpenAdManager.h"
#include "effects/CanvasScale.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace ads {

bool ADController::InEditor() { return engine::Settings::Get().GetBool("ad_editor"); }

void ADController::OnCreate() {
    if (!ClaimSingle(this, false)) {
        // Tells OnDestroy that this copy has no client to clean up.
        passive_ = true;
        engine::Node::Destroy(node());
        return;
    }
    engine::Engine* e = node()->engine();
    if (!e) return;
    e->DontDestroyOnLoad(node());
    configclient = std::make_unique<platform::AdNetwork>(*e);
    // The banner and the full-screen adverts take the scenes' canvas shape.
    if (engine::Node* canvas = configclient->canvas()) canvas->AddComponent<effects::CanvasScale>();
    configclient->initialize([this] { OnClientReady(); });
}

void ADController::OnClientReady() {
    if (!configclient) return;
    // Each advert is asked for only if it is not loaded yet, so a repeated ready call does not
    // request it twice.
    if (!configclient->IsBannerLoaded()) {
        configclient->ShowBanner(0, platform::BannerPosition::Bottom);
        configclient->UpdateOrientation(1);  // portrait; 2 only for landscape-left
        configclient->SetBannerVisibility(true);
    }
    if (!configclient->IsInterstitialLoaded(0)) configclient->LoadInterstitial();
    if (!configclient->IsRewardLoaded()) configclient->LoadRewardVideo();
}

void ADController::OnDestroy() {
    if (passive_) return;
    if (configclient) configclient->CleanUp();
    configclient.reset();
}

void ADController::SetBannerVisibility(bool show) {
    if (configclient) configclient->SetBannerVisibility(show);
}

int ADController::GetBannerHeight() const {
    if (InEditor()) return 120;
    return configclient ? configclient->getSuggestBannerAdHeight() : 0;
}

void EnsureAdServices() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    if (ADController::single && AdManager::single && OpenAdManager::single) return;
    engine::Node* n = e->persistentRoot().AddChild("ADController");
    auto* controller = n->AddComponent<ADController>();
    // A controller that lost the claim has already given up its node, so nothing more is attached
    // to it.
    if (controller->destroyed() || ADController::single != controller) return;
    auto* manager = n->AddComponent<AdManager>();
    // Without this link the manager falls back to ADController::single.
    manager->adm = controller;
    n->AddComponent<OpenAdManager>();
}

}  // namespace ads
