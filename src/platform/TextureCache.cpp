#include "platform/TextureCache.h"

#include <SDL2/SDL.h>
#include <webp/decode.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/Host.h"
#include "platform/ImageFiles.h"
#include "engine/MemoryCounters.h"
#include "engine/PixelScale.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/StartupTrace.h"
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

// RGBA bytes to ARGB8888 words, one row.
void RgbaToArgbRow(const std::uint8_t* src, std::uint8_t* dst, int w) {
    for (int x = 0; x < w; ++x) {
        std::uint32_t p;
        std::memcpy(&p, src + size_t(x) * 4, 4);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        // bytes R G B A read as 0xAABBGGRR; ARGB8888 is 0xAARRGGBB
        std::uint32_t q = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
#else
        // bytes R G B A read as 0xRRGGBBAA
        std::uint32_t q = (p >> 8) | (p << 24);
#endif
        std::memcpy(dst + size_t(x) * 4, &q, 4);
    }
}

// The pixels of the textures this cache made (sprites and pictures), at four
// bytes a pixel whatever the renderer keeps them in.
engine::memory::Counter& TextureBytes() {
    static engine::memory::Counter& c = engine::memory::Get("textures");
    return c;
}

std::optional<std::filesystem::path> FindSprite(const std::string& sprite) {
    if (sprite.empty()) return std::nullopt;
    return engine::Resources::Get().Find(sprite);
}

// A decoded sprite: its surface at `scale` of its own size w x h.
struct Decoded {
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0;
    float scale = 1;
};

// The pixels `want` of a w x h sprite takes, from a surface of sw x sh.
std::pair<int, int> ScaledSize(int w, int h, int sw, int sh, float want) {
    int tw = std::max(1, int(std::lround(float(w) * want))), th = std::max(1, int(std::lround(float(h) * want)));
    return {std::min(tw, sw), std::min(th, sh)};
}

// A PNG's size from its header.
std::optional<std::pair<int, int>> PngSize(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || std::memcmp(b.data(), png, 8) != 0) return std::nullopt;
    auto be = [&](size_t o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
    return std::pair{be(16), be(20)};
}

// Averages the surface down to `want` of the sprite's size when it holds more.
void ScaleDown(Decoded& d, float want) {
    if (!d.surface || want >= d.scale) return;
    auto [tw, th] = ScaledSize(d.w, d.h, d.surface->w, d.surface->h, want);
    if (tw == d.surface->w && th == d.surface->h) return;
    if (SDL_Surface* small = DownscaleSurface(d.surface, tw, th)) {
        SDL_FreeSurface(d.surface);
        d.surface = small;
        d.scale = want;
    }
}

SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;  // no second copy
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

bool IsWebpFile(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    return IsWebp(bytes) || EndsWith(path, ".webp");
}

