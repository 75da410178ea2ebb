/*
 * Runs the panel shown when a level is failed, from its staged opening to its three answers:
 * continue, skip and retry. Open brings the panel up through PanelManager and fades the buttons in
 * one after another. Continue and skip go through a rewarded advert request, while retry acts
 * directly. The methods that change the game close the panel first and then act on PictureControl,
 * and they only close it where no controller exists. The builder creates the nodes and hands the
 * three buttons to the component, which Open needs for its fades.
 */
#include "ui/FailPanel.h"

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "effects/UnderLineText.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "play/PictureControl.h"
#include "state/GameCommon.h"
#include "ui/GameLinks.h"
#include "ui/LevelGate.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/UiArt.h"

namespace ui {

using play::PictureControl;

namespace {

// Hidden at alpha 0, then shown as its fade begins.
void FadeIn(engine::Node* button, float duration, float delay) {
    // A button that was never assigned is simply left out of the opening.
    if (!button) return;
    auto* group = button->GetComponent<engine::CanvasGroup>();
    button->SetActive(false);
    if (group) group->alpha = 0;
    // Without a CanvasGroup there is nothing to fade, so an empty delayed call stands in; its
    // OnStart still shows the button at the right moment.
    engine::Tween t = group ? engine::DOFade(group, 1, duration) : engine::DOVirtual::DelayedCall(button, duration, [] {});
    t.SetDelay(delay).OnStart([button] { button->SetActive(true); });
}

}  // namespace

void FailPanel::OnCreate() {
    // Claimed before hiding, so that the panel can be reached through its single while it is not
    // on screen.
    ClaimSingle(this);
    node()->SetActive(false);
}

void FailPanel::Open() {
    links::PlaySound("timeup");
    if (PanelManager* m = PanelManager::single) m->OpenFailPanel();
    // The delays stagger the choices: continue starts at 0.35 s, skip at 0.65 s, and retry only at
    // 2.4 s, reaching full strength at 3.9 s.
    FadeIn(continueAD, 0.85f, 0.35f);
    FadeIn(skipAD, 0.85f, 0.65f);
    FadeIn(retryBtn, 1.5f, 2.4f);
}

void FailPanel::Close() {
    if (PanelManager* m = PanelManager::single) m->CloseFailPanel();
}

void FailPanel::OnClickContinue() {
    engine::Log("OnClick Continue");
    ads::RequestRewardedAd(ads::kFailContinue, ads::AdCallback::Of(this, "OnClickContinue", &FailPanel::OnClickContinue));
}

// Resumes the same attempt: play is switched back on and the wrong taps start again from zero,
// while nothing else of the level is reset here.
void FailPanel::ContinueGame() {
    Close();
    if (PictureControl* pc = PictureControl::single) {
        pc->isStart = true;
        pc->wrongCount = 0;
    }
}

void FailPanel::OnClickSkip() {
    // The skip starts the next level: its files come first, before the
    // advert is watched for it.
    PictureControl* pc = PictureControl::single;
    // At level 12 this asks for level 13. When it is not ready the click ends here, before any
    // advert is requested. A special level does not need the check, and neither does a scene
    // without a controller.
    if (pc && !pc->isSpecialLevel &&
        !MainLevelReady(state::GameCommon::level() + 1, this, "OnClickSkip", &FailPanel::OnClickSkip))
        return;
    engine::Log("OnClick Skip");
    ads::RequestRewardedAd(ads::kFailSkip, ads::AdCallback::Of(this, "OnClickSkip", &FailPanel::OnClickSkip));
}

void FailPanel::SkipStage() {
    Close();
    if (PictureControl* pc = PictureControl::single) pc->SkipThisLevel_Delay();
}

// No advert is involved: the panel closes and the controller sets the level up again through Init.
void FailPanel::OnClickRetry() {
    Close();
    if (PictureControl* pc = PictureControl::single) pc->Init(90);
}

engine::Node* BuildFailPanel(engine::Node& canvas, int theme) {
    using engine::Color;
    engine::Node* n = art::AddNode(&canvas, "FailPanel", {920, 760});
    art::AddImage(n, art::Sprite(theme, "panel_small"));
    // A result the player must answer: the back key leaves it open.
    n->AddComponent<Panel>()->easytoClose = false;
    auto* fail = n->AddComponent<FailPanel>();
    auto life = fail->life();
    // Makes a click handler from a member function. The life token is copied into each handler, so
    // a click that arrives after the panel is destroyed does nothing instead of using a dead
    // pointer.
    auto call = [fail, life](void (FailPanel::*op)()) {
        return [fail, life, op] {
            if (!life.expired()) (fail->*op)();
        };
    };
    art::AddRibbon(n, theme, "Game", "Fail_Title", 330);
    art::AddLocalText(art::AddNode(n, "Text", {760, 130}, {0, 160}), "Game", "Fail_Text", 44, theme);

    auto* cont = art::AddButton(n, "ContinueAD", art::Sprite(theme, "btn_ad"), {480, 140}, {0, 10},
                                call(&FailPanel::OnClickContinue));
    art::AddSprite(cont->node(), "Icon", art::Sprite(theme, "icon_video"), {84, 84}, {-165, 6});
    art::LightOnArt(art::AddLocalText(art::AddNode(cont->node(), "Text", {300, 100}, {40, 6}),
                    "Common", "Btn_Continue", 54, theme, true));
    // FadeIn looks for this group on the button's own node; without it the button would appear at
    // once instead of fading.
    cont->node()->AddComponent<engine::CanvasGroup>();

    auto* skip = art::AddButton(n, "SkipAD", art::Sprite(theme, "btn_ad"), {480, 140}, {0, -145},
                                call(&FailPanel::OnClickSkip));
    art::AddSprite(skip->node(), "Icon", art::Sprite(theme, "icon_video"), {84, 84}, {-165, 6});
    art::LightOnArt(art::AddLocalText(art::AddNode(skip->node(), "Text", {300, 100}, {40, 6}),
                    "Game", "Fail_Skip", 50, theme, true));
    skip->node()->AddComponent<engine::CanvasGroup>();

    // Retry is a plain text button under the two advert buttons.
    // Inside the card's light area, clear of the panel's border.
    engine::Node* retry = art::AddNode(n, "Retry", {640, 70}, {0, -240});
    // An image without a sprite and fully clear: it covers the whole 640 by 70 node without
    // drawing over the card.
    auto* retryImg = art::AddImage(retry, "");
    retryImg->color = Color::Clear();
    auto* retryText = art::AddLocalText(art::AddNode(retry, "Text", {640, 70}), "Common", "Btn_Retry", 46, theme, true);
    retryText->color = art::TitleColor(theme);
    // Fitting is off for the words and the underline alike, so both stay at size 46 and match.
    retryText->bestFit = false;
    // A row of "_" under the words, drawn each time the button shows.
    engine::Node* underline = art::AddNode(retryText->node(), "Underline", {640, 70});
    auto* lineText = art::AddText(underline, "_", 46, theme, true);
    lineText->bestFit = false;
    lineText->color = art::TitleColor(theme);
    underline->AddComponent<effects::UnderLineText>()->targetText = retryText;
    retry->AddComponent<engine::Button>()->onClick.AddListener(call(&FailPanel::OnClickRetry));
    retry->AddComponent<engine::CanvasGroup>();

    fail->continueAD = cont->node();
    fail->skipAD = skip->node();
    fail->retryBtn = retry;
    return n;
}

}  // namespace ui
