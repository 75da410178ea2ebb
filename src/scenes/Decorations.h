#pragma once
// The self-running decorations of the menu screens: drifting clouds, meteors
// and the star line in the night sky, butterflies in the garden, and the eye
// that looks out of the logo.
namespace engine {
class Node;
}

namespace scenes {

// Sky decorations of the start screen, drawn under the logo and the menu.
void AddStartSky(engine::Node* canvas, int theme);
// The blinking, looking-round eye in the logo's "Q".
void AddLogoEye(engine::Node* logo, int theme);

}  // namespace scenes