// As decoded: RGBA, or RGB for a file without alpha.
SDL_Surface* ReadImageBytes(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    if (bytes.empty()) return nullptr;
    if (IsWebpFile(bytes, path)) return DecodeWebp(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return rw ? ReadImage(rw) : nullptr;
}

SDL_Surface* ReadImageFile(const std::string& path) {
    auto bytes = engine::ReadBinaryFile(path);
    return bytes ? ReadImageBytes(*bytes, path) : nullptr;
}

Decoded Load(const std::string& file, float want) {
    Decoded d;
    auto bytes = engine::ReadBinaryFile(file);
    if (!bytes) return d;
    // A PNG drawn smaller is averaged down while the whole picture sits in a
    // mapping of its own: a background's 6 MB block, freed in the heap, would
    // stay resident there.
    if (auto size = PngSize(*bytes); size && want < 1 && !IsWebpFile(*bytes, file)) {
        auto [w, h] = *size;
        auto [tw, th] = ScaledSize(w, h, w, h, want);
        SDL_RWops* rw = tw == w && th == h ? nullptr : SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        if (SDL_Surface* small = rw ? ReadImageDownscaled(rw, tw, th) : nullptr) {
            d = {small, w, h, want};
            return d;
        }
    }
    d.surface = ReadImageBytes(*bytes, file);
    if (!d.surface) return d;
    d.w = d.surface->w, d.h = d.surface->h;
    // Scaled first: the whole picture is then never converted.
    ScaleDown(d, want);
    d.surface = ToRgba(d.surface);
    return d;
}

// Sprites decoded ahead, by name; whatever no draw took is freed at exit.
struct Prefetched {
    std::mutex mutex;
    std::map<std::string, std::future<Decoded>> jobs;
    ~Prefetched() {
        for (auto& [name, job] : jobs)
            if (SDL_Surface* s = job.get().surface) SDL_FreeSurface(s);
    }
};

Prefetched& Ahead() {
    static Prefetched p;
    return p;
}

Decoded TakePrefetched(const std::string& sprite) {
    std::future<Decoded> job;
    {
        auto& a = Ahead();
        std::lock_guard lock(a.mutex);
        auto it = a.jobs.find(sprite);
        if (it == a.jobs.end()) return {};
        job = std::move(it->second);
        a.jobs.erase(it);
    }
    return job.get();
}

// The scale the first screen is likely drawn at, before there is a window:
// the window size the settings ask for against the design width the canvas
// scaler matches by default. A wrong guess costs a scaling or a decode when
// the sprite is first drawn.
float FirstScreenScale() {
    const engine::CanvasScaler fit;
    float w = float(engine::Settings::Get().GetInt("window_width", 540));
    return engine::LoadScale(w / fit.referenceResolution.x);
}

}  // namespace

void PrefetchSprites(const std::vector<std::string>& sprites) {
    auto& a = Ahead();
    float scale = FirstScreenScale();
    for (const auto& sprite : sprites) {
        auto path = FindSprite(sprite);
        if (!path) continue;
        std::lock_guard lock(a.mutex);
        if (a.jobs.count(sprite)) continue;
        a.jobs[sprite] = std::async(host::BackgroundLaunch(), [file = path->string(), scale] { return Load(file, scale); });
    }
}

bool AllOpaque(const std::uint8_t* rgba, int w, int h, int pitch) {
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba + size_t(y) * size_t(pitch);
        std::uint8_t all = 255;
        for (int x = 0; x < w; ++x) all &= row[size_t(x) * 4 + 3];
        if (all != 255) return false;
    }
    return true;
}

SDL_Surface* LoadImageSurface(const std::string& path) { return ToRgba(ReadImageFile(path)); }

SDL_Surface* DownscaleSurface(SDL_Surface* src, int w, int h) {
    if (!src || w <= 0 || h <= 0) return nullptr;
    const Uint32 format = src->format->format;
    if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_RGB24) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_LockSurface(src) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    engine::AverageDown(static_cast<const std::uint8_t*>(src->pixels), src->w, src->h, src->pitch,
                        format == SDL_PIXELFORMAT_RGB24 ? 3 : 4, static_cast<std::uint8_t*>(out->pixels), w, h,
                        out->pitch);
    SDL_UnlockSurface(src);
    return out;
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
    if (auto size = PngSize(b)) return engine::Vec2(float(size->first), float(size->second));
    SDL_Surface* s = LoadImageSurface(path->string());
    if (!s) return std::nullopt;
    engine::Vec2 size(float(s->w), float(s->h));
    SDL_FreeSurface(s);
    return size;
}

namespace {
// The caches that can lend, oldest first: the newest one is the current lender.
std::vector<TextureCache*>& Lenders() {
    static std::vector<TextureCache*> caches;
    return caches;
}
}  // namespace

// Memory of a picture texture lent to a decoder. Locked while lent; the
// picture's first Get unlocks it and takes the texture over.
struct TextureCache::Loan : engine::PixelLoan {
    TextureCache* cache = nullptr;  // null once the pixels moved into `own`
    SDL_Texture* texture = nullptr;
    bool taken = false;  // by the cache, with its picture
    std::vector<std::uint8_t, engine::UninitAllocator<std::uint8_t>> own;

