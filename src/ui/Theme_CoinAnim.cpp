/*
 * Moves a coin in two legs: Scatter throws it near the screen centre, and the end of that tween
 * starts CollecteParabola, which carries it to the target and then destroys its node. Spin swaps
 * the sprite frames alongside, on its own timing. Paths are worked out about the centre and turned
 * into world positions as the node is moved. coinefect is a separate burst that grows and fades an
 * image.
 */
#include "ui/Theme_CoinAnim.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "ui/GameLinks.h"

namespace ui {

using engine::Vec2;

// The y axis flips: on a 1080 x 1920 canvas (100, 200) becomes design (640, 760). Without an
// engine the point comes back unchanged.
Vec2 Theme_CoinAnim::CentreToWorld(Vec2 c) {
    engine::Engine* e = engine::Engine::current();
    if (!e) return c;
    Vec2 half = e->DesignCanvasSize() * 0.5f;
    return e->DesignToWorld({half.x + c.x, half.y - c.y});
}

Vec2 Theme_CoinAnim::WorldToCentre(Vec2 w) {
    engine::Engine* e = engine::Engine::current();
    if (!e) return w;
    Vec2 d = e->WorldToDesign(w);
    Vec2 half = e->DesignCanvasSize() * 0.5f;
    return {d.x - half.x, half.y - d.y};
}

Vec2 Theme_CoinAnim::NextScatterPoint() {
    auto& rnd = engine::Random::Get();
    int q = quadrant;
    float x = rnd.Range(2.f * float(rangeCon[size_t(q)]), 2.f * float(rangeCon[size_t(q + 1)]));
    float h = std::sqrt(std::max(0.f, 4 - x * x));
    float y = rnd.Range(h * float(rangeCon[size_t(q + 2)]), h * float(rangeCon[size_t(q + 3)]));
    quadrant = quadrant >= 12 ? 0 : quadrant + 4;
    return {x, y};
}

void Theme_CoinAnim::Scatter() {
    Vec2 p = NextScatterPoint();
    node()->localRotation = float(engine::Random::Get().Range(0, 360));
    move_ = engine::DOMove(node(), CentreToWorld({100 * p.x, 100 * p.y}), 0.85f)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([this] { CollecteParabola(5); });
    spin_ = StartRoutine(Spin());
}

engine::Routine Theme_CoinAnim::Spin() {
    // With no frames the modulo below would divide by zero.
    if (coinImgs.empty()) co_return;
    auto* img = GetComponent<engine::Image>();
    size_t frame = size_t(engine::Random::Get().Range(0, int(coinImgs.size())));
    while (true) {
        if (img) img->sprite = coinImgs[frame];
        co_await engine::Seconds(0.1);
        frame = (frame + 1) % coinImgs.size();
        // The spin ends only on a wrap to frame 0 while the coin is more than 4 units above the
        // centre.
        if (frame == 0 && WorldToCentre(node()->worldPosition()).y > 4) {
            if (img) img->sprite = coinImgs[0];
            co_return;
        }
    }
}

// From (0, 0) to (190, 105) with delta 5, a is 100: x grows evenly and y with the square, so k =
// 18 gives about (180, 89.8). Then come (190, 100) and seven small steps up to 105.
std::vector<Vec2> Theme_CoinAnim::ParabolaPoints(Vec2 start, Vec2 tgt, float delta) {
    std::vector<Vec2> pts;
    float a = tgt.y - delta;
    for (int k = 0; k <= 18; ++k) {
        float b = float(k) * 100.f / 19.f;
        pts.push_back({start.x + (tgt.x - start.x) * b / 100.f, start.y + std::fabs(start.y - a) / 10000.f * b * b});
    }
    pts.push_back({tgt.x, a});
    for (int i = 1; i <= 7; ++i) pts.push_back({tgt.x, a + delta * float(i) / 7.f});
    return pts;
}

void Theme_CoinAnim::CollecteParabola(float delta) {
    engine::Node* self = node();
    Vec2 start = WorldToCentre(self->worldPosition());
    Vec2 tgt = target ? WorldToCentre(target->worldPosition()) : start;
    auto pts = ParabolaPoints(start, tgt, delta);
    // A path of straight segments run at an even speed.
    std::vector<float> acc{0};
    for (size_t i = 1; i < pts.size(); ++i) acc.push_back(acc.back() + Vec2::Distance(pts[i - 1], pts[i]));
    float total = acc.back();
    self->SetAsLastSibling();
    move_.Kill();
    // The points and lengths are captured by value because the tween outlives this call.
    move_ = engine::DOVirtual::Float(this, 0, 1, delay, [self, pts, acc, total](float t) {
                float d = t * total;
                size_t i = 1;
                while (i + 1 < acc.size() && acc[i] < d) ++i;
                // With lengths 0, 10, 30 and d = 15, i is 2 and f is 5 / 20 = 0.25. A segment of
                // no length counts as finished, which avoids dividing by zero.
                float seg = acc[i] - acc[i - 1];
                float f = seg > 0 ? (d - acc[i - 1]) / seg : 1.f;
                self->SetWorldPosition(CentreToWorld(Vec2::Lerp(pts[i - 1], pts[i], std::clamp(f, 0.f, 1.f))));
            }).SetEase(engine::Ease::Linear);
    move_.OnComplete([this] {
        links::PlaySound("getcoin");
        if (auto* img = GetComponent<engine::Image>()) img->color.a = 0;
        if (effect) effect->SetActive(true);
        engine::Node* self = node();
        // The node outlives the hidden coin by 0.35 s, the length of coinefect's burst.
        engine::DOVirtual::DelayedCall(self, 0.35f, [self] { engine::Node::Destroy(self); });
    });
    turn_ = engine::DORotate(self, 0, delay).SetEase(engine::Ease::Linear);
}

// Colour and scale are reset first, so a repeated show starts from the full look and not from the
// faded end of the last one.
void coinefect::OnShow() {
    if (!image) image = GetComponent<engine::Image>();
    if (!image) return;
    image->color = {1, 1, 1, 0.8f};
    node()->localScale = {1, 1};
    engine::DOScale(node(), s, 0.35f).SetEase(engine::Ease::OutSine);
    engine::DOColor(image, {1, 1, 1, 0}, 0.35f).SetEase(engine::Ease::InQuad);
}

}  // namespace ui
