/*
 * Keeps a scroll position from 0 to 1 in step with a page number from 1 to the number of dots. A
 * pointer release or a click picks a target value, and OnUpdate glides towards it frame by frame
 * until it is reached. JumpTo sets position, page and dots at once instead.
 */
#include "effects/SliderControl.h"

#include <algorithm>
#include <cmath>

#include "platform/TextureCache.h"
#include "presentation/AudioManager.h"

namespace effects {

float SliderControl::value() const {
    if (m_Scrollbar) return m_Scrollbar->value();
    if (m_ScrollRect) return m_ScrollRect->normalizedPosition().x;
    return 0;
}

void SliderControl::SetValue(float v) {
    if (m_Scrollbar) m_Scrollbar->SetValue(v);
    if (m_ScrollRect) {
        // Leftover scroll momentum would otherwise keep moving the content away from the value set
        // here.
        m_ScrollRect->velocity = {};
        m_ScrollRect->SetNormalizedPosition({v, m_ScrollRect->normalizedPosition().y});
    }
}

void SliderControl::OnStart() {
    MarkDots();
    nowvalue = value();
    mTargetValue = nowvalue;
}

void SliderControl::PointerDown() {
    mNeedMove = false;
    // A drag is measured from the page's resting place, even when it interrupts a glide.
    nowvalue = mTargetValue;
}

void SliderControl::PointerUp() {
    int n = pageCount();
    float v = value();
    // With 5 pages the pages lie 0.25 apart, so a drag must exceed about 0.036 to turn one.
    float threshold = n > 1 ? 1.f / float(n - 1) / 7.f : 1.f;
    if (n > 1 && std::fabs(v - nowvalue) > threshold) OnButtonClick(v > nowvalue ? page + 1 : page - 1);
    else mTargetValue = nowvalue;
    mNeedMove = true;
    mMoveSpeed = 0;
}

void SliderControl::OnButtonClick(int v) {
    int n = pageCount();
    if (n <= 0) return;
    if (v <= 0) v += n;
    if (auto* audio = presentation::AudioManager::single) audio->PlayClick();
    if (v > n) v -= n;
    // Page 3 of 5 gives 2 / 4 = 0.5; a single page stays at 0, which avoids dividing by zero.
    mTargetValue = n > 1 ? float(v - 1) / float(n - 1) : 0.f;
    page = v;
    MarkDots();
    mNeedMove = true;
}

void SliderControl::JumpTo(int v) {
    const int n = pageCount();
    if (n <= 0) return;
    page = std::clamp(v, 1, n);
    mTargetValue = nowvalue = n > 1 ? float(page - 1) / float(n - 1) : 0.f;
    mNeedMove = false;
    SetValue(mTargetValue);
    MarkDots();
}

void SliderControl::MarkDots() {
    for (size_t i = 0; i < buttonImgs.size(); ++i) {
        engine::Image* dot = buttonImgs[i];
        if (!dot) continue;
        dot->sprite = int(i) == page - 1 ? button_nowPage : button_normal;
        // Each dot at its sprite's own size.
        if (auto size = platform::SpriteSize(dot->sprite)) dot->node()->SetSize(*size);
    }
}

void SliderControl::OnUpdate(float dt) {
    if (!mNeedMove) return;
    float v = value();
    if (std::fabs(v - mTargetValue) < 0.001f) {
        // Close enough to snap, which ends the smoothing on the exact page value.
        SetValue(mTargetValue);
        mNeedMove = false;
        return;
    }
    SetValue(engine::SmoothDamp(v, mTargetValue, mMoveSpeed, 0.15f, dt));
}

}  // namespace effects