    ~Loan() override {
        if (!cache || taken) return;
        SDL_UnlockTexture(texture);
        cache->Destroy(texture);
    }
    // The lender goes: the pixels move out of its texture.
    void Detach() {
        std::lock_guard lock(writing);
        own.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
        pixels = own.data();
        if (!taken) {
            SDL_UnlockTexture(texture);
            cache->Destroy(texture);
        }
        texture = nullptr;
        cache = nullptr;
    }
};

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer), opaqueFormat_(SDL_PIXELFORMAT_RGBA32) {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
        // A software texture's memory is its surface, there to be read as
        // long as the texture lives; ARGB8888 words are Bgra bytes here.
        lends_ = info.name && std::string(info.name) == "software" && opaqueFormat_ == SDL_PIXELFORMAT_ARGB8888 &&
                 SDL_BYTEORDER == SDL_LIL_ENDIAN;
    }
    if (lends_) {
        Lenders().push_back(this);
        current = this;
    }
}

TextureCache::~TextureCache() {
    Clear();
    std::erase(Lenders(), this);
    if (current == this) current = Lenders().empty() ? nullptr : Lenders().back();
}

std::shared_ptr<engine::PixelLoan> TextureCache::Lend(int width, int height) {
    // Its textures are made and given back on the thread that draws.
    if (!lends_ || width <= 0 || height <= 0 || std::this_thread::get_id() != owner_) return nullptr;
    SDL_Texture* t = TakeUnheld(width, height, opaqueFormat_);
    if (!t) {
        t = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!t) return nullptr;
        TextureBytes().Add(std::int64_t(width) * height * 4);
    }
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &memory, &pitch) != 0) {
        Destroy(t);
        return nullptr;
    }
    if (pitch != width * 4) {
        SDL_UnlockTexture(t);
        Destroy(t);
        return nullptr;
    }
    auto loan = std::make_shared<Loan>();
    loan->pixels = static_cast<std::uint8_t*>(memory);
    loan->width = width;
    loan->height = height;
    loan->cache = this;
    loan->texture = t;
    std::erase_if(loans_, [](const std::weak_ptr<Loan>& l) { return l.expired(); });
    loans_.push_back(loan);
    return loan;
}

// As the renderer scales sprites: the canvas's scale, times the output's
// pixels per screen unit (above 1 on a high-density display).
float TextureCache::DrawScale(const engine::Node& node) const {
    const auto* canvas = node.GetComponentInParent<engine::Canvas>();
    float scale = canvas ? canvas->scaleFactor : 1;
    const engine::Engine* e = node.engine();
    int ow = 0, oh = 0;
    if (e && e->screenSize.y > 0 && SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && oh > 0)
        scale *= float(oh) / e->screenSize.y;
    return scale;
}

// The texture the pixels were decoded into, when this cache lent it.
bool TextureCache::TakeLent(const std::shared_ptr<const engine::ImagePixels>& pixels, PixelTexture& out) {
    auto* loan = dynamic_cast<Loan*>(pixels->loan.get());
    if (!loan || loan->cache != this || loan->taken || !pixels->opaque || pixels->order != engine::PixelOrder::Bgra)
        return false;
    SDL_UnlockTexture(loan->texture);
    loan->taken = true;
    out.source = pixels;
    out.texture = {loan->texture, pixels->width, pixels->height, true};
    out.format = opaqueFormat_;
    SDL_SetTextureBlendMode(loan->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(loan->texture, SDL_ScaleModeLinear);
    return true;
}

std::pair<int, std::int64_t> TextureCache::pictureTextures() const {
    std::pair<int, std::int64_t> n{0, 0};
    auto add = [&](int w, int h) { ++n.first, n.second += std::int64_t(w) * h * 4; };
    for (auto& [k, e] : pixelCache_)
        if (e.texture.texture) add(e.texture.width, e.texture.height);
    for (auto& weak : loans_)
        if (auto loan = weak.lock(); loan && loan->cache == this && !loan->taken) add(loan->width, loan->height);
    return n;
}

void TextureCache::Destroy(SDL_Texture* t) {
    if (!t) return;
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0) TextureBytes().Remove(std::int64_t(w) * h * 4);
    if (onDestroy) onDestroy(t);
    SDL_DestroyTexture(t);
}

