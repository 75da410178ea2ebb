#pragma once
// How alike two pictures look: a perceptual hash of each (the signs of the
// low frequencies of its brightness) and the number of bits two hashes differ
// in. Pictures of one composition stay close however their colours shift.
#include <cstdint>

#include "common/Image.h"

namespace tools {

// Fewer differing bits than this and two first pictures count as one composition.
constexpr int kMinLikenessDistance = 8;

std::uint64_t PerceptualHash(const Image& img);
int HashDistance(std::uint64_t a, std::uint64_t b);

}  // namespace tools
