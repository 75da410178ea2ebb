#pragma once
// Draws the active node tree with an SDL renderer: canvases in their order,
// then each node's graphics before its children, depth first. World space is
// pixels with the origin at the bottom left and y up.
//
// A frame is first written down as a list of draws in output pixels (what is
// drawn, where, with what colour and clip) and only then drawn. Where the
// output keeps its pixels (the software renderer's surface or window), only
// the rectangles in which this list differs from the last frame's are
// cleared and drawn again, bottom up; a frame in which nothing changed draws
// nothing at all. Every pixel is the one a whole redraw gives: a draw is cut
// by a narrower clip only when that cannot change its own pixels (fills and
// 1:1 copies); any other draw a changed rectangle touches widens it to hold
// that draw whole.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "platform/ScaledCopies.h"
#include "platform/TextLayout.h"
#include "platform/TextureCache.h"

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

namespace engine {
class Engine;
class Node;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace platform {

class Renderer;

// Graphics whose material names a registered overlay are drawn by it instead
// of the plain image or text path (the guide's spotlight masks, for one).
using OverlayDraw = std::function<void(Renderer&, const engine::Graphic&)>;
void RegisterOverlay(const std::string& material, OverlayDraw draw);
void UnregisterOverlay(const std::string& material);

struct Vertex {
    engine::Vec2 world;
    engine::Vec2 uv;  // texture coordinates, v down
};

class Renderer {
public:
    // A font face no text was drawn with for this long is closed at a scene
    // change, and checked for as often.
    static constexpr std::uint64_t kFaceIdleFrames = 120;
    // Frames between two givings back of the heap's free pages.
    static constexpr std::uint64_t kTrimFrames = 120;
    static constexpr std::uint64_t kSettleFrames = 30;

    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws every active canvas of the engine over `clear`: whole, or only
    // where it differs from the frame last drawn (see above). False when
    // nothing differs and nothing was drawn: the output still shows that frame.
    bool DrawFrame(engine::Engine& engine, engine::Color clear = engine::Color::Black());
    // A new scene is active (the old one already gone): what only the old
    // one drew is let go before the new one's behaviours start and load
    // theirs. The first frame of a scene does it too.
    void SceneActivated(engine::Engine& engine);
    // The output no longer shows the last frame (a window exposed or given a
    // new surface): the next frame is drawn whole.
    void Invalidate() { whole_ = true; }
    // Every frame drawn whole, the reference partial frames are held to.
    bool fullRedraw = false;
    // The output keeps its pixels from one frame to the next, so a frame can
    // be drawn in part. A GPU back buffer does not: there a changed frame is
    // drawn whole, and an unchanged one is still not drawn at all.
    bool retained() const { return software_; }

    struct FrameStats {
        bool drew = false;       // anything drawn
        bool whole = false;      // all of the output
        int rects = 0;           // rectangles drawn again
        std::int64_t pixels = 0; // their area
    };
    const FrameStats& stats() const { return stats_; }
    // The rectangles of the output the last frame drew again.
    const std::vector<SDL_Rect>& drawnRects() const { return drawn_; }

    // --- for overlays and tests ---
    SDL_Renderer* sdl() const { return sdl_; }
    TextureCache& textures() { return textures_; }
    // World pixels to renderer output pixels.
    engine::Vec2 ToScreen(engine::Vec2 world) const;
    // Triangles (three vertices each) in world space, tinted, optionally textured.
    void DrawTriangles(const std::vector<Vertex>& tris, engine::Color color, SDL_Texture* texture = nullptr);
    // A local rect of a node's space, with texture coordinates of its corners.
    // `opaque`: the texture has no translucent pixel (Texture::opaque).
    void DrawQuad(const engine::Affine& world, engine::Rect local, engine::Rect uv, engine::Color color,
                  SDL_Texture* texture, bool opaque = false);
    // Triangles already in output pixels, as SDL_RenderGeometry takes them.
    void DrawGeometry(const SDL_Vertex* vertices, int count, SDL_Texture* texture = nullptr);
    // Limits the draws that follow to `rect` (output pixels) inside the clip
    // already set; false, and nothing to pop, when nothing of it is left.
    bool PushClip(SDL_Rect rect);
    void PopClip();
    // The clip now set, in output pixels (the whole output when none).
    SDL_Rect CurrentClip() const;
    size_t textCacheSize() const { return textCache_.size(); }
    const ScaledCopies& scaledCopies() const { return scaled_; }
    size_t layerCount() const { return layers_.size(); }
    std::uint64_t frame() const { return frame_; }

private:
    // One draw of the frame's list.
    struct Draw {
        enum Kind : std::uint8_t { kFill, kCopy, kGeometry };
        Kind kind = kFill;
        std::uint8_t flip = 0;
        bool blend = true;   // false: a straight copy
        bool exact = false;  // a narrower clip leaves its other pixels as they are
        bool layered = false;  // geometry drawn through a layer of its own
        bool quad = false;     // geometry: one parallelogram (a b c, a c d)
        SDL_Texture* texture = nullptr;  // what is copied (a kept stretch when there is one)
        SDL_Color color{};
        bool part = false;   // copies: only `src` of the texture
        SDL_Rect src{}, dst{}, clip{}, box{};  // box: the pixels it may change; geometry: dst its bounds
        std::uint32_t first = 0, count = 0;  // geometry: its vertices in vertices_
        std::uint64_t hash = 0;          // all that decides its pixels
    };
    struct TextEntry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0, height = 0;   // texture size in pixels
        int blockW = 0, blockH = 0;  // text size without padding
        int pad = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t scenes = 0;  // a bit for each scene that drew it
    };

