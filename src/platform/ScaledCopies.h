#pragma once
// Pre-scaled copies of textures for the software renderer. Its scaled blit
// stretches the whole texture into a scratch surface and then blends that
// surface, on every draw; a texture drawn upright at the same size frame
// after frame (pictures, buttons, backgrounds) is stretched once instead and
// blended 1:1 afterwards. The copy holds exactly the scratch surface's pixels,
// so the drawing does not change.
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class ScaledCopies {
public:
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The copy of `source` stretched to w x h once it has been asked for at
    // that size in `kStableFrames` frames running; null before that (the
    // caller draws scaled as usual). `frame` counts the renderer's frames.
    SDL_Texture* Get(SDL_Texture* source, int w, int h, std::uint64_t frame);
    // Drops the copies of a texture about to be destroyed.
    void Forget(SDL_Texture* source);
    // Drops copies not drawn for a while.
    void Sweep(std::uint64_t frame);
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t copies() const;
    std::int64_t bytes() const { return pixels_ * 4; }

    static constexpr int kStableFrames = 3;
    static constexpr std::uint64_t kIdleFrames = 30;
    static constexpr std::int64_t kMaxPixels = 8 << 20;  // all copies together

private:
    struct Entry {
        SDL_Texture* copy = nullptr;
        std::uint64_t lastFrame = 0;
        int streak = 0;
    };
    using Key = std::tuple<SDL_Texture*, int, int>;
    SDL_Texture* Make(SDL_Texture* source, int w, int h);
    void Drop(Entry& e);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::int64_t pixels_ = 0;
};

}  // namespace platform
