/*
 * Runs two linked reward chests: opening the daily one adds a step to the star one, which pays
 * coins when full. The stored counts live in DailyTaskData, and each chest keeps a clamped copy
 * that its bar, text and taps work from. SetJindu moves the bar, at once or by a tween, and then
 * Finish writes the text and starts or stops the breathing. Init sets the target that SetJindu
 * clamps to, so it comes first.
 */
#include "tasks/DailyChest.h"

#include <algorithm>

#include "effects/BreathAnim.h"
#include "engine/TweenUI.h"
#include "play/HintItem.h"
#include "state/GameCommon.h"
#include "tasks/DailyTaskData.h"
#include "ui/CoinPanel.h"
#include "ui/GameLinks.h"

namespace tasks {

using engine::Ease;

namespace {

void StartBreathing(effects::BreathAnim* breath) {
    if (!breath) return;
    breath->enable = true;
    breath->Play(9999);
    breath->PlayShake(9999);
}

void StopBreathing(effects::BreathAnim* breath) {
    // Stopped only when enabled and at least one of its two tweens is running, so an idle one is
    // left alone.
    if (breath && breath->enable && (breath->tween.IsPlaying() || breath->tweenRt.IsPlaying())) breath->Stop();
}

std::string Progress(int jindu, int target) { return std::to_string(jindu) + "/" + std::to_string(target); }

}  // namespace

// ------------------------------------------------------------- bubble

bool ChestBubble::showing() const { return rewardObj && rewardObj->activeSelf(); }

// Showing or not, the bubble starts over from full alpha: one bubble per chest.
void ChestBubble::Show(const std::string& key) { ShowAgain(key); }

// The old fade is killed before the bubble is shown, or its completion would hide the new one
// early. The bubble holds for 1.5 s, fades for 1.5 s and is then deactivated, which is what
// showing() reads.
void ChestBubble::ShowAgain(const std::string& key) {
    if (!rewardObj) return;
    if (guide && guide->parent() != rewardObj) guide->SetParent(rewardObj, false);
    if (guidetext) guidetext->text = ui::links::Localize(key);
    tween.Kill();
    rewardObj->SetActive(true);
    auto* group = rewardObj->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    group->alpha = 1;
    engine::Node* obj = rewardObj;
    tween = engine::DOFade(group, 0, 1.5f).SetDelay(1.5f).OnComplete([obj] { obj->SetActive(false); });
}

// ------------------------------------------------------------- daily chest

void DailyChest::Init() {
    gotReward = DailyTaskData::GetChestGot();
    if (chestImg) chestImg->sprite = gotReward ? chestSprite_open : chestSprite_close;
    target = 8;
    SetJindu(DailyTaskData::GetChestJindu(), false);
}

// The count is clamped to the target: with a target of 8, a count of 3 fills 0.375 of the bar and
// 11 fills it whole. With a delay, the text and breathing change only once the 0.2 s fill ends.
void DailyChest::SetJindu(int count, bool delay) {
    gotReward = DailyTaskData::GetChestGot();
    jindu = std::min(count, target);
    float fill = target > 0 ? float(jindu) / float(target) : 1.f;
    fill_.Kill();
    if (!delay || !targetfillImg) {
        if (targetfillImg) targetfillImg->fillAmount = fill;
        Finish();
        return;
    }
    fill_ = engine::DOFillAmount(targetfillImg, fill, 0.2f).OnComplete([this] { Finish(); });
}

void DailyChest::Finish() {
    if (targetTxt) targetTxt->text = Progress(jindu, target);
    if (ready()) StartBreathing(breath);
    else StopBreathing(breath);
}

void DailyChest::OnClickChest() {
    if (gotReward) return;
    if (jindu < target) Show();
    else GetReward();
}

// The claimed flag is set first, so another tap returns early in OnClickChest. The star chest's
// stored count is raised before the animation, which reads it back to fill that chest's bar.
void DailyChest::GetReward() {
    gotReward = true;
    if (breath) breath->Stop();
    DailyTaskData::SetChestGot(true);
    if (chestImg) chestImg->sprite = chestSprite_open;
    DailyTaskData::AddStarChestJindu(1);
    play::HintItem::SetFreeCount(play::HintItem::freeCount() + 1);
    ui::links::PlaySound("openBox");
    GetRewardAnim();
}

void DailyChest::GetRewardAnim() {
    if (!animObj || !item || !star || !ogpath || !itempath || !starpath) {
        // With a part of the animation missing, the star chest still gets its new count, just
        // without the flight.
        if (starchest) starchest->SetJindu(DailyTaskData::GetStarChestJindu(), true, 0);
        return;
    }
    animObj->SetActive(true);
    engine::Node* itemNode = item->node();
    engine::Node* starNode = star->node();
    starNode->localScale = {1, 1};
    itemNode->localPosition = ogpath->localPosition;
    starNode->localPosition = ogpath->localPosition;
    item->color = engine::Color(1, 1, 1, 0);
    star->color = engine::Color(1, 1, 1, 0);

    // Each rises to its own mark, the hint to one side and the star to the other.
    engine::DOLocalMove(itemNode, itempath->localPosition, 0.2f).SetEase(Ease::OutQuad);
    engine::Image* itemImg = item;
    // The hint fades in for 0.2 s, stays for 0.6 s and fades out over 0.3 s.
    engine::DOFade(item, 1, 0.2f).SetEase(Ease::OutQuad).OnComplete([itemImg] {
        engine::DOFade(itemImg, 0, 0.3f).SetEase(Ease::OutQuad).SetDelay(0.6f);
    });

    engine::DOLocalMove(starNode, starpath->localPosition, 0.3f).SetEase(Ease::InBack);
    engine::Image* starImg = star;
    engine::Node* landing = targetStar;
    StarChest* chest = starchest;
    // The star fades in for 0.2 s, waits 0.5 s and flies for 0.5 s, so the star chest's bar starts
    // moving about 1.2 s after the tap. The 0.3 s rise is over before the flight starts. Without a
    // landing node the star stays where it is, and the rest still runs.
    engine::DOFade(star, 1, 0.2f).SetEase(Ease::InBack).OnComplete([starImg, starNode, landing, chest] {
        engine::Vec2 to = landing ? landing->worldPosition() : starNode->worldPosition();
        engine::DOMove(starNode, to, 0.5f).SetEase(Ease::InOutQuad).SetDelay(0.5f).OnComplete([starImg, starNode, chest] {
            engine::DOScale(starNode, 2.f, 0.45f).SetEase(Ease::OutQuad);
            engine::DOFade(starImg, 0, 0.4f).SetEase(Ease::OutQuad);
            if (chest) chest->SetJindu(DailyTaskData::GetStarChestJindu(), true, 0);
        });
    });
}

void DailyChest::Show() { bubble.Show("DailyChestHint"); }
void DailyChest::ShowAgain() { bubble.ShowAgain("DailyChestHint"); }

// ------------------------------------------------------------- star chest

void StarChest::Init() {
    target = 5;
    if (chestImg) chestImg->sprite = chestSprite_close;
    SetJindu(DailyTaskData::GetStarChestJindu(), false, 0);
}

// `count` goes on to Finish unclamped beside `delay`, as together they tell a chest being emptied
// from a plain refresh. With no bar image Finish runs at once but still gets `delay`, so an
// emptied chest closes all the same.
void StarChest::SetJindu(int count, bool delay, float delaytime) {
    jindu = std::min(count, target);
    float fill = target > 0 ? float(jindu) / float(target) : 1.f;
    fill_.Kill();
    if (!delay || !targetfillImg) {
        if (targetfillImg) targetfillImg->fillAmount = fill;
        Finish(count, delay);
        return;
    }
    fill_ = engine::DOFillAmount(targetfillImg, fill, 0.2f).SetDelay(delaytime).OnComplete([this, count] {
        Finish(count, true);
    });
}

void StarChest::Finish(int count, bool delayed) {
    if (targetTxt) targetTxt->text = Progress(jindu, target);
    // Only the delayed drop to 0 puts the closed picture back; Init sets it by itself.
    if (delayed && count == 0 && chestImg) chestImg->sprite = chestSprite_close;
    if (ready()) StartBreathing(breath);
    else StopBreathing(breath);
}

// A running fill blocks taps too, including the 0.2 s one when a star arrives.
void StarChest::OnClick() {
    // Just opened: the taps wait until it has emptied and closed again.
    if (fill_.IsActive()) return;
    if (jindu < target) Show();
    else GetReward();
}

void StarChest::GetReward() {
    if (chestImg) chestImg->sprite = chestSprite_open;
    // Stored first; the counter and the coins' flight follow.
    DailyTaskData::ResetStarChestJindu();
    if (ui::CoinPanel* coins = ui::CoinPanel::single) coins->AddCoin_New(50, true);
    else state::GameCommon::AddCoin(50);
    if (breath) breath->Stop();
    ui::links::PlaySound("openBox");
    // Emptied now, so a second tap before the bar drains cannot pay again.
    jindu = 0;
    // The bar stays full for 1.5 s and drains in 0.2 s, so the chest shows open for about 1.7 s
    // before Finish closes it.
    SetJindu(0, true, 1.5f);
}

void StarChest::Show() { bubble.Show("StarChestHint"); }
void StarChest::ShowAgain() { bubble.ShowAgain("StarChestHint"); }

}  // namespace tasks
