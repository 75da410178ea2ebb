/*
 * Offers the player a way on after the time has run out, and builds the panel's node tree. Each
 * show picks one of two advert offers by test group, while the restart button stays in both cases.
 * A click on an offer only requests a rewarded advert; the Continue methods are what change the
 * clock and set the picture going again. Opening and closing both go through PanelManager, and the
 * restarts hand it their work as a callback.
 */
#include "ui/TimeoutPanel.h"

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "ads/InterADContorl.h"
#include "analytics/FlurryMsg.h"
#include "analytics/TestGroups.h"
#include "effects/BreathAnim.h"
#include "engine/UI.h"
#include "play/PictureControl.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/UiArt.h"

namespace ui {

using play::PictureControl;

namespace {

// GetType counts only when the test exists; otherwise the player gets the ordinary continue offer.
bool InfiniteGroup() {
    return analytics::TimeItemTest::hasTest() && analytics::TimeItemTest::GetType() == analytics::TimeItemTest::InfiniteTime;
}

effects::BreathAnim* Breath(engine::Node* n) { return n ? n->GetComponent<effects::BreathAnim>() : nullptr; }

bool AdReady() { return ads::AdManager::single && ads::AdManager::single->rewardedAdIsLoaded(); }

}  // namespace

void TimeoutPanel::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(false);
}

// The group and the advert state are read again on each show, so the buttons follow changes made
// since the last one.
void TimeoutPanel::OnShow() { SetButton(); }

void TimeoutPanel::Open() {
    if (PanelManager* m = PanelManager::single) m->OpenTimeoutPanel();
}

// Makes the same manager call as Open, but passes the callback along. Without a manager nothing
// happens and the callback is never run.
void TimeoutPanel::Close(std::function<void()> callback) {
    if (PanelManager* m = PanelManager::single) m->OpenTimeoutPanel(std::move(callback));
}

void TimeoutPanel::SetButton() {
    bool infinite = InfiniteGroup();
    if (infiniteTime) infiniteTime->SetActive(infinite);
    if (continueAD) continueAD->SetActive(!infinite);
    if (infiniteText) infiniteText->SetActive(infinite);
    if (continueText) continueText->SetActive(!infinite);
    // Only the visible offer breathes, and only if an advert is loaded at this moment; one that
    // loads later does not start it.
    if (AdReady())
        if (auto* b = Breath(infinite ? infiniteTime : continueAD)) b->Play(9999);
}

// The click is reported and the breathing stopped only when an advert is ready, but the request
// goes out either way. The callback is this same method, so running it repeats all of these steps.
void TimeoutPanel::OnClickAD() {
    if (AdReady()) {
        if (auto* b = Breath(continueAD)) b->Stop();
        analytics::FlurryMsg::Report_VideoAdsClick("Failed");
    }
    ads::RequestRewardedAd(ads::kTimeoutContinue, ads::AdCallback::Of(this, "OnClickAD", &TimeoutPanel::OnClickAD));
}

void TimeoutPanel::OnClickAD_Infinite() {
    if (AdReady()) {
        if (auto* b = Breath(infiniteTime)) b->Stop();
        analytics::FlurryMsg::Report_VideoAdsClick("Failed");
    }
    ads::RequestRewardedAd(ads::kTimeoutInfinite,
                           ads::AdCallback::Of(this, "OnClickAD_Infinite", &TimeoutPanel::OnClickAD_Infinite));
}

void TimeoutPanel::ContinueAdd60sec() {
    Close();
    // 45 s, whatever the name says.
    links::TimelineAddTimeCount(45);
    links::TimelineSetPause(false);
    links::PictureSetStart(true);
}

// The clock is made infinite before the pause is lifted, so it is not released with a finite
// count.
void TimeoutPanel::ContinueWithInfiniteTime() {
    Close();
    links::TimelineSetInfinite(true);
    links::TimelineSetPause(false);
    links::PictureSetStart(true);
}

// The new round of 90 is set up in the callback, which looks up PictureControl when it runs and
// does nothing if there is none. The interstitial is requested straight after Close, without
// waiting for that callback.
void TimeoutPanel::Restart() {
    Close([] {
        if (PictureControl* pc = PictureControl::single) pc->Init(90);
    });
    if (ads::InterADContorl* inter = ads::InterADContorl::single) inter->ShowInterAd();
}

// 90 + 30 = 120, and unlike Restart it requests no interstitial.
void TimeoutPanel::RestartPlus30S() {
    Close([] {
        if (PictureControl* pc = PictureControl::single) pc->Init(120);
    });
}

engine::Node* BuildTimeoutPanel(engine::Node& canvas, int theme) {
    using engine::Color;
    engine::Node* n = art::AddNode(&canvas, "TimeoutPanel", {920, 760});
    art::AddImage(n, art::Sprite(theme, "panel_small"));
    // A result the player must answer: the back key leaves it open.
    n->AddComponent<Panel>()->easytoClose = false;
    auto* panel = n->AddComponent<TimeoutPanel>();
    // Button handlers can outlive the panel, so each keeps this life token and does nothing once
    // it has expired. The handlers hold copies, as the locals here are gone by the time of a
    // click.
    auto life = panel->life();
    auto call = [panel, life](void (TimeoutPanel::*op)()) {
        return [panel, life, op] {
            if (!life.expired()) (panel->*op)();
        };
    };
    art::AddRibbon(n, theme, "Game", "Timeout_Title", 330);
    engine::Node* text = art::AddNode(n, "Text", {760, 200}, {0, 120});
    art::AddLocalText(text, "Game", "Timeout_Text", 46, theme);
    // Shares its place with the text above, as the two advert buttons below share theirs;
    // SetButton must leave just one of each pair active.
    engine::Node* infText = art::AddNode(n, "InfiniteText", {760, 200}, {0, 120});
    art::AddLocalText(infText, "Game", "Timeout_InfiniteText", 46, theme);

    auto adButton = [&](const char* name, const char* key, void (TimeoutPanel::*op)()) {
        auto* b = art::AddButton(n, name, art::Sprite(theme, "btn_ad"), {520, 170}, {0, -50}, call(op));
        art::AddSprite(b->node(), "Icon", art::Sprite(theme, "icon_video"), {90, 90}, {-185, 8});
        // The icon spans x from -230 to -140 and this label from -130 to 210, so a wider label
        // would run into the icon.
        art::LightOnArt(art::AddLocalText(art::AddNode(b->node(), "Text", {340, 110}, {40, 8}), "Game", key, 50, theme, true));
        // Breath looks for this component on the button's node; without it the offer would simply
        // not pulse.
        b->node()->AddComponent<effects::BreathAnim>();
        return b->node();
    };
    panel->continueAD = adButton("ContinueAD", "Timeout_Continue", &TimeoutPanel::OnClickAD);
    panel->infiniteTime = adButton("InfiniteTime", "Timeout_Infinite", &TimeoutPanel::OnClickAD_Infinite);
    auto* restart = art::AddButton(n, "Restart", art::Sprite(theme, "btn_secondary"), {480, 150}, {0, -240},
                                   call(&TimeoutPanel::Restart));
    art::LightOnArt(art::AddLocalText(art::AddNode(restart->node(), "Text", {400, 100}, {0, 8}),
                    "Common", "Btn_Restart", 52, theme, true));
    panel->restart = restart->node();
    panel->continueText = text;
    panel->infiniteText = infText;
    return n;
}

}  // namespace ui
