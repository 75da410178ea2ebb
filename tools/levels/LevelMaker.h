#pragma once
// Makes one level: a composed scene, its changed twin and the regions of the
// changes, checked against the fairness rules before it is kept.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Image.h"
#include "common/Region.h"
#include "levels/Difficulty.h"
#include "state/LevelFormat.h"

namespace tools {

struct LevelSpec {
    std::string id;
    std::string theme;
    int differences = 5;
    std::uint64_t seed = 1;
    bool flat = false;  // vector look
    double ramp = 0;    // place on the difficulty ramp, 0 (gentle start) to 1
};

struct LevelPictures {
    Image first, second;
    std::vector<Region> regions;
    std::vector<std::string> changes;  // kind of each change, in row order
    std::vector<EditMeasure> edits;    // what each change measured, in row order
    int items = 0;                     // things drawn in the first picture
    double difficulty = 0;             // DifficultyFigure of the level
    std::vector<state::DifferenceRow> Rows() const;
};

// Throws when no fair level can be made from the recipe (never seen in practice;
// each attempt composes a fresh scene).
LevelPictures MakeLevel(const LevelSpec& recipe);

// A smaller copy (for album thumbnails and the contact sheet).
Image Scaled(const Image& img, int width, int height);

}  // namespace tools
