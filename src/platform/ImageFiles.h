#pragma once
// PNG and JPEG pictures through SDL_image (WebP goes to libwebp directly).
// The desktop build reads the common PNGs itself (platform/desktop/Png.h) and
// opens the library and its codecs at run time for the rest; the browser
// build links it. Any thread.
#include <string>

struct SDL_RWops;
struct SDL_Surface;

namespace platform {

// Decodes a picture and closes `rw`; null when it cannot be read or the
// library is missing (that reason logged once).
SDL_Surface* ReadImage(SDL_RWops* rw);
// The picture averaged down to w x h (DownscaleSurface), the whole picture
// held meanwhile outside the heap where the desktop decoder reads it; closes
// `rw`. Null as ReadImage, or when it cannot be averaged.
SDL_Surface* ReadImageDownscaled(SDL_RWops* rw, int w, int h);
// Writes `surface` as a PNG; false with the reason (SDL_GetError's or the
// loader's) in `why`.
bool WritePng(SDL_Surface* surface, const std::string& path, std::string& why);

}  // namespace platform
