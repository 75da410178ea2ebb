#pragma once
// The fairness rules of one level, shared by the generator (which only keeps
// levels that pass) and the validator (which proves a built tree).
#include <string>
#include <vector>

#include "common/Image.h"
#include "common/Region.h"

namespace tools {

constexpr double kMinRegionSide = 48;   // pixels of the 921 x 614 picture
constexpr double kEdgeMargin = 16;      // pixels between a region and the edge
constexpr int kLossyTolerance = 24;     // per channel, for lossy pictures
constexpr double kVisibleLuma = 40;     // brightness change that counts as seen (0..255)
constexpr int kVisibleMinPixels = 250;  // and at least this many such pixels...
constexpr double kVisibleMinShare = 0.05;  // ...and this share of the region

// Size, edge, overlap and shape rules of the regions alone.
void CheckRegions(const std::vector<Region>& regions, std::vector<std::string>& faults);

// Pixels that differ by more than `tolerance` in some channel.
struct PixelDiff {
    long outside = 0;       // differing pixels outside every region's shape
    int firstX = -1, firstY = -1;
    std::vector<long> visible;  // per region: pixels whose luma changed by kVisibleLuma or more
};
PixelDiff ComparePixels(const Image& a, const Image& b, const std::vector<Region>& regions, int tolerance);
bool IsVisibleChange(long visiblePixels, const Region& r);

// Every rule for one pair: both pictures 921 x 614, regions, pixels.
void CheckPair(const Image& a, const Image& b, const std::vector<Region>& regions, int tolerance,
               std::vector<std::string>& faults);

}  // namespace tools