void TextureCache::Clear() {
    for (auto& [k, t] : cache_) Release(t);
    cache_.clear();
    spriteBytes_ = 0;
    for (auto& weak : loans_)
        if (auto loan = weak.lock(); loan && loan->cache == this) loan->Detach();
    loans_.clear();
    for (auto& [k, t] : pixelCache_) Destroy(t.texture.texture);
    pixelCache_.clear();
}

// Translucent pixels stay RGBA, as they always were, so they blend exactly
// as before. Opaque ones go in the renderer's own format: copying them is a
// plain row copy, and any blend of an opaque pixel gives the same result in
// either format.
Texture TextureCache::Upload(const std::uint8_t* rgba, int w, int h, int pitch) {
    Texture out{nullptr, w, h, AllOpaque(rgba, w, h, pitch)};
    if (out.opaque && opaqueFormat_ == SDL_PIXELFORMAT_ARGB8888) {
        // Static, not streaming: a streaming texture keeps a second copy of
        // its pixels in memory beside the GPU's (SDL's OpenGL renderer does).
        // Converted a band of rows at a time, so no whole second copy either.
        out.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        constexpr int kBand = 64;
        std::unique_ptr<std::uint8_t[]> band(out.texture ? new std::uint8_t[size_t(w) * 4 * kBand] : nullptr);
        for (int y0 = 0; out.texture && y0 < h; y0 += kBand) {
            int rows = std::min(kBand, h - y0);
            for (int y = 0; y < rows; ++y)
                RgbaToArgbRow(rgba + size_t(y0 + y) * size_t(pitch), band.get() + size_t(y) * size_t(w) * 4, w);
            SDL_Rect r{0, y0, w, rows};
            if (SDL_UpdateTexture(out.texture, &r, band.get(), w * 4) != 0) {
                SDL_DestroyTexture(out.texture);
                out.texture = nullptr;
            }
        }
    }
    if (!out.texture) {
        out.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (out.texture) SDL_UpdateTexture(out.texture, nullptr, rgba, pitch);
    }
    if (out.texture) {
        TextureBytes().Add(std::int64_t(w) * h * 4);
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

const Texture* TextureCache::Get(const std::shared_ptr<const engine::ImagePixels>& pixels) {
    if (!pixels || !pixels->complete()) return nullptr;
    auto it = pixelCache_.find(pixels.get());
    if (it != pixelCache_.end()) {
        // The same address may now hold other pixels: check it is still ours.
        auto held = it->second.source.lock();
        if (held == pixels) return it->second.texture.texture ? &it->second.texture : nullptr;
        Destroy(it->second.texture.texture);
        pixelCache_.erase(it);
    }
    PixelTexture entry;
    if (!TakeLent(pixels, entry)) entry = UploadPixels(pixels);
    if (!entry.texture.texture) engine::LogWarning(std::string("cannot upload picture pixels: ") + SDL_GetError());
    auto& slot = pixelCache_[pixels.get()] = entry;
    return slot.texture.texture ? &slot.texture : nullptr;
}

// A texture of pixels nobody holds, as one of this size and format: level
// pictures all share one, and a fresh texture costs a zero-filled surface
// and the free of the old one besides the copy.
SDL_Texture* TextureCache::TakeUnheld(int w, int h, std::uint32_t format) {
    for (auto it = pixelCache_.begin(); it != pixelCache_.end(); ++it) {
        const PixelTexture& e = it->second;
        if (!e.texture.texture || e.format != format || e.texture.width != w || e.texture.height != h ||
            !e.source.expired())
            continue;
        SDL_Texture* t = e.texture.texture;
        pixelCache_.erase(it);
        // Whatever was made from its old pixels goes, as on a destroy.
        if (onDestroy) onDestroy(t);
        return t;
    }
    return nullptr;
}

// Opaque pixels go in the renderer's own format, translucent ones in RGBA
// (see Upload). Pixels already in the texture's byte order are copied as
// they are; others are converted a band of rows at a time.
TextureCache::PixelTexture TextureCache::UploadPixels(const std::shared_ptr<const engine::ImagePixels>& pixels) {
    const engine::ImagePixels& px = *pixels;
    const int w = px.width, h = px.height, pitch = w * 4;
    PixelTexture out;
    out.source = pixels;
    out.texture = {nullptr, w, h, px.opaque || AllOpaque(px.data(), w, h, pitch)};
    out.format = out.texture.opaque ? opaqueFormat_ : std::uint32_t(SDL_PIXELFORMAT_RGBA32);
    const std::uint32_t given = px.order == engine::PixelOrder::Bgra ? std::uint32_t(SDL_PIXELFORMAT_BGRA32)
                                                                      : std::uint32_t(SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = TakeUnheld(w, h, out.format);
    bool reused = t != nullptr;
    // Textures that may be lent later are made lockable.
    if (!t)
        t = SDL_CreateTexture(renderer_, out.format,
                              lends_ && out.format == opaqueFormat_ ? SDL_TEXTUREACCESS_STREAMING
                                                                    : SDL_TEXTUREACCESS_STATIC,
                              w, h);
    if (!t) return out;
    bool ok = true;
    if (given == out.format) {
        ok = SDL_UpdateTexture(t, nullptr, px.data(), pitch) == 0;
    } else {
        constexpr int kBand = 64;
        std::unique_ptr<std::uint8_t[]> band(new std::uint8_t[size_t(pitch) * kBand]);
        for (int y0 = 0; ok && y0 < h; y0 += kBand) {
            int rows = std::min(kBand, h - y0);
            const std::uint8_t* src = px.data() + size_t(y0) * size_t(pitch);
            if (given == SDL_PIXELFORMAT_RGBA32 && out.format == SDL_PIXELFORMAT_ARGB8888) {
                for (int y = 0; y < rows; ++y)
                    RgbaToArgbRow(src + size_t(y) * size_t(pitch), band.get() + size_t(y) * size_t(pitch), w);
            } else {
                ok = SDL_ConvertPixels(w, rows, given, src, pitch, out.format, band.get(), pitch) == 0;
            }
            SDL_Rect r{0, y0, w, rows};
            ok = ok && SDL_UpdateTexture(t, &r, band.get(), pitch) == 0;
        }
    }
    if (!ok) {
        if (!reused) SDL_DestroyTexture(t);
        else Destroy(t);
        return out;
    }
    out.texture.texture = t;
    if (!reused) TextureBytes().Add(std::int64_t(w) * h * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return out;
}

std::int64_t TextureCache::SpriteBudget() const {
    int w = 1080, h = 1920;
    if (renderer_ && (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)) w = 1080, h = 1920;
    return std::int64_t(kBudgetScreens) * w * h * 4;
}

void TextureCache::EvictSprites() {
    const std::int64_t budget = SpriteBudget();
    if (spriteBytes_ <= budget) return;
    std::vector<std::pair<std::uint64_t, std::string>> idle;
    for (auto& [name, e] : cache_)
        if (e.texture.texture && frame_ - e.lastUsed >= kIdleFrames) idle.emplace_back(e.lastUsed, name);
    std::sort(idle.begin(), idle.end());
    for (auto& [used, name] : idle) {
        if (spriteBytes_ <= budget) break;
        auto it = cache_.find(name);
        Release(it->second);
        cache_.erase(it);
    }
}

// Another name of the same file (with or without its extension) keeps a
// shared texture; the last one destroys it.
void TextureCache::Release(SpriteTexture& e) {
    SDL_Texture* t = e.texture.texture;
    if (!t) return;
    e.texture.texture = nullptr;
    for (auto& [name, other] : cache_)
        if (other.texture.texture == t) {
            other.bytes += e.bytes;
            e.bytes = 0;
            return;
        }
    spriteBytes_ -= e.bytes;
    e.bytes = 0;
    Destroy(t);
}

void TextureCache::EnterScene(const std::string& scene, const std::unordered_set<std::string>& showing) {
    const int index = sceneIndex_.try_emplace(scene, int(sceneIndex_.size())).first->second;
    const std::uint64_t bit = std::uint64_t(1) << (index % 64);
    const bool first = scene_ == 0;
    scene_ = bit;
    if (first) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        SpriteTexture& e = it->second;
        if (e.texture.texture && !(e.scenes & bit) && !showing.count(it->first)) {
            Release(e);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

int TextureCache::spriteTextures() const {
    std::unordered_set<SDL_Texture*> held;
    for (auto& [name, e] : cache_)
        if (e.texture.texture) held.insert(e.texture.texture);
    return int(held.size());
}

void TextureCache::DropSprites() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.texture.texture) {
            Release(it->second);
            it = cache_.erase(it);
        } else {
            ++it;  // failures stay reported once
        }
    }
}

void TextureCache::Sweep() {
    ++frame_;
    EvictSprites();
    for (auto it = pixelCache_.begin(); it != pixelCache_.end();) {
        if (it->second.source.expired()) {
            Destroy(it->second.texture.texture);
            it = pixelCache_.erase(it);
        } else {
            ++it;
        }
    }
}

const Texture* TextureCache::Get(const std::string& sprite, float scale) {
    if (sprite.empty()) return nullptr;
    float want = engine::LoadScale(scale);
    auto it = cache_.find(sprite);
    if (it != cache_.end()) {
        SpriteTexture& e = it->second;
        if (!e.texture.texture || e.scale >= want) {
            e.lastUsed = frame_;
            e.scenes |= scene_;
            return e.texture.texture ? &e.texture : nullptr;
        }
        // Now drawn larger than it was loaded for.
        Release(e);
        cache_.erase(it);
    }
    engine::startup::Span span("textures");
    SpriteTexture e;
    e.lastUsed = frame_;
    e.scenes = scene_;
    e.want = want;
    auto path = FindSprite(sprite);
    if (path) e.file = path->string();
    Decoded d = TakePrefetched(sprite);
    // A file under two names (with and without its extension) loaded for
    // the same scale is the same pixels: one texture serves both.
    for (auto& [name, other] : cache_) {
        if (e.file.empty() || !other.texture.texture || !other.exact || other.want != want || other.file != e.file)
            continue;
        if (d.surface) SDL_FreeSurface(d.surface);
        e.texture = other.texture;
        e.scale = other.scale;
        return &(cache_[sprite] = e).texture;
    }
    if (d.surface && d.scale < want) {
        // Decoded ahead for a smaller draw than this one.
        SDL_FreeSurface(d.surface);
        d = {};
    }
    // Decoded ahead smaller than the file and scaled again: not quite the
    // pixels a load gives.
    e.exact = !(d.surface && d.scale < 1 && want < d.scale);
    if (!d.surface && path) d = Load(e.file, want);
    ScaleDown(d, want);
    if (SDL_Surface* s = d.surface) {
        if (SDL_LockSurface(s) == 0) {
            e.texture = Upload(static_cast<const std::uint8_t*>(s->pixels), s->w, s->h, s->pitch);
            SDL_UnlockSurface(s);
        }
        e.scale = d.scale;
        e.bytes = std::int64_t(s->w) * s->h * 4;
        e.texture.width = d.w;
        e.texture.height = d.h;
        SDL_FreeSurface(s);
    }
    if (!e.texture.texture) {
        engine::LogWarning("sprite not found or unreadable: " + sprite);
        e = SpriteTexture{};
    }
    spriteBytes_ += e.bytes;
    auto& slot = cache_[sprite] = e;
    return slot.texture.texture ? &slot.texture : nullptr;
}

}  // namespace platform
