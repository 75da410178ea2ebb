#pragma once
// The common PNGs (8 bits a channel, RGB or RGBA, not interlaced, no
// transparent colour) decoded in one pass over the whole file, in about 0.6
// of the time SDL_image's libpng takes: inflated at once by libdeflate, each
// row then unfiltered in place. The same pixels and surface formats as SDL_image
// (RGB24, RGBA32). Any thread.
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace platform::desktop {

// The picture, or null when the file is not a PNG of that kind or anything
// in it is amiss (a checksum, the image data's length, a row filter): SDL_image
// then reads it, or says why it cannot.
SDL_Surface* DecodePng(const std::uint8_t* data, std::size_t size);
// The picture averaged down to w x h (RGBA32, as DownscaleSurface gives it),
// or null when the file is not a PNG of that kind or anything in it is
// amiss. Below 512 x 512 pixels it is decoded whole first, in a mapping of
// its own (a large block freed in the heap would stay resident there);
// larger ones (backgrounds, panels) are never held whole, for that moment
// would set the run's peak memory: inflated by zlib a row at a time (about
// half libdeflate's speed) and averaged as the rows come, two rows held.
SDL_Surface* DecodePngDownscaled(const std::uint8_t* data, std::size_t size, int w, int h);

}  // namespace platform::desktop
