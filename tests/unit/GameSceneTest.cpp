// The three game scenes: each builds, starts its level, and holds the pieces
// other parts look up by path.
#include <gtest/gtest.h>

#include "modes/AlbumPlayControl.h"
#include "modes/AlbumSuccessPanel.h"
#include "play/LevelText.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/Timeline.h"
#include "state/GameSettings.h"
#include "support/PlayFixture.h"

using namespace testsupport;

namespace {
class GameSceneTest : public PlayTest {};
}  // namespace

TEST_F(GameSceneTest, EveryThemeSceneStartsALevelWithItsPiecesInPlace) {
    for (const char* scene : {"Game_0", "Game_1", "Game_2"}) {
        StartGame(scene);
        engine::Node* canvas = engine->sceneRoot().Find("MainCanvas");
        // An assertion rather than an expectation, because the lines below dereference the canvas.
        ASSERT_NE(canvas, nullptr) << scene;
        EXPECT_EQ(canvas->tag, "maincanvas");
        // These paths are relative to MainCanvas; a renamed or moved node in any of the three
        // scenes fails here with the scene and path printed.
        for (const char* path : {"Top/LevelText", "Timeline", "Pictures/Picture1", "Pictures/Picture2", "Bottom",
                                 "Bottom/Items", "Bottom/Items/TimeItem", "Bottom/Items/InfiniteTimeItem"})
            EXPECT_NE(canvas->Find(path), nullptr) << scene << " " << path;
        EXPECT_TRUE(pc().isStart) << scene;
        EXPECT_EQ(pic(1).rightMark.size(), 10u);
        EXPECT_EQ(pic(2).differences.size(), 10u);
        // Both pictures show decoded pixels, one above the other.
        EXPECT_TRUE(pic(1).picture->pixels) << scene;
        EXPECT_TRUE(pic(2).picture->pixels) << scene;
        // World y grows upwards, so the larger value puts picture 1 on top.
        EXPECT_GT(pic(1).node()->worldPosition().y, pic(2).node()->worldPosition().y);
        EXPECT_NE(play::LevelText::single, nullptr);
        EXPECT_NE(play::Timeline::single, nullptr);
        // The UI art of the scene's theme.
        auto* bg = canvas->FindDeep("Background")->GetComponentInChildren<engine::Image>();
        ASSERT_NE(bg, nullptr);
        // Game_1 and Game_2 share the flower art; only Game_0 uses starlight. The name is wrapped
        // in std::string because comparing two char pointers would compare addresses.
        EXPECT_NE(bg->sprite.find(std::string(scene) == "Game_0" ? "Starlight_Theme" : "Flower_Theme"), std::string::npos);
    }
}

TEST_F(GameSceneTest, APictureThatDoesNotDecodeLeavesTheOtherAndTheDifferencesPlayable) {
    // Written before StartGame, so the level loads these bytes for its second picture while the
    // first still decodes.
    WriteFile(assets / "Level/webp/lv1-Modified.webp", "not a picture");
    StartGame();
    EXPECT_TRUE(pic(1).picture->pixels);
    EXPECT_FALSE(pic(2).picture->pixels);
    EXPECT_TRUE(pc().isStart);
    // Two distinct differences, 0 and 1, are tapped, so the count reaches 2 although one picture
    // has no pixels: finding depends on the difference data, not on the image.
    TapDiff(0, 2);
    TapDiff(1, 1);
    EXPECT_EQ(pc().foundCount, 2);
}

TEST_F(GameSceneTest, TheAlbumSceneTakesTheStoredThemeAndItsOwnPieces) {
    for (int theme : {0, 1}) {
        SCOPED_TRACE(theme);
        // Stored before the scene is built, since the album scene has no theme in its name and
        // takes this value: 0 leads to the starlight art, 1 to the flower art checked at the end.
        state::GameSettings::SetUITheme(theme);
        StartGame(theme == 0 ? "Game_0" : "Game_1");  // so that the album scene is built anew
        StartGame("AlbumGame");
        engine::Node* canvas = engine->sceneRoot().Find("MainCanvas");
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(pc().isAlbumMode);
        // Album play has no time limit, which is why the pause button below must be off.
        EXPECT_FALSE(pc().TimeLimitMode);
        EXPECT_NE(modes::AlbumPlayControl::single, nullptr);
        EXPECT_NE(modes::AlbumSuccessPanel::single, nullptr);
        // No pause without a clock; back leads home.
        EXPECT_FALSE(canvas->Find("Top/PauseBtn")->activeSelf());
        // Looks at the parents too: a back button switched on under a hidden parent would be no
        // use to the player. For the pause button its own switch is enough.
        EXPECT_TRUE(canvas->Find("Top/AlbumBack")->activeInHierarchy());
        auto* bg = canvas->FindDeep("Background")->GetComponentInChildren<engine::Image>();
        ASSERT_NE(bg, nullptr);
        EXPECT_NE(bg->sprite.find(theme == 0 ? "Starlight_Theme" : "Flower_Theme"), std::string::npos);
    }
}
