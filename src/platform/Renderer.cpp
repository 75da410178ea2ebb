#include "platform/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/UI.h"
#include "platform/TextLayout.h"

namespace platform {

using engine::Affine;
using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

std::map<std::string, OverlayDraw>& Overlays() {
    static std::map<std::string, OverlayDraw> overlays;
    return overlays;
}

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Where a ray from c (inside the unit square) in direction `deg` leaves it.
Vec2 BoxExit(Vec2 c, float deg) {
    float r = deg * engine::kPi / 180.f;
    float dx = std::cos(r), dy = std::sin(r);
    const float eps = 1e-6f;
    float t = 1e9f;
    if (dx > eps) t = std::min(t, (1 - c.x) / dx);
    if (dx < -eps) t = std::min(t, -c.x / dx);
    if (dy > eps) t = std::min(t, (1 - c.y) / dy);
    if (dy < -eps) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    return {std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f)};
}

// A fan from c sweeping `sweep` degrees (negative: clockwise) from `start`.
std::vector<Vec2> Fan(Vec2 c, float start, float sweep) {
    std::vector<Vec2> tris;
    if (std::fabs(sweep) < 1e-4f) return tris;
    std::vector<float> steps{0.f};
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        if (Vec2::Distance(k, c) < 1e-5f) continue;
        float phi = std::atan2(k.y - c.y, k.x - c.x) * 180.f / engine::kPi;
        float d = sweep > 0 ? std::fmod(phi - start + 720.f, 360.f) : std::fmod(start - phi + 720.f, 360.f);
        if (d > 1e-4f && d < std::fabs(sweep) - 1e-4f) steps.push_back(d);
    }
    steps.push_back(std::fabs(sweep));
    std::sort(steps.begin(), steps.end());
    float dir = sweep > 0 ? 1.f : -1.f;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        tris.push_back(c);
        tris.push_back(BoxExit(c, start + dir * steps[i]));
        tris.push_back(BoxExit(c, start + dir * steps[i + 1]));
    }
    return tris;
}

