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

}  // namespace platform::desktop
