#pragma once
// The fairness rules of one level, shared by the generator (which only keeps
// levels that pass) and the validator (which proves a built tree).
#include <string>
#include <vector>

#include "common/Image.h"
#include "common/Region.h"

namespace tools {

constexpr double kEdgeMargin = 16;      // pixels between a region and the edge
constexpr int kLossyTolerance = 24;     // per channel, for lossy pictures
constexpr double kVisibleLuma = 40;     // brightness change that counts as seen (0..255)
constexpr int kVisibleMinPixels = 250;  // and at least this many such pixels...
constexpr double kVisibleMinShare = 0.05;  // ...and this share of the region

// How generous a touch area is. Settings give millimetres on a phone whose
// width the picture fills at 1x ("touch_margin_mm", "touch_min_side_mm",
// "touch_phone_width_mm"); the rules work in picture pixels.
struct TouchRules {
    double marginPx = 0;   // every changed pixel lies this far inside its region
    double minSidePx = 0;  // no region side is shorter
    static TouchRules FromMillimetres(double margin, double minSide, double phoneWidth);
    static TouchRules FromSettings();
};

// Size, edge, overlap and shape rules of the regions alone.
void CheckRegions(const std::vector<Region>& regions, const TouchRules& rules, std::vector<std::string>& faults);

// Pixels that differ by more than `tolerance` in some channel.
struct PixelDiff {
    long outside = 0;       // differing pixels outside every region's shape
    int firstX = -1, firstY = -1;
    std::vector<long> visible;  // per region: pixels whose luma changed by kVisibleLuma or more
    // Per region: the least distance from a changed pixel in its shape to the
    // rectangle's edge (infinite when none lies in it).
    std::vector<double> inset;
};
PixelDiff ComparePixels(const Image& a, const Image& b, const std::vector<Region>& regions, int tolerance);
bool IsVisibleChange(long visiblePixels, const Region& r);

// Every rule for one pair: both pictures 921 x 614, regions, pixels.
void CheckPair(const Image& a, const Image& b, const std::vector<Region>& regions, int tolerance,
               const TouchRules& rules, std::vector<std::string>& faults);

}  // namespace tools