// The canvas groups' alpha over a node, as Graphic::EffectiveAlpha applies it.
float GroupAlpha(const engine::Node& node) {
    float a = 1;
    for (const engine::Node* n = &node; n; n = n->parent()) {
        auto* g = n->GetComponent<engine::CanvasGroup>();
        if (!g || !g->enabled()) continue;
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

void AddRect(std::vector<Vec2>& tris, float x0, float y0, float x1, float y1) {
    tris.insert(tris.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

}  // namespace

void RegisterOverlay(const std::string& material, OverlayDraw draw) { Overlays()[material] = std::move(draw); }
void UnregisterOverlay(const std::string& material) { Overlays().erase(material); }

std::vector<Vec2> FillTriangles(int method, int origin, bool clockwise, float amount) {
    std::vector<Vec2> tris;
    float f = engine::Clamp01(amount);
    if (f <= 0) return tris;
    switch (static_cast<engine::FillMethod>(method)) {
        case engine::FillMethod::Horizontal:
            if (origin == 1) AddRect(tris, 1 - f, 0, 1, 1);
            else AddRect(tris, 0, 0, f, 1);
            return tris;
        case engine::FillMethod::Vertical:
            if (origin == 1) AddRect(tris, 0, 1 - f, 1, 1);
            else AddRect(tris, 0, 0, 1, f);
            return tris;
        case engine::FillMethod::Radial90: {
            static const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float low[4] = {0, -90, 180, 90};
            int o = std::clamp(origin, 0, 3);
            float start = clockwise ? low[o] + 90 : low[o];
            return Fan(centres[o], start, (clockwise ? -90.f : 90.f) * f);
        }
        case engine::FillMethod::Radial180: {
            static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float normal[4] = {90, 0, -90, 180};
            int o = std::clamp(origin, 0, 3);
            float start = clockwise ? normal[o] + 90 : normal[o] - 90;
            return Fan(centres[o], start, (clockwise ? -180.f : 180.f) * f);
        }
        case engine::FillMethod::Radial360: {
            static const float starts[4] = {-90, 0, 90, 180};
            int o = std::clamp(origin, 0, 3);
            return Fan({0.5f, 0.5f}, starts[o], (clockwise ? -360.f : 360.f) * f);
        }
    }
    return tris;
}

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), scaled_(sdl), textures_(sdl) {
    SDL_RendererInfo info;
    software_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::string(info.name) == "software";
    textures_.onDestroy = [this](SDL_Texture* t) { scaled_.Forget(t); };
}

Renderer::~Renderer() {
    for (auto& [k, e] : textCache_) {
        if (e.fill) SDL_DestroyTexture(e.fill);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
    scaled_.Clear();
    textures_.Clear();
}

Vec2 Renderer::ToScreen(Vec2 w) const {
    float sx = output_.x / std::max(1.f, screen_.x), sy = output_.y / std::max(1.f, screen_.y);
    return {w.x * sx, output_.y - w.y * sy};
}

void Renderer::DrawTriangles(const std::vector<Vertex>& tris, Color color, SDL_Texture* texture) {
    if (tris.size() < 3 || color.a <= 0.f) return;
    std::vector<SDL_Vertex> v;
    v.reserve(tris.size());
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto& t : tris) {
        Vec2 p = ToScreen(t.world);
        v.push_back({{p.x, p.y}, c, {t.uv.x, t.uv.y}});
    }
    SDL_RenderGeometry(sdl_, texture, v.data(), int(v.size() / 3 * 3), nullptr, 0);
}

void Renderer::DrawQuad(const Affine& m, Rect r, Rect uv, Color color, SDL_Texture* texture, bool opaque) {
    if (color.a <= 0.f) return;
    // Upright quads showing a whole texture (nearly everything) are copied to
    // whole output pixels: faster than triangles, and the same pixels on every
    // renderer.
    bool upright = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f;
    bool wholeTexture = uv.x == 0 && uv.y == 1 && uv.w == 1 && uv.h == -1;
    if (upright && (wholeTexture || !texture)) {
        Vec2 p0 = ToScreen(m.Apply({r.x, r.y})), p1 = ToScreen(m.Apply({r.x + r.w, r.y + r.h}));
        int x0 = int(std::lround(std::min(p0.x, p1.x))), x1 = int(std::lround(std::max(p0.x, p1.x)));
        int y0 = int(std::lround(std::min(p0.y, p1.y))), y1 = int(std::lround(std::max(p0.y, p1.y)));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_Color c = ToSdl(color);
        if (c.a == 0) return;
        // Nothing of it inside the clip: the renderer would draw nothing.
        SDL_Rect clip = CurrentClip(), shown;
        if (!SDL_IntersectRect(&dst, &clip, &shown)) return;
        if (!texture) {
            SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(sdl_, &dst);
            return;
        }
        // Local y up becomes screen y down; a negative scale mirrors.
        int flip = SDL_FLIP_NONE;
        if (p1.x < p0.x) flip |= SDL_FLIP_HORIZONTAL;
        if (p1.y > p0.y) flip |= SDL_FLIP_VERTICAL;
        Copy(texture, dst, c, flip, opaque);
        return;
    }
    Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y}), c = m.Apply({r.x + r.w, r.y + r.h}),
         d = m.Apply({r.x, r.y + r.h});
    // uv rect: x, y the texture coordinates of the local bottom-left corner.
    Vec2 ua{uv.x, uv.y}, ub{uv.x + uv.w, uv.y}, uc{uv.x + uv.w, uv.y + uv.h}, ud{uv.x, uv.y + uv.h};
    DrawTriangles({{a, ua}, {b, ub}, {c, uc}, {a, ua}, {c, uc}, {d, ud}}, color, texture);
}

