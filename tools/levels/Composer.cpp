/*
 * Supplies colours, sizes and free places for the items of a scene. Scatter tries random spots
 * until one fits among the items already placed, then Add fills in the item, lets Randomise choose
 * its details and appends it to the scene. Each placed item limits those that follow, so the order
 * of calls shapes the result.
 */
#include "levels/Composer.h"

#include <algorithm>
#include <cmath>

namespace tools::pict {

Palette MakePalette(Rng& rng, double saturation, double lightness) {
    Palette p;
    double base = rng.Range(0, 360);
    static const double schemes[][6] = {
        {0, 30, 60, 180, 210, 330},    // warm analogous plus complement
        {0, 120, 240, 60, 180, 300},   // triadic
        {0, 150, 210, 40, 190, 330},   // split complement
        {0, 45, 90, 200, 260, 320},    // rainbow-ish
    };
    const double* s = schemes[rng.Int(0, 3)];
    for (int i = 0; i < 6; ++i) {
        // Lightness steps through -0.1, 0 and +0.1 twice over the six colours, so neighbouring
        // hues also differ in brightness.
        double l = lightness + (i % 3 - 1) * 0.1 + rng.Range(-0.04, 0.04);
        p.colors.push_back(Hsl(base + s[i] + rng.Range(-8, 8), saturation + rng.Range(-0.1, 0.12), l));
    }
    return p;
}

// Interpolates from far at the horizon to near at the bottom, 614, and clamps outside that span.
// The horizon must lie above 614. With horizon 214, far 40 and near 100, y = 414 gives 70.
double DepthSize(double y, double horizon, double far, double near) {
    double t = std::clamp((y - horizon) / (614.0 - horizon), 0.0, 1.0);
    return far + (near - far) * t;
}

void Composer::Randomise(Item& it) {
    const Kind& k = KindOf(it);
    it.count = k.countMax > 0 ? rng_.Int(k.countMin, k.countMax) : 0;
    it.variant = rng_.Int(0, 11);
    it.details = 0;
    for (unsigned bit = 1; bit <= 8; bit <<= 1)
        if ((k.detailMask & bit) && rng_.Chance(0.5)) it.details |= bit;
    it.flip = k.mirrorable && rng_.Chance(0.5);
}

int Composer::Add(const std::string& kind, double x, double y, double size, Color c0, Color c1, Color c2, int layer,
                  double zx0, double zy0, double zx1, double zy1) {
    Item it;
    it.kind = KindIndex(kind);
    it.x = x;
    it.y = y;
    it.size = size;
    it.c[0] = c0;
    it.c[1] = c1;
    it.c[2] = c2;
    it.layer = layer;
    it.zx0 = zx0;
    it.zy0 = zy0;
    it.zx1 = zx1;
    it.zy1 = zy1;
    Randomise(it);
    scene_.items.push_back(it);
    return static_cast<int>(scene_.items.size()) - 1;
}

// Size follows depth within the zone, size0 at its top and size1 at its bottom, varied by up to a
// tenth. Returns the new item's index, or -1 when no try succeeds, so callers must check before
// using it.
int Composer::Scatter(const std::string& kind, double zx0, double zy0, double zx1, double zy1, double size0,
                      double size1, Color c0, Color c1, Color c2, int layer, double overlap, int tries) {
    Item probe;
    probe.kind = KindIndex(kind);
    size0 *= scale_;
    size1 *= scale_;
    // Crowded scenes let things stand in front of each other.
    if (overlap > 0) overlap += 0.25 * ramp_;
    for (int t = 0; t < tries; ++t) {
        double x = rng_.Range(zx0, zx1), y = rng_.Range(zy0, zy1);
        double f = zy1 > zy0 ? (y - zy0) / (zy1 - zy0) : 0.5;
        probe.x = x;
        probe.y = y;
        probe.size = (size0 + (size1 - size0) * f) * rng_.Range(0.9, 1.1);
        double ax0, ay0, ax1, ay1;
        ItemBounds(probe, ax0, ay0, ax1, ay1);
        if (ax0 < -10 || ax1 > 931 || ay0 < -10 || ay1 > 624) continue;
        bool free = true;
        for (const Item& o : scene_.items) {
            if ((!allLayers_ && o.layer != layer) || !o.visible) continue;
            double bx0, by0, bx1, by1;
            ItemBounds(o, bx0, by0, bx1, by1);
            double iw = std::min(ax1, bx1) - std::max(ax0, bx0), ih = std::min(ay1, by1) - std::max(ay0, by0);
            if (iw <= 0 || ih <= 0) continue;
            double small = std::min((ax1 - ax0) * (ay1 - ay0), (bx1 - bx0) * (by1 - by0));
            // Overlap is measured against the smaller box; otherwise a small item could vanish
            // behind a large one and still pass.
            if (iw * ih > overlap * small) {
                free = false;
                break;
            }
        }
        if (!free) continue;
        int idx = Add(kind, x, y, probe.size, c0, c1, c2, layer, zx0, zy0, zx1, zy1);
        return idx;
    }
    return -1;
}

}  // namespace tools::pict
