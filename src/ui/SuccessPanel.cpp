/*
 * Runs the screen that follows a won level. Open puts the picture, bonus bar and box into their
 * starting state and begins the entrance; both looks end in OnAnimEnd, which moves the bar, starts
 * the box when it is due and has SetButton bring in the offers. The two continue handlers make
 * sure the level is ready, drop the picture, start the level through PictureControl and close the
 * panel. BuildSuccessPanel creates the nodes and fills the pointers that the methods test before
 * use. Coins go through CoinPanel when there is one, otherwise straight to GameCommon.
 */
#include "ui/SuccessPanel.h"

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "analytics/FlurryMsg.h"
#include "effects/BreathAnim.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "play/PictureControl.h"
#include "presentation/AnimationEventScript.h"
#include "state/GameCommon.h"
#include "ui/CoinPanel.h"
#include "ui/GameLinks.h"
#include "ui/LevelGate.h"
#include "ui/NewRewardPanel.h"
#include "ui/RewardLine.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Color;
using engine::Node;
using play::PictureControl;
using state::GameCommon;

namespace {

// The breath sits on the advert button below the group. SetButton looks it up while the group is
// still hidden, since Open deactivates it and only the fade's start callback shows it again.
effects::BreathAnim* AdBreath(engine::CanvasGroup* group) {
    return group ? group->node()->GetComponentInChildren<effects::BreathAnim>(true) : nullptr;
}

}  // namespace

void SuccessPanel::OnCreate() {
    ClaimSingle(this);
    node()->localPosition = {0, 0, 0};
    node()->SetActive(false);
}

// Takes back the push on hiding too, so leaving the screen by a way other than Close does not
// leave it in place.
void SuccessPanel::OnHide() { pull(); }

void SuccessPanel::Open() {
    node()->SetActive(true);
    PictureControl* pc = PictureControl::single;
    if (picture && pc && pc->picSource1) {
        // A copy at the card's size: the won pictures are let go under the panel.
        picture->pixels = state::WebpResources::HeldAt(pc->picSource1, state::DrawnAtRest(*picture->node()))->pixels;
        // White shows the picture in its own colours; the builder gives the empty image a grey
        // tint until the first picture arrives.
        picture->color = Color::White();
    }
    // The offer stays out of sight during the entrance. SetButton fades it in afterwards, so alpha
    // has to start from 0 at each opening.
    if (Ad_Group) {
        Ad_Group->alpha = 0;
        Ad_Group->node()->SetActive(false);
    }
    // The box may still be open from an earlier win, because the same panel is used again for each
    // level.
    if (rewardBox) rewardBox->Reset();
    if (particle) particle->Play();

    int bonus = GameCommon::bonus();
    engine::Log("Bonus : " + std::to_string(bonus));
    // The bar first shows the state before this win.
    if (rewardLine) rewardLine->SetProgress(((bonus - 1) % 10 + 10) % 10, 0);

    PlayEntrance();

    int level = pc ? pc->level : GameCommon::level();
    // True for levels up to 10 and then for every third one: 13, 16, 19 and so on. Close pulls in
    // either case, even when nothing was pushed here.
    if (level <= 10 || level % 3 == 1) push();
}

// Whichever branch runs, OnAnimEnd has to follow, or the bar would stay at its old step and the
// advert offer would stay hidden. That is why a missing group or clip leads to a direct call.
void SuccessPanel::PlayEntrance() {
    auto* self = this;
    if (theme == 0) {
        engine::CanvasGroup* groups[] = {title, cup, reward};
        for (int i = 0; i < 3; ++i) {
            if (!groups[i]) continue;
            groups[i]->alpha = 0;
            // The fades start at 0, 0.1 and 0.2 seconds and last 0.3 each, so the reward group is
            // the last to finish, at 0.5 seconds. Only its tween carries on to OnAnimEnd.
            auto t = engine::DOFade(groups[i], 1, 0.3f).SetDelay(0.1f * float(i));
            if (i == 2) t.OnComplete([self] { self->OnAnimEnd(); });
        }
        if (!reward) OnAnimEnd();
        return;
    }
    // The flower look plays the panel's own clip; its end event goes on.
    for (engine::CanvasGroup* g : {title, cup, reward})
        if (g) g->alpha = 1;
    if (openAnim) openAnim->Play();
    else OnAnimEnd();
}

