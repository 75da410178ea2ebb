#pragma once
// Placement helpers shared by the themes.
#include <string>
#include <vector>

#include "common/Rng.h"
#include "levels/Scene.h"

namespace tools::pict {

struct Palette {
    std::vector<Color> colors;  // lively colours for objects
    Color Pick(Rng& rng) const { return colors[static_cast<std::size_t>(rng.Int(0, static_cast<int>(colors.size()) - 1))]; }
};

// A harmonious set of object colours around a random base hue.
Palette MakePalette(Rng& rng, double saturation = 0.62, double lightness = 0.6);

class Composer {
public:
    // ramp: the level's place on the difficulty ramp, 0 to 1.
    Composer(Rng& rng, Scene& scene, double ramp = 0) : rng_(rng), scene_(scene), ramp_(ramp) {}

    // Adds an item whose anchor is at (x, y); the zone is where copies and
    // moves of it may stand. Returns its index.
    int Add(const std::string& kind, double x, double y, double size, Color c0, Color c1, Color c2, int layer,
            double zx0, double zy0, double zx1, double zy1);
    // Tries up to `tries` random anchors in the zone with the size given by
    // sizeAt(y); refuses spots whose box overlaps an item of the same layer by
    // more than `overlap` of the smaller box. Returns -1 when no spot is free.
    int Scatter(const std::string& kind, double zx0, double zy0, double zx1, double zy1, double size0, double size1,
                Color c0, Color c1, Color c2, int layer, double overlap = 0.15, int tries = 40);
    // From now on Scatter also keeps clear of items on every other layer
    // (walls: a picture never hangs over a window).
    void SetAllLayers(bool on) { allLayers_ = on; }
    // Every Scatter size is multiplied by this (themes set how close the view
    // is); further along the ramp things stand further away.
    void SetScale(double s) { scale_ = s * (1 - 0.28 * ramp_); }
    double ramp() const { return ramp_; }
    // A theme's count of things n at the start of the ramp, about 2.2 n at its end.
    int More(int n) const { return n + static_cast<int>(n * 1.2 * ramp_ + 0.5); }

    Item& Last() { return scene_.items.back(); }
    Rng& rng() { return rng_; }
    Scene& scene() { return scene_; }

    // Gives counts, variants and details their random values within the kind.
    void Randomise(Item& it);

private:
    Rng& rng_;
    Scene& scene_;
    bool allLayers_ = false;
    double ramp_ = 0;
    double scale_ = 1.0;
};

// Sizes grow towards the viewer: the size at depth y between the horizon
// and the bottom edge.
double DepthSize(double y, double horizon, double far, double near);

}  // namespace tools::pict
