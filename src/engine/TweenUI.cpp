/*
 * Builds ready-made tweens for nodes, graphics, images and canvas groups by pairing a getter and a
 * setter on one property. Each builder first rejects a null object, then hands the pair to To(),
 * or straight to the current manager for angles and punches. The lambdas hold raw pointers, so a
 * tween has to be linked to its object and end with it. The object also serves as the kill target,
 * which KillNodeTweens relies on to find these tweens again.
 */
#include "engine/TweenUI.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/UI.h"

namespace engine {

namespace {
// Returns true after logging when the pointer is null. Callers then return an empty handle, so
// chained setters do nothing instead of crashing.
bool Missing(const void* p) {
    if (p) return false;
    LogError("Tween: no object to animate");
    return true;
}
}  // namespace

Tween DOMove(Node* n, Vec2 world, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->worldPosition(); }, [n](Vec2 v) { n->SetWorldPosition(v); }, world, duration);
}

// Reads y afresh on every step, so a DOMoveY or other vertical movement can run at the same time
// without being undone.
Tween DOMoveX(Node* n, float x, float duration) {
    if (Missing(n)) return {};
    return To(
        n, [n] { return n->worldPosition().x; },
        [n](float v) { n->SetWorldPosition({v, n->worldPosition().y}); }, x, duration);
}

Tween DOMoveY(Node* n, float y, float duration) {
    if (Missing(n)) return {};
    return To(
        n, [n] { return n->worldPosition().y; },
        [n](float v) { n->SetWorldPosition({n->worldPosition().x, v}); }, y, duration);
}

Tween DOLocalMove(Node* n, Vec3 local, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->localPosition; }, [n](Vec3 v) { n->localPosition = v; }, local, duration);
}

Tween DOLocalMoveX(Node* n, float x, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->localPosition.x; }, [n](float v) { n->localPosition.x = v; }, x, duration);
}

Tween DOLocalMoveY(Node* n, float y, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->localPosition.y; }, [n](float v) { n->localPosition.y = v; }, y, duration);
}

Tween DOScale(Node* n, float uniform, float duration) { return DOScale(n, Vec2{uniform, uniform}, duration); }

Tween DOScale(Node* n, Vec2 scale, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->localScale; }, [n](Vec2 v) { n->localScale = v; }, scale, duration);
}

Tween DOScaleX(Node* n, float x, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->localScale.x; }, [n](float v) { n->localScale.x = v; }, x, duration);
}

Tween DOScaleY(Node* n, float y, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->localScale.y; }, [n](float v) { n->localScale.y = v; }, y, duration);
}

// ToAngle takes no owner, so link and target are set by hand; without the target, KillTweens(n)
// would miss this tween. In Fast mode, going from 350 to 10 turns 20 degrees forward, not 340
// back.
Tween DORotate(Node* n, float z, float duration, RotateMode mode) {
    if (Missing(n)) return {};
    auto* m = CurrentTweens();
    if (!m) return {};
    return m->ToAngle([n] { return n->localRotation; }, [n](float v) { n->localRotation = v; }, z, duration, mode)
        .SetLink(n)
        .SetTarget(n);
}

Tween DOSizeDelta(Node* n, Vec2 size, float duration) {
    if (Missing(n)) return {};
    return To(n, [n] { return n->sizeDelta; }, [n](Vec2 v) { n->sizeDelta = v; }, size, duration);
}

// `punch` is an offset, not a final scale: from 1, a punch of 0.2 swings out towards 1.2 and
// settles back on 1.
Tween DOPunchScale(Node* n, Vec2 punch, float duration, int vibrato, float elasticity) {
    if (Missing(n)) return {};
    auto* m = CurrentTweens();
    if (!m) return {};
    return m->Punch([n] { return n->localScale; }, [n](Vec2 v) { n->localScale = v; }, punch, duration, vibrato,
                    elasticity)
        .SetLink(n)
        .SetTarget(n);
}

Tween DOPunchPosition(Node* n, Vec2 punch, float duration, int vibrato, float elasticity) {
    if (Missing(n)) return {};
    auto* m = CurrentTweens();
    if (!m) return {};
    // Only x and y are shaken; z is read live in the setter, so a change to depth during the punch
    // is kept.
    return m->Punch([n] { return n->localPosition.xy(); },
                    [n](Vec2 v) { n->localPosition = Vec3(v.x, v.y, n->localPosition.z); }, punch, duration,
                    vibrato, elasticity)
        .SetLink(n)
        .SetTarget(n);
}

Tween DOFade(Graphic* g, float alpha, float duration) {
    if (Missing(g)) return {};
    return To(g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration);
}

// Writes all four channels, so it competes with a DOFade running on the same graphic.
Tween DOColor(Graphic* g, Color color, float duration) {
    if (Missing(g)) return {};
    return To(g, [g] { return g->color; }, [g](Color v) { g->color = v; }, color, duration);
}

Tween DOFillAmount(Image* img, float amount, float duration) {
    if (Missing(img)) return {};
    // The clamp holds back eases that overshoot and ends outside 0..1. A linear run from 0 to 1.5
    // over 3 seconds is full at 2 seconds and then stays at 1.
    return To(
        img, [img] { return img->fillAmount; }, [img](float v) { img->fillAmount = std::clamp(v, 0.f, 1.f); },
        amount, duration);
}

Tween DOFade(CanvasGroup* group, float alpha, float duration) {
    if (Missing(group)) return {};
    return To(group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, alpha, duration);
}

int KillNodeTweens(Node* n, bool complete, bool components) {
    if (!n) return 0;
    int killed = KillTweens(n, complete);
    // Fades, colours and fills are targeted at the component, so killing by node alone leaves them
    // running.
    if (components)
        for (auto& b : n->behaviours()) killed += KillTweens(b.get(), complete);
    return killed;
}

}  // namespace engine
