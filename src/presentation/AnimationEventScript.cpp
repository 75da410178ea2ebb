/*
 * Puts timed events on the clip of the node's animation component and turns the last one into the
 * onAnimationEnd signal. OnCreate adds the events and sets a handler that passes names it does not
 * know to the earlier handler. Hiding rewinds the clip, and destruction takes the handler off
 * again.
 */
#include "presentation/AnimationEventScript.h"

#include "engine/Log.h"

namespace presentation {

void AnimationEventScript::OnCreate() {
    animation = GetComponent<engine::Animation>();
    if (!animation) {
        engine::LogWarning("AnimationEventScript: no animation on " + node()->name);
        return;
    }
    animationLife_ = animation->life();
    clip = animation->clip;
    state = animation->defaultState();
    if (!clip) return;
    float length = clip->Length();
    // A clip of length 2 gets its events at 0, 1 and 2.
    clip->AddEvent({0, "StartEvent"});
    clip->AddEvent({length / 2, "HalfEvent"});
    clip->AddEvent({length, "EndEvent"});
    // Other events on the clip still reach whoever handled them before.
    previousHandler_ = animation->eventHandler;
    animation->eventHandler = [this](const std::string& fn) {
        if (fn == "StartEvent") StartEvent();
        else if (fn == "HalfEvent") HalfEvent();
        else if (fn == "EndEvent") EndEvent();
        else if (previousHandler_) previousHandler_(fn);
    };
}

float AnimationEventScript::GetAnimationLength() const { return clip ? clip->Length() : 0.f; }

void AnimationEventScript::Play() {
    if (!Alive() || !state) return;
    if (!state->enabled) {
        engine::Log("开启动画");
        state->enabled = true;
    }
    animation->Play(state->name);
}

void AnimationEventScript::StartEvent() { engine::Log("开始播放动画"); }
void AnimationEventScript::HalfEvent() { engine::Log("动画播放了一半"); }

void AnimationEventScript::EndEvent() {
    engine::Log("播放动画完毕");
    onAnimationEnd.Invoke();
}

void AnimationEventScript::ResetState() {
    if (!Alive() || !state) return;
    animation->Play(state->name);
    // The state is set to time 0 and sampled while it is still enabled; disabling comes last, and
    // Play enables it again.
    state->SetTime(0);
    animation->Sample();
    state->enabled = false;
}

void AnimationEventScript::OnHide() { ResetState(); }

void AnimationEventScript::OnDestroy() {
    if (clip) clip->ClearEvents();
    // The handler captures this, so it must not outlive the component.
    if (Alive()) animation->eventHandler = previousHandler_;
    engine::Log("清除所有事件");
}

}  // namespace presentation
