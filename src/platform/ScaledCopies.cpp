#include "platform/ScaledCopies.h"

#include <SDL2/SDL.h>

namespace platform {

ScaledCopies::~ScaledCopies() { Clear(); }

void ScaledCopies::Clear() {
    for (auto& [k, e] : entries_) Drop(e);
    entries_.clear();
}

void ScaledCopies::Drop(Entry& e) {
    if (!e.copy) return;
    int w = 0, h = 0;
    SDL_QueryTexture(e.copy, nullptr, nullptr, &w, &h);
    pixels_ -= std::int64_t(w) * h;
    SDL_DestroyTexture(e.copy);
    e.copy = nullptr;
}

size_t ScaledCopies::copies() const {
    size_t n = 0;
    for (auto& [k, e] : entries_) n += e.copy != nullptr;
    return n;
}

SDL_Texture* ScaledCopies::Get(SDL_Texture* source, int w, int h, std::uint64_t frame) {
    if (!source || w <= 0 || h <= 0) return nullptr;
    Entry& e = entries_[{source, w, h}];
    if (e.copy) {
        e.lastFrame = frame;
        return e.copy;
    }
    if (e.lastFrame == frame) return nullptr;  // drawn twice in one frame: one streak step
    e.streak = e.lastFrame + 1 == frame ? e.streak + 1 : 1;
    e.lastFrame = frame;
    if (e.streak < kStableFrames || pixels_ + std::int64_t(w) * h > kMaxPixels) return nullptr;
    e.copy = Make(source, w, h);
    if (!e.copy) return nullptr;
    pixels_ += std::int64_t(w) * h;
    // A source drawn at a new size (a breathing button, a panel growing)
    // keeps no copies of sizes it was not drawn at in this frame: each
    // would otherwise wait out kIdleFrames, a dozen at once.
    for (auto it = entries_.lower_bound({source, 0, 0}); it != entries_.end() && std::get<0>(it->first) == source;) {
        if (&it->second != &e && it->second.lastFrame != frame) {
            Drop(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return e.copy;
}

// Stretched by the renderer itself into a target texture of the source's
// format, with no blending or tint: the same stretch its scaled blit makes
// into its scratch surface.
SDL_Texture* ScaledCopies::Make(SDL_Texture* source, int w, int h) {
    Uint32 format = 0;
    if (SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        ok = SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0;
        SDL_SetRenderTarget(renderer_, previous);
        SDL_SetTextureBlendMode(source, blend);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
    }
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    return copy;
}

void ScaledCopies::Forget(SDL_Texture* source) {
    for (auto it = entries_.lower_bound({source, 0, 0}); it != entries_.end() && std::get<0>(it->first) == source;) {
        Drop(it->second);
        it = entries_.erase(it);
    }
}

void ScaledCopies::Sweep(std::uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastFrame > kIdleFrames) {
            Drop(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
