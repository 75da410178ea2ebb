// The time-out guide on the real game scene: the clock stops at 3 seconds the
// first time, the time items are lifted above the overlay until one is used,
// and it never shows again, nor once a time item has been used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/UI.h"
#include "guide/TimeoutGuide.h"
#include "play/PictureControl.h"
#include "presentation/LanguageService.h"
#include "play/Timeline.h"
#include "state/MPlayerPrefs.h"
#include "support/PlayFixture.h"
#include "ui/PanelManager.h"
#include "ui/TimeoutPanel.h"

using guide::TimeoutGuide;
using state::MPlayerPrefs;

namespace {

class TimeoutGuideTest : public testsupport::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        MPlayerPrefs::DeleteKey(TimeoutGuide::kKey);
        // The game's own English guide texts.
        std::ifstream in(std::filesystem::path(QUIBBLY_SOURCE_DIR) / "tools/text/Localization/English/Guide.json");
        std::stringstream words;
        words << in.rdbuf();
        WriteFile(assets / "Localization/English/Guide.json", words.str());
        MPlayerPrefs::SetLanguage("English");
        Language::LanguageService::ReadJsonFiles();
    }
    void TearDown() override {
        Language::LanguageService::Unload();
        PlayTest::TearDown();
    }
    TimeoutGuide& tg() { return *TimeoutGuide::single; }
    play::Timeline& clock() { return *play::Timeline::single; }
    engine::Node* Items() { return engine->sceneRoot().Find("MainCanvas/Bottom/Items"); }
    // Runs the clock down to just above `seconds` left.
    void RunDownTo(float seconds) {
        clock().timeCount = seconds + 1;
        Run(1.2);
    }
    bool TimeoutPanelOpen() {
        auto* p = ui::TimeoutPanel::single;
        return p && p->node()->activeSelf();
    }
};

}  // namespace

TEST_F(TimeoutGuideTest, AtThreeSecondsTheClockStopsUntilATimeItemIsUsed) {
    StartGame();
    ASSERT_NE(TimeoutGuide::single, nullptr);
    engine::Node* timeItem = tg().timeitem;
    engine::Node* infinite = tg().infinitetimeitem;
    int timeIndex = timeItem->GetSiblingIndex(), infiniteIndex = infinite->GetSiblingIndex();
    engine::Vec2 at = timeItem->worldPosition();

    RunDownTo(3);
    EXPECT_TRUE(tg().showing());
    EXPECT_TRUE(clock().pause);
    EXPECT_NEAR(clock().timeCount, 3, 0.05f);
    EXPECT_EQ(timeItem->parent(), tg().node());
    EXPECT_EQ(infinite->parent(), tg().node());
    EXPECT_EQ(timeItem->worldPosition(), at);  // lifted in place
    EXPECT_EQ(tg().text->text, "Time is almost up! Tap this item to add 10 seconds.");
    // The words stay on screen; their wedge points at the button.
    EXPECT_NEAR(tg().textTrans->Find("Pointer")->worldPosition().x, at.x, 0.01f);
    EXPECT_GT(tg().textTrans->worldPosition().y, at.y);
    EXPECT_TRUE(MPlayerPrefs::GetBool(TimeoutGuide::kKey));

    // No close control: the clock waits, and no time-out comes.
    Run(10);
    EXPECT_NEAR(clock().timeCount, 3, 0.05f);
    EXPECT_FALSE(TimeoutPanelOpen());
    // A tap beside the items hits the overlay and nothing else.
    TapWorld(EmptySpot());
    EXPECT_EQ(pc().wrongCount, 0);

    TapWorld(at);
    Frames(1);
    EXPECT_FALSE(tg().showing());
    EXPECT_FALSE(clock().pause);
    EXPECT_EQ(timeItem->parent(), Items());
    EXPECT_EQ(timeItem->GetSiblingIndex(), timeIndex);
    EXPECT_EQ(infinite->GetSiblingIndex(), infiniteIndex);
    EXPECT_NEAR(clock().timeCount, 13, 0.1f);

    // Once shown, never again: this time the clock runs out.
    RunDownTo(3);
    EXPECT_FALSE(tg().showing());
    Run(4);
    EXPECT_TRUE(TimeoutPanelOpen());
}

TEST_F(TimeoutGuideTest, NeverShownOnceATimeItemWasUsed) {
    StartGame();
    TapWorld(tg().timeitem->worldPosition());
    Frames(1);
    EXPECT_TRUE(MPlayerPrefs::GetBool(TimeoutGuide::kKey));
    RunDownTo(3);
    EXPECT_FALSE(tg().showing());
    EXPECT_FALSE(clock().pause);
}

TEST_F(TimeoutGuideTest, TheInfiniteTimeGroupIsPointedAtTheInfiniteItem) {
    MPlayerPrefs::SetInt("TimeItemTest", 1);
    StartGame();
    EXPECT_EQ(tg().text->text, "Time is almost up! Tap this item to stop the clock.");
    RunDownTo(3);
    ASSERT_TRUE(tg().showing());
    EXPECT_NEAR(tg().textTrans->Find("Pointer")->worldPosition().x, tg().infinitetimeitem->worldPosition().x, 0.01f);
}