SDL_Rect Renderer::CurrentClip() const {
    if (!clips_.empty()) return {clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
    return {0, 0, int(output_.x), int(output_.y)};
}

void Renderer::Copy(SDL_Texture* texture, const SDL_Rect& dst, SDL_Color c, int flip, bool opaque) {
    // An opaque texture drawn untinted and unfaded is a straight copy: what
    // blending it gives too, pixel for pixel.
    bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    SDL_BlendMode mode = opaque && plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Texture* source = texture;
    if (software_ && flip == SDL_FLIP_NONE) {
        // A scaled draw wholly inside the clip is a stretch of the whole
        // texture and a 1:1 blend of that: the stretch can be kept. Partly
        // clipped draws stretch only the part shown, differently rounded, so
        // they are left to the renderer.
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_Rect clip = CurrentClip();
        bool inside = dst.x >= clip.x && dst.y >= clip.y && dst.x + dst.w <= clip.x + clip.w &&
                      dst.y + dst.h <= clip.y + clip.h && dst.x >= 0 && dst.y >= 0 &&
                      dst.x + dst.w <= int(output_.x) && dst.y + dst.h <= int(output_.y);
        if ((tw != dst.w || th != dst.h) && inside)
            if (SDL_Texture* copy = scaled_.Get(texture, dst.w, dst.h, frame_)) source = copy;
    }
    SDL_SetTextureColorMod(source, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(source, c.a);
    SDL_SetTextureBlendMode(source, mode);
    if (flip == SDL_FLIP_NONE) SDL_RenderCopy(sdl_, source, nullptr, &dst);
    else SDL_RenderCopyEx(sdl_, source, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void Renderer::DrawFrame(engine::Engine& engine, Color clear) {
    ++frame_;
    screen_ = engine.screenSize;
    int ow = 1, oh = 1;
    if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0) {
        ow = int(screen_.x);
        oh = int(screen_.y);
    }
    output_ = {float(ow), float(oh)};
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl_);
    for (engine::Node* canvas : engine.CanvasesInDrawOrder()) DrawNode(*canvas);
    SDL_RenderSetClipRect(sdl_, nullptr);
    EvictText();
    textures_.Sweep();
    scaled_.Sweep(frame_);
}

void Renderer::DrawNode(const engine::Node& node) {
    if (!node.activeSelf() || node.destroyed()) return;
    for (auto& b : node.behaviours()) {
        if (b->destroyed() || !b->enabled()) continue;
        if (auto* g = dynamic_cast<const engine::Graphic*>(b.get())) DrawGraphic(*g);
    }
    DrawParticles(node);
    bool clipped = false;
    if (auto* mask = node.GetComponent<engine::RectMask>(); mask && mask->enabled()) {
        if (!PushClip(node)) return;  // nothing of the children can show
        clipped = true;
    }
    for (auto& child : node.children()) DrawNode(*child);
    if (clipped) PopClip();
}

bool Renderer::PushClip(const engine::Node& node) {
    Affine m = node.WorldMatrix();
    Rect r = node.rect();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}}) {
        Vec2 s = ToScreen(m.Apply(p));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    Clip c{int(std::floor(x0 + 0.5f)), int(std::floor(y0 + 0.5f)), 0, 0};
    c.w = int(std::floor(x1 + 0.5f)) - c.x;
    c.h = int(std::floor(y1 + 0.5f)) - c.y;
    if (!clips_.empty()) {
        const Clip& p = clips_.back();
        int nx0 = std::max(c.x, p.x), ny0 = std::max(c.y, p.y);
        int nx1 = std::min(c.x + c.w, p.x + p.w), ny1 = std::min(c.y + c.h, p.y + p.h);
        c = {nx0, ny0, nx1 - nx0, ny1 - ny0};
    }
    if (c.w <= 0 || c.h <= 0) return false;
    clips_.push_back(c);
    SDL_Rect sr{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(sdl_, &sr);
    return true;
}

void Renderer::PopClip() {
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    } else {
        SDL_Rect sr{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
        SDL_RenderSetClipRect(sdl_, &sr);
    }
}

void Renderer::DrawGraphic(const engine::Graphic& g) {
    if (!g.material.empty()) {
        auto& overlays = Overlays();
        if (auto it = overlays.find(g.material); it != overlays.end()) {
            it->second(*this, g);
            return;
        }
    }
    if (auto* img = dynamic_cast<const engine::Image*>(&g)) DrawImage(*img);
    else if (auto* text = dynamic_cast<const engine::Text*>(&g)) DrawText(*text);
}

void Renderer::DrawImage(const engine::Image& img) {
    Color color = img.color;
    color.a = img.EffectiveAlpha();
    if (color.a <= 0.f) return;
    const engine::Node& node = *img.node();
    Affine m = node.WorldMatrix();
    Rect r = node.rect();
    if (r.w == 0 || r.h == 0) return;
    const Texture* tex = img.pixels ? textures_.Get(img.pixels) : textures_.Get(img.sprite);
    SDL_Texture* t = tex ? tex->texture : nullptr;

    if (tex && img.preserveAspect && tex->width > 0 && tex->height > 0) {
        float ta = float(tex->width) / float(tex->height), ra = r.w / r.h;
        if (ra > ta) {
            float w = r.h * ta;
            r.x += (r.w - w) * node.pivot.x;
            r.w = w;
        } else {
            float h = r.w / ta;
            r.y += (r.h - h) * node.pivot.y;
            r.h = h;
        }
    }
    // Unit-square triangles of the visible part, mapped to the rect.
    std::vector<Vec2> unit;
    auto quad = [&](float u0, float v0, float u1, float v1) {
        Rect part{r.x + u0 * r.w, r.y + v0 * r.h, (u1 - u0) * r.w, (v1 - v0) * r.h};
        if (t && (u0 != 0 || v0 != 0 || u1 != 1 || v1 != 1)) {
            DrawQuad(m, part, {u0, 1 - v0, u1 - u0, -(v1 - v0)}, color, t, tex->opaque);
        } else {
            DrawQuad(m, part, {0, 1, 1, -1}, color, t, tex && tex->opaque);
        }
    };
    if (img.outlineOnly > 0) {
        float bx = std::min(0.5f, img.outlineOnly / std::fabs(r.w)), by = std::min(0.5f, img.outlineOnly / std::fabs(r.h));
        quad(0, 0, 1, by);
        quad(0, 1 - by, 1, 1);
        quad(0, by, bx, 1 - by);
        quad(1 - bx, by, 1, 1 - by);
        return;
    } else if (img.type == engine::ImageType::Filled) {
        unit = FillTriangles(int(img.fillMethod), img.fillOrigin, img.fillClockwise, img.fillAmount);
    } else if (img.type == engine::ImageType::Sliced && tex &&
               (img.border[0] > 0 || img.border[1] > 0 || img.border[2] > 0 || img.border[3] > 0)) {
        float L = img.border[0], B = img.border[1], R = img.border[2], T = img.border[3];
        float sx = std::fabs(r.w) < L + R ? std::fabs(r.w) / (L + R) : 1.f;
        float sy = std::fabs(r.h) < B + T ? std::fabs(r.h) / (B + T) : 1.f;
        float xs[4] = {r.x, r.x + L * sx, r.x + r.w - R * sx, r.x + r.w};
        float ys[4] = {r.y, r.y + B * sy, r.y + r.h - T * sy, r.y + r.h};
        float us[4] = {0, L / float(tex->width), 1 - R / float(tex->width), 1};
        float vs[4] = {0, B / float(tex->height), 1 - T / float(tex->height), 1};
        std::vector<Vertex> tris;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] == xs[i] || ys[j + 1] == ys[j]) continue;
                Vertex a{m.Apply({xs[i], ys[j]}), {us[i], 1 - vs[j]}};
                Vertex b{m.Apply({xs[i + 1], ys[j]}), {us[i + 1], 1 - vs[j]}};
                Vertex c{m.Apply({xs[i + 1], ys[j + 1]}), {us[i + 1], 1 - vs[j + 1]}};
                Vertex d{m.Apply({xs[i], ys[j + 1]}), {us[i], 1 - vs[j + 1]}};
                tris.insert(tris.end(), {a, b, c, a, c, d});
            }
        DrawTriangles(tris, color, t);
        return;
    } else {
        quad(0, 0, 1, 1);
        return;
    }
    std::vector<Vertex> tris;
    tris.reserve(unit.size());
    for (Vec2 u : unit) tris.push_back({m.Apply({r.x + u.x * r.w, r.y + u.y * r.h}), {u.x, 1 - u.y}});
    DrawTriangles(tris, color, t);
}

