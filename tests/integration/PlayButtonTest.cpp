// The start screen's play button: its label, the asset gate and one scene
// transition however often it is tapped.
#include <gtest/gtest.h>

#include "content/AssetsLoadingPage.h"
#include "content/PlayButton.h"
#include "presentation/CutAnim.h"
#include "state/GameCommon.h"
#include "support/DeliveryFixture.h"

namespace {

// Each test sets a level, calls Place to build the start screen, then reads the label or taps the
// button.
class PlayButtonTest : public testsupport::DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        ids = Ids(160);
        BuiltInMain(ids, 2);
        // Only the ids at indexes 150 to 159, ten of the 160, go to the server; the missing-level
        // test picks level 151 to get past the earlier ones.
        ServeLevels({ids.begin() + 150, ids.end()});
        WriteFile(data / "PictureList.txt", List(ids));
        engine->RegisterScene("Game_0", [](engine::Node& root) {
            root.AddChild("Canvas")->AddComponent<engine::Canvas>();
        });
        downloader = MakeDownloader();
        presentation::EnsureSceneTransition();
        // Counts every change of the active scene, so a doubled transition shows up as 2 even when
        // both end in the same scene.
        engine->activeSceneChanged.AddListener([this](std::string, std::string) { ++changes; });
    }
    // A start screen: the button and its level label.
    void Place() {
        engine::Node* label = canvas->AddChild("LevelText");
        label->sizeDelta = {600, 100};
        text = label->AddComponent<engine::Text>();
        button = canvas->AddChild("PlayButton");
        // Kept inactive until leveltxt is assigned, so the button never becomes active without its
        // label.
        button->SetActive(false);  // as in a scene under construction
        button->sizeDelta = {500, 160};
        button->localPosition = {0, -300, 0};
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        button->AddComponent<content::PlayButton>()->leveltxt = text;
        button->SetActive(true);
        Frames(2);
    }

    std::vector<std::string> ids;
    content::AssetsDownload* downloader = nullptr;
    engine::Text* text = nullptr;
    engine::Node* button = nullptr;
    int changes = 0;
};

TEST_F(PlayButtonTest, ShowsTheCurrentLevel) {
    state::GameCommon::SetLevel(7);
    Place();
    EXPECT_EQ(text->text, "Level 7");
}

TEST_F(PlayButtonTest, TwoQuickTapsMakeOneTransition) {
    state::GameCommon::SetLevel(2);
    Place();
    Tap(button);
    Tap(button);
    // Runs on well after the taps, so that a late second transition would be counted too.
    Run(2.0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine->activeSceneName(), "Game_0");
}

TEST_F(PlayButtonTest, AMissingLevelWaitsThenGoesToTheGame) {
    StartServer();
    state::GameCommon::SetLevel(151);
    Place();
    Tap(button);
    // Right after the tap the scene must be unchanged and the loading page up; only then does the
    // test step frames until the change comes.
    EXPECT_EQ(changes, 0);
    ASSERT_NE(content::AssetsLoadingPage::single, nullptr);
    EXPECT_TRUE(content::AssetsLoadingPage::single->shown());
    EXPECT_TRUE(StepUntil([this] { return changes == 1; }));
    EXPECT_EQ(engine->activeSceneName(), "Game_0");
}

}  // namespace
