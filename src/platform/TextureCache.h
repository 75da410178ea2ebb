#pragma once
// Sprites as textures of one renderer, loaded once from PNG or WebP files under
// the assets root. A sprite that cannot be loaded is reported once and drawn as
// its colour alone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"
#include "engine/UI.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

struct Texture {
    SDL_Texture* texture = nullptr;
    // The picture's own size: a sprite loaded at a smaller scale keeps its
    // design size here (layout, borders, texture coordinates), while the
    // texture holds fewer pixels.
    int width = 0, height = 0;
    // Every alpha byte is 255: an untinted, unfaded draw is a straight copy,
    // and the pixels are kept in the renderer's own format for it.
    bool opaque = false;
};

class TextureCache : public engine::PixelLender {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's texture, or null when it cannot be loaded. `scale` (at
    // most 1) is the share of its pixels a draw needs, for sprites drawn
    // smaller than their size: a texture loaded at a scale at least as large
    // serves, a smaller one is loaded again.
    const Texture* Get(const std::string& sprite, float scale = 1);
    // Drops every sprite's texture, to be loaded again at the scale of the
    // draws that follow (the output was resized).
    void DropSprites();
    // The active scene is now `scene`: the sprites of the one before that
    // neither an image showing names (`showing`) nor `scene` drew before
    // are dropped, to be loaded again when next drawn.
    void EnterScene(const std::string& scene, const std::unordered_set<std::string>& showing);
    // The active scene's bit, for other caches that keep what each scene drew.
    std::uint64_t sceneBit() const { return scene_; }
    // Decoded pixels (a level picture), uploaded once while they live. The
    // texture of pixels nobody holds any more is filled with the next ones
    // of its size and format instead of being made anew.
    const Texture* Get(const std::shared_ptr<const engine::ImagePixels>& pixels);
    // A software renderer's cache lends the memory of a picture texture (one
    // of the size whose pixels nobody holds, else a new one) to be decoded into; the
    // picture's first Get takes the texture as it is. The newest live cache
    // that can lend is the current lender.
    std::shared_ptr<engine::PixelLoan> Lend(int width, int height) override;
    float DrawScale(const engine::Node& node) const override;
    // Once a frame: drops the textures of pixels nobody holds any more, and
    // while the sprites' textures hold more than SpriteBudget() bytes, the
    // least recently drawn of those not drawn for kIdleFrames (loaded again
    // when next drawn).
    void Sweep();
    void Clear();
    size_t size() const { return cache_.size() + pixelCache_.size(); }
    // Called with each texture just before it is destroyed or filled with
    // other pixels.
    std::function<void(SDL_Texture*)> onDestroy;
    std::int64_t spriteBytes() const { return spriteBytes_; }
    int spriteTextures() const;
    // Textures of decoded pictures, shown or lent, and their bytes (4 a pixel).
    std::pair<int, std::int64_t> pictureTextures() const;

    // Three screens of the output's size: closed panels' art goes once
    // idle, and a larger display keeps more.
    std::int64_t SpriteBudget() const;
    static constexpr int kBudgetScreens = 3;
    static constexpr std::uint64_t kIdleFrames = 300;

private:
    struct PixelTexture {
        std::weak_ptr<const engine::ImagePixels> source;
        Texture texture;
        std::uint32_t format = 0;
    };
    struct Loan;
    Texture Upload(const std::uint8_t* rgba, int w, int h, int pitch);
    PixelTexture UploadPixels(const std::shared_ptr<const engine::ImagePixels>& pixels);
    bool TakeLent(const std::shared_ptr<const engine::ImagePixels>& pixels, PixelTexture& out);
    SDL_Texture* TakeUnheld(int w, int h, std::uint32_t format);
    void Destroy(SDL_Texture* t);

    SDL_Renderer* renderer_;
    std::uint32_t opaqueFormat_;  // pixel format for opaque textures
    struct SpriteTexture {
        Texture texture;
        std::uint64_t lastUsed = 0;  // frame
        float scale = 1;             // of the sprite's size
        std::int64_t bytes = 0;      // of the texture, 4 a pixel; 0 when another name holds them
        std::string file;            // the sprite's file
        float want = 1;              // the scale it was loaded for
        bool exact = true;           // the pixels a load of the file at `want` gives
        std::uint64_t scenes = 0;    // a bit for each scene that drew it
    };
    void EvictSprites();
    void Release(SpriteTexture& e);

    std::unordered_map<std::string, SpriteTexture> cache_;  // failures kept as empty entries
    std::int64_t spriteBytes_ = 0;
    std::uint64_t frame_ = 0;  // Sweep calls
    std::unordered_map<std::string, int> sceneIndex_;
    std::uint64_t scene_ = 0;  // the active scene's bit
    std::map<const engine::ImagePixels*, PixelTexture> pixelCache_;
    bool lends_ = false;
    std::thread::id owner_ = std::this_thread::get_id();
    std::vector<std::weak_ptr<Loan>> loans_;
};

// Decodes sprites on other threads ahead of their first draw (the first
// screen's, while the window opens); a cache's Get takes them from there.
void PrefetchSprites(const std::vector<std::string>& sprites);

// True when every pixel of the RGBA rows has alpha 255.
bool AllOpaque(const std::uint8_t* rgba, int w, int h, int pitch);

// Decodes a PNG or WebP file into a 32-bit surface (null when it cannot).
SDL_Surface* LoadImageSurface(const std::string& path);
// An RGBA32 or RGB24 surface averaged down to an RGBA32 one of w x h (null
// when it cannot).
SDL_Surface* DownscaleSurface(SDL_Surface* src, int w, int h);
// The sprite's size in pixels read from its file, without a renderer.
std::optional<engine::Vec2> SpriteSize(const std::string& sprite);

}  // namespace platform
