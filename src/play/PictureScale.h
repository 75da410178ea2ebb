#pragma once
// Zoom and pan of the two pictures. Each picture's content (image and marks)
// carries a PictureScale inside a fixed window; one PicScaleCtrl applies every
// zoom and move to both, so the same spot stays in view on both. Everything
// here works in world pixels (the screen's), as touches do.
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace play {

class PicScaleCtrl;

class PictureScale : public engine::Behaviour {
public:
    PicScaleCtrl* scaleCtrl = nullptr;
    bool enable = true;
    // Markers: the window's centre and corners (fixed), the content's corners.
    engine::Node* frame = nullptr;
    engine::Node* frameBottomRight = nullptr;
    engine::Node* frameLeftUp = nullptr;
    engine::Node* rightBottom = nullptr;
    engine::Node* leftUp = nullptr;
    engine::Vec2 oldFingerPosition1, oldFingerPosition2;
    engine::Vec3 old_rightBottom, old_leftUp;
    engine::Vec3 new_rightBottom, new_leftUp;
    engine::Vec3 last_center;
    static inline engine::Vec3 localPos;
    float maxScale = 2.5f;

    // One wheel notch zooms by this much (the wheel axis reads 0.1 a notch).
    static constexpr float kWheelPerNotch = 0.1f;
    static constexpr float kArrowPan = 80 * 0.2f;

    float scale() const { return node()->localScale.x; }
    void Enlarge(float scl);
    void Move(engine::Vec2 delta);
    void ResetScale();
    void RescaleSmooth();
    bool beTarget(engine::Vec2 point) const;
    static float lenth2Point(engine::Vec2 oP1, engine::Vec2 oP2);

    void OnUpdate(float dt) override;

private:
    // Zooms by ratio about a point (limits and edge pivots as for a pinch),
    // then moves by `extra` as well.
    void ZoomAbout(float ratio, engine::Vec2 pivot, engine::Vec2 extra);
    void TouchFrame();
    void DesktopFrame();
    bool mouseDragging_ = false;
    engine::Tween smoothMove_, smoothScale_;
};

class PicScaleCtrl : public engine::Behaviour {
public:
    std::vector<PictureScale*> targets;
    static inline float picScale = 1;
    static inline bool scaling = false;

    void Enlarge(float scl);
    void Move(engine::Vec2 delta);
};

class ResetScaleButton : public engine::Behaviour {
public:
    PictureScale* pictureScale1 = nullptr;
    PictureScale* pictureScale2 = nullptr;

    void OnClick();
    void OnUpdate(float dt) override;
};

}  // namespace play
