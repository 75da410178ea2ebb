#pragma once
// Tween shortcuts for nodes and UI components, on the running engine's manager.
// Each tween is linked to what it animates and dies silently with it. The
// target (for KillTweens / IsTweening) is the node for the node shortcuts and
// the component for the graphic and canvas-group ones.
#include "engine/Tween.h"

namespace engine {

class Graphic;
class Image;
class CanvasGroup;

// World position (screen pixels, y up).
Tween DOMove(Node* n, Vec2 world, float duration);
Tween DOMoveX(Node* n, float x, float duration);
Tween DOMoveY(Node* n, float y, float duration);
// Local position (the anchored position; z kept).
Tween DOLocalMove(Node* n, Vec3 local, float duration);
Tween DOLocalMoveX(Node* n, float x, float duration);
Tween DOLocalMoveY(Node* n, float y, float duration);
inline Tween DOAnchorPos(Node* n, Vec2 p, float duration) {
    return DOLocalMove(n, Vec3(p.x, p.y, n ? n->localPosition.z : 0), duration);
}
inline Tween DOAnchorPosX(Node* n, float x, float duration) { return DOLocalMoveX(n, x, duration); }
inline Tween DOAnchorPosY(Node* n, float y, float duration) { return DOLocalMoveY(n, y, duration); }

Tween DOScale(Node* n, float uniform, float duration);
Tween DOScale(Node* n, Vec2 scale, float duration);
Tween DOScaleX(Node* n, float x, float duration);
Tween DOScaleY(Node* n, float y, float duration);
// The z rotation in degrees.
Tween DORotate(Node* n, float z, float duration, RotateMode mode = RotateMode::Fast);
inline Tween DOLocalRotate(Node* n, float z, float duration, RotateMode mode = RotateMode::Fast) {
    return DORotate(n, z, duration, mode);
}
Tween DOSizeDelta(Node* n, Vec2 size, float duration);

// Punches: out by `punch`, back and forth, ending where they began.
Tween DOPunchScale(Node* n, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Node* n, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);

// Image, Text and every other graphic.
Tween DOFade(Graphic* g, float alpha, float duration);
Tween DOColor(Graphic* g, Color color, float duration);
Tween DOFillAmount(Image* img, float amount, float duration);
Tween DOFade(CanvasGroup* group, float alpha, float duration);

// Kills the tweens of a node and, with `components`, those of its components.
int KillNodeTweens(Node* n, bool complete = false, bool components = true);

}  // namespace engine
