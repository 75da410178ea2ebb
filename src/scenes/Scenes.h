#pragma once
// Registers every scene the game has; returns the name of the first one.
#include <string>

namespace engine { class Engine; }

namespace scenes {

std::string RegisterAll(engine::Engine& engine);

}  // namespace scenes
