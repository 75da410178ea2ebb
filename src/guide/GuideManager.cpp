#include "guide/GuideManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "guide/GuideDump.h"
#include "guide/GuideHand.h"
#include "guide/GuideLinks.h"
#include "guide/GuideMask.h"
#include "guide/GuideText.h"
#include "guide/RectGuideMask.h"
#include "guide/ScaleRemind.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "play/RightMark.h"
#include "play/Timeline.h"
#include "state/MPlayerPrefs.h"

namespace guide {
namespace {

void SetActive(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

template <class T>
void SetActive(T* b, bool on) {
    if (b && b->node()) b->node()->SetActive(on);
}

void PauseTimer(bool pause) {
    if (auto* t = play::Timeline::single) t->SetPause(pause);
}

void ScaleEnable(bool enable) {
    if (auto* pc = play::PictureControl::single) pc->SetPictureScaleEnable(enable);
}

int FoundCount() {
    auto* pc = play::PictureControl::single;
    return pc ? pc->foundCount : 0;
}

play::RightMark* MarkOf(play::Picture* picture, int index) {
    if (!picture || index < 0 || index >= int(picture->rightMark.size())) return nullptr;
    play::RightMark* m = picture->rightMark[size_t(index)];
    return m && m->node() && m->touchArea && m->touchArea->node() ? m : nullptr;
}

play::Picture* Picture(int which) {
    auto* pc = play::PictureControl::single;
    if (!pc) return nullptr;
    return which == 1 ? pc->picture_1 : pc->picture_2;
}

// A local offset in the space the mark is placed in, as a world vector.
engine::Vec2 MarkOffset(const play::RightMark& m, engine::Vec2 local) {
    engine::Node* parent = m.node()->parent();
    return parent ? parent->WorldMatrix().ApplyVector(local) : local;
}

}  // namespace

void GuideManager::OnCreate() {
    ClaimSingle(this);
    AddGuideDump();
}

void GuideManager::OnDestroy() {
    if (single == this) RemoveGuideDump();
}

// --------------------------------------------------------------- spotlights

void GuideManager::SetFocusDifference(int index) {
    isfocus = true;
    ScaleEnable(false);
    SetActive(guideMask1, true);
    SetActive(guideMask2, true);
    SetActive(itemMask, true);
    for (int which : {1, 2}) {
        GuideMask* mask = which == 1 ? guideMask1 : guideMask2;
        play::RightMark* mark = MarkOf(Picture(which), index);
        if (mask && mark) mask->SetTarget(mark->touchArea);
        else if (mask) engine::LogWarning("GuideManager: no difference " + std::to_string(index) + " to spotlight");
    }
}

void GuideManager::SetPictureGuideTarget(int index) {
    PauseTimer(true);
    SetFocusDifference(index);
    PlaceHand(hand1 ? hand1->node() : nullptr, Picture(1), index);
    PlaceHand(hand2 ? hand2->node() : nullptr, Picture(2), index);
    // Hands come after a second, and only while the guide is still leading.
    // The two waits are scale tweens of this object to its own scale.
    handWait_.Kill();
    handWait_ = engine::DOScale(node(), 1.f, 0.5f).SetLink(this).OnComplete([this] {
        if (!picguide_state) return;
        handWait_ = engine::DOScale(node(), 1.f, 0.5f).SetLink(this).OnComplete([this] {
            if (picguide_state) ShowHands(true);
        });
    });
    PauseTimer(true);
}

void GuideManager::PlaceHand(engine::Node* hand, play::Picture* picture, int index) {
    play::RightMark* mark = MarkOf(picture, index);
    if (!hand || !mark) return;
    // The lower-right corner of the difference's touch area.
    engine::Vec2 area = mark->touchArea->node()->size();
    hand->SetWorldPosition(mark->node()->worldPosition() + MarkOffset(*mark, {area.x / 2, -area.y / 2}));
}

void GuideManager::ShowHands(bool show) {
    SetActive(hand1, show);
    SetActive(hand2, show);
}

void GuideManager::ClosePictureGuide() {
    isfocus = false;
    ScaleEnable(true);
    picguide_state = false;
    handWait_.Kill();
    SetActive(guideMask1, false);
    SetActive(guideMask2, false);
    ShowHands(false);
    SetActive(itemMask, false);
    PauseTimer(false);
    if (guideText) guideText->SetActive(false);
}

// ------------------------------------------------------------- first level

// Hides the bars for the guide; showing them again restores only what the
// guide hid, so a bar the level itself keeps hidden (untimed play) stays so.
// The timer bar is only faded out: the clock behind it keeps its own rules
// (it runs again during the pinch reminder).
void GuideManager::SetBarsVisible(bool visible) {
    engine::Node* bars[3] = {timeline, Bottom, links::CoinPanelNode()};
    for (int i = 0; i < 3; ++i) {
        engine::Node* n = bars[i];
        if (!n) continue;
        auto* clock = n->GetComponent<play::Timeline>();
        if (clock && clock->group) {
            if (!visible && clock->group->alpha > 0) hiddenBars_[i] = n->life();
            if (!visible) clock->Hide();
            else if (!hiddenBars_[i].expired()) clock->Show();
        } else {
            if (!visible && n->activeSelf()) hiddenBars_[i] = n->life();
            if (!visible) n->SetActive(false);
            else if (!hiddenBars_[i].expired()) n->SetActive(true);
        }
        if (visible) hiddenBars_[i].reset();
    }
}

void GuideManager::StartGuideProcess() {
    StopRoutine(process_);
    process_ = StartRoutine(GuideProcess());
}

void GuideManager::CloseGuideProcess() {
    StopRoutine(process_);
    process_ = 0;
    ClosePictureGuide();
    SetBarsVisible(true);
}

engine::Routine GuideManager::GuideProcess() {
    ShowGuideTextSlow(links::Localize("Guild10(Level1)"));
    picguide_state = true;
    SetBarsVisible(false);
    SetPictureGuideTarget(0);
    for (int k = 1; k <= 3; ++k) {
        auto found = [k] { return FoundCount() >= k; };
        co_await engine::Until(found);
        ShowHands(false);
        SetPictureGuideTarget(k);
    }
    auto fourFound = [] { return FoundCount() >= 4; };
    co_await engine::Until(fourFound);
    ShowHands(false);
    ClosePictureGuide();
    SetScalingRemind(true);
    PlaceRemind(remind1, Picture(1), 4);
    PlaceRemind(remind2, Picture(2), 4);
    auto pinchDone = [this] { return !play::PicScaleCtrl::scaling && !scalingRemind; };
    co_await engine::Until(pinchDone);
    picguide_state = false;
    BringMarkIntoView(4);
    engine::Log("<DebugMessage> Start Last Guide");
    // The guide no longer leads: the last spotlight comes without hands.
    if (FoundCount() <= 4) SetPictureGuideTarget(4);
}

void GuideManager::PlaceRemind(ScaleRemind* remind, play::Picture* picture, int index) {
    play::RightMark* mark = MarkOf(picture, index);
    if (!remind || !mark) return;
    engine::Vec2 area = mark->touchArea->node()->size();
    remind->node()->SetWorldPosition(mark->node()->worldPosition() + MarkOffset(*mark, {area.x / 4, 0}));
    remind->node()->localPosition.z = 0;
}

// After a pinch the fifth difference may lie outside the window: pan both
// pictures so that it comes back into view.
void GuideManager::BringMarkIntoView(int index) {
    play::Picture* picture = Picture(1);
    play::RightMark* mark = MarkOf(picture, index);
    if (!mark || !picture->pictureScale || !picture->pictureScale->scaleCtrl) return;
    engine::Node* content = picture->pictureScale->node();
    float s = play::PicScaleCtrl::picScale;
    float x = mark->node()->localPosition.x * s + content->localPosition.x;
    float y = mark->node()->localPosition.y * s + content->localPosition.y;
    engine::Vec2 area = mark->touchArea->node()->size();
    float w = area.x, h = area.y;
    float ox = std::fabs(x + s * w / 2), oy = std::fabs(y - s * h / 2);
    if (!(ox > 540 - s * w / 2 || oy > h / 2 + 307)) return;
    // A mark exactly on a centre line needs no pan along that axis.
    auto sign = [](float v) { return v > 0 ? 1.f : v < 0 ? -1.f : 0.f; };
    engine::Vec2 local{-sign(x) * ox, -sign(y) * oy};
    engine::Node* space = content->parent();
    engine::Vec2 world = space ? space->WorldMatrix().ApplyVector(local) : local;
    picture->pictureScale->scaleCtrl->Move(world);
}

void GuideManager::SetScalingRemind(bool active) {
    if (active) ShowGuideTextSlow(links::Localize("Guild10(Level3)"));
    scalingRemind = active;
    if (guideText) guideText->SetActive(active);
    SetActive(remind1, active);
    SetActive(remind2, active);
}

// The bubble sits on the upper picture's top edge, its tail pointing in.
void GuideManager::PlaceBubble() {
    play::Picture* picture = Picture(1);
    if (!guideText || !picture) return;
    engine::Node* p = picture->node();
    engine::Rect r = p->rect();
    guideText->node()->SetWorldPosition(p->WorldMatrix().Apply({r.x + r.w / 2, r.y + r.h - 40}));
}

void GuideManager::ShowGuideText(const std::string& txt) {
    if (!guideText) return;
    PlaceBubble();
    guideText->SetActive(true);
    guideText->SetGuideText(txt);
}

void GuideManager::ShowGuideTextSlow(const std::string& txt) {
    if (!guideText) return;
    PlaceBubble();
    guideText->ShowGuideText(txt);
}

// ----------------------------------------------------------- special levels

void GuideManager::OpenSpecialGuide() {
    if (state::MPlayerPrefs::HasKey(kSpecialGuideKey)) return;
    SetSpecialLevelSkipGuide();
    SetActive(rectGuideMask, true);
    SetActive(hand_leveltext, true);
    titleguide_state = true;
    state::MPlayerPrefs::SetBool(kSpecialGuideKey, true);
}

void GuideManager::SetSpecialLevelSkipGuide() {
    if (!rectGuideMask) return;
    engine::Node* title = rectGuideMask->target;
    rectGuideMask->SetTarget(title);
    if (hand_leveltext && title) {
        // The fingertip rests on the title's lower right, inside it: at its
        // corner the hand hung over the timer bar and seemed to point there.
        engine::Rect r = title->rect();
        hand_leveltext->SetWorldPosition(title->WorldMatrix().Apply({r.x + r.w * 0.8f, r.y + r.h * 0.3f}));
    }
}

void GuideManager::CloseSpecialGuide() {
    titleguide_state = false;
    SetActive(rectGuideMask, false);
    SetActive(hand_leveltext, false);
}

void GuideManager::GetReward() {
    if (!links::OpenGuideRewardPanel()) engine::LogWarning("GuideManager: no guide reward panel in this scene");
}

}  // namespace guide
