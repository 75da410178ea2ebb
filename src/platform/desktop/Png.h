#pragma once
// The common PNGs (8 bits a channel, RGB or RGBA, not interlaced, no
// transparent colour) decoded in one pass over the whole file, in about 0.6
// of the time SDL_image's libpng takes: inflated at once by libdeflate, each
// row then unfiltered in place. The same pixels and surface formats as SDL_image
// (RGB24, RGBA32). Any thread.
#include <cstddef>
#include <cstdint>
#include <functional>

struct SDL_Surface;

namespace platform::desktop {

// The picture, or null when the file is not a PNG of that kind or anything
// in it is amiss (a checksum, the image data's length, a row filter): SDL_image
// then reads it, or says why it cannot.
SDL_Surface* DecodePng(const std::uint8_t* data, std::size_t size);
// The same picture in a mapping of its own, for a picture needed only a
// moment (averaged down): `use` gets the surface, which goes with the
// mapping when it returns, and its result is returned (null when the file
// is not a PNG of that kind). A large block freed in the heap would stay
// resident there.
SDL_Surface* DecodePngTransient(const std::uint8_t* data, std::size_t size,
                                const std::function<SDL_Surface*(SDL_Surface*)>& use);
// The picture averaged down to w x h (RGBA32, as DownscaleSurface gives it)
// without it ever being held whole: inflated by zlib a row at a time, about
// twice as slow as the whole at once, and no more than two rows held. Null
// when the file is not a PNG of that kind or anything in it is amiss.
SDL_Surface* DecodePngAveraged(const std::uint8_t* data, std::size_t size, int w, int h);

}  // namespace platform::desktop
