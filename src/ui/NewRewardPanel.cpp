/*
 * Runs a coin box that pays when claimed. Init clears the claimed flag and sets 10 coins; a plain
 * claim opens the box at that count, while the video reward raises it to 30 first. OpenBox pays
 * whatever count is set, so SetRewardCount has to come before it. Open only shows the panel and
 * resets nothing.
 */
#include "ui/NewRewardPanel.h"

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "engine/Tween.h"
#include "state/GameCommon.h"
#include "ui/CoinPanel.h"
#include "ui/GameLinks.h"

namespace ui {

void NewRewardPanel::Open() {
    node()->SetActive(true);
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    engine::DOFade(canvasGroup, 1, 0.25f);
}

void NewRewardPanel::Close() {
    engine::Node* self = node();
    if (!canvasGroup) {
        self->SetActive(false);
        return;
    }
    engine::DOFade(canvasGroup, 0, 0.25f).OnComplete([self] { self->SetActive(false); });
}

void NewRewardPanel::Init() {
    claimed = false;
    if (boximg) boximg->sprite = box_open;
    SetRewardCount(10);
}

void NewRewardPanel::SetRewardCount(int count) {
    rewardCount = count;
    if (rewardText) rewardText->text = std::to_string(count);
}

void NewRewardPanel::OnClickClaim() {
    if (claimed) return;
    // Marked at once, so a second tap before the panel fades pays nothing.
    claimed = true;
    OpenBox();
}

void NewRewardPanel::OnClickClaimAd() {
    if (claimed) return;
    ads::RequestRewardedAd(ads::kRewardBox,
                           ads::AdCallback::Of(this, "OnClickClaimAd", &NewRewardPanel::OnClickClaimAd));
}

void NewRewardPanel::OnVideoADReward() {
    claimed = true;
    links::PlaySound("show");
    SetRewardCount(30);
    OpenBox();
}

void NewRewardPanel::OpenBox() {
    if (boximg) boximg->sprite = box_open;
    if (reward) engine::DOFade(reward, 1, 0);
    GetReward();
    // The opened box stays for 0.3 s before the fade of 0.25 s begins.
    engine::DOVirtual::DelayedCall(this, 0.3f, [this] { Close(); });
}

void NewRewardPanel::GetReward() {
    // Without a coin panel the count goes straight to GameCommon, so paying does not depend on
    // that panel.
    if (CoinPanel* c = CoinPanel::single) c->AddCoin_New(rewardCount, true);
    else state::GameCommon::AddCoin(rewardCount);
}

}  // namespace ui
