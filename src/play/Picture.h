#pragma once
// One of the two pictures of the play screen: the image, its difference
// marks, and the touch handling that tells a find from a wrong tap.
#include <memory>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "play/WrongMark.h"
#include "state/WebpResources.h"

namespace play {

class Difference;
class PictureScale;
class RightMark;

class Picture : public engine::Behaviour,
                public engine::IPointerDownHandler,
                public engine::IPointerExitHandler,
                public engine::IPointerClickHandler {
public:
    PictureScale* pictureScale = nullptr;
    engine::Image* picture = nullptr;
    engine::Vec2 designSize{921, 614};
    std::vector<Difference*> differences;
    std::vector<RightMark*> rightMark;
    bool beTouch = false;
    WrongMarkTemplate wrongMark;
    engine::Vec2 downPos, newPos;
    // The picture on show (kept alive while shown).
    state::PicturePtr source;

    // Shows this picture stretched over designSize; a missing one leaves the
    // image blank (logged) and the marks still work.
    void SetPicture(const state::PicturePtr& pic);
    // Lets the picture go (covered by a panel) until the next SetPicture:
    // a plain white card, as the frame it sits in, shows meanwhile.
    void ClearPicture();
    void SetRightMark(const std::vector<engine::Vec2>& unitPosition, const std::vector<engine::Vec2>& unitSize,
                      const std::vector<float>& angle);
    void SetDifferent();
    void SetType(const std::vector<int>& markType);
    void BeFound(int idx);
    void OnClick();
    void MinusTime(float time);
    void WrongTouch();
    void OnSuccess();
    engine::Routine SuccessAnim();

    void OnUpdate(float dt) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace play
