#include "platform/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <webp/decode.h>

#include <cctype>
#include <cstring>
#include <vector>
#include <map>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UI.h"

namespace platform {

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

SDL_Surface* DecodeWebp(const std::vector<std::uint8_t>& bytes) {
    int w = 0, h = 0;
    std::uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
    if (!rgba) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba + size_t(y) * size_t(w) * 4,
                        size_t(w) * 4);
    }
    WebPFree(rgba);
    return s;
}

bool IsWebp(const std::vector<std::uint8_t>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}

std::optional<std::filesystem::path> FindSprite(const std::string& sprite) {
    if (sprite.empty()) return std::nullopt;
    return engine::Resources::Get().Find(sprite);
}

}  // namespace

SDL_Surface* LoadImageSurface(const std::string& path) {
    auto bytes = engine::ReadBinaryFile(path);
    if (!bytes || bytes->empty()) return nullptr;
    if (IsWebp(*bytes) || EndsWith(path, ".webp")) return DecodeWebp(*bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

std::optional<engine::Vec2> SpriteSize(const std::string& sprite) {
    auto path = FindSprite(sprite);
    if (!path) return std::nullopt;
    auto bytes = engine::ReadBinaryFile(*path);
    if (!bytes) return std::nullopt;
    const auto& b = *bytes;
    if (IsWebp(b)) {
        int w = 0, h = 0;
        if (WebPGetInfo(b.data(), b.size(), &w, &h)) return engine::Vec2(float(w), float(h));
        return std::nullopt;
    }
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), png, 8) == 0) {
        auto be = [&](size_t o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
        return engine::Vec2(float(be(16)), float(be(20)));
    }
    SDL_Surface* s = LoadImageSurface(path->string());
    if (!s) return std::nullopt;
    engine::Vec2 size(float(s->w), float(s->h));
    SDL_FreeSurface(s);
    return size;
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [k, t] : cache_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    cache_.clear();
    for (auto& [k, t] : pixelCache_)
        if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
    pixelCache_.clear();
}

const Texture* TextureCache::Get(const std::shared_ptr<const engine::ImagePixels>& pixels) {
    if (!pixels || pixels->width <= 0 || pixels->height <= 0 ||
        pixels->rgba.size() < size_t(pixels->width) * size_t(pixels->height) * 4)
        return nullptr;
    auto it = pixelCache_.find(pixels.get());
    if (it != pixelCache_.end()) {
        // The same address may now hold other pixels: check it is still ours.
        auto held = it->second.source.lock();
        if (held == pixels) return it->second.texture.texture ? &it->second.texture : nullptr;
        if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
        pixelCache_.erase(it);
    }
    PixelTexture entry;
    entry.source = pixels;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->width,
                                       pixels->height);
    if (t) {
        SDL_UpdateTexture(t, nullptr, pixels->rgba.data(), pixels->width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    } else {
        engine::LogWarning(std::string("cannot upload picture pixels: ") + SDL_GetError());
    }
    entry.texture = {t, pixels->width, pixels->height};
    auto& slot = pixelCache_[pixels.get()] = entry;
    return slot.texture.texture ? &slot.texture : nullptr;
}

void TextureCache::Sweep() {
    for (auto it = pixelCache_.begin(); it != pixelCache_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
            it = pixelCache_.erase(it);
        } else {
            ++it;
        }
    }
}

const Texture* TextureCache::Get(const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    auto it = cache_.find(sprite);
    if (it != cache_.end()) return it->second.texture ? &it->second : nullptr;
    Texture t;
    auto path = FindSprite(sprite);
    SDL_Surface* s = path ? LoadImageSurface(path->string()) : nullptr;
    if (s) {
        t.texture = SDL_CreateTextureFromSurface(renderer_, s);
        t.width = s->w;
        t.height = s->h;
        SDL_FreeSurface(s);
        if (t.texture) {
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        }
    }
    if (!t.texture) engine::LogWarning("sprite not found or unreadable: " + sprite);
    auto& slot = cache_[sprite] = t;
    return slot.texture ? &slot : nullptr;
}

}  // namespace platform
