#pragma once
// The start scene (the menu) of one UI theme.
namespace engine {
class Node;
}

namespace scenes {

void BuildStartScene(engine::Node& root, int theme);

}  // namespace scenes
