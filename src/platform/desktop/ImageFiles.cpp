/*
 * Reads pictures with the project's own PNG decoder first and falls back to SDL_image, loaded at
 * run time, for whatever that decoder refuses; PNG writing goes through SDL_image alone. Both
 * readers take over the stream they are given and close it on success and failure alike.
 */
#include "platform/ImageFiles.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "engine/desktop/SharedLibrary.h"
#include "platform/TextureCache.h"
#include "platform/desktop/Png.h"

namespace platform {
namespace {

// Filled by Load; call through it only after loading.Ready has returned true.
struct ImageApi {
    decltype(&IMG_Load_RW) Load_RW;
    decltype(&IMG_SavePNG) SavePNG;
} api{};

bool Load(std::string& why) {
    engine::desktop::SharedLibrary lib;
    bool ok = lib.Open("libSDL2_image-2.0.so.0") && lib.Bind(api.Load_RW, "IMG_Load_RW") &&
              lib.Bind(api.SavePNG, "IMG_SavePNG");
    if (!ok) why = lib.error();
    return ok;
}

// Built before main, so it outlives a load still running at exit.
engine::desktop::LibraryLoad loading("load SDL_image", Load);

// The PNGs `decode` takes (DecodePng's), read whole; null, with `rw` where it
// was, for any other file.
template <class Decode>
SDL_Surface* ReadCommonPng(SDL_RWops* rw, Decode decode) {
    const Sint64 start = SDL_RWtell(rw), size = SDL_RWsize(rw);
    if (start < 0 || size - start < 8) return nullptr;
    // Bytes already in memory (a file read whole) are decoded where they are.
    if (rw->type == SDL_RWOPS_MEMORY_RO || rw->type == SDL_RWOPS_MEMORY) {
        // The stream's position is not moved in this branch, so a refusal needs no seek back.
        const std::uint8_t* here = rw->hidden.mem.here;
        SDL_Surface* s = nullptr;
        if (std::memcmp(here, "\x89PNG\r\n\x1a\n", 8) == 0) s = decode(here, std::size_t(size - start));
        return s;
    }
    std::vector<std::uint8_t> bytes(8);
    SDL_Surface* s = nullptr;
    // The signature is read alone, so other formats cost eight bytes, not the whole file.
    if (SDL_RWread(rw, bytes.data(), 1, 8) == 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        bytes.resize(size_t(size - start));
        if (SDL_RWread(rw, bytes.data() + 8, 1, bytes.size() - 8) == bytes.size() - 8)
            s = decode(bytes.data(), bytes.size());
    }
    if (!s) SDL_RWseek(rw, start, RW_SEEK_SET);
    return s;
}

}  // namespace

SDL_Surface* ReadImage(SDL_RWops* rw) {
    if (SDL_Surface* png = ReadCommonPng(rw, desktop::DecodePng)) {
        SDL_RWclose(rw);
        return png;
    }
    std::string why;
    // The 1 makes SDL_image close rw, as the other paths do by hand.
    if (loading.Ready(&why)) return api.Load_RW(rw, 1);
    static std::atomic<bool> reported = false;
    // The exchange lets a single caller through, even with several threads decoding at once.
    if (!reported.exchange(true))
        engine::LogWarning("image: SDL_image cannot be loaded, JPEG and uncommon PNG pictures cannot be read: " + why);
    SDL_RWclose(rw);
    return nullptr;
}

SDL_Surface* ReadImageDownscaled(SDL_RWops* rw, int w, int h) {
    if (SDL_Surface* png = ReadCommonPng(rw, [w, h](const std::uint8_t* data, std::size_t size) {
            return desktop::DecodePngDownscaled(data, size, w, h);
        })) {
        SDL_RWclose(rw);
        return png;
    }
    // ReadCommonPng has put rw back, so the full-size path starts from the same bytes and closes
    // it; the whole picture lives only until it is averaged down.
    SDL_Surface* whole = ReadImage(rw);
    SDL_Surface* out = DownscaleSurface(whole, w, h);
    SDL_FreeSurface(whole);
    return out;
}

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& why) {
    if (!loading.Ready(&why)) {
        why = "SDL_image cannot be loaded: " + why;
        return false;
    }
    // Zero means success here; otherwise SDL's error text is the reason handed back.
    if (api.SavePNG(surface, path.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace platform
