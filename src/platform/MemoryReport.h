#pragma once
// The dump's "memory" part: what the engine's counters say the game holds
// (decoded pictures, textures, fonts, texts and kept copies), and the shared
// libraries loaded.
#include <nlohmann/json_fwd.hpp>

namespace platform {

void DescribeMemory(nlohmann::json& out);

}  // namespace platform