namespace {
int OutlinePx(const engine::Text& text, float s) {
    return text.outlineWidth > 0 && text.outlineColor.a > 0 ? std::max(1, int(std::lround(text.outlineWidth * s))) : 0;
}
}  // namespace

FittedText FitText(const engine::Text& text, float s) {
    FittedText f;
    int px = std::max(1, int(std::lround(text.fontSize * s)));
    Rect r = text.node()->rect();
    f.boxW = std::fabs(r.w) * s;
    f.boxH = std::fabs(r.h) * s;
    f.outline = OutlinePx(text, s);
    HAlign align = HAlign::Left;
    switch (text.alignment) {
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::LowerCenter: align = HAlign::Center; break;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight: align = HAlign::Right; break;
        default: break;
    }
    TextStyle& style = f.style;
    style.slot = text.font;
    style.px = px;
    style.lineSpacing = text.lineSpacing;
    style.maxWidth = text.wrap ? f.boxW : 0;
    style.rtl = text.rightToLeft;
    style.align = align;
    if (text.bestFit) {
        int minPx = std::max(1, int(std::lround(text.minSize * s)));
        style.px = TextLayout::BestFit(text.text, style, f.boxW, f.boxH, std::min(minPx, px), px);
        if (f.outline > 0) f.outline = std::max(1, int(std::lround(f.outline * float(style.px) / float(px))));
    }
    f.block = TextLayout::Layout(text.text, style);
    return f;
}

