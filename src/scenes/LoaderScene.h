#pragma once
// The loader scene: the loading screen and the objects that start a run.
#include <string>
#include <vector>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace scenes {

// The first scene's name.
inline constexpr const char* kLoaderScene = "Loader";

void BuildLoaderScene(engine::Node& root);
// The sprites of its first frame, for the stored theme.
std::vector<std::string> LoaderSprites();
// Registers "Loader", the start scenes of both themes, and stand-in game
// scenes for as long as the real ones are not registered.
void RegisterStateScenes(engine::Engine& engine);

}  // namespace scenes
