#pragma once
// Turns a horizontal scroll view into pages with page dots: a drag past a
// seventh of a page turns the page, shorter ones spring back, and the pages
// wrap round at both ends.
#include <string>
#include <vector>

#include "engine/UI.h"

namespace effects {

class SliderControl : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Scrollbar* m_Scrollbar = nullptr;
    engine::ScrollRect* m_ScrollRect = nullptr;
    std::vector<engine::Image*> buttonImgs;  // one dot per page
    std::string button_normal, button_nowPage;
    int page = 1;
    float mTargetValue = 0;
    float nowvalue = 0;
    bool mNeedMove = false;
    float mMoveSpeed = 0;

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnPointerDown(engine::PointerEventData&) override { PointerDown(); }
    void OnPointerUp(engine::PointerEventData&) override { PointerUp(); }
    // The same, for a scroll view that forwards its pointer events.
    void PointerDown();
    void PointerUp();

    void OnButtonClick(int value);
    void OnLeftClick() { OnButtonClick(page - 1); }
    void OnRightClick() { OnButtonClick(page + 1); }
    // Shows page `value` at once: no glide, no sound (a view opened again).
    void JumpTo(int value);

    float value() const;
    void SetValue(float v);
    int pageCount() const { return int(buttonImgs.size()); }

private:
    void MarkDots();
};

// On a scroll view whose pages hold buttons: the buttons take the pointer's
// down and up, so the drag's start and end stand in for them.
class SliderDragForward : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    SliderControl* slider = nullptr;
    void OnBeginDrag(engine::PointerEventData&) override {
        if (slider) slider->PointerDown();
    }
    void OnEndDrag(engine::PointerEventData&) override {
        if (slider) slider->PointerUp();
    }
};

}  // namespace effects
