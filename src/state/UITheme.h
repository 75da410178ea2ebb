#pragma once
#include <cstdint>

namespace state {

// The two UI themes; the value picks the scene pair ("Start_0"/"Game_0", ...).
enum class UITheme : std::int32_t {
    Starlight_Theme = 0,
    Flower_Theme = 1,
};

}  // namespace state