    // Where the walk stands: the node's world matrix and rect, carried down
    // the tree instead of climbed up for every node.
    struct Place {
        engine::Affine world;
        engine::Rect rect;
        engine::Vec2 size;
        float canvasScale = 1;  // world scale of the nearest canvas up the tree
    };
    void DrawNode(const engine::Node& node, const Place& parent);
    // `a` times the canvas groups' alpha over the node now drawn, as
    // Graphic::EffectiveAlpha multiplies them.
    float GroupAlpha(float a) const;
    // `src`: the part of the texture shown, null for all of it.
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color c, int flip, bool opaque);
    void Add(Draw d, SDL_Texture* source);
    SDL_Texture* LayerFor(const Draw& d);
    SDL_Texture* InOutputFormat(SDL_Texture* texture);
    struct Texels {
        int w = 0, h = 0;
        std::vector<std::uint32_t> argb;
    };
    const Texels* TexelsOf(SDL_Texture* texture);
    void FillQuadLayer(const Draw& d, const Texels& texels, std::uint32_t* out, int pitch) const;
    void Forget(SDL_Texture* texture);
    std::uint64_t TextureId(SDL_Texture* texture);
    std::vector<SDL_Rect> ChangedRects(bool whole);
    void Issue(const Draw& d, const SDL_Rect& within);
    void SetClip(const SDL_Rect& clip);
    void DrawGraphic(const engine::Graphic& g);
    void DrawImage(const engine::Image& img);
    void DrawText(const engine::Text& text);
    void DrawParticles(const engine::Node& node);
    bool PushClip(const Place& place);
    void EvictText();
    // Gives the heap's free pages back to the system.
    static void TrimHeap();
    // At a scene change: the texts the new scene did not draw on an earlier
    // visit, as the sprites go.
    void DropTextsOfOtherScenes();
    void DestroyText(TextEntry& e);
    const TextEntry* TextFor(const engine::Text& text, const engine::Rect& rect, float pixelScale);

    SDL_Renderer* sdl_;
    bool software_ = false;  // SDL's software renderer
    ScaledCopies scaled_;    // before textures_: they tell it what they destroy
    TextureCache textures_;
    std::unordered_map<std::string, TextEntry> textCache_;
    std::vector<SDL_Rect> clips_;
    const Place* place_ = nullptr;  // of the node being drawn
    struct Group {
        float alpha;
        bool ignoreParents;
    };
    std::vector<Group> groups_;  // enabled canvas groups down to that node
    std::string key_;            // scratch text cache key
    engine::Vec2 screen_{1, 1};   // engine screen size
    engine::Vec2 output_{1, 1};   // renderer output size
    std::uint64_t frame_ = 0;
    std::string scene_;  // the active scene of the last frame
    std::uint64_t sceneFrame_ = 0;  // the frame it became active
    bool activated_ = false;        // entered on activation, its first frame to come
    void EnterScene(engine::Engine& engine);
    std::vector<Draw> draws_, lastDraws_;  // this frame's list and the one drawn last
    std::vector<SDL_Vertex> vertices_;
    // Textured triangles drawn into a transparent layer of their own with
    // the rasteriser's plain copy, then blended 1:1: several times faster
    // than its blending triangle loop, and cut by any clip without change.
    struct Layer {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, Layer> layers_;             // by draw hash
    std::unordered_map<SDL_Texture*, SDL_Texture*> outputFormat_;  // sources as the layers take them
    std::unordered_map<SDL_Texture*, Texels> texels_;               // and read back, for parallelograms
    std::uint64_t nextTextureId_ = 0;
    SDL_Color lastClear_{};
    SDL_Rect setClip_{};
    bool whole_ = true;   // the output does not hold the last list's pixels
    FrameStats stats_;
    std::vector<SDL_Rect> drawn_;
};

// A text laid out as it draws at `pixelScale` output pixels per canvas unit:
// the size best fit chose, its lines, and the box it has.
struct FittedText {
    TextStyle style;
    TextBlock block;
    int outline = 0;
    float boxW = 0, boxH = 0;
};
FittedText FitText(const engine::Text& text, float pixelScale);
// Where a laid-out block of bw × bh sits in the text's own rect, by its alignment.
engine::Rect TextBlockRect(const engine::Text& text, float bw, float bh);
engine::Rect TextBlockRect(const engine::Text& text, const engine::Rect& rect, float bw, float bh);

// The geometry of a filled image: triangles in the unit square (y up) with the
// fraction `amount` shown, as the fill method and origin give.
std::vector<engine::Vec2> FillTriangles(int method, int origin, bool clockwise, float amount);

}  // namespace platform
