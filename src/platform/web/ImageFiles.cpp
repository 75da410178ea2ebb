/*
 * Decodes images from SDL streams, shrinks them and writes PNG files. Loading closes the stream
 * even when decoding fails, so a caller must not close it again; `why` is set only on failure.
 */
#include "platform/ImageFiles.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/TextureCache.h"

namespace platform {

SDL_Surface* ReadImage(SDL_RWops* rw) { return IMG_Load_RW(rw, 1); }

SDL_Surface* ReadImageDownscaled(SDL_RWops* rw, int w, int h) {
    SDL_Surface* whole = ReadImage(rw);
    SDL_Surface* out = DownscaleSurface(whole, w, h);
    SDL_FreeSurface(whole);
    return out;
}

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& why) {
    if (IMG_SavePNG(surface, path.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace platform
