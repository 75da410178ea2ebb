/*
 * Builds the free-coins button and keeps its look in step with whether a rewarded advert is
 * loaded. The builder puts the image, animation and grey-out parts on one node, and SetButton
 * switches them each time the button is shown. A tap goes through the button's listener to
 * OnClickAD, which requests the advert.
 */
#include "ads/WatchAd.h"

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "analytics/FlurryMsg.h"
#include "effects/BreathAnim.h"
#include "effects/ButtonColor.h"
#include "engine/UI.h"
#include "ui/GameLinks.h"
#include "ui/UiArt.h"

namespace ads {

void WatchAd::OnCreate() { ClaimSingle(this); }

void WatchAd::OnShow() { SetButton(); }

void WatchAd::SetButton() {
    auto* breath = GetComponent<effects::BreathAnim>();
    AdManager* ads = AdManager::single;
    // No manager is treated like no advert, so the button turns grey.
    if (ads && ads->rewardedAdIsLoaded()) {
        ui::links::ButtonSetNormal(node());
        if (breath) {
            breath->PlayLoop(4, 13, 9999);
            breath->enable = true;
        }
    } else {
        ui::links::ButtonSetGrey(node());
        // The running loop ends at its next step.
        if (breath) breath->enable = false;
    }
}

void WatchAd::OnClickAD() {
    RequestRewardedAd(kFreeCoins, AdCallback::Of(this, "OnClickAD", &WatchAd::OnClickAD),
                      [] { analytics::FlurryMsg::Report_VideoAdsClick("Game"); });
}

engine::Node* BuildWatchAdButton(engine::Node& parent, int theme) {
    engine::Node* n = parent.AddChild("WatchAd");
    n->sizeDelta = {170, 170};
    ui::art::AddImage(n, ui::art::Sprite(theme, "btn_round"));
    engine::Node* icon = n->AddChild("Icon");
    icon->sizeDelta = {110, 110};
    // The icon lies over the button, so it is kept from catching the taps.
    ui::art::AddImage(icon, ui::art::Sprite(theme, "icon_video"))->raycastTarget = false;
    engine::Node* label = n->AddChild("Coins");
    label->sizeDelta = {170, 60};
    label->localPosition = {0, -95, 0};
    ui::art::AddText(label, "+10", 40, theme);
    auto* button = n->AddComponent<engine::Button>();
    n->AddComponent<effects::BreathAnim>();
    auto* grey = n->AddComponent<effects::ButtonColor>();
    grey->btnImg.push_back(n->GetComponent<engine::Image>());
    grey->normalbtn.push_back(ui::art::Sprite(theme, "btn_round"));
    // Normal and grey use the same sprite; the grey look comes from the translucent mask below,
    // which starts hidden.
    grey->greybtn.push_back(ui::art::Sprite(theme, "btn_round"));
    grey->mask = ui::art::AddImage(ui::art::AddNode(n, "GreyMask", {150, 150}), "", false);
    grey->mask->color = engine::Color(0.2f, 0.2f, 0.2f, 0.55f);
    grey->mask->node()->SetActive(false);
    auto* watch = n->AddComponent<WatchAd>();
    // The listener holds a life token beside the raw pointer and tests it first, so a tap after
    // the component is gone does nothing.
    button->onClick.AddListener([watch, life = watch->life()] {
        if (!life.expired()) watch->OnClickAD();
    });
    return n;
}

}  // namespace ads