void SuccessPanel::OnAnimEnd() {
    engine::Log("设置进度条");
    int bonus = GameCommon::bonus();
    // A full bar needs its own case, as the plain remainder would send it back to 0: bonus 23
    // moves to step 3, but bonus 20 moves to 10 and earns the box.
    if (bonus <= 0 || bonus % 10 != 0) {
        if (rewardLine) rewardLine->SetProgress(bonus % 10, 0.4f);
    } else {
        if (rewardLine) rewardLine->SetProgress(10, 0.4f);
        // The delay is longer than the bar's 0.4 second move, so the box opens only once the bar
        // is full. A change to one time needs a look at the other.
        Invoke("OnClickBox", 0.5f, [this] { OnClickBox(); });
    }
    SetButton();
}

void SuccessPanel::SetButton() {
    if (specialbtn) specialbtn->SetActive(GameCommon::specialPicCount() >= GameCommon::speciallevel());
    // Undoes the grey, disabled state that OnAdReward left at an earlier opening.
    if (adbtn) {
        adbtn->interactable = true;
        links::ButtonSetNormal(adbtn->node());
    }
    if (auto* b = AdBreath(Ad_Group)) b->Play(9999);
    if (Ad_Group) {
        Node* group = Ad_Group->node();
        // The node is activated when the tween starts, with alpha still at 0 from Open, so the
        // group does not flash up before fading in.
        engine::DOFade(Ad_Group, 1, 0.3f).OnStart([group] { group->SetActive(true); });
    }
}

void SuccessPanel::OnClickAD() {
    if (auto* b = AdBreath(Ad_Group)) b->Stop();
    ads::RequestRewardedAd(ads::kSuccessBonus, ads::AdCallback::Of(this, "OnClickAD", &SuccessPanel::OnClickAD),
                           [] { analytics::FlurryMsg::Report_VideoAdsClick("Passed"); });
}

// Pays the advert coins and then locks the button, which holds until SetButton runs at the next
// opening. The amount is also written out as "+12" on the button in BuildSuccessPanel.
void SuccessPanel::OnAdReward() {
    if (CoinPanel* c = CoinPanel::single) c->AddCoin_New(12, true);
    else GameCommon::AddCoin(12);
    links::PlaySound("show");
    if (adbtn) {
        adbtn->interactable = false;
        links::ButtonSetGrey(adbtn->node());
    }
    if (auto* b = AdBreath(Ad_Group)) b->Stop();
}

void SuccessPanel::OnClickBox() {
    int bonus = GameCommon::bonus();
    // The same test as in OnAnimEnd, repeated so that a call at any other step of the bar neither
    // opens the box nor pays.
    if (bonus <= 0 || bonus % 10 != 0) return;
    if (rewardBox) rewardBox->Open();
    Invoke("GetReward", 0.2f, [this] { GetReward(); });
}

void SuccessPanel::GetReward() {
    if (CoinPanel* c = CoinPanel::single) c->AddCoin_New(15, true);
    else GameCommon::AddCoin(15);
}

void SuccessPanel::OnClickContinue() {
    // The method hands itself over as the continuation, so nothing above this check may have a
    // lasting effect: the whole click can run again once the level's files are there.
    if (!MainLevelReady(GameCommon::level(), this, "OnClickContinue", &SuccessPanel::OnClickContinue)) return;
    links::PlayClick();
    // Has to come before Init, which starts the next level; the release inside Close would be too
    // late for that. Releasing twice does no harm, as the second reset finds nothing to drop.
    ReleasePicture();
    if (PictureControl* pc = PictureControl::single) {
        // SkipPanel reads this flag to choose between the normal and the special skip, so each
        // continue handler sets it for the level it starts.
        pc->isSpecialLevel = false;
        pc->Init(90);
    }
    Close();
}

