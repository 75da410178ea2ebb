#pragma once
// The difficulty ramp: where a level stands between the gentle start and the
// hardest pictures (0 to 1), what that sets in its scene and its edits, and
// the figure the build report gives each level afterwards.
#include <string>
#include <vector>

namespace tools {

// Main level n (1-based) of `count`: the first ten stay at the start, then a
// steady climb to 1 at the last.
double MainRamp(int level, int count = 300);
// Special level n opens after main level 10 n, so it sits where that one does.
double SpecialRamp(int level, int count = 300);
// Picture n of an album of `count`: from the start up to three quarters.
double AlbumRamp(int picture, int count);

// What one edit of a finished level measured.
struct EditMeasure {
    std::string kind;    // "removed", "pattern", ...
    long changed = 0;    // pixels that differ
    double meanLuma = 0; // mean brightness change over them (0..255)
};

// 0 (a handful of big things, plain swaps) to 100 (a crowded scene of small
// things, faint edits of parts and patterns), from what the level holds.
double DifficultyFigure(int items, const std::vector<EditMeasure>& edits);

// How hard a kind of edit is to see, 0..1.
double KindHardness(const std::string& kind);

}  // namespace tools
