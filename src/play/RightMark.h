#pragma once
// One difference mark on a picture: the outline that draws itself in when the
// difference is found, the hint flash, and the touch area that takes taps.
#include <array>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "play/MarkType.h"

namespace play {

class Picture;

// What the found particle looks like, and the layer it flies on (it must not
// be clipped by the picture's window on its way to the counter).
struct LiziTemplate {
    std::string sprite = "UI/Common/particle_star.png";
    engine::Vec2 size{90, 90};
    engine::Color color{1, 0.93f, 0.45f, 1};
    engine::Node* layer = nullptr;  // null: the mark itself
};

class RightMark : public engine::Behaviour {
public:
    int index = 0;
    engine::Image* mark = nullptr;
    engine::Image* rectMask = nullptr;  // its fill reveals the mark
    engine::Image* hintMark = nullptr;
    engine::Image* touchArea = nullptr;
    bool ishint = false;
    bool beClicked = false;
    bool hasShow = false;
    LiziTemplate lizi;
    engine::Vec2 designSize{921, 614};
    engine::Vec2 unitPos;
    float width = 0, height = 0, angle = 0;
    int markType = 0;
    std::array<std::string, kMarkTypeCount> markSprites;
    engine::Tween tween;
    bool beTouch = false;

    void OnCreate() override;
    void OnLateUpdate(float dt) override;

    void SetLocalPosAndSizeWithUnit(engine::Vec2 unitPosition, engine::Vec2 unitSize, float angleDeg,
                                    engine::Vec2 design);
    void SetLocalPosAndSize(engine::Vec2 pos, engine::Vec2 size);
    void SetMarkType(int type);
    void HideRightMark();
    void ShowRightMark();
    void HideHint();
    void ShowHint();
    void HintFlash();
    void Reset();
    void BeFound();
    void OnTouchAreaClick();
    void liziAnim();
    engine::Routine liziCor(int ct);
    void JumpScale();

    // The picture this mark lies on.
    Picture* picture() const;

private:
    engine::Tween fill_;
};

}  // namespace play
