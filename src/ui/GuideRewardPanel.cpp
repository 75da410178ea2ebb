/*
 * Runs a gift panel that pays as it opens: Open shows the node at alpha 0, calls GetReward, resets
 * the box through Init and fades in. A claim starts the OpenAnim routine, which steps through the
 * box sprites, starts the two clips and ends in Close. The claimed flag, cleared by Init, stops a
 * second claim tap from starting another opening.
 */
#include "ui/GuideRewardPanel.h"

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "engine/Tween.h"
#include "play/HintItem.h"
#include "play/PictureControl.h"
#include "play/SkipItem.h"
#include "play/TimeItem.h"
#include "presentation/AnimationEventScript.h"
#include "state/GameCommon.h"
#include "ui/GameLinks.h"

namespace ui {

void GuideRewardPanel::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(false);
}

void GuideRewardPanel::Open() {
    node()->SetActive(true);
    if (canvasGroup) canvasGroup->alpha = 0;
    GetReward();
    Init();
    if (canvasGroup) engine::DOFade(canvasGroup, 1, 0.25f);
}

void GuideRewardPanel::GetReward() {
    state::GameCommon::SetCoin(state::GameCommon::totalCoin() + 50);
    play::TimeItem::SetFreeCount(play::TimeItem::freeCount() + 5);
    play::HintItem::SetFreeCount(play::HintItem::freeCount() + 5);
    play::SkipItem::SetFreeCount(play::SkipItem::freeCount() + 1);
    // The free counts go through static calls and need no item in the scene; SetPrice is called
    // only where an instance exists.
    if (auto* t = play::TimeItem::single) t->SetPrice();
    if (auto* h = play::HintItem::single) h->SetPrice();
    if (auto* s = play::SkipItem::single) s->SetPrice();
}

void GuideRewardPanel::Init() {
    claimed = false;
    if (boximg && !boxOpenSprite.empty()) boximg->sprite = boxOpenSprite.front();
    // The gift shows what it holds before the choice; the opening pops it again.
    if (reward) reward->alpha = 1;
    if (lightImg) lightImg->color.a = 0;
}

void GuideRewardPanel::OnClickClaim() {
    if (claimed) return;
    claimed = true;
    StartRoutine(OpenAnim());
}

void GuideRewardPanel::OpenBox() { StartRoutine(OpenAnim()); }

void GuideRewardPanel::OnClickClaimAd() {
    if (claimed) return;
    ads::RequestRewardedAd(ads::kRewardBox,
                           ads::AdCallback::Of(this, "OnClickClaimAd", &GuideRewardPanel::OnClickClaimAd));
}

void GuideRewardPanel::OnVideoADReward() {
    claimed = true;
    links::PlaySound("show");
    StartRoutine(OpenAnim());
}

engine::Routine GuideRewardPanel::OpenAnim() {
    size_t n = boxOpenSprite.size();
    for (size_t i = 0; i < n; ++i) {
        if (boximg) boximg->sprite = boxOpenSprite[i];
        // With 5 sprites the light starts at i = 3 and the prize at i = 4. Adding to i avoids n -
        // 2, which would wrap round for a single unsigned sprite count; then only the prize plays.
        // An empty list skips the loop and goes straight to the wait.
        if (i + 2 == n) {
            LightAnim();
            links::PlaySound("openBox");
        }
        if (i + 1 == n) RewardAnim();
        co_await engine::Seconds(0.03);
    }
    co_await engine::Seconds(2.5);
    Close();
}

void GuideRewardPanel::LightAnim() {
    if (lightAnimScript) lightAnimScript->Play();
}

void GuideRewardPanel::RewardAnim() {
    if (rewardAnimScript) rewardAnimScript->Play();
}

void GuideRewardPanel::Close() {
    engine::Node* self = node();
    // Shared by both ways out, so the picture's Init(90) runs after the node is hidden, faded or
    // not.
    auto finish = [self] {
        self->SetActive(false);
        if (auto* pc = play::PictureControl::single) pc->Init(90);
    };
    if (canvasGroup) engine::DOFade(canvasGroup, 0, 0.25f).OnComplete(finish);
    else finish();
}

}  // namespace ui
