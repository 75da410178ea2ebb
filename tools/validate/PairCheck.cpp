/*
 * Judges one pair of pictures against the touch regions of its level and appends a line of text
 * for each broken rule to the caller's list. CheckPair is the whole test: picture sizes first,
 * then CheckRegions on the geometry alone, then ComparePixels, whose tallies are turned into
 * faults. The limits arrive in picture pixels, so TouchRules must be converted from millimetres
 * beforehand. Nothing is kept between calls.
 */
#include "validate/PairCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Settings.h"

namespace tools {
namespace {

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

TouchRules TouchRules::FromMillimetres(double margin, double minSide, double phoneWidth) {
    // Pixels per millimetre when the picture fills the phone's width: 921 / 70 is about 13.16, so
    // a 1 mm margin becomes 13.2 pixels and a 6 mm side 78.9. The floor of 1 keeps a zero or
    // negative width from dividing.
    double perMm = kPictureWidth / std::max(phoneWidth, 1.0);
    return {margin * perMm, minSide * perMm};
}

TouchRules TouchRules::FromSettings() {
    const auto& s = engine::Settings::Get();
    return FromMillimetres(s.GetFloat("touch_margin_mm", 1.0), s.GetFloat("touch_min_side_mm", 6.0),
                           s.GetFloat("touch_phone_width_mm", 70.0));
}

void CheckRegions(const std::vector<Region>& regions, const TouchRules& rules, std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        std::string name = "region " + std::to_string(i + 1);
        if (r.type < 0 || r.type > 12) faults.push_back(name + ": mark type " + std::to_string(r.type) + " is not a MarkType");
        // Rows are stored rounded to 1e-5 of the picture: a hundredth of a pixel.
        if (std::min(r.w, r.h) < rules.minSidePx - 0.02)
            faults.push_back(name + ": " + Num(r.w) + " x " + Num(r.h) + " pixels, a side shorter than the " +
                             Num(rules.minSidePx) + "-pixel minimum");
        double x0, y0, x1, y1;
        r.Bounds(x0, y0, x1, y1);
        // The 1e-6 slack lets a region that lies exactly 16 pixels from an edge pass despite
        // floating-point rounding.
        if (x0 < kEdgeMargin - 1e-6 || y0 < kEdgeMargin - 1e-6 || x1 > kPictureWidth - kEdgeMargin + 1e-6 ||
            y1 > kPictureHeight - kEdgeMargin + 1e-6)
            faults.push_back(name + ": closer than 16 pixels to the picture's edge");
        // Starting at i + 1 reports an overlapping pair once, under the earlier region.
        for (std::size_t j = i + 1; j < regions.size(); ++j)
            if (Overlaps(r, regions[j])) faults.push_back(name + " overlaps region " + std::to_string(j + 1));
    }
}

PixelDiff ComparePixels(const Image& a, const Image& b, const std::vector<Region>& regions, int tolerance) {
    PixelDiff d;
    d.visible.assign(regions.size(), 0);
    // Infinity survives for a region without changed pixels, so it passes the margin test and
    // fails only the visibility one.
    d.inset.assign(regions.size(), std::numeric_limits<double>::infinity());
    int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    // Pixel bounds of each region, to test only the regions near a pixel.
    std::vector<std::array<double, 4>> bounds(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i)
        regions[i].Bounds(bounds[i][0], bounds[i][1], bounds[i][2], bounds[i][3]);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* pa = a.At(0, y);
        const std::uint8_t* pb = b.At(0, y);
        for (int x = 0; x < w; ++x, pa += 4, pb += 4) {
            // Alpha counts like a colour channel. The bytes widen to int before subtracting, so a
            // negative difference does not wrap.
            int diff = std::max({std::abs(pa[0] - pb[0]), std::abs(pa[1] - pb[1]), std::abs(pa[2] - pb[2]),
                                 std::abs(pa[3] - pb[3])});
            if (diff <= tolerance) continue;
            double cx = x + 0.5, cy = y + 0.5;
            bool inside = false;
            double dl = std::abs(Luma(pa) - Luma(pb));
            for (std::size_t i = 0; i < regions.size(); ++i) {
                if (cx < bounds[i][0] || cx > bounds[i][2] || cy < bounds[i][1] || cy > bounds[i][3]) continue;
                if (regions[i].ContainsInShape(cx, cy)) {
                    inside = true;
                    // The pixel's square, as far as it reaches along the region's axes.
                    Point l = regions[i].Local(cx, cy);
                    // Distance from the pixel's centre to the nearest side, less half a pixel. In
                    // a 100 x 80 region a centre at local (30, -10) gives min(20, 30) - 0.5 =
                    // 19.5.
                    double room = std::min(regions[i].w / 2 - std::abs(l.x), regions[i].h / 2 - std::abs(l.y)) - 0.5;
                    d.inset[i] = std::min(d.inset[i], room);
                }
                // Visibility is counted over the rectangle, not the shape, to match the w * h area
                // IsVisibleChange takes its share of.
                if (dl >= kVisibleLuma && regions[i].ContainsInRect(cx, cy)) ++d.visible[i];
            }
            if (!inside) {
                if (d.outside == 0) {
                    d.firstX = x;
                    d.firstY = y;
                }
                ++d.outside;
            }
        }
    }
    return d;
}

bool IsVisibleChange(long visiblePixels, const Region& r) {
    // Up to 5000 square pixels the fixed 250 decides, beyond that the share: a 100 x 80 region
    // needs 400.
    return visiblePixels >= kVisibleMinPixels && visiblePixels >= kVisibleMinShare * r.w * r.h;
}

void CheckPair(const Image& a, const Image& b, const std::vector<Region>& regions, int tolerance,
               const TouchRules& rules, std::vector<std::string>& faults) {
    bool sized = true;
    for (auto [img, which] : {std::pair{&a, "first"}, std::pair{&b, "second"}}) {
        if (img->width != kPictureWidth || img->height != kPictureHeight) {
            faults.push_back(std::string(which) + " picture is " + std::to_string(img->width) + " x " +
                             std::to_string(img->height) + ", expected 921 x 614");
            sized = false;
        }
    }
    CheckRegions(regions, rules, faults);
    // Region faults are already recorded by now; only the pixel comparison needs pictures of the
    // right size.
    if (!sized) return;
    PixelDiff d = ComparePixels(a, b, regions, tolerance);
    if (d.outside > 0)
        faults.push_back(std::to_string(d.outside) + " pixels differ outside every region (first at " +
                         std::to_string(d.firstX) + ", " + std::to_string(d.firstY) + ")");
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (!IsVisibleChange(d.visible[i], regions[i]))
            faults.push_back("region " + std::to_string(i + 1) + " holds no plainly visible change (" +
                             std::to_string(d.visible[i]) + " pixels change brightness)");
        // A tap just beside the changed thing still finds it.
        if (d.inset[i] < rules.marginPx - 0.05)
            faults.push_back("region " + std::to_string(i + 1) + ": a changed pixel lies " + Num(std::max(0.0, d.inset[i])) +
                             " pixels inside its edge, under the " + Num(rules.marginPx) + "-pixel margin");
    }
}

}  // namespace tools