void SuccessPanel::OnClickContinue_SpecialLevel() {
    // The counterpart of the visibility test in SetButton: the special level opens once the
    // picture count has reached its number, for example 3 pictures for special level 3.
    if (GameCommon::specialPicCount() < GameCommon::speciallevel()) return;
    if (!SpecialLevelReady(GameCommon::speciallevel(), this, "OnClickContinue_SpecialLevel",
                           &SuccessPanel::OnClickContinue_SpecialLevel))
        return;
    links::PlayClick();
    ReleasePicture();
    if (PictureControl* pc = PictureControl::single) {
        pc->isSpecialLevel = true;
        pc->InitSpecialLevel(180);
    }
    Close();
}

// The won level's picture goes with the panel: kept, it would hold its
// decoded pixels and texture through the next level, and before that keep
// the next level's pictures from refilling its texture.
void SuccessPanel::ReleasePicture() {
    if (picture) picture->pixels.reset();
}

void SuccessPanel::Close() {
    ReleasePicture();
    pull();
    if (particle) particle->Stop(true);
    int bonus = GameCommon::bonus();
    // This overload is given a fraction instead of a step: bonus 23 gives 0.3 and bonus 20 gives
    // 0.
    if (rewardLine) rewardLine->SetProgress(float(((bonus % 10) + 10) % 10) / 10.f);
    node()->SetActive(false);
}

void SuccessPanel::push() { links::PushShow(); }
void SuccessPanel::pull() { links::PushHide(); }

// ------------------------------------------------------------- building

namespace {

NewRewardPanel* BuildRewardBoxPanel(Node* parent, int theme) {
    Node* n = parent->AddChild("RewardPanel");
    n->Stretch();
    art::AddImage(n, "")->color = Color(0, 0, 0, 0.6f);
    auto* group = n->AddComponent<engine::CanvasGroup>();
    auto* panel = n->AddComponent<NewRewardPanel>();
    panel->canvasGroup = group;
    // The handlers keep a raw panel pointer, so each checks this token first and does nothing once
    // the panel is gone.
    auto life = panel->life();
    Node* card = art::AddSprite(n, "Card", art::Sprite(theme, "panel_small"), {920, 760}, {}, true);
    art::AddRibbon(card, theme, "Game", "Reward_Title", 330);
    Node* box = art::AddSprite(card, "Box", art::Sprite(theme, "box_closed"), {280, 280}, {0, 90});
    panel->boximg = box->GetComponent<engine::Image>();
    panel->box_close = art::Sprite(theme, "box_closed");
    panel->box_open = art::Sprite(theme, "box_open");
    Node* prize = art::AddNode(card, "Reward", {300, 90}, {0, -90});
    // Shown from the start: the player sees what the box holds before choosing.
    panel->reward = prize->AddComponent<engine::CanvasGroup>();
    art::AddSprite(prize, "Coin", art::Sprite(theme, "coin"), {80, 80}, {-70, 0});
    panel->rewardText = art::AddText(art::AddNode(prize, "Count", {160, 80}, {40, 0}), "10", 56, theme, true);
    auto* claim = art::AddButton(card, "Claim", art::Sprite(theme, "btn_secondary"), {360, 140}, {-200, -240}, [panel, life] {
        if (!life.expired()) panel->OnClickClaim();
    });
    art::LightOnArt(art::AddLocalText(art::AddNode(claim->node(), "Text", {300, 100}, {0, 6}),
                    "Common", "Btn_Claim", 50, theme, true));
    auto* triple = art::AddButton(card, "ClaimAd", art::Sprite(theme, "btn_ad"), {360, 140}, {200, -240}, [panel, life] {
        if (!life.expired()) panel->OnClickClaimAd();
    });
    art::AddSprite(triple->node(), "Icon", art::Sprite(theme, "icon_video"), {80, 80}, {-118, 6});
    art::LightOnArt(art::AddLocalText(art::AddNode(triple->node(), "Text", {220, 100}, {40, 6}),
                    "Game", "Reward_ClaimTriple", 46, theme, true));
    n->SetActive(false);
    return panel;
}

}  // namespace

