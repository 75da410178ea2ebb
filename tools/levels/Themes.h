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
Scene ComposeTheme(const std::string& theme, Rng& rng);

}  // namespace tools::pict
