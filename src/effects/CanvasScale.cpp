#include "effects/CanvasScale.h"

namespace effects {

namespace {
constexpr float kDesignAspect = 0.5714286f;  // 4:7
}

float CanvasScale::MatchFor(float w, float h) {
    if (h <= 0) return 0;
    float aspect = w / h;
    return aspect - kDesignAspect > 0.001f ? aspect / kDesignAspect : 0.f;
}

engine::CanvasScaler* CanvasScale::Scaler() {
    return canvasScaler ? canvasScaler : GetComponent<engine::CanvasScaler>();
}

void CanvasScale::Match(engine::Vec2 screen) {
    matched_ = screen;
    if (auto* scaler = Scaler()) scaler->matchWidthOrHeight = MatchFor(screen.x, screen.y);
    if (auto* canvas = node()->GetComponentInParent<engine::Canvas>()) canvas->maxAspect = kWidestAspect;
}

void CanvasScale::OnCreate() {
    engine::Engine* e = node()->engine();
    Match(e ? e->screenSize : engine::Vec2{1080, 1920});
    // The canvas takes its new size with the next layout; measure after it.
    Invoke("MeasureWidth", 0.1f, [this] {
        if (canvasWidth < 0) canvasWidth = Measure();
    });
}

void CanvasScale::OnUpdate(float) {
    // A resized window gets the match of its new shape and a new width.
    engine::Engine* e = node()->engine();
    if (!e || (e->screenSize.x == matched_.x && e->screenSize.y == matched_.y)) return;
    Match(e->screenSize);
    canvasWidth = -1;
    Invoke("MeasureWidth", 0.1f, [this] {
        if (canvasWidth < 0) canvasWidth = Measure();
    });
}

void CanvasScale::OnDestroy() {
    // The width belongs to this canvas; the next one measures its own.
    canvasWidth = -1;
}

float CanvasScale::Measure() {
    // The canvas is the top node above this component.
    engine::Node* n = node();
    while (n->parent() && n->parent()->parent()) n = n->parent();
    return n->size().x;
}

float CanvasScale::GetWidth() {
    if (canvasWidth < 0) canvasWidth = Measure();
    return canvasWidth;
}

}  // namespace effects
