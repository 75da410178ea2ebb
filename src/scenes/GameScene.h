#pragma once
// The play screen of each theme ("Game_0", "Game_1", "Game_2"): the two
// pictures one above the other, the caption with pause or back button, the
// coin counter, timer bar, found counters, item bar and the banner area, with
// every play component placed and wired.
//
// Pieces other parts look up by path under the canvas tagged "maincanvas":
// "Top/LevelText", "Timeline", "Pictures/Picture1", "Pictures/Picture2" (the
// marks under ".../Window/Content/Image/Marks/Mark{i}/TouchArea"), "Bottom",
// "Bottom/Items", "Bottom/Items/TimeItem", "Bottom/Items/InfiniteTimeItem".
#include <string>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace scenes {

struct GameSceneOptions {
    int theme = 0;          // UITheme value: 0 Starlight, 1 Flower
    bool variant = false;   // "Game_2": the Flower look for the interaction test group
    bool timeLimit = true;  // PictureControl.TimeLimitMode
    bool album = false;     // "AlbumGame": album pictures, untimed, with their own result panel
};

void BuildGameScene(engine::Node& root, const GameSceneOptions& options);

// Registers "Game_0", "Game_1", "Game_2", "AlbumGame" (in the stored theme)
// and the play and album script commands.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace scenes
