#pragma once
// Headless scripts play levels through these: the command `tapdiff N [1|2]`
// taps the current centre of difference N (0-based, row order) on picture 1
// or 2, and the dump gains a "play" part with the level's state.
#include <nlohmann/json.hpp>

namespace play {

void RegisterPlayScript();
// The "play" part of the dump: null when no level screen is up.
nlohmann::json PlayDump();

}  // namespace play
