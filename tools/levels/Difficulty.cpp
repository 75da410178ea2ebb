#include "levels/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tools {

double MainRamp(int level, int count) {
    constexpr int kGentle = 10;
    if (level <= kGentle || count <= kGentle) return 0;
    return std::clamp(static_cast<double>(level - kGentle) / (count - kGentle), 0.0, 1.0);
}

double SpecialRamp(int level, int count) { return MainRamp(10 * level, count); }

double AlbumRamp(int picture, int count) {
    if (count <= 1) return 0;
    return 0.75 * std::clamp(static_cast<double>(picture - 1) / (count - 1), 0.0, 1.0);
}

double KindHardness(const std::string& kind) {
    static const std::map<std::string, double> hardness = {
        {"removed", 0.15}, {"added", 0.2},  {"recoloured", 0.3}, {"resized", 0.45}, {"moved", 0.55},
        {"mirrored", 0.6}, {"turned", 0.6}, {"part", 0.85},      {"pattern", 0.8},
    };
    auto it = hardness.find(kind);
    return it == hardness.end() ? 0.5 : it->second;
}

double DifficultyFigure(int items, const std::vector<EditMeasure>& edits) {
    // Crowding: the start holds about 15 things, the densest scenes 70 and more.
    double crowd = std::clamp((items - 12) / 60.0, 0.0, 1.0);
    double small = 0, faint = 0, kinds = 0;
    for (const EditMeasure& e : edits) {
        // A change of 40000 pixels is a big thing; 600 a small part.
        small += std::clamp(std::log(40000.0 / std::max(1L, e.changed)) / std::log(40000.0 / 600), 0.0, 1.0);
        // Brightness changes of 120 jump out; 45 need a look.
        faint += std::clamp((120 - e.meanLuma) / 75, 0.0, 1.0);
        kinds += KindHardness(e.kind);
    }
    double n = std::max<std::size_t>(1, edits.size());
    return 100 * (0.3 * crowd + 0.25 * small / n + 0.15 * faint / n + 0.3 * kinds / n);
}

}  // namespace tools
