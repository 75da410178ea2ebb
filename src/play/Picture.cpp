/*
 * Shows one picture with its marks and handles taps that land on the picture itself as wrong ones.
 * PictureControl loads it in order: the image, the mark positions, the cleared found flags, then
 * the shapes. Finds come back through BeFound, which only shows the mark; the counting stays in
 * PictureControl.
 */
#include "play/Picture.h"

#include "analytics/TestGroups.h"
#include "engine/Log.h"
#include "play/Difference.h"
#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "play/RightMark.h"
#include "play/Timeline.h"
#include "play/TouchArea.h"

namespace play {

void Picture::SetPicture(const state::PicturePtr& pic) {
    source = pic;
    if (!picture) return;
    if (!pic) {
        engine::LogWarning("Picture: no picture to show on " + node()->name);
        picture->sprite.clear();
        picture->pixels.reset();
        picture->color = engine::Color::Grey(0.85f);
        return;
    }
    picture->color = engine::Color::White();
    picture->sprite.clear();
    picture->pixels = pic->pixels;
}

void Picture::ClearPicture() {
    source.reset();
    if (!picture) return;
    picture->sprite.clear();
    picture->pixels.reset();
    picture->color = engine::Color::White();
}

void Picture::SetRightMark(const std::vector<engine::Vec2>& unitPosition, const std::vector<engine::Vec2>& unitSize,
                           const std::vector<float>& angle) {
    // The shortest list decides: 5 positions, 5 sizes and 4 angles fill four marks, and the rest
    // are switched off.
    size_t rows = std::min({unitPosition.size(), unitSize.size(), angle.size()});
    for (size_t i = 0; i < rightMark.size(); ++i) {
        RightMark* m = rightMark[i];
        if (!m) continue;
        if (i < rows) {
            m->node()->SetActive(true);
            m->SetLocalPosAndSizeWithUnit(unitPosition[i], unitSize[i], angle[i], designSize);
            m->index = int(i);
            // Marks are reused from level to level, so one revealed earlier must be hidden again.
            m->HideRightMark();
        } else {
            m->node()->SetActive(false);
        }
    }
}

// Without this, a slot found in the last level would ignore its tap in the new one.
void Picture::SetDifferent() {
    for (Difference* d : differences)
        if (d) d->hasFound = false;
}

void Picture::SetType(const std::vector<int>& markType) {
    for (size_t i = 0; i < rightMark.size() && i < markType.size(); ++i)
        if (rightMark[i]) rightMark[i]->SetMarkType(markType[i]);
}

void Picture::BeFound(int idx) {
    if (idx >= 0 && idx < int(rightMark.size()) && rightMark[size_t(idx)]) rightMark[size_t(idx)]->ShowRightMark();
}

void Picture::OnUpdate(float) { TapRule::Frame(beTouch, downPos, newPos); }

void Picture::OnPointerDown(engine::PointerEventData& e) { TapRule::Down(beTouch, downPos, newPos, e); }

// A press that leaves the picture no longer counts as a click.
void Picture::OnPointerExit(engine::PointerEventData&) { beTouch = false; }

void Picture::OnPointerClick(engine::PointerEventData&) {
    if (!beTouch) return;
    engine::Log("Click");
    OnClick();
    beTouch = false;
}

void Picture::OnClick() {
    // Taps before the start or after the win cost nothing, since isStart is false then.
    if (!PictureControl::single || !PictureControl::single->isStart) return;
    MinusTime(6);
    WrongTouch();
}

// Takes a positive amount and negates it, so OnClick's 6 reaches the timeline as -6.
void Picture::MinusTime(float time) {
    if (Timeline::single) Timeline::single->AddTimeCount(-time);
}

void Picture::WrongTouch() {
    links::Vibrate(200);
    bool interact = analytics::UIThemeTest::hasTest() &&
                    analytics::UIThemeTest::GetType() == analytics::UIThemeTest::InteractChange;
    links::PlaySound(interact ? "wrong2" : "wrong");
    engine::Log("WrongTouch ");
    if (auto* pc = PictureControl::single) {
        // Raised before the check, which compares the new total with the limit and may open the
        // fail panel.
        pc->wrongCount += 1;
        pc->CheckWrongCount();
    }
    if (picture) WrongMark::Create(*picture->node(), downPos, wrongMark)->ShowMark(0.4f, true);
    links::SetScalingRemind(false);
}

void Picture::OnSuccess() { StartRoutine(SuccessAnim()); }

engine::Routine Picture::SuccessAnim() {
    co_await engine::Seconds(0.5);
    for (size_t i = 0; i < rightMark.size(); ++i) {
        // Marks switched off by SetRightMark are passed over without using up a 0.25 second step,
        // which keeps the jumps evenly spaced and in time with the slots in FoundCounter.
        if (!rightMark[i] || !rightMark[i]->node()->activeSelf()) continue;
        rightMark[i]->JumpScale();
        co_await engine::Seconds(0.25);
    }
}

}  // namespace play
