/*
 * Turns the engine's node tree into a flat list of draws each frame and repaints the parts of the
 * output where that list differs from the last one. DrawNode walks the canvases and passes
 * graphics to the image, text and particle code, which ends in DrawQuad or DrawTriangles; Add then
 * records clip, bounds and hash. ChangedRects compares the hashes, and Issue replays the list
 * inside each resulting rectangle. The software renderer also keeps stretched copies and turned
 * sprites as textures, while other renderers repaint everything once anything changes. Vertices
 * live for one frame, so draws must be issued in the frame that recorded them.
 */
#include "platform/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/MemoryCounters.h"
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

// The pixels of the text textures, at four bytes a pixel.
engine::memory::Counter& TextBytes() {
    static engine::memory::Counter& c = engine::memory::Get("text");
    return c;
}

// Built on first use, so an overlay registered during static initialisation finds the map ready.
std::map<std::string, OverlayDraw>& Overlays() {
    static std::map<std::string, OverlayDraw> overlays;
    return overlays;
}

SDL_Color ToSdl(Color c) {
    // Out-of-range channels are clamped and the rest rounded: 0.5 gives 128 and 1.2 gives 255. A
    // faint alpha such as 0.001 rounds to 0, which is why callers test the converted alpha again.
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Where a ray from c (inside the unit square) in direction `deg` leaves it.
Vec2 BoxExit(Vec2 c, float deg) {
    float r = deg * engine::kPi / 180.f;
    float dx = std::cos(r), dy = std::sin(r);
    const float eps = 1e-6f;
    // The nearest wall the ray meets gives the distance. From (0.5, 0.5) at 0 degrees only the
    // right wall counts, t is 0.5 and the exit is (1, 0.5). An axis the ray barely moves along is
    // left out, as dividing by its component would blow up.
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
    // Holds the angles, measured from start, where a triangle edge must fall: both ends and each
    // corner of the square passed on the way. From the centre with start 90 and sweep -90, corner
    // (1, 1) lies at 45, so the steps are 0, 45, 90. That gives two triangles, one to (0.5, 1) and
    // (1, 1), one to (1, 1) and (1, 0.5). Without the corner step a single triangle would cut the
    // corner off.
    std::vector<float> steps{0.f};
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        // A corner that is the fan's own centre has no direction to measure.
        if (Vec2::Distance(k, c) < 1e-5f) continue;
        float phi = std::atan2(k.y - c.y, k.x - c.x) * 180.f / engine::kPi;
        // Adding 720 makes the difference positive before fmod, which would otherwise keep a
        // negative sign and lose corners that lie across the 0 degree line.
        float d = sweep > 0 ? std::fmod(phi - start + 720.f, 360.f) : std::fmod(start - phi + 720.f, 360.f);
        // Corners at either end of the sweep are already steps; taking them again would add
        // triangles without area.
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

void AddRect(std::vector<Vec2>& tris, float x0, float y0, float x1, float y1) {
    tris.insert(tris.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// A running 64-bit mix in which order matters: the same values added in another order give another
// result. ChangedRects and the layer cache take equal hashes to mean equal draws, so whatever
// affects a draw's pixels has to be added.
struct Hash {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    void Add(std::uint64_t v) {
        h = (h ^ v) * 0x9FB21C651E98DF25ull;
        // Multiplication carries changes only towards the high bits; the shift folds them back
        // into the low ones.
        h ^= h >> 29;
    }
    void Add(const SDL_Rect& r) {
        // The casts through 32 bits stop a negative y from sign-extending over the half that holds
        // x.
        Add(std::uint64_t(std::uint32_t(r.x)) << 32 | std::uint32_t(r.y));
        Add(std::uint64_t(std::uint32_t(r.w)) << 32 | std::uint32_t(r.h));
    }
    void Add(SDL_Color c) { Add(std::uint64_t(c.r) | std::uint64_t(c.g) << 8 | std::uint64_t(c.b) << 16 | std::uint64_t(c.a) << 24); }
    void Add(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        Add(std::uint64_t(u));
    }
};

// Rectangles that only share an edge do not overlap: one spanning x 0 to 10 and one starting at x
// 10 give false.
bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
// When the two do not meet, the result has zero width and height, which callers test for.
SDL_Rect Meet(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}
// Widened before the multiplication, so large sides do not overflow an int.
std::int64_t Area(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }
constexpr std::int64_t kMaxLayerPixels = 4 << 20;

// Joins rectangles that cost no more drawn together than apart, then the
// cheapest pairs until few are left.
void Merge(std::vector<SDL_Rect>& rects, size_t most) {
    // Each join starts the search again, since the larger rectangle may now take in others. Two
    // 10x10 squares side by side have a union of 200 pixels, no more than their sum, and are
    // joined; with a 10 pixel gap the union is 300 and they stay apart.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect u = Union(rects[i], rects[j]);
                if (Area(u) <= Area(rects[i]) + Area(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    joined = true;
                    break;
                }
            }
    }
    // Now joins cost extra pixels, so the pair that adds the fewest goes first. The limit must be
    // at least 1, because the loop needs two rectangles to join.
    while (rects.size() > most) {
        size_t bi = 0, bj = 1;
        std::int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                std::int64_t grow = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (grow < best) best = grow, bi = i, bj = j;
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + std::ptrdiff_t(bj));
    }
}

// Marks which entries of two hash lists a common subsequence keeps (Myers'
// difference, greedy); false when they differ in more than `limit` places.
bool Common(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b, int limit,
            std::vector<char>& keptA, std::vector<char>& keptB) {
    const int n = int(a.size()), m = int(b.size());
    keptA.assign(a.size(), 0);
    keptB.assign(b.size(), 0);
    // The number of insertions and deletions tried before giving up, never more than it takes to
    // replace one list by the other.
    const int most = std::min(limit, n + m);
    // Diagonals k = x - y run from -most to most, and this offset moves them, with one spare on
    // each side, to valid indices. v holds the furthest x reached on each diagonal.
    const int off = most + 1;
    std::vector<int> v(size_t(2 * most + 3), 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= most; ++d) {
        // Saves the 2d + 3 entries around the middle as they stood before round d. The walk back
        // needs exactly these values to repeat each round's choice, and at() maps a diagonal into
        // this shorter slice.
        trace.emplace_back(v.begin() + (off - d - 1), v.begin() + (off + d + 2));
        for (int k = -d; k <= d; k += 2) {
            // Round d arrives either from diagonal k + 1, which skips an entry of b and keeps x,
            // or from k - 1, which skips an entry of a and adds one to x; the further x wins. For
            // a = {1, 2, 3} and b = {1, 3}, round 0 matches the 1, and round 1 skips the 2 and
            // matches the 3. Both entries of b are kept, and all of a but its middle one.
            int x = (k == -d || (k != d && v[size_t(off + k - 1)] < v[size_t(off + k + 1)])) ? v[size_t(off + k + 1)]
                                                                                              : v[size_t(off + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) ++x, ++y;
            v[size_t(off + k)] = x;
            if (x < n || y < m) continue;
            // Walk back through the steps, marking the diagonals.
            for (int e = d; e >= 0; --e) {
                const std::vector<int>& t = trace[size_t(e)];
                auto at = [&](int kk) { return t[size_t(kk + e + 1)]; };
                int prevK = 0, prevX = 0;
                if (e > 0) {
                    // Must be the same choice as in the forward pass, or the path followed back
                    // would not be the one that was found.
                    prevK = (k == -e || (k != e && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
                    prevX = at(prevK);
                }
                int startX = e == 0 ? 0 : (prevK == k + 1 ? prevX : prevX + 1);
                // Entries between the point after the step and the furthest x matched one for one,
                // so both sides are marked; y is x minus the diagonal.
                for (int xx = startX; xx < x; ++xx) {
                    keptA[size_t(xx)] = 1;
                    keptB[size_t(xx - k)] = 1;
                }
                x = prevX;
                k = prevK;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

// Registering a material again replaces its earlier draw function.
void RegisterOverlay(const std::string& material, OverlayDraw draw) { Overlays()[material] = std::move(draw); }
void UnregisterOverlay(const std::string& material) { Overlays().erase(material); }

// Gives the filled part as triangles in a unit square with y up, for the caller to map to a
// rectangle. A zero amount gives no triangles and amounts above 1 count as 1. Radial90 from origin
// 0, clockwise at 0.5, starts at 90 degrees and sweeps -45, which is the triangle (0, 0), (0, 1),
// (1, 1).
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
            // The lower angle of the quarter turn that faces into the square from each corner. A
            // clockwise fill starts at the upper end, 90 degrees on, and sweeps back.
            static const float low[4] = {0, -90, 180, 90};
            int o = std::clamp(origin, 0, 3);
            float start = clockwise ? low[o] + 90 : low[o];
            return Fan(centres[o], start, (clockwise ? -90.f : 90.f) * f);
        }
        case engine::FillMethod::Radial180: {
            static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // The direction from each edge's middle straight into the square; the half turn
            // reaches 90 degrees to either side of it.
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
    // Decides whether stretched copies and layers are kept and whether a frame may be repainted in
    // parts.
    software_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::string(info.name) == "software";
    // Has to run while the texture still exists, since Forget writes to it as well as dropping
    // what was made from it.
    textures_.onDestroy = [this](SDL_Texture* t) { Forget(t); };
}

Renderer::~Renderer() {
    for (auto& [k, l] : layers_) SDL_DestroyTexture(l.texture);
    layers_.clear();
    // Cleared before the texts and sprites go: destroying those calls Forget, which would
    // otherwise find these copies in the map and destroy them a second time.
    for (auto& [k, t] : outputFormat_) SDL_DestroyTexture(t);
    outputFormat_.clear();
    for (auto& [k, e] : textCache_) DestroyText(e);
    scaled_.Clear();
    textures_.Clear();
}

// World coordinates have y up and output pixels y down. With a 1080x1920 screen shown on 540x960
// pixels, (540, 1920) becomes (270, 0).
Vec2 Renderer::ToScreen(Vec2 w) const {
    float sx = output_.x / std::max(1.f, screen_.x), sy = output_.y / std::max(1.f, screen_.y);
    return {w.x * sx, output_.y - w.y * sy};
}

void Renderer::DrawTriangles(const std::vector<Vertex>& tris, Color color, SDL_Texture* texture) {
    if (tris.size() < 3 || color.a <= 0.f) return;
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    size_t first = vertices_.size();
    for (auto& t : tris) {
        Vec2 p = ToScreen(t.world);
        vertices_.push_back({{p.x, p.y}, c, {t.uv.x, t.uv.y}});
    }
    // Leftover vertices that do not complete a triangle are cut off.
    int count = int(tris.size() / 3 * 3);
    vertices_.resize(first + size_t(count));
    Draw d;
    d.kind = Draw::kGeometry;
    d.first = std::uint32_t(first);
    d.count = std::uint32_t(count);
    // All vertices here share one colour, so the shape can be kept untinted in a layer and
    // coloured as it is blended. Add takes the mark back where layers do not apply.
    d.layered = true;
    Add(d, texture);
}

// Takes vertices already in output pixels. They may differ in colour, so the draw is not offered
// for a layer, which has a single tint.
void Renderer::DrawGeometry(const SDL_Vertex* v, int count, SDL_Texture* texture) {
    count = count / 3 * 3;
    if (count <= 0) return;
    Draw d;
    d.kind = Draw::kGeometry;
    d.first = std::uint32_t(vertices_.size());
    d.count = std::uint32_t(count);
    vertices_.insert(vertices_.end(), v, v + count);
    Add(d, texture);
}

void Renderer::DrawQuad(const Affine& m, Rect r, Rect uv, Color color, SDL_Texture* texture, bool opaque) {
    if (color.a <= 0.f) return;
    // Upright quads (nearly everything) are copied to whole output pixels
    // from whole texels: faster than triangles, the same pixels on every
    // renderer, and a move of less than a pixel changes nothing.
    bool upright = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f;
    // The usual mapping of a whole image: v runs downwards in the texture while local y runs up,
    // hence the start at 1 and the height of -1.
    bool wholeTexture = uv.x == 0 && uv.y == 1 && uv.w == 1 && uv.h == -1;
    if (upright) {
        Vec2 p0 = ToScreen(m.Apply({r.x, r.y})), p1 = ToScreen(m.Apply({r.x + r.w, r.y + r.h}));
        // Both edges are rounded instead of the width, so neighbours that share an edge at 20.6
        // both put it at 21 and leave no gap or overlap. A quad whose edges round to the same
        // pixel is dropped.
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
            Draw d;
            d.kind = Draw::kFill;
            d.dst = dst;
            d.color = c;
            Add(d, nullptr);
            return;
        }
        // Local y up becomes screen y down; a negative scale mirrors, and so
        // do texture coordinates running the other way.
        int flip = SDL_FLIP_NONE;
        // A normal image has p1.y above p0.y on the screen and a negative uv.h; both tests are
        // false, so it is not flipped. Mirroring either the node or its texture coordinates flips
        // it, and mirroring both cancels out.
        if ((p1.x < p0.x) != (uv.w < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if ((p1.y > p0.y) != (uv.h > 0)) flip |= SDL_FLIP_VERTICAL;
        if (wholeTexture) {
            Copy(texture, nullptr, dst, c, flip, opaque);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        float u0 = std::min(uv.x, uv.x + uv.w), u1 = std::max(uv.x, uv.x + uv.w);
        float v0 = std::min(uv.y, uv.y + uv.h), v1 = std::max(uv.y, uv.y + uv.h);
        // The edges are rounded to texels as the quad's are to pixels: on a texture 100 wide, x
        // 0.25 and width 0.5 give texels 25 to 75.
        SDL_Rect src{int(std::lround(u0 * float(tw))), int(std::lround(v0 * float(th))), 0, 0};
        src.w = int(std::lround(u1 * float(tw))) - src.x;
        src.h = int(std::lround(v1 * float(th))) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        // Passing null for the whole texture matters beyond SDL, because Copy keeps stretched
        // copies only when no source rectangle is given.
        bool all = src.x == 0 && src.y == 0 && src.w == tw && src.h == th;
        Copy(texture, all ? nullptr : &src, dst, c, flip, opaque);
        return;
    }
    Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y}), c = m.Apply({r.x + r.w, r.y + r.h}),
         d = m.Apply({r.x, r.y + r.h});
    // uv rect: x, y the texture coordinates of the local bottom-left corner.
    Vec2 ua{uv.x, uv.y}, ub{uv.x + uv.w, uv.y}, uc{uv.x + uv.w, uv.y + uv.h}, ud{uv.x, uv.y + uv.h};
    size_t before = draws_.size();
    DrawTriangles({{a, ua}, {b, ub}, {c, uc}, {a, ua}, {c, uc}, {d, ud}}, color, texture);
    // Set only when a draw was really recorded, or an earlier one would be marked. FillQuadLayer
    // relies on the vertex order above: its corners are vertices 0, 1 and 5.
    if (draws_.size() > before) draws_.back().quad = true;
}

SDL_Rect Renderer::CurrentClip() const {
    if (!clips_.empty()) return clips_.back();
    return {0, 0, int(output_.x), int(output_.y)};
}

std::uint64_t Renderer::TextureId(SDL_Texture* t) {
    // Zero stands for a draw without a texture.
    if (!t) return 0;
    // Kept on the texture itself: an address SDL hands out again after a
    // texture went is a new texture with no id yet.
    if (void* id = SDL_GetTextureUserData(t)) return reinterpret_cast<std::uintptr_t>(id);
    std::uintptr_t id = ++nextTextureId_;
    SDL_SetTextureUserData(t, reinterpret_cast<void*>(id));
    return id;
}

// Writes a draw down with its clip, the pixels it may change and a hash of
// everything that decides them; `source` is the texture it shows (for a kept
// stretch, the texture stretched), so the hash does not depend on whether
// the stretch was kept.
void Renderer::Add(Draw d, SDL_Texture* source) {
    d.clip = CurrentClip();
    SDL_Rect reach{};
    if (d.kind == Draw::kGeometry) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (std::uint32_t i = d.first; i < d.first + d.count; ++i) {
            const SDL_FPoint& p = vertices_[i].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // Limits the bounds before they are cast to int, which is undefined for a float outside
        // int's range.
        x0 = std::max(x0, -1e6f), y0 = std::max(y0, -1e6f), x1 = std::min(x1, 1e6f), y1 = std::min(y1, 1e6f);
        if (!(x1 >= x0 && y1 >= y0)) return;  // no vertex a number
        // A pixel of margin: the rasteriser's rounding never reaches further.
        reach = {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, 0, 0};
        reach.w = int(std::ceil(x1)) + 2 - reach.x;
        reach.h = int(std::ceil(y1)) + 2 - reach.y;
        d.texture = source;
        d.dst = reach;
        // An untextured shape, one over the pixel limit or one on another renderer is drawn as
        // plain triangles.
        d.layered = d.layered && software_ && source && Area(reach) <= kMaxLayerPixels;
        // An exact draw gives the same pixels when only part of its area is repainted. A layer is
        // copied one to one and qualifies; triangles drawn directly do not, so ChangedRects has to
        // take in their whole box.
        d.exact = d.layered;
    } else {
        reach = d.dst;
        if (d.kind == Draw::kCopy) {
            int w = d.src.w, h = d.src.h;
            if (!d.part) SDL_QueryTexture(d.texture, nullptr, nullptr, &w, &h);
            // A scaled or mirrored copy may round differently when the clip cuts it, so only an
            // upright copy at its own size counts as exact.
            d.exact = d.flip == SDL_FLIP_NONE && w == d.dst.w && h == d.dst.h;
        } else {
            d.exact = true;
        }
    }
    d.box = Meet(Meet(reach, d.clip), SDL_Rect{0, 0, int(output_.x), int(output_.y)});
    if (d.box.w <= 0 || d.box.h <= 0) {
        // A draw that cannot be seen gives its vertices back. They are the last ones in the array,
        // so cutting at d.first removes just those.
        if (d.kind == Draw::kGeometry) vertices_.resize(d.first);
        return;
    }
    Hash h;
    h.Add(std::uint64_t(d.kind) | std::uint64_t(d.flip) << 8 | std::uint64_t(d.blend) << 16);
    h.Add(TextureId(source));
    h.Add(d.clip);
    if (d.kind == Draw::kGeometry) {
        for (std::uint32_t i = d.first; i < d.first + d.count; ++i) {
            const SDL_Vertex& v = vertices_[i];
            h.Add(v.position.x), h.Add(v.position.y), h.Add(v.color), h.Add(v.tex_coord.x), h.Add(v.tex_coord.y);
        }
    } else {
        h.Add(d.dst);
        h.Add(d.color);
        if (d.part) h.Add(d.src);
    }
    d.hash = h.h;
    draws_.push_back(d);
}

void Renderer::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color c, int flip, bool opaque) {
    // An opaque texture drawn untinted and unfaded is a straight copy: what
    // blending it gives too, pixel for pixel.
    bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    SDL_BlendMode mode = opaque && plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Texture* source = texture;
    if (software_ && flip == SDL_FLIP_NONE && !src) {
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
        // The copy is asked for at the size of dst, so Add sees a 1:1 copy and marks the draw
        // exact. When none is to be had, the texture itself is recorded and SDL scales it.
        if ((tw != dst.w || th != dst.h) && inside)
            if (SDL_Texture* copy = scaled_.Get(texture, dst.w, dst.h, frame_)) source = copy;
    }
    Draw d;
    d.kind = Draw::kCopy;
    d.flip = std::uint8_t(flip);
    d.blend = mode == SDL_BLENDMODE_BLEND;
    d.texture = source;
    if (src) {
        d.part = true;
        d.src = *src;
    }
    d.color = c;
    d.dst = dst;
    // Add hashes the original texture but draws from source, which may be the stretched copy.
    Add(d, texture);
}

// setClip_ mirrors what SDL was last told, so draws that share a clip cost one call. Code that
// switches the render target sets it to -1 values, which no real clip equals, so that the next
// call goes through.
void Renderer::SetClip(const SDL_Rect& clip) {
    if (clip.x == setClip_.x && clip.y == setClip_.y && clip.w == setClip_.w && clip.h == setClip_.h) return;
    setClip_ = clip;
    bool all = clip.x == 0 && clip.y == 0 && clip.w == int(output_.x) && clip.h == int(output_.y);
    SDL_RenderSetClipRect(sdl_, all ? nullptr : &clip);
}

// Draws one draw of the list inside `within`. Every state it draws with is
// set here, so it draws the same whatever was drawn before it.
void Renderer::Issue(const Draw& d, const SDL_Rect& within) {
    SDL_Rect clip = Meet(d.clip, within);
    if (clip.w <= 0 || clip.h <= 0) return;
    SetClip(clip);
    switch (d.kind) {
        case Draw::kFill:
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl_, d.color.r, d.color.g, d.color.b, d.color.a);
            SDL_RenderFillRect(sdl_, &d.dst);
            break;
        case Draw::kCopy:
            // Tint, alpha and blend mode belong to the texture and outlast a draw, so a texture
            // shared by two draws must be given them each time.
            SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(d.texture, d.color.a);
            SDL_SetTextureBlendMode(d.texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (d.flip == SDL_FLIP_NONE) SDL_RenderCopy(sdl_, d.texture, d.part ? &d.src : nullptr, &d.dst);
            else SDL_RenderCopyEx(sdl_, d.texture, d.part ? &d.src : nullptr, &d.dst, 0, nullptr, SDL_RendererFlip(d.flip));
            break;
        case Draw::kGeometry:
            if (SDL_Texture* layer = d.layered ? LayerFor(d) : nullptr) {
                // Any vertex would do, as layered draws come from DrawTriangles with one colour
                // throughout.
                const SDL_Color& c = vertices_[d.first].color;
                SDL_SetTextureColorMod(layer, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(layer, c.a);
                SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(sdl_, layer, nullptr, &d.dst);
                break;
            }
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            if (d.texture) {
                // The vertices carry the colour, so modulation left on the texture by an earlier
                // copy is reset to neutral.
                SDL_SetTextureColorMod(d.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(d.texture, 255);
                SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
            }
            SDL_RenderGeometry(sdl_, d.texture, vertices_.data() + d.first, int(d.count), nullptr, 0);
            break;
    }
}

// Returns the texture itself when the format already fits, otherwise a copy that outputFormat_
// owns and Forget destroys. Null means no copy could be made; that is not remembered, so the next
// call tries again.
SDL_Texture* Renderer::InOutputFormat(SDL_Texture* t) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0) return nullptr;
    if (format == SDL_PIXELFORMAT_ARGB8888) return t;
    if (auto it = outputFormat_.find(t); it != outputFormat_.end()) return it->second;
    SDL_Texture* copy = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (copy && SDL_SetRenderTarget(sdl_, copy) == 0) {
        // Blending off and neutral modulation bring every texel over as it is, alpha included.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        bool ok = SDL_RenderCopy(sdl_, t, nullptr, nullptr) == 0;
        SDL_SetRenderTarget(sdl_, nullptr);
        if (!ok) {
            SDL_DestroyTexture(copy);
            copy = nullptr;
        }
    } else if (copy) {
        SDL_DestroyTexture(copy);
        copy = nullptr;
    }
    setClip_ = {-1, -1, -1, -1};
    if (copy) outputFormat_[t] = copy;
    return copy;
}

// The draw's triangles, untinted, in a transparent layer the size of their
// bounds: with no blending and both textures in one format the rasteriser
// copies texels straight. The layer then blends with the draw's colour.
SDL_Texture* Renderer::LayerFor(const Draw& d) {
    // The hash covers corners, colour, clip and texture, so a sprite that moves or fades gets a
    // new layer and an unchanged one finds its old layer again.
    if (auto it = layers_.find(d.hash); it != layers_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    // A parallelogram (a turned sprite) is sampled here, in one pass over
    // its bounds: the rasteriser's two triangles each walk all of them.
    if (d.quad) {
        const Texels* texels = TexelsOf(d.texture);
        SDL_Texture* layer = texels ? SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                         d.dst.w, d.dst.h)
                                    : nullptr;
        void* px = nullptr;
        int pitch = 0;
        if (layer && SDL_LockTexture(layer, nullptr, &px, &pitch) == 0) {
            FillQuadLayer(d, *texels, static_cast<std::uint32_t*>(px), pitch);
            SDL_UnlockTexture(layer);
            layers_[d.hash] = {layer, frame_};
            return layer;
        }
        // On null, Issue falls back to drawing the triangles directly.
        if (layer) SDL_DestroyTexture(layer);
        return nullptr;
    }
    SDL_Texture* source = InOutputFormat(d.texture);
    if (!source) return nullptr;
    SDL_Texture* layer = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, d.dst.w, d.dst.h);
    if (!layer) return nullptr;
    bool ok = SDL_SetRenderTarget(sdl_, layer) == 0;
    if (ok) {
        // The layer starts fully transparent, so its pixels outside the triangles leave the frame
        // as it was when the layer is blended.
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        std::vector<SDL_Vertex> v(vertices_.begin() + d.first, vertices_.begin() + d.first + d.count);
        // The layer's corner takes the place of the output's: with dst.x at 9, a vertex at x 10.2
        // moves to 1.2. White keeps the texels untinted, as Issue applies the colour when it
        // blends the layer.
        for (SDL_Vertex& p : v) {
            p.position.x -= float(d.dst.x);
            p.position.y -= float(d.dst.y);
            p.color = {255, 255, 255, 255};
        }
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        ok = SDL_RenderGeometry(sdl_, source, v.data(), int(v.size()), nullptr, 0) == 0;
        SDL_SetRenderTarget(sdl_, nullptr);
    }
    setClip_ = {-1, -1, -1, -1};
    if (!ok) {
        SDL_DestroyTexture(layer);
        return nullptr;
    }
    layers_[d.hash] = {layer, frame_};
    return layer;
}

// The texture's pixels in the output's format, read back once.
const Renderer::Texels* Renderer::TexelsOf(SDL_Texture* t) {
    if (auto it = texels_.find(t); it != texels_.end()) return &it->second;
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    // SDL reads pixels back from the current render target, so the texture is first copied into
    // one.
    SDL_Texture* copy = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    Texels texels{w, h, std::vector<std::uint32_t>(size_t(w) * size_t(h))};
    bool ok = SDL_SetRenderTarget(sdl_, copy) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        ok = SDL_RenderCopy(sdl_, t, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, texels.argb.data(), w * 4) == 0;
        SDL_SetRenderTarget(sdl_, nullptr);
    }
    SDL_DestroyTexture(copy);
    setClip_ = {-1, -1, -1, -1};
    if (!ok) return nullptr;
    return &(texels_[t] = std::move(texels));
}

// Each pixel whose centre lies in the parallelogram takes the texel under
// it (nearest, as the rasteriser samples); the rest stays clear.
void Renderer::FillQuadLayer(const Draw& d, const Texels& texels, std::uint32_t* out, int pitch) const {
    const SDL_Vertex* v = vertices_.data() + d.first;
    // The corner opposite the diagonal is not needed: the two edges leaving a define the
    // parallelogram.
    const SDL_Vertex &a = v[0], &b = v[1], &e = v[5];
    // Cleared row by row, because the locked rows may lie further apart than the image is wide and
    // their contents cannot be relied on.
    for (int y = 0; y < d.dst.h; ++y) std::memset(reinterpret_cast<std::uint8_t*>(out) + size_t(y) * size_t(pitch), 0, size_t(d.dst.w) * 4);
    float e1x = b.position.x - a.position.x, e1y = b.position.y - a.position.y;
    float e2x = e.position.x - a.position.x, e2y = e.position.y - a.position.y;
    float det = e1x * e2y - e1y * e2x;
    // Corners in a line enclose no pixels; the layer stays clear and there is no division by zero.
    if (std::fabs(det) < 1e-6f) return;
    // s runs along a->b and t along a->d, both 0..1 inside; texel
    // coordinates follow them linearly, kept in 16.16 fixed point.
    const float sx = e2y / det, sy = -e2x / det, tx = -e1y / det, ty = e1x / det;
    // The four factors above are the inverse of the matrix made of the two edges. With edges (0,
    // 10) and (-20, 0), a quarter turn, det is 200, sy is 0.1 and tx is -0.05. A pixel centre at
    // (-5.5, 4.5) from a then has s = 0.45 and t = 0.275.
    const int tw = texels.w, th = texels.h;
    const float du1 = (b.tex_coord.x - a.tex_coord.x) * float(tw), du2 = (e.tex_coord.x - a.tex_coord.x) * float(tw);
    const float dv1 = (b.tex_coord.y - a.tex_coord.y) * float(th), dv2 = (e.tex_coord.y - a.tex_coord.y) * float(th);
    // The texel steps for one pixel to the right, scaled by 65536: a step of 1.5 texels is 98304.
    const std::int64_t dux = std::llround((sx * du1 + tx * du2) * 65536.f), dvx = std::llround((sx * dv1 + tx * dv2) * 65536.f);
    const std::int64_t maxU = std::int64_t(tw) << 16, maxV = std::int64_t(th) << 16;
    for (int y = 0; y < d.dst.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + size_t(y) * size_t(pitch));
        // Measured at pixel centres, hence the half pixel on both axes.
        float qx = float(d.dst.x) + 0.5f - a.position.x, qy = float(d.dst.y + y) + 0.5f - a.position.y;
        float s0 = qx * sx + qy * sy, t0 = qx * tx + qy * ty;  // at the row's first pixel
        // The pixels where 0 <= s < 1 and 0 <= t < 1, a pixel wider each way.
        float lo = 0, hi = float(d.dst.w);
        // Solves c + k * x for 0 and 1 to find where the row enters and leaves. With c = -0.5 and
        // k = 0.1 the limits are 5 and 15, widened to 4 and 16. If k is almost zero the value is
        // the same along the row, so the row is either dropped or not limited by it. This only
        // shortens the loop; the test inside it decides each pixel.
        for (auto [c, k] : {std::pair{s0, sx}, std::pair{t0, tx}}) {
            if (std::fabs(k) < 1e-12f) {
                if (c < 0 || c >= 1) hi = lo;
                continue;
            }
            float x0 = -c / k, x1 = (1 - c) / k;
            lo = std::max(lo, std::min(x0, x1) - 1);
            hi = std::min(hi, std::max(x0, x1) + 1);
        }
        if (!(hi > lo)) continue;
        int first = std::max(0, int(lo)), last = std::min(d.dst.w, int(hi) + 1);
        float s = s0 + float(first) * sx, t = t0 + float(first) * tx;
        std::int64_t u = std::llround((a.tex_coord.x * float(tw) + s * du1 + t * du2) * 65536.f);
        std::int64_t w = std::llround((a.tex_coord.y * float(th) + s * dv1 + t * dv2) * 65536.f);
        for (int x = first; x < last; ++x, s += sx, t += tx, u += dux, w += dvx) {
            if (!(s >= 0 && s < 1 && t >= 0 && t < 1)) continue;
            // Rounding may put a pixel at the border slightly outside the texture, and the clamp
            // keeps the index between the first and last texel.
            std::int64_t cu = std::clamp<std::int64_t>(u, 0, maxU - 1), cv = std::clamp<std::int64_t>(w, 0, maxV - 1);
            row[x] = texels.argb[size_t(cv >> 16) * size_t(tw) + size_t(cu >> 16)];
        }
    }
}

// Drops what is remembered under this pointer, because SDL may hand the same address to a new
// texture, which would then be drawn with the old one's pixels. The texture itself is left to its
// owner.
void Renderer::Forget(SDL_Texture* t) {
    // A texture refilled with other pixels is a new one to the draws.
    SDL_SetTextureUserData(t, nullptr);
    scaled_.Forget(t);
    texels_.erase(t);
    if (auto it = outputFormat_.find(t); it != outputFormat_.end()) {
        if (it->second != t) SDL_DestroyTexture(it->second);
        outputFormat_.erase(it);
    }
}

// The rectangles to draw again: where this frame's list and the last one
// drawn differ, widened until no draw that cannot be cut is cut.
std::vector<SDL_Rect> Renderer::ChangedRects(bool whole) {
    const SDL_Rect screen{0, 0, int(output_.x), int(output_.y)};
    std::vector<SDL_Rect> rects;
    if (!whole) {
        std::vector<std::uint64_t> a, b;
        a.reserve(lastDraws_.size());
        b.reserve(draws_.size());
        for (const Draw& d : lastDraws_) a.push_back(d.hash);
        for (const Draw& d : draws_) b.push_back(d.hash);
        std::vector<char> keptA, keptB;
        // The lists are compared in order, so two draws that swap places count as changed although
        // their hashes are the same. More than 512 differences are not worked out and lead to a
        // full repaint.
        if (!Common(a, b, 512, keptA, keptB)) {
            whole = true;
        } else {
            for (size_t i = 0; i < a.size(); ++i)
                if (!keptA[i]) rects.push_back(lastDraws_[i].box);
            // A draw that moved adds two boxes: the old one above, where the background must show
            // again, and the new one here.
            for (size_t i = 0; i < b.size(); ++i)
                if (!keptB[i]) rects.push_back(draws_[i].box);
        }
    }
    if (!whole && !rects.empty()) {
        // Widening a rectangle can make it cut another draw, so this repeats until nothing grows.
        // A changed area at (90, 90) sized 20x20 that cuts an inexact draw covering (0, 0) to
        // (100, 100) becomes (0, 0) to (110, 110).
        for (bool grew = true; grew;) {
            Merge(rects, 8);
            grew = false;
            for (const Draw& d : draws_) {
                if (d.exact) continue;
                for (SDL_Rect& r : rects)
                    if (Overlaps(r, d.box) && !Holds(r, d.box)) {
                        r = Union(r, d.box);
                        grew = true;
                    }
            }
        }
        std::int64_t area = 0;
        for (const SDL_Rect& r : rects) area += Area(r);
        // Most of the screen: one pass over all of it is cheaper.
        if (area * 10 > Area(screen) * 6) whole = true;
    }
    if (whole) rects.assign(1, screen);
    return rects;
}

// The sprites of a scene that is gone and of its panels would stay while
// under the budget: those the new scene neither shows nor drew on an earlier
// visit go before it loads its own (the sprites both scenes draw, panels'
// frames and buttons, stay).
void Renderer::EnterScene(engine::Engine& engine) {
    scene_ = engine.activeSceneName();
    std::vector<engine::Image*> images;
    engine.sceneRoot().GetComponentsInChildren<engine::Image>(images);
    engine.persistentRoot().GetComponentsInChildren<engine::Image>(images);
    std::unordered_set<std::string> showing;
    for (const engine::Image* img : images) showing.insert(img->sprite);
    textures_.EnterScene(scene_, showing);
    // Comes after textures_.EnterScene, because it sorts the texts by textures_.sceneBit().
    DropTextsOfOtherScenes();
    // The faces opened for another scene's texts (a language list's
    // scripts) are opened again if a text needs them.
    FontLibrary::Get().ReleaseIdle(kFaceIdleFrames);
    // The old scene's memory, under the transition's cover (2-4 ms).
    TrimHeap();
    // DrawFrame counts from here to trim the heap once more after kSettleFrames.
    sceneFrame_ = frame_;
}

void Renderer::SceneActivated(engine::Engine& engine) {
    EnterScene(engine);
    activated_ = true;
}

// Returns whether anything was painted; false means the output still matches the list. The order
// matters: the list is built completely, outdated layers go, the changed rectangles are found and
// painted, and only then do the caches drop what was not used.
bool Renderer::DrawFrame(engine::Engine& engine, Color clear) {
    ++frame_;
    int ow = 1, oh = 1;
    if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0) {
        // When the output size cannot be read, one screen unit counts as one pixel.
        ow = int(engine.screenSize.x);
        oh = int(engine.screenSize.y);
    }
    // Sprites are loaded at the scale they are drawn: a resize loads them again.
    if (frame_ > 1 && (engine.screenSize != screen_ || float(ow) != output_.x || float(oh) != output_.y))
        textures_.DropSprites();
    screen_ = engine.screenSize;
    // Entered on activation, a scene is looked at again on its first frame:
    // the images its behaviours set as they started show by then.
    if (engine.activeSceneName() != scene_ || activated_) {
        activated_ = false;
        EnterScene(engine);
    }
    FontLibrary::Get().SetFrame(frame_);
    SDL_Color c = ToSdl(clear);
    bool whole = whole_ || fullRedraw || float(ow) != output_.x || float(oh) != output_.y || c.r != lastClear_.r ||
                 c.g != lastClear_.g || c.b != lastClear_.b || c.a != lastClear_.a;
    // Stored only after whole has been worked out above, which needs the previous size.
    output_ = {float(ow), float(oh)};
    lastClear_ = c;
    clips_.clear();
    draws_.clear();
    vertices_.clear();
    for (engine::Node* canvas : engine.CanvasesInDrawOrder()) {
        const engine::Node* root = canvas->parent();
        // The canvas's parent supplies the size and matrix that the walk starts from.
        Place top;
        top.world = root->LocalMatrix();
        top.size = root->size();
        top.rect = root->rect();
        groups_.clear();
        DrawNode(*canvas, top);
    }

    // The layers of draws gone from the frame go before new ones are made:
    // a turned sprite that moves holds one layer, not last frame's as well.
    if (!layers_.empty()) {
        std::unordered_set<std::uint64_t> live;
        for (const Draw& d : draws_)
            if (d.layered) live.insert(d.hash);
        std::erase_if(layers_, [&](const auto& entry) {
            if (live.count(entry.first)) return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }

    std::vector<SDL_Rect> rects = ChangedRects(whole);
    // After a present, an accelerated back buffer need not hold the previous frame, so a partial
    // repaint would leave the rest undefined.
    if (!rects.empty() && !software_) rects.assign(1, SDL_Rect{0, 0, ow, oh});
    stats_ = {};
    stats_.drew = !rects.empty();
    stats_.rects = int(rects.size());
    setClip_ = {-1, -1, -1, -1};
    for (const SDL_Rect& r : rects) {
        stats_.pixels += Area(r);
        // The last draw that sets every pixel of the rectangle whatever lay
        // there (an opaque copy or fill over all of it) hides all before it.
        size_t first = draws_.size();
        // Searches from the top down. With ten draws and an opaque full-screen background at index
        // 3, the loop stops at first = 4, the step back below makes it 3, and draws 0 to 2 are
        // skipped. The box is already clipped, so holding the rectangle means covering it in fact.
        while (first > 0) {
            const Draw& d = draws_[first - 1];
            bool sets = (d.kind == Draw::kCopy && !d.blend) || (d.kind == Draw::kFill && d.color.a == 255);
            if (sets && Holds(d.box, r)) break;
            --first;
        }
        // Nothing hides the old contents, so the clear colour goes down first, without blending so
        // that it replaces them.
        if (first == 0) {
            SetClip(r);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(sdl_, &r);
        } else {
            --first;
        }
        for (size_t i = first; i < draws_.size(); ++i)
            if (Overlaps(draws_[i].box, r)) Issue(draws_[i], r);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    stats_.whole = stats_.pixels >= std::int64_t(ow) * oh;
    drawn_ = std::move(rects);
    // Kept for the next comparison, which reads hashes and boxes alone. The vertex indices and
    // texture pointers in the old list must not be used any more, as vertices_ is refilled and
    // textures may go.
    std::swap(draws_, lastDraws_);
    whole_ = false;
    for (auto it = layers_.begin(); it != layers_.end();) {
        // At frame 10 a layer used in frame 9 or 10 stays and one last used in frame 8 goes. Only
        // issuing a draw counts as use, so a turned sprite lying still outside the changed
        // rectangles loses its layer and has it made again when needed.
        if (it->second.lastFrame + 1 < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
    EvictText();
    textures_.Sweep();
    scaled_.Sweep(frame_);
    // Faces opened for texts no longer drawn anew (a closed language list's
    // scripts) go soon, before the next panel's memory comes beside theirs.
    bool released = frame_ % kFaceIdleFrames == 0 && FontLibrary::Get().ReleaseIdle(kFaceIdleFrames);
    // Now and then what closed panels, texts and copies left behind (well
    // under a millisecond as a rule), and what the old scene's teardown and
    // the new one's loading freed once it has settled.
    if (released || frame_ % kTrimFrames == 0 || frame_ == sceneFrame_ + kSettleFrames) TrimHeap();
    return stats_.drew;
}

void Renderer::TrimHeap() {
#ifdef __GLIBC__
    // Freed memory lies in holes of the heap that stay resident, and what
    // comes next does not fill them all: 4-6 MB of the peak in a long run.
    malloc_trim(0);
#endif
}

// Multiplies from the innermost group outwards and stops after one that ignores its parents. An
// outer 0.5 and an inner 0.8 give 0.4, or 0.8 if the inner group ignores parents.
float Renderer::GroupAlpha(float a) const {
    for (size_t i = groups_.size(); i-- > 0;) {
        a *= groups_[i].alpha;
        if (groups_[i].ignoreParents) break;
    }
    return a;
}

// Draws a node's own graphics, then its particles, then its children, so children lie on top of
// their parent. An inactive or destroyed node takes its whole subtree with it.
void Renderer::DrawNode(const engine::Node& node, const Place& parent) {
    if (!node.activeSelf() || node.destroyed()) return;
    Place here;
    here.size = node.SizeIn(parent.size);
    // The pivot is the local origin: a 100x50 node with its pivot in the centre has the rect (-50,
    // -25, 100, 50).
    here.rect = {-node.pivot.x * here.size.x, -node.pivot.y * here.size.y, here.size.x, here.size.y};
    here.world = parent.world * node.LocalMatrixIn(parent.rect);
    here.canvasScale = parent.canvasScale;
    // The first of each kind on the node counts, as GetComponent finds it.
    const engine::Behaviour *group = nullptr, *mask = nullptr;
    unsigned seen = 0;
    for (auto& b : node.behaviours()) {
        if (b->destroyed()) continue;
        unsigned roles = b->roles() & ~seen;
        seen |= b->roles();
        // Fixed at the nearest canvas, so scaling a node below it does not change the size at
        // which sprites are loaded and texts are rasterised.
        if (roles & engine::Behaviour::kCanvas) here.canvasScale = here.world.ScaleY();
        if (roles & engine::Behaviour::kCanvasGroup) group = b.get();
        if (roles & engine::Behaviour::kRectMask) mask = b.get();
    }
    size_t groups = groups_.size();
    if (group && group->enabled()) {
        auto* g = static_cast<const engine::CanvasGroup*>(group);
        groups_.push_back({g->alpha, g->ignoreParentGroups});
    }
    // Points at a local of this call, and drawing a child points it elsewhere. The node's graphics
    // and particles therefore have to come before the children.
    place_ = &here;
    for (auto& b : node.behaviours()) {
        if (b->destroyed() || !b->enabled()) continue;
        if (b->roles() & engine::Behaviour::kGraphic) DrawGraphic(*static_cast<const engine::Graphic*>(b.get()));
    }
    if (seen & engine::Behaviour::kParticles) DrawParticles(node);
    bool clipped = false;
    // The clip is pushed after the node's own graphics, so a mask cuts only its children. An empty
    // clip skips them altogether, and clipped stays false so that PopClip matches a successful
    // push.
    if (!mask || !mask->enabled() || (clipped = PushClip(here))) {
        for (auto& child : node.children()) DrawNode(*child, here);
        if (clipped) PopClip();
    }
    // Removes the group this node added, so that its siblings are not faded by it.
    groups_.resize(groups);
}

bool Renderer::PushClip(const Place& place) {
    const Affine& m = place.world;
    const Rect& r = place.rect;
    // SDL clips to upright rectangles, so a turned mask clips to the bounds of its four corners.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}}) {
        Vec2 s = ToScreen(m.Apply(p));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    SDL_Rect c{int(std::floor(x0 + 0.5f)), int(std::floor(y0 + 0.5f)), 0, 0};
    c.w = int(std::floor(x1 + 0.5f)) - c.x;
    c.h = int(std::floor(y1 + 0.5f)) - c.y;
    return PushClip(c);
}

// Cuts the new clip to the enclosing one. False means that nothing is left and nothing was pushed,
// so the caller must not pop.
bool Renderer::PushClip(SDL_Rect c) {
    if (!clips_.empty()) {
        const SDL_Rect& p = clips_.back();
        int nx0 = std::max(c.x, p.x), ny0 = std::max(c.y, p.y);
        int nx1 = std::min(c.x + c.w, p.x + p.w), ny1 = std::min(c.y + c.h, p.y + p.h);
        c = {nx0, ny0, nx1 - nx0, ny1 - ny0};
    }
    if (c.w <= 0 || c.h <= 0) return false;
    clips_.push_back(c);
    return true;
}

void Renderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// An overlay registered for the material replaces the normal drawing; a material without one is
// drawn as usual.
void Renderer::DrawGraphic(const engine::Graphic& g) {
    if (!g.material.empty()) {
        auto& overlays = Overlays();
        if (auto it = overlays.find(g.material); it != overlays.end()) {
            it->second(*this, g);
            return;
        }
    }
    if (g.roles() & engine::Behaviour::kImage) DrawImage(static_cast<const engine::Image&>(g));
    else if (g.roles() & engine::Behaviour::kText) DrawText(static_cast<const engine::Text&>(g));
}

void Renderer::DrawImage(const engine::Image& img) {
    Color color = img.color;
    color.a = GroupAlpha(img.color.a);
    if (color.a <= 0.f) return;
    const engine::Node& node = *img.node();
    const Affine& m = place_->world;
    Rect r = place_->rect;
    if (r.w == 0 || r.h == 0) return;
    // A sprite is loaded at the scale its canvas draws it (a window smaller
    // than the design), whole where a draw shows it notably larger.
    float s = output_.y / std::max(1.f, screen_.y) * place_->canvasScale;
    const Texture* tex = img.pixels ? textures_.Get(img.pixels) : textures_.Get(img.sprite, s);

    // Shrinks one side to the texture's shape and shares the freed space out by the pivot. A
    // 200x100 texture in a 100x100 rect gets height 50, and with a pivot of 0.5 moves up by 25.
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
    // Must follow the aspect fit, as it measures the rect really drawn. At a scale s of 0.5 the
    // limit is 0.625, so a texture 100 wide that covers 70 pixels (0.7) is fetched at full scale.
    // Sliced images are left out because their corners do not stretch with the rect.
    if (tex && !img.pixels && img.type != engine::ImageType::Sliced && tex->width > 0 && tex->height > 0) {
        float shown = std::max(std::fabs(r.w) * m.ScaleX() * output_.x / std::max(1.f, screen_.x) / float(tex->width),
                               std::fabs(r.h) * m.ScaleY() * output_.y / std::max(1.f, screen_.y) / float(tex->height));
        if (shown > s * 1.25f) tex = textures_.Get(img.sprite, 1);
    }
    SDL_Texture* t = tex ? tex->texture : nullptr;
    // Unit-square triangles of the visible part, mapped to the rect.
    std::vector<Vec2> unit;
    // Draws part of the image given in unit coordinates with v up, turning v over for the texture:
    // the left 30 percent, quad(0, 0, 0.3, 1), shows texture coordinates (0, 1, 0.3, -1).
    auto quad = [&](float u0, float v0, float u1, float v1) {
        Rect part{r.x + u0 * r.w, r.y + v0 * r.h, (u1 - u0) * r.w, (v1 - v0) * r.h};
        if (t && (u0 != 0 || v0 != 0 || u1 != 1 || v1 != 1)) {
            DrawQuad(m, part, {u0, 1 - v0, u1 - u0, -(v1 - v0)}, color, t, tex->opaque);
        } else {
            DrawQuad(m, part, {0, 1, 1, -1}, color, t, tex && tex->opaque);
        }
    };
    if (img.outlineOnly > 0) {
        // The border as a share of each side, at most half so that opposite strips do not cross: 5
        // on a width of 100 is 0.05. The side strips stop short of the top and bottom ones, so a
        // translucent colour is not blended twice in the corners.
        float bx = std::min(0.5f, img.outlineOnly / std::fabs(r.w)), by = std::min(0.5f, img.outlineOnly / std::fabs(r.h));
        quad(0, 0, 1, by);
        quad(0, 1 - by, 1, 1);
        quad(0, by, bx, 1 - by);
        quad(1 - bx, by, 1, 1 - by);
        return;
    } else if (img.type == engine::ImageType::Filled && (img.fillMethod == engine::FillMethod::Horizontal ||
                                                         img.fillMethod == engine::FillMethod::Vertical)) {
        // Straight fills are drawn as quads instead of triangles, so an upright one takes
        // DrawQuad's quicker copy.
        float f = engine::Clamp01(img.fillAmount);
        if (f <= 0) return;
        bool horizontal = img.fillMethod == engine::FillMethod::Horizontal;
        if (horizontal) img.fillOrigin == 1 ? quad(1 - f, 0, 1, 1) : quad(0, 0, f, 1);
        else img.fillOrigin == 1 ? quad(0, 1 - f, 1, 1) : quad(0, 0, 1, f);
        return;
    } else if (img.type == engine::ImageType::Filled) {
        unit = FillTriangles(int(img.fillMethod), img.fillOrigin, img.fillClockwise, img.fillAmount);
    } else if (img.type == engine::ImageType::Sliced && tex &&
               (img.border[0] > 0 || img.border[1] > 0 || img.border[2] > 0 || img.border[3] > 0)) {
        float L = img.border[0], B = img.border[1], R = img.border[2], T = img.border[3];
        // Borders too wide for the rect shrink together: 20 on either side of a width of 30 become
        // 15 each. The middle column then has no width and is skipped below. The texture
        // coordinates keep the full borders, so the corners are squeezed rather than cut.
        float sx = std::fabs(r.w) < L + R ? std::fabs(r.w) / (L + R) : 1.f;
        float sy = std::fabs(r.h) < B + T ? std::fabs(r.h) / (B + T) : 1.f;
        float xs[4] = {r.x, r.x + L * sx, r.x + r.w - R * sx, r.x + r.w};
        float ys[4] = {r.y, r.y + B * sy, r.y + r.h - T * sy, r.y + r.h};
        float us[4] = {0, L / float(tex->width), 1 - R / float(tex->width), 1};
        float vs[4] = {0, B / float(tex->height), 1 - T / float(tex->height), 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] == xs[i] || ys[j + 1] == ys[j]) continue;
                Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                DrawQuad(m, part, {us[i], 1 - vs[j], us[i + 1] - us[i], -(vs[j + 1] - vs[j])}, color, t, tex->opaque);
            }
        return;
    } else {
        quad(0, 0, 1, 1);
        return;
    }
    std::vector<Vertex> tris;
    tris.reserve(unit.size());
    // Maps the unit square onto the rect and then through the node's matrix, with v turned over
    // for the texture.
    for (Vec2 u : unit) tris.push_back({m.Apply({r.x + u.x * r.w, r.y + u.y * r.h}), {u.x, 1 - u.y}});
    DrawTriangles(tris, color, t);
}

namespace {
int OutlinePx(const engine::Text& text, float s) {
    // A visible outline never rounds away: 0.4 units at scale 0.5 still gives one pixel.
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
    // A width of 0 is passed for text that must not wrap.
    style.maxWidth = text.wrap ? f.boxW : 0;
    style.rtl = text.rightToLeft;
    style.align = align;
    if (text.bestFit) {
        int minPx = std::max(1, int(std::lround(text.minSize * s)));
        // The lower bound is kept from exceeding the upper one when the minimum size is larger
        // than the font size.
        style.px = TextLayout::BestFit(text.text, style, f.boxW, f.boxH, std::min(minPx, px), px);
        // The outline shrinks with the letters: 4 pixels at size 40 become 2 when the text is
        // fitted at 20.
        if (f.outline > 0) f.outline = std::max(1, int(std::lround(f.outline * float(style.px) / float(px))));
    }
    f.block = TextLayout::Layout(text.text, style);
    return f;
}

const Renderer::TextEntry* Renderer::TextFor(const engine::Text& text, const Rect& r, float s) {
    int px = std::max(1, int(std::lround(text.fontSize * s)));
    float boxW = std::fabs(r.w) * s, boxH = std::fabs(r.h) * s;
    // The string, the font and the layout's numbers as raw bytes.
    std::string& key = key_;
    key.assign(text.text);
    key += '\x1f';
    key += text.font;
    key += '\x1f';
    // Holds what shapes the block and leaves out what does not. The box width counts only when
    // wrapping and its height only for best fit, so a resized box otherwise finds the same
    // texture. The colour is absent because DrawText applies it as a tint. A new setting that
    // alters the layout has to be added here, or stale textures would be shown.
    const int numbers[] = {px, text.wrap ? int(boxW) : 0, text.bestFit ? int(boxH) : 0, int(text.alignment),
                           OutlinePx(text, s), int(std::lround(double(text.lineSpacing) * 1000)), int(text.rightToLeft),
                           int(text.bestFit), int(text.minSize), int(text.wrap)};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    if (auto it = textCache_.find(key); it != textCache_.end()) {
        // Both marks keep the entry: lastUsed against EvictText, the scene bit against
        // DropTextsOfOtherScenes.
        it->second.lastUsed = frame_;
        it->second.scenes |= textures_.sceneBit();
        return &it->second;
    }
    FittedText fit = FitText(text, s);
    const TextStyle& style = fit.style;
    const TextBlock& block = fit.block;
    int outline = fit.outline;
    TextEntry e;
    e.lastUsed = frame_;
    e.scenes = textures_.sceneBit();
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
        if (t) TextBytes().Add(std::int64_t(w) * h * 4);
        return t;
    };
    e.fill = toTexture(TextLayout::Render(block, style, 0, e.pad), e.width, e.height);
    if (outline > 0) {
        int w = 0, h = 0;
        // Rendered with the same padding as the fill, so DrawText can place both with one
        // rectangle.
        e.outline = toTexture(TextLayout::Render(block, style, outline, e.pad), w, h);
    }
    // A text that rendered to nothing is stored too, with a null fill, so it is not laid out again
    // each frame.
    auto& slot = textCache_[key] = e;
    return &slot;
}

Rect TextBlockRect(const engine::Text& text, float bw, float bh) {
    return TextBlockRect(text, text.node()->rect(), bw, bh);
}

Rect TextBlockRect(const engine::Text& text, const Rect& r, float bw, float bh) {
    // Works in local units with y up. For a 60x10 block centred in the rect (-50, -20, 100, 40),
    // x0 is -30 and top is 5, which gives (-30, -5, 60, 10). A block larger than the rect sticks
    // out of it according to the same alignment.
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
    color.a = GroupAlpha(text.color.a);
    // A text with a transparent fill still goes on when its outline can be seen.
    if (color.a <= 0.f && (text.outlineColor.a <= 0.f || text.outlineWidth <= 0.f)) return;
    // Rasterise at the pixel size of the canvas, so the node's own scale
    // animations (a pulsing button) reuse one texture.
    float s = output_.y / std::max(1.f, screen_.y) * place_->canvasScale;
    if (s <= 0) return;
    const Rect& r = place_->rect;
    const TextEntry* e = TextFor(text, r, s);
    if (!e || !e->fill) return;
    // The cached sizes are in pixels, and dividing by s brings them back to local units: 100
    // pixels at scale 0.5 are 200 units.
    float bw = float(e->blockW) / s, bh = float(e->blockH) / s, pad = float(e->pad) / s;
    Rect block = TextBlockRect(text, r, bw, bh);
    float x0 = block.x, top = block.y + block.h;
    const Affine& m = place_->world;
    // Larger than the text block by the padding, so that the letters stay in place whatever the
    // outline's width.
    Rect quad{x0 - pad, top - bh - pad, float(e->width) / s, float(e->height) / s};
    Rect uv{0, 1, 1, -1};
    // The outline goes first so that the fill lies over its inner part.
    if (e->outline) {
        Color oc = text.outlineColor;
        oc.a = GroupAlpha(oc.a);
        DrawQuad(m, quad, uv, oc, e->outline);
    }
    DrawQuad(m, quad, uv, color, e->fill);
}

void Renderer::DrawParticles(const engine::Node& node) {
    for (auto& b : node.behaviours()) {
        if (b->destroyed() || !b->enabled() || !(b->roles() & engine::Behaviour::kParticles)) continue;
        auto* burst = static_cast<const engine::ParticleBurst*>(b.get());
        if (burst->particles().empty()) continue;
        float group = GroupAlpha(1);
        if (group <= 0) continue;
        const Texture* tex = textures_.Get(burst->sprite);
        SDL_Texture* t = tex ? tex->texture : nullptr;
        const Affine& m = place_->world;
        for (const engine::Particle& p : burst->particles()) {
            if (p.size <= 0) continue;
            Color c = p.color;
            c.a *= group;
            // The particle is turned about its own centre, then moved to its place, then carried
            // by the node's matrix. A turned particle therefore takes DrawQuad's triangle path and
            // an unturned one in an upright node its copy path.
            Affine pm = m * Affine::Translate(burst->LocalPosition(p)) * Affine::Rotate(p.rotation);
            float h = p.size / 2;
            DrawQuad(pm, {-h, -h, p.size, p.size}, {0, 1, 1, -1}, c, t, tex && tex->opaque);
        }
    }
}

void Renderer::DestroyText(TextEntry& e) {
    for (SDL_Texture* t : {e.fill, e.outline}) {
        if (!t) continue;
        TextBytes().Remove(std::int64_t(e.width) * e.height * 4);
        // Comes before the destroy call, because Forget still writes to the texture.
        Forget(t);
        SDL_DestroyTexture(t);
    }
    e.fill = e.outline = nullptr;
}

void Renderer::DropTextsOfOtherScenes() {
    const std::uint64_t bit = textures_.sceneBit();
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        // An entry collects a bit for each scene it was drawn in, so a text the new scene showed
        // on an earlier visit stays.
        if (!(it->second.scenes & bit)) {
            DestroyText(it->second);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::EvictText() {
    // Below 256 entries nothing is dropped, however old. Above that, age alone decides: a text
    // last used in frame 100 goes in frame 221, and the cache may stay larger while its texts are
    // in use.
    if (textCache_.size() < 256) return;
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            DestroyText(it->second);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
