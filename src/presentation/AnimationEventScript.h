#pragma once
// AnimationEventScript: puts three timed events on a panel's opening clip (at
// its start, half way and end) and tells the panel when the clip has ended.
// When the panel is hidden the clip is rewound to its first frame, so the
// next showing starts from the beginning.
#include <functional>
#include <memory>

#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/UI.h"

namespace presentation {

class AnimationEventScript : public engine::Behaviour {
public:
    std::shared_ptr<engine::AnimationClip> clip;
    engine::Animation* animation = nullptr;
    engine::Signal<> onAnimationEnd;
    engine::AnimationState* state = nullptr;

    void OnCreate() override;
    void OnHide() override;
    void OnDestroy() override;

    void Play();
    float GetAnimationLength() const;
    void ResetState();

    void StartEvent();
    void HalfEvent();
    void EndEvent();

private:
    std::function<void(const std::string&)> previousHandler_;
    engine::LifeWeak animationLife_;
    bool Alive() const { return animation && !animationLife_.expired(); }
};

}  // namespace presentation
