#pragma once
// LoadingSceneAnim: the scene cover of the themes other than 0: a white mask
// and four corner pieces that slide in from beyond the screen corners and
// back out again. Lives on the transition object beside CutAnim.
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace presentation {

class LoadingSceneAnim : public engine::Behaviour {
public:
    engine::Node* canvas = nullptr;  // the transition canvas
    engine::Image* mask = nullptr;   // white, full screen
    engine::Node* upRight = nullptr;
    engine::Node* upLeft = nullptr;
    engine::Node* bottomRight = nullptr;
    engine::Node* bottomLeft = nullptr;
    bool showing = false;

    // Hides the mask and the four pieces.
    void Init();
    void ShowMask();
    void HideMask();
    void PlayAnim();
    void EndAnim();

    // Where a piece rests beyond its corner (its EndAnim target).
    engine::Vec2 OutsidePosition(engine::Node* piece) const;

private:
    engine::Vec2 HalfCanvas() const;
    void SlideIn(engine::Node* piece, engine::Vec2 to, float seconds);
    void SlideOut(engine::Node* piece);
    engine::Tween hide_;
};

}  // namespace presentation
