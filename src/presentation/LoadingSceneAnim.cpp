/*
 * Covers the screen with four corner pieces and a white mask, and uncovers it again. CutAnim
 * drives it: Init hides the parts, ShowMask and PlayAnim close the cover, HideMask and EndAnim
 * open it. Positions are measured from the canvas centre, with y pointing up.
 */
#include "presentation/LoadingSceneAnim.h"

namespace presentation {
namespace {
engine::CanvasGroup* Group(engine::Node* n) { return n ? n->GetComponent<engine::CanvasGroup>() : nullptr; }
}  // namespace

void LoadingSceneAnim::Init() {
    if (mask) mask->node()->SetActive(false);
    for (engine::Node* p : {upRight, upLeft, bottomRight, bottomLeft})
        if (p) p->SetActive(false);
}

engine::Vec2 LoadingSceneAnim::HalfCanvas() const {
    // Without a canvas the halves are 540 and 960.
    engine::Vec2 s = canvas ? canvas->size() : engine::Vec2{1080, 1920};
    return {s.x / 2, s.y / 2};
}

engine::Vec2 LoadingSceneAnim::OutsidePosition(engine::Node* piece) const {
    engine::Vec2 h = HalfCanvas();
    engine::Vec2 ps = piece ? piece->size() : engine::Vec2{};
    // Each piece waits its own size beyond its corner: on a 1080 by 1920 canvas, a 760 by 760
    // upper left piece goes to (-1300, 1720).
    if (piece == upLeft) return {-ps.x - h.x, h.y + ps.y};
    if (piece == bottomLeft) return {-ps.x - h.x, -ps.y - h.y};
    if (piece == upRight) return {h.x + ps.x, h.y + ps.y};
    return {h.x + ps.x, -ps.y - h.y};
}

void LoadingSceneAnim::ShowMask() {
    if (showing || !mask) return;
    showing = true;
    hide_.Kill();
    mask->node()->SetActive(true);
    mask->color = engine::Color{1, 1, 1, 0};
    engine::DOFade(mask, 1, 0.35f).SetEase(engine::Ease::OutQuad);
}

void LoadingSceneAnim::HideMask() {
    if (!mask) return;
    // Uncovering twice (the enter routine asks again when it ends) must not
    // bring the white back.
    if (!mask->node()->activeSelf() || hide_.IsActive()) return;
    // The fade-out starts from full white, however far the fade-in had come.
    mask->color = engine::Color{1, 1, 1, 1};
    engine::KillTweens(mask);
    hide_ = engine::DOFade(mask, 0, 0.35f).SetEase(engine::Ease::OutQuad).OnComplete([this] {
        showing = false;
        mask->node()->SetActive(false);
    });
}

void LoadingSceneAnim::SlideIn(engine::Node* piece, engine::Vec2 to, float seconds) {
    if (!piece) return;
    // A slide-out still running would pull the piece back and deactivate it at its end.
    engine::KillNodeTweens(piece);
    piece->SetActive(true);
    engine::DOAnchorPos(piece, to, seconds).SetEase(engine::Ease::OutQuad);
    if (auto* g = Group(piece)) {
        g->alpha = 0;
        engine::DOFade(g, 1, seconds).SetEase(engine::Ease::OutQuad);
    }
}

void LoadingSceneAnim::PlayAnim() {
    engine::Vec2 h = HalfCanvas();
    // The corners land one after another, the slowest at 0.35 s, as long as CutAnim waits after
    // calling this.
    SlideIn(upLeft, {-h.x, h.y}, 0.28f);
    SlideIn(bottomLeft, {-h.x, -h.y}, 0.33f);
    SlideIn(upRight, {h.x, h.y}, 0.31f);
    SlideIn(bottomRight, {h.x, -h.y}, 0.35f);
}

void LoadingSceneAnim::SlideOut(engine::Node* piece) {
    if (!piece) return;
    engine::KillNodeTweens(piece);
    // The piece stays active until it is outside, so the slide can be seen.
    engine::DOAnchorPos(piece, OutsidePosition(piece), 0.35f).SetEase(engine::Ease::OutQuad).OnComplete([piece] {
        piece->SetActive(false);
    });
    if (auto* g = Group(piece)) engine::DOFade(g, 0, 0.35f).SetEase(engine::Ease::OutQuad);
}

void LoadingSceneAnim::EndAnim() {
    for (engine::Node* p : {upLeft, bottomLeft, upRight, bottomRight}) SlideOut(p);
}

}  // namespace presentation
