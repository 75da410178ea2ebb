#include "platform/GuideMaskOverlay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"
#include "platform/Renderer.h"

namespace platform {
namespace {

using engine::Affine;
using engine::Color;
using engine::Vec2;

constexpr int kSegmentsPerCorner = 16;
constexpr float kSoftEdge = 18.f;     // canvas units from clear to full dark
constexpr float kRectPadding = 12.f;  // the rectangular hole's margin round its target
constexpr float kRectCorner = 28.f;

// The canvas the parameters are measured in: the ancestor named "Canvas",
// else the top-level node.
const engine::Node* CanvasOf(const engine::Node& n) {
    const engine::Node* top = &n;
    for (const engine::Node* p = &n; p; p = p->parent()) {
        if (p->name == "Canvas") return p;
        if (p->parent() && !p->parent()->parent()) top = p;
    }
    return top;
}

float Param(const engine::Graphic& g, const char* name, float fallback = 0) {
    auto it = g.materialFloats.find(name);
    return it == g.materialFloats.end() ? fallback : it->second;
}

engine::Vec4 Vector(const engine::Graphic& g, const char* name) {
    auto it = g.materialVectors.find(name);
    return it == g.materialVectors.end() ? engine::Vec4{} : it->second;
}

// A rounded rectangle round `c`: core half-size (hx, hy) grown by `radius`,
// counter-clockwise from the right; the same vertex count for every radius,
// so rings of one shape line up.
std::vector<Vec2> Outline(Vec2 c, float hx, float hy, float radius) {
    std::vector<Vec2> pts;
    pts.reserve(4 * (kSegmentsPerCorner + 1));
    const Vec2 centres[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= kSegmentsPerCorner; ++s) {
            float a = (k + float(s) / kSegmentsPerCorner) * engine::kPi / 2;
            pts.push_back({c.x + centres[k].x + radius * std::cos(a), c.y + centres[k].y + radius * std::sin(a)});
        }
    return pts;
}

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

void Band(Renderer& r, const std::vector<Vec2>& in, const std::vector<Vec2>& out, SDL_Color cin, SDL_Color cout,
          std::vector<SDL_Vertex>& v) {
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Vec2 a = r.ToScreen(in[i]), b = r.ToScreen(in[j]), c = r.ToScreen(out[j]), d = r.ToScreen(out[i]);
        v.push_back({{a.x, a.y}, cin, {0, 0}});
        v.push_back({{b.x, b.y}, cin, {0, 0}});
        v.push_back({{c.x, c.y}, cout, {0, 0}});
        v.push_back({{a.x, a.y}, cin, {0, 0}});
        v.push_back({{c.x, c.y}, cout, {0, 0}});
        v.push_back({{d.x, d.y}, cout, {0, 0}});
    }
}

// Limits drawing to the mask's own rect (within any clip already set);
// false when nothing of it is visible.
class ScopedClip {
public:
    ScopedClip(Renderer& r, const engine::Node& node) : r_(r) {
        Affine m = node.WorldMatrix();
        engine::Rect rc = node.rect();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vec2 p : {Vec2{rc.x, rc.y}, Vec2{rc.x + rc.w, rc.y}, Vec2{rc.x + rc.w, rc.y + rc.h}, Vec2{rc.x, rc.y + rc.h}}) {
            Vec2 s = r.ToScreen(m.Apply(p));
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        SDL_Rect want{int(std::floor(x0 + 0.5f)), int(std::floor(y0 + 0.5f)), 0, 0};
        want.w = int(std::floor(x1 + 0.5f)) - want.x;
        want.h = int(std::floor(y1 + 0.5f)) - want.y;
        visible_ = r.PushClip(want);
    }
    ~ScopedClip() {
        if (visible_) r_.PopClip();
    }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    bool visible() const { return visible_; }

private:
    Renderer& r_;
    bool visible_ = false;
};

// The dark layer with a hole: clear inside the outline of radius `hole`, fading
// to full over the soft edge, full out past the mask's rect.
void DrawSpotlight(Renderer& r, const engine::Graphic& g, bool rounded) {
    const engine::Node& node = *g.node();
    Color color = g.color;
    color.a = g.EffectiveAlpha();
    if (color.a <= 0) return;
    ScopedClip clip(r, node);
    if (!clip.visible()) return;

    Affine canvas = CanvasOf(node)->WorldMatrix();
    float scale = canvas.ScaleX();
    engine::Vec4 c4 = Vector(g, "_Center");
    Vec2 centre = canvas.Apply({c4.x, c4.y});
    float radius = std::max(0.f, Param(g, "_Silder")) * scale;
    float hx = 0, hy = 0;
    if (rounded) {
        // "_Silder" runs from 0 to half the rectangle's diagonal: the hole
        // grows from the centre to the full rectangle (plus a margin).
        engine::Vec4 rect = Vector(g, "_Rect");
        float rest = 0.5f * std::hypot(rect.x, rect.y);
        float k = rest > 0 ? radius / (rest * scale) : 0;
        float w = (std::fabs(rect.x) / 2 + kRectPadding) * k * scale;
        float h = (std::fabs(rect.y) / 2 + kRectPadding) * k * scale;
        radius = std::min({kRectCorner * k * scale, w, h});
        hx = w - radius;
        hy = h - radius;
    }
    float soft = kSoftEdge * scale;

    // Far enough out that the outer ring covers every corner of the rect.
    Affine m = node.WorldMatrix();
    engine::Rect rc = node.rect();
    float far = 0;
    for (Vec2 p : {Vec2{rc.x, rc.y}, Vec2{rc.x + rc.w, rc.y}, Vec2{rc.x + rc.w, rc.y + rc.h}, Vec2{rc.x, rc.y + rc.h}})
        far = std::max(far, Vec2::Distance(m.Apply(p), centre));
    float outer = (far + radius + soft + 4) / std::cos(engine::kPi / (4 * kSegmentsPerCorner));

    SDL_Color dark = ToSdl(color), clear = dark;
    clear.a = 0;
    std::vector<SDL_Vertex> v;
    v.reserve(2 * 6 * 4 * (kSegmentsPerCorner + 1));
    auto inner = Outline(centre, hx, hy, radius);
    auto edge = Outline(centre, hx, hy, radius + soft);
    Band(r, inner, edge, clear, dark, v);
    Band(r, edge, Outline(centre, hx, hy, std::max(outer, radius + soft + 1)), dark, dark, v);
    r.DrawGeometry(v.data(), int(v.size()));
}

void DrawShape(Renderer& r, const engine::Graphic& g) {
    auto* img = dynamic_cast<const engine::Image*>(&g);
    if (!img) return;
    Color color = g.color;
    color.a = g.EffectiveAlpha();
    if (color.a <= 0) return;
    const engine::Node& node = *g.node();
    Affine m = node.WorldMatrix();
    engine::Rect rc = node.rect();
    auto off = [&](const char* name) {
        engine::Vec4 o = Vector(g, name);
        return Vec2{o.x, o.y};
    };
    Vec2 local[4] = {Vec2{rc.x, rc.y} + off("_BottomL"), Vec2{rc.x, rc.y + rc.h} + off("_UpL"),
                     Vec2{rc.x + rc.w, rc.y + rc.h} + off("_UpR"), Vec2{rc.x + rc.w, rc.y} + off("_BottomR")};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const Texture* tex = img->pixels ? r.textures().Get(img->pixels) : r.textures().Get(img->sprite);
    std::vector<Vertex> tris;
    for (auto [a, b, c] : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
        // Corners pulled together leave one half of the quad without area;
        // with it in the batch the window drew nothing of the shape.
        Vec2 ab = local[b] - local[a], ac = local[c] - local[a];
        if (std::fabs(ab.x * ac.y - ab.y * ac.x) < 1e-4f) continue;
        for (int i : {a, b, c}) tris.push_back({m.Apply(local[i]), uv[i]});
    }
    r.DrawTriangles(tris, color, tex ? tex->texture : nullptr);
}

}  // namespace

void RegisterGuideMaskOverlays() {
    RegisterOverlay("GuideMask", [](Renderer& r, const engine::Graphic& g) { DrawSpotlight(r, g, false); });
    RegisterOverlay("RectGuideMask", [](Renderer& r, const engine::Graphic& g) { DrawSpotlight(r, g, true); });
    RegisterOverlay("ShapeImage", [](Renderer& r, const engine::Graphic& g) { DrawShape(r, g); });
}

}  // namespace platform