const Renderer::TextEntry* Renderer::TextFor(const engine::Text& text, float s) {
    int px = std::max(1, int(std::lround(text.fontSize * s)));
    Rect r = text.node()->rect();
    float boxW = std::fabs(r.w) * s, boxH = std::fabs(r.h) * s;
    std::string key = text.text;
    key += '\x1f';
    key += text.font;
    char buf[128];
    std::snprintf(buf, sizeof buf, "\x1f%d/%d/%d/%d/%d/%.3f/%d/%d/%d/%d", px, text.wrap ? int(boxW) : 0,
                  text.bestFit ? int(boxH) : 0, int(text.alignment), OutlinePx(text, s), double(text.lineSpacing), int(text.rightToLeft),
                  int(text.bestFit), int(text.minSize), int(text.wrap));
    key += buf;
    if (auto it = textCache_.find(key); it != textCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    FittedText fit = FitText(text, s);
    const TextStyle& style = fit.style;
    const TextBlock& block = fit.block;
    int outline = fit.outline;
    TextEntry e;
    e.lastUsed = frame_;
    e.pad = outline;
    e.blockW = block.width;
    e.blockH = block.height;
    auto toTexture = [this](SurfacePtr surf, int& w, int& h) -> SDL_Texture* {
        if (!surf) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, surf.get());
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        w = surf->w;
        h = surf->h;
        return t;
    };
    e.fill = toTexture(TextLayout::Render(block, style, 0, e.pad), e.width, e.height);
    if (outline > 0) {
        int w = 0, h = 0;
        e.outline = toTexture(TextLayout::Render(block, style, outline, e.pad), w, h);
    }
    auto& slot = textCache_[key] = e;
    return &slot;
}

Rect TextBlockRect(const engine::Text& text, float bw, float bh) {
    Rect r = text.node()->rect();
    float x0 = r.x, top = r.y + r.h;
    switch (text.alignment) {
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::LowerCenter: x0 = r.x + (r.w - bw) / 2; break;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight: x0 = r.x + r.w - bw; break;
        default: break;
    }
    switch (text.alignment) {
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::MiddleRight: top = r.y + r.h / 2 + bh / 2; break;
        case engine::TextAnchor::LowerLeft:
        case engine::TextAnchor::LowerCenter:
        case engine::TextAnchor::LowerRight: top = r.y + bh; break;
        default: break;
    }
    return {x0, top - bh, bw, bh};
}

void Renderer::DrawText(const engine::Text& text) {
    if (text.text.empty()) return;
    Color color = text.color;
    color.a = text.EffectiveAlpha();
    if (color.a <= 0.f && (text.outlineColor.a <= 0.f || text.outlineWidth <= 0.f)) return;
    const engine::Node& node = *text.node();
    // Rasterise at the pixel size of the canvas, so the node's own scale
    // animations (a pulsing button) reuse one texture.
    float s = output_.y / std::max(1.f, screen_.y);
    if (auto* canvas = node.GetComponentInParent<engine::Canvas>()) s *= canvas->node()->WorldMatrix().ScaleY();
    if (s <= 0) return;
    const TextEntry* e = TextFor(text, s);
    if (!e || !e->fill) return;
    float bw = float(e->blockW) / s, bh = float(e->blockH) / s, pad = float(e->pad) / s;
    Rect block = TextBlockRect(text, bw, bh);
    float x0 = block.x, top = block.y + block.h;
    Affine m = node.WorldMatrix();
    Rect quad{x0 - pad, top - bh - pad, float(e->width) / s, float(e->height) / s};
    Rect uv{0, 1, 1, -1};
    if (e->outline) {
        Color oc = text.outlineColor;
        oc.a *= GroupAlpha(node);
        DrawQuad(m, quad, uv, oc, e->outline);
    }
    DrawQuad(m, quad, uv, color, e->fill);
}

void Renderer::DrawParticles(const engine::Node& node) {
    for (auto& b : node.behaviours()) {
        if (b->destroyed() || !b->enabled()) continue;
        auto* burst = dynamic_cast<const engine::ParticleBurst*>(b.get());
        if (!burst || burst->particles().empty()) continue;
        float group = GroupAlpha(node);
        if (group <= 0) continue;
        const Texture* tex = textures_.Get(burst->sprite);
        SDL_Texture* t = tex ? tex->texture : nullptr;
        Affine m = node.WorldMatrix();
        for (const engine::Particle& p : burst->particles()) {
            if (p.size <= 0) continue;
            Color c = p.color;
            c.a *= group;
            Affine pm = m * Affine::Translate(burst->LocalPosition(p)) * Affine::Rotate(p.rotation);
            float h = p.size / 2;
            DrawQuad(pm, {-h, -h, p.size, p.size}, {0, 1, 1, -1}, c, t, tex && tex->opaque);
        }
    }
}

void Renderer::EvictText() {
    if (textCache_.size() < 256) return;
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            for (SDL_Texture* t : {it->second.fill, it->second.outline}) {
                if (!t) continue;
                scaled_.Forget(t);
                SDL_DestroyTexture(t);
            }
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
