/*
 * Zooms and pans picture content while keeping its edges from coming inside a fixed window. Each
 * frame OnUpdate takes the touch or the desktop path, which notes the content's corners and then
 * asks for a zoom or a move. Gestures go through the shared controller when there is one, and it
 * repeats the call on its targets. The scale is set before the move, because Move clamps against
 * the corners as they stand at that moment.
 */
#include "play/PictureScale.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "play/PlayLinks.h"

namespace play {
namespace {

// A missing marker reads as the origin instead of crashing the caller.
engine::Vec2 W(const engine::Node* n) { return n ? n->worldPosition() : engine::Vec2{}; }

constexpr float kTouchEps = 0.0001f;

}  // namespace

void PictureScale::Enlarge(float scl) {
    scl = std::min(scl, maxScale);
    node()->localScale = {scl, scl};
    // Move refuses to pan at scale 1, so content left off centre has to be put back on the frame
    // here.
    if (scl <= 1) {
        if (frame) node()->SetWorldPosition(frame->worldPosition());
        node()->localScale = {1, 1};
    }
}

// World y points up. Each clamp stops a content edge from crossing inside its window edge: with
// the window's left at 100, the content's left at 40 and dx 90, the edge would reach 130, so dx
// becomes 60.
void PictureScale::Move(engine::Vec2 delta) {
    if (scale() <= 1) return;
    float dx = delta.x, dy = delta.y;
    engine::Vec2 fLU = W(frameLeftUp), fBR = W(frameBottomRight), lu = W(leftUp), rb = W(rightBottom);
    if (lu.y + dy < fLU.y) dy = fLU.y - lu.y;
    if (rb.y + dy > fBR.y) dy = fBR.y - rb.y;
    if (lu.x + dx > fLU.x) dx = fLU.x - lu.x;
    if (rb.x + dx < fBR.x) dx = fBR.x - rb.x;
    // An edge already flush with the window drops what is left of an inward move, so float residue
    // from the clamps does not creep in.
    if ((std::fabs(lu.x - fLU.x) < kTouchEps && dx > 0) || (std::fabs(rb.x - fBR.x) < kTouchEps && dx < 0)) dx = 0;
    if ((std::fabs(lu.y - fLU.y) < kTouchEps && dy < 0) || (std::fabs(rb.y - fBR.y) < kTouchEps && dy > 0)) dy = 0;
    node()->SetWorldPosition(node()->worldPosition() + engine::Vec2{dx, dy});
    localPos = node()->localPosition;
}

void PictureScale::ResetScale() {
    // A running tween would go on writing the node and undo the reset.
    smoothMove_.Kill();
    smoothScale_.Kill();
    node()->localScale = {1, 1};
    node()->localPosition = engine::Vec3(0, 0, 0);
}

void PictureScale::RescaleSmooth() {
    smoothMove_.Kill();
    smoothScale_.Kill();
    smoothMove_ = engine::DOLocalMove(node(), engine::Vec3(0, 0, 0), 0.2f);
    smoothScale_ = engine::DOScale(node(), 1.f, 0.2f);
}

bool PictureScale::beTarget(engine::Vec2 p) const {
    engine::Vec2 lu = W(frameLeftUp), br = W(frameBottomRight);
    return lu.x <= p.x && p.x <= br.x && br.y <= p.y && p.y <= lu.y;
}

float PictureScale::lenth2Point(engine::Vec2 a, engine::Vec2 b) { return engine::Vec2::Distance(a, b); }

void PictureScale::ZoomAbout(float ratio, engine::Vec2 c, engine::Vec2 extra) {
    float cur = scale();
    float s = ratio * cur;
    // The ratio is recomputed with the capped scale so the move below matches the zoom really
    // applied: at scale 2, ratio 1.5 asks for 3, is held to 2.5, and the ratio becomes 1.25.
    if (s >= maxScale) {
        ratio = maxScale / cur;
        s = maxScale;
    } else if (s <= 1) {
        ratio = 1 / cur;
        s = 1;
    }
    if (scaleCtrl) scaleCtrl->Enlarge(s);
    else Enlarge(s);
    engine::Vec2 pivot = c;
    // Shrinking about the fingers would pull a flush edge into the window, so the pivot shifts to
    // that window edge. The test needs the corners noted before Enlarge, as the live ones have
    // already changed.
    if (ratio < 1) {
        engine::Vec2 fLU = W(frameLeftUp), fBR = W(frameBottomRight);
        if (old_rightBottom.x <= fBR.x) pivot.x = fBR.x;
        else if (old_leftUp.x >= fLU.x) pivot.x = fLU.x;
        if (old_rightBottom.y >= fBR.y) pivot.y = fBR.y;
        else if (old_leftUp.y <= fLU.y) pivot.y = fLU.y;
    }
    engine::Vec2 q = node()->worldPosition();
    // Keeps the pivot still on screen. With q 100, pivot 140 and ratio 1.5 the move is -20: the
    // centre lands on 80, and the point once 40 away is now 60 away, again at 140.
    engine::Vec2 move = extra + (pivot - q) * (1 - ratio);
    if (scaleCtrl) scaleCtrl->Move(move);
    else Move(move);
}

void PictureScale::OnUpdate(float) {
    if (!enable) return;
    engine::Engine* eng = node()->engine();
    if (!eng) return;
    const auto& in = eng->input;
    if (in.touchCount() <= 1) PicScaleCtrl::scaling = false;
    if (in.touchCount() > 0) TouchFrame();
    else DesktopFrame();
}

void PictureScale::TouchFrame() {
    const auto& in = node()->engine()->input;
    old_leftUp = engine::Vec3(W(leftUp));
    old_rightBottom = engine::Vec3(W(rightBottom));
    if (in.touchCount() == 1) {
        const engine::Touch& t = in.GetTouch(0);
        if (t.phase != engine::TouchPhase::Moved) return;
        if (scale() < 1 || !beTarget(t.position)) return;
        if (t.deltaPosition.Length() < 3) return;
        if (scaleCtrl) scaleCtrl->Move(t.deltaPosition);
        return;
    }
    if (in.touchCount() != 2) return;
    const engine::Touch& a = in.GetTouch(0);
    const engine::Touch& b = in.GetTouch(1);
    // A new finger restarts the baseline; otherwise the first ratio would be measured against the
    // previous pinch.
    if (a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began) {
        oldFingerPosition1 = a.position;
        oldFingerPosition2 = b.position;
    }
    if (a.phase != engine::TouchPhase::Moved && b.phase != engine::TouchPhase::Moved) return;
    engine::Vec2 c = (a.position + b.position) / 2;
    if (!beTarget(c)) return;
    float before = lenth2Point(oldFingerPosition1, oldFingerPosition2);
    // Coinciding fingers give no distance to divide by, so this frame only sets a new baseline.
    if (before <= 0) {
        oldFingerPosition1 = a.position;
        oldFingerPosition2 = b.position;
        return;
    }
    float ratio = lenth2Point(a.position, b.position) / before;
    ZoomAbout(ratio, c, (a.deltaPosition + b.deltaPosition) / 2);
    // ZoomAbout multiplies the current scale, so each ratio must cover one step and not the whole
    // pinch.
    oldFingerPosition1 = a.position;
    oldFingerPosition2 = b.position;
}

void PictureScale::DesktopFrame() {
    const auto& in = node()->engine()->input;
    bool anyKey = in.GetKey(engine::Key::Left) || in.GetKey(engine::Key::Right) || in.GetKey(engine::Key::Up) ||
                  in.GetKey(engine::Key::Down);
    float wheel = in.mouseScrollDelta();
    if (!anyKey && !in.GetMouseButton(0) && !in.GetMouseButtonUp(0) && wheel == 0) {
        mouseDragging_ = false;
        return;
    }
    old_leftUp = engine::Vec3(W(leftUp));
    old_rightBottom = engine::Vec3(W(rightBottom));
    if (anyKey && scale() >= 1) {
        engine::Vec2 d;
        if (in.GetKey(engine::Key::Left)) d.x -= kArrowPan;
        if (in.GetKey(engine::Key::Right)) d.x += kArrowPan;
        if (in.GetKey(engine::Key::Up)) d.y += kArrowPan;
        if (in.GetKey(engine::Key::Down)) d.y -= kArrowPan;
        // Called on this picture alone, since each PictureScale reads the keys in its own update;
        // going through the controller would repeat the pan per target.
        Move(d);
    }
    engine::Vec2 mouse = in.mousePosition();
    if (in.GetMouseButtonDown(0)) {
        mouseDragging_ = beTarget(mouse);
        last_center = engine::Vec3(mouse);
    } else if (in.GetMouseButton(0) && mouseDragging_) {
        engine::Vec2 d = mouse - last_center.xy();
        // last_center advances only when a pan is made, so slow drags add up: two steps of 2
        // pixels pan by 4.
        if (d.Length() >= 3) {
            if (scaleCtrl) scaleCtrl->Move(d);
            last_center = engine::Vec3(mouse);
        }
    }
    if (!in.GetMouseButton(0)) mouseDragging_ = false;
    if (wheel != 0 && beTarget(mouse)) {
        ZoomAbout(1 + wheel * kWheelPerNotch, mouse, {});
    } else if (wheel == 0) {
        PicScaleCtrl::scaling = false;
    }
}

void PicScaleCtrl::Enlarge(float scl) {
    if (links::PicGuideState()) return;
    if (scl - 1 > 0.05f) links::SetScalingRemind(false);
    for (PictureScale* t : targets)
        if (t) t->Enlarge(scl);
    picScale = scl;
    scaling = true;
}

void PicScaleCtrl::Move(engine::Vec2 delta) {
    for (PictureScale* t : targets)
        if (t) t->Move(delta);
}

void ResetScaleButton::OnClick() {
    for (PictureScale* p : {pictureScale1, pictureScale2})
        if (p) p->ResetScale();
}

void ResetScaleButton::OnUpdate(float) {
    if (!pictureScale1) return;
    // Shrinks the button to nothing without deactivating its node; the 1.001 threshold absorbs
    // float error around scale 1.
    float s = pictureScale1->scale() < 1.001f ? 0.f : 1.f;
    node()->localScale = {s, s};
}

}  // namespace play
