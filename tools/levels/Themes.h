#pragma once
// Themes compose whole scenes: a backdrop and a believable arrangement of the
// theme's objects, with palettes and layouts drawn from the generator.
#include <string>
#include <vector>

#include "common/Rng.h"
#include "levels/Scene.h"

namespace tools::pict {

// Every theme name, in a fixed order.
const std::vector<std::string>& ThemeNames();
// Builds a scene of the theme; throws for an unknown theme.
// ramp: the level's place on the difficulty ramp (0 to 1): more, smaller and
// overlapping things, with clutter and foliage, further along.
Scene ComposeTheme(const std::string& theme, Rng& rng, double ramp = 0);

}  // namespace tools::pict
