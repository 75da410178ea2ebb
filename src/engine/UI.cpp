/*
 * Turns pointer events and frame updates into UI state, and that state into tints, handle anchors
 * and child positions. Alpha and interactability are not cached: each query walks from the node up
 * through its canvas groups. Scrolling keeps no position of its own; it is read from and written
 * to the content's localPosition, and the scrollbars are set from it afterwards. Toggles and
 * groups point at each other, so both unlink when destroyed.
 */
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

// Multiplies in the enabled groups from the node itself upwards: a colour alpha of 0.5 under
// groups of 0.8 and 0.5 gives 0.2. A group with ignoreParentGroups still counts itself, then ends
// the walk.
float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Node* n = node(); n; n = n->parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

// --------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Node* n = node(); n; n = n->parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    onDown.Invoke();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Only an accepted press is released. Interactability is not asked again, so a control
    // disabled while held still fires onUp.
    if (!pressed_) return;
    pressed_ = false;
    onUp.Invoke();
}

void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::OnUpdate(float) {
    if (!tint) return;
    Graphic* g = targetGraphic ? targetGraphic : GetComponent<Graphic>();
    if (!g) return;
    Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    // The graphic keeps its own alpha, so the tint does not overwrite a running fade.
    g->color = Color(c.r, c.g, c.b, g->color.a);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnSubmit() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

// ------------------------------------------------------------------ Toggle

void Toggle::SetIsOn(bool on, bool notify) {
    if (group_ && !on && isOn_ && !group_->allowSwitchOff) {
        // A group without switch-off keeps one on: only another toggle turns it off.
        bool another = false;
        for (Toggle* t : group_->toggles())
            if (t != this && t->isOn_) another = true;
        if (!another) return;
    }
    if (isOn_ == on) return;
    // Set before anyone is told. With A on and B clicked in one group, B is already on when
    // NotifyOn switches A off, and A's listeners hear false before B's hear true.
    isOn_ = on;
    if (graphic) graphic->SetActive(on);
    if (on && group_) group_->NotifyOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        if (isOn_) g->NotifyOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
    group_ = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyOn(Toggle* on) {
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->isOn()) {
            // Turn the others off even when switch-off is not allowed.
            bool saved = allowSwitchOff;
            allowSwitchOff = true;
            t->SetIsOn(false);
            allowSwitchOff = saved;
        }
}

bool ToggleGroup::AnyOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::OnDestroy() {
    // SetGroup(nullptr) calls Unregister, which erases from toggles_, so the loop needs a copy.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->SetGroup(nullptr);
}

// ---------------------------------------------------------------- Scrollbar

void Scrollbar::SetValue(float v, bool notify) {
    v = Clamp01(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    Vec2 local = node()->WorldToLocal(e.position);
    Rect r = node()->rect();
    // The pointer's share of the track: 50 units into a 200 wide one gives 0.25. The floor of 1
    // avoids dividing by an empty rect.
    float t = direction == Direction::LeftToRight ? (local.x - r.x) / std::max(1.f, r.w)
                                                  : (local.y - r.y) / std::max(1.f, r.h);
    if (direction == Direction::TopToBottom) t = 1 - t;
    SetValue(t);
}

void Scrollbar::OnUpdate(float dt) {
    Selectable::OnUpdate(dt);
    if (!handle) return;
    float s = std::clamp(size, 0.f, 1.f);
    float v = direction == Direction::TopToBottom ? 1 - value_ : value_;
    // The handle travels over the part of the track it leaves free: with size 0.2, value 0.5
    // covers 0.4 to 0.6 and value 1 covers 0.8 to 1.
    float lo = v * (1 - s);
    if (direction == Direction::LeftToRight) {
        handle->anchorMin = {lo, 0};
        handle->anchorMax = {lo + s, 1};
    } else {
        handle->anchorMin = {0, lo};
        handle->anchorMax = {1, lo + s};
    }
    handle->sizeDelta = {0, 0};
    handle->localPosition = {};
}

// --------------------------------------------------------------- ScrollRect

Vec2 ScrollRect::Overflow() const {
    Node* vp = viewport ? viewport : node();
    if (!content) return {};
    Vec2 c = content->size(), v = vp->size();
    return {std::max(0.f, c.x - v.x), std::max(0.f, c.y - v.y)};
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    Node* vp = viewport ? viewport : node();
    Vec2 over = Overflow();
    Rect vr = vp->rect();
    // Content bounds in the viewport's space.
    Affine toVp = vp->WorldMatrix().Inverse() * content->WorldMatrix();
    Rect cr = content->rect();
    Vec2 cmin = toVp.Apply(cr.Min());
    Vec2 out;
    // Measured at the content's lower left corner: viewport bottom -150, content bottom -350 and
    // overflow 200 give 1, the top. An axis without overflow gets a fixed value instead of a
    // division by zero.
    out.x = over.x > 0 ? Clamp01((vr.x - cmin.x) / over.x) : 0;
    // 1 at the top: the content's bottom `over` below the viewport's bottom.
    out.y = over.y > 0 ? Clamp01((vr.y - cmin.y) / over.y) : 1;
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Node* vp = viewport ? viewport : node();
    Vec2 over = Overflow();
    Rect vr = vp->rect();
    Affine toVp = vp->WorldMatrix().Inverse() * content->WorldMatrix();
    Vec2 cmin = toVp.Apply(content->rect().Min());
    // Moves by the gap between where the corner should be and where it is. The gap is in viewport
    // units, so the content's parent must not be scaled or rotated against the viewport.
    if (horizontal && over.x > 0) content->localPosition.x += (vr.x - Clamp01(p.x) * over.x) - cmin.x;
    if (vertical && over.y > 0) content->localPosition.y += (vr.y - Clamp01(p.y) * over.y) - cmin.y;
    SyncBars();
}

void ScrollRect::Clamp() {
    Vec2 n = normalizedPosition();
    Vec2 before = n;
    SetNormalizedPosition({Clamp01(n.x), Clamp01(n.y)});
    // Keep the content inside the allowed range (also when it sits outside).
    if (!content) return;
    Node* vp = viewport ? viewport : node();
    Vec2 over = Overflow();
    Rect vr = vp->rect();
    Affine toVp = vp->WorldMatrix().Inverse() * content->WorldMatrix();
    Rect cr = content->rect();
    Vec2 cmin = toVp.Apply(cr.Min());
    if (vertical) {
        // With the viewport's bottom at -150 and an overflow of 200, the range is -350 to -150.
        // Overflow is never negative, so lo cannot pass hi, as std::clamp requires.
        float lo = vr.y - over.y, hi = vr.y;  // allowed cmin.y
        float target = std::clamp(cmin.y, lo, hi);
        content->localPosition.y += target - cmin.y;
    }
    if (horizontal) {
        float lo = vr.x - over.x, hi = vr.x;
        float target = std::clamp(cmin.x, lo, hi);
        content->localPosition.x += target - cmin.x;
    }
    (void)before;
}

void ScrollRect::SyncBars() {
    Vec2 n = normalizedPosition();
    // Set without notifying, or a bar listener that scrolls this rect would be called back by its
    // own change.
    if (verticalScrollbar) verticalScrollbar->SetValue(n.y, false);
    if (horizontalScrollbar) horizontalScrollbar->SetValue(n.x, false);
    onValueChanged.Invoke(n);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity = {};
    dragStartContent = content->localPosition.xy();
    dragStartPointer = (viewport ? viewport : node())->WorldToLocal(e.position);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vec2 p = (viewport ? viewport : node())->WorldToLocal(e.position);
    Vec2 d = p - dragStartPointer;
    Vec2 before = content->localPosition.xy();
    // Placed from the drag's start, not step by step: a pointer that overshoots an end by 50 units
    // must come back those 50 before the content moves again.
    if (horizontal) content->localPosition.x = dragStartContent.x + d.x;
    if (vertical) content->localPosition.y = dragStartContent.y + d.y;
    Clamp();
    float dt = Engine::current() ? std::max(1e-4f, Engine::current()->time.unscaledDeltaTime) : 1.f / 60;
    // Taken after Clamp, so pushing against an end adds no speed. The average smooths jumps: 10
    // units in 0.02 s is 500 a second, taking velocity from 0 to 250.
    Vec2 moved = content->localPosition.xy() - before;
    velocity = Vec2::Lerp(velocity, moved / dt, 0.5f);
    SyncBars();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData&, float wheel) {
    if (!content) return;
    if (vertical) content->localPosition.y -= wheel * scrollSensitivity;
    else if (horizontal) content->localPosition.x += wheel * scrollSensitivity;
    Clamp();
    SyncBars();
}

void ScrollRect::OnLateUpdate(float) {
    if (!content) return;
    float dt = Engine::current() ? Engine::current()->time.unscaledDeltaTime : 1.f / 60;
    if (!dragging_ && inertia && (std::fabs(velocity.x) > 1 || std::fabs(velocity.y) > 1)) {
        Vec2 before = content->localPosition.xy();
        if (horizontal) content->localPosition.x += velocity.x * dt;
        if (vertical) content->localPosition.y += velocity.y * dt;
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // 0.135 takes 500 to 67.5.
        velocity = velocity * std::pow(decelerationRate, dt);
        Clamp();
        // The step came to nothing, as at an end, so the glide stops.
        if (content->localPosition.xy() == before) velocity = {};
        SyncBars();
    } else if (!dragging_) {
        velocity = {};
    }
}

// --------------------------------------------------------------- GridLayout

void GridLayout::Layout() {
    Node* n = node();
    Vec2 s = n->size();
    int cols = columns;
    // One spacing is added because the last column needs none: width 320, padding 10, cells of 100
    // and spacing 10 give 320 / 110, so 2 columns; 3 would need 330.
    if (cols <= 0) cols = std::max(1, int((s.x - paddingLeft + spacing.x) / std::max(1.f, cellSize.x + spacing.x)));
    int i = 0;
    for (auto& c : n->children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        int col = i % cols, row = i / cols;
        c->anchorMin = c->anchorMax = {0, 1};
        c->pivot = {0.5f, 0.5f};
        c->sizeDelta = cellSize;
        // Offsets run from the parent's upper left corner to the cell's centre. With 3 columns,
        // cells of 100, spacing 10 and no padding, i = 4 lands at (160, -160).
        c->localPosition.x = paddingLeft + col * (cellSize.x + spacing.x) + cellSize.x / 2;
        c->localPosition.y = -(paddingTop + row * (cellSize.y + spacing.y) + cellSize.y / 2);
        ++i;
    }
    if (resizeToFit) {
        // Rounds up: 7 children in 3 columns make 3 rows. The width stays as it was, so fitting
        // the height does not change the column count.
        int rows = (i + cols - 1) / cols;
        float h = paddingTop + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        n->SetSize({s.x, h});
    }
}

}  // namespace engine
