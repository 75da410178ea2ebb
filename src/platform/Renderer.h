#pragma once
// Draws the active node tree with an SDL renderer: canvases in their order,
// then each node's graphics before its children, depth first. World space is
// pixels with the origin at the bottom left and y up.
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

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;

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
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to `clear` and draws every active canvas of the engine.
    void DrawFrame(engine::Engine& engine, engine::Color clear = engine::Color::Black());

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
    size_t textCacheSize() const { return textCache_.size(); }
    const ScaledCopies& scaledCopies() const { return scaled_; }
    std::uint64_t frame() const { return frame_; }

private:
    struct TextEntry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0, height = 0;   // texture size in pixels
        int blockW = 0, blockH = 0;  // text size without padding
        int pad = 0;
        std::uint64_t lastUsed = 0;
    };

    void DrawNode(const engine::Node& node);
    void Copy(SDL_Texture* texture, const SDL_Rect& dst, SDL_Color c, int flip, bool opaque);
    SDL_Rect CurrentClip() const;  // in output pixels
    void DrawGraphic(const engine::Graphic& g);
    void DrawImage(const engine::Image& img);
    void DrawText(const engine::Text& text);
    void DrawParticles(const engine::Node& node);
    bool PushClip(const engine::Node& node);
    void PopClip();
    void EvictText();
    const TextEntry* TextFor(const engine::Text& text, float pixelScale);

    SDL_Renderer* sdl_;
    bool software_ = false;  // SDL's software renderer
    ScaledCopies scaled_;    // before textures_: they tell it what they destroy
    TextureCache textures_;
    std::unordered_map<std::string, TextEntry> textCache_;
    struct Clip {
        int x, y, w, h;
    };
    std::vector<Clip> clips_;
    engine::Vec2 screen_{1, 1};   // engine screen size
    engine::Vec2 output_{1, 1};   // renderer output size
    std::uint64_t frame_ = 0;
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

// The geometry of a filled image: triangles in the unit square (y up) with the
// fraction `amount` shown, as the fill method and origin give.
std::vector<engine::Vec2> FillTriangles(int method, int origin, bool clockwise, float amount);

}  // namespace platform