Node* BuildSuccessPanel(Node& canvas, int theme) {
    Node* n = canvas.AddChild("SuccessPanel");
    n->Stretch();
    art::AddImage(n, "")->color = Color(0, 0, 0, 0.72f);
    auto* panel = n->AddComponent<SuccessPanel>();
    panel->theme = theme;
    auto life = panel->life();
    // Turns a method into a handler that checks the panel's life before calling it. The buttons
    // and the clip's end event share it.
    auto call = [panel, life](void (SuccessPanel::*op)()) {
        return [panel, life, op] {
            if (!life.expired()) (panel->*op)();
        };
    };

    Node* fx = art::AddNode(n, "Particles", {10, 10}, {0, 760});
    auto* burst = fx->AddComponent<engine::ParticleBurst>();
    burst->sprite = art::CommonSprite("particle_star");
    // Open starts the burst itself, after the panel has been set up, and Close stops it.
    burst->playOnShow = false;
    burst->count = 60;
    burst->speedMin = 300;
    burst->speedMax = 900;
    burst->direction = -90;
    burst->spread = 150;
    burst->gravity = {0, -600};
    burst->lifetimeMin = 1.2f;
    burst->lifetimeMax = 2.2f;
    burst->startSize = 44;
    burst->endSize = 10;
    burst->randomRotation = true;
    burst->spinMin = -180;
    burst->spinMax = 180;
    panel->particle = burst;

    Node* card = art::AddSprite(n, "Card", art::Sprite(theme, "panel_bg"), {920, 1180}, {0, 20}, true);

    Node* title = art::AddNode(card, "Title", {780, 200}, {0, 560});
    panel->title = title->AddComponent<engine::CanvasGroup>();
    art::AddRibbon(title, theme, "Game", "Success_Title", 0);

    Node* cupGroup = art::AddNode(card, "CupGroup", {900, 480}, {0, 280});
    panel->cup = cupGroup->AddComponent<engine::CanvasGroup>();
    Node* frame = art::AddSprite(cupGroup, "Frame", "", {668, 452}, {0, 10});
    frame->GetComponent<engine::Image>()->color = art::TitleColor(theme);
    // 16 units smaller than the frame in both directions and on the same centre, which leaves a
    // border of 8 on each side.
    Node* pic = art::AddSprite(cupGroup, "Picture", "", {652, 436}, {0, 10});
    panel->picture = pic->GetComponent<engine::Image>();
    panel->picture->color = Color::Hex(0x808080);
    art::AddSprite(cupGroup, "Rays", art::Sprite(theme, "light_rays"), {360, 360}, {300, -170});
    art::AddSprite(cupGroup, "Cup", art::Sprite(theme, "cup"), {220, 220}, {300, -170});

    Node* rewardGroup = art::AddNode(card, "RewardGroup", {840, 260}, {0, -90});
    panel->reward = rewardGroup->AddComponent<engine::CanvasGroup>();
    art::AddLocalText(art::AddNode(rewardGroup, "Text", {760, 70}, {0, 80}), "Game", "Success_Bonus", 36, theme);
    Node* bar = art::AddSprite(rewardGroup, "Bar", art::Sprite(theme, "reward_bar_bg"), {620, 50}, {-60, 0});
    Node* fill = art::AddSprite(bar, "Fill", art::Sprite(theme, "reward_bar_fill"), {620, 50});
    auto* fillImg = fill->GetComponent<engine::Image>();
    fillImg->type = engine::ImageType::Filled;
    fillImg->fillMethod = engine::FillMethod::Horizontal;
    fillImg->fillAmount = 0;
    Node* marker = art::AddSprite(bar, "Marker", art::Sprite(theme, "reward_marker"), {80, 80});
    // Anchored to the middle of the bar's left edge, so the marker's position counts from the
    // start of the bar.
    marker->anchorMin = marker->anchorMax = {0, 0.5f};
    auto* line = bar->AddComponent<RewardLine>();
    line->progressImg = fillImg;
    line->efxImg = marker->GetComponent<engine::Image>();
    line->progressText = art::AddText(art::AddNode(rewardGroup, "Steps", {200, 60}, {-60, -60}), "0/10", 40, theme, true);
    panel->rewardLine = line;
    Node* box = art::AddSprite(rewardGroup, "Box", art::Sprite(theme, "box_closed"), {170, 170}, {330, 10});
    auto* rb = box->AddComponent<RewardBox>();
    rb->boxImg = box->GetComponent<engine::Image>();
    rb->box_close = art::Sprite(theme, "box_closed");
    rb->box_open = art::Sprite(theme, "box_open");
    panel->rewardBox = rb;

    // The advert button, pulsing, keeps clear of the continue button below it.
    Node* adGroup = art::AddNode(card, "Ad_Group", {800, 220}, {0, -290});
    panel->Ad_Group = adGroup->AddComponent<engine::CanvasGroup>();
    art::AddLocalText(art::AddNode(adGroup, "Text", {760, 60}, {0, 70}), "Game", "Success_AdCoins", 36, theme);
    auto* ad = art::AddButton(adGroup, "AdButton", art::Sprite(theme, "btn_ad"), {420, 140}, {0, -30},
                              call(&SuccessPanel::OnClickAD));
    art::AddSprite(ad->node(), "Icon", art::Sprite(theme, "icon_video"), {80, 80}, {-130, 6});
    art::AddSprite(ad->node(), "Coin", art::Sprite(theme, "coin"), {70, 70}, {20, 6});
    art::LightOnArt(art::AddText(art::AddNode(ad->node(), "Text", {140, 90}, {110, 6}), "+12", 52, theme, true));
    ad->node()->AddComponent<effects::BreathAnim>();
    art::AddGreyLook(ad, theme, art::Sprite(theme, "btn_ad"));
    panel->adbtn = ad;

    // The top edge lies at -485 + 85 = -400 and the advert button's bottom edge at -290 - 30 - 70
    // = -390, so only 10 units separate them at rest.
    auto* cont = art::AddButton(card, "Continue", art::Sprite(theme, "btn_primary"), {480, 170}, {0, -485},
                                call(&SuccessPanel::OnClickContinue));
    art::LightOnArt(art::AddLocalText(art::AddNode(cont->node(), "Text", {420, 110}, {0, 8}),
                    "Common", "Btn_Continue", 58, theme, true));

    // A child of the panel, not of the card: the card ends at 20 - 590 = -570 and this button
    // begins at -700 + 75 = -625, below it.
    auto* special = art::AddButton(n, "SpecialLevel", art::Sprite(theme, "btn_secondary"), {460, 150}, {0, -700},
                                   call(&SuccessPanel::OnClickContinue_SpecialLevel));
    art::AddSprite(special->node(), "Icon", art::Sprite(theme, "icon_special"), {90, 90}, {-160, 6});
    art::LightOnArt(art::AddLocalText(art::AddNode(special->node(), "Text", {300, 100}, {40, 6}),
                    "Game", "Success_SpecialLevel", 44,
                      theme, true));
    panel->specialbtn = special->node();

    if (theme != 0) {
        // The pieces pop in one after another, each overshooting a little.
        auto clip = std::make_shared<engine::AnimationClip>("SuccessOpen");
        float at = 0;
        // The paths are the names of the card's children made above, so renaming a node there
        // means renaming it here.
        for (const char* path : {"Title", "CupGroup", "RewardGroup"}) {
            // Each piece grows from 0 to 1.1 in 0.25 seconds and settles at 1 after 0.35. With the
            // 0.15 step the starts are 0, 0.15 and 0.3, and the whole clip ends at 0.65 seconds.
            std::vector<engine::Keyframe> keys = {{at, 0}, {at + 0.25f, 1.1f}, {at + 0.35f, 1}};
            clip->AddCurve(path, engine::AnimProperty::ScaleX, keys);
            clip->AddCurve(path, engine::AnimProperty::ScaleY, keys);
            at += 0.15f;
        }
        auto* player = card->AddComponent<engine::Animation>();
        player->clip = clip;
        player->playAutomatically = false;
        auto* events = card->AddComponent<presentation::AnimationEventScript>();
        // Without this listener the flower look would stop after its clip, since PlayEntrance
        // leaves the call of OnAnimEnd to the event.
        events->onAnimationEnd.AddListener(call(&SuccessPanel::OnAnimEnd));
        panel->openAnim = events;
    }

    panel->rewardPanel = BuildRewardBoxPanel(n, theme);
    return n;
}

}  // namespace ui
