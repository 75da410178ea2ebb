#include "platform/ImageFiles.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>

#include "engine/Log.h"
#include "engine/desktop/SharedLibrary.h"

namespace platform {
namespace {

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

}  // namespace

SDL_Surface* ReadImage(SDL_RWops* rw) {
    std::string why;
    if (loading.Ready(&why)) return api.Load_RW(rw, 1);
    static std::atomic<bool> reported = false;
    if (!reported.exchange(true))
        engine::LogWarning("image: SDL_image cannot be loaded, PNG and JPEG pictures cannot be read: " + why);
    SDL_RWclose(rw);
    return nullptr;
}

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& why) {
    if (!loading.Ready(&why)) {
        why = "SDL_image cannot be loaded: " + why;
        return false;
    }
    if (api.SavePNG(surface, path.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace platform
