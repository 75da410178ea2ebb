#pragma once
// Pictures held at the size they are drawn: the share of their pixels a draw
// needs, and the area average that brings them down to it.
#include <cstdint>
#include <functional>

namespace engine {

// The share of a picture's pixels kept for a draw at `wanted` of its size:
// 1 at or near full size, else rounded up to a 64th, so that near-equal
// draws share one size.
float LoadScale(float wanted);

// Averages w x h pixels (rows `pitch` bytes apart, `bytes` 4 a pixel with
// alpha last in either colour order, or 3 for opaque ones) by area down to
// dw x dh pixels of four bytes, alpha last, in the same colour order. Alpha
// is premultiplied, so the colour of transparent pixels (often black) does
// not bleed into the edges of what is left.
void AverageDown(const std::uint8_t* src, int w, int h, int pitch, int bytes, std::uint8_t* dst, int dw, int dh,
                 int dpitch);
// The same, reading the source's rows through `row(y)`, asked for in order:
// a row again only right after itself, and while halving two at once. The
// last two rows handed out must stay valid; no others are read, so a
// picture inflated row by row need not be held whole.
void AverageDownRows(const std::function<const std::uint8_t*(int)>& row, int w, int h, int bytes, std::uint8_t* dst,
                     int dw, int dh, int dpitch);

}  // namespace engine
