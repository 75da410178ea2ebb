/*
 * Plays whole launches through the loader scene and checks which scene follows, how long that
 * takes and what the percentage label shows meanwhile. Each launch has an engine of its own, while
 * preferences and settings live outside it, so a second launch finds what the first one stored.
 * Tests therefore set the player's level, country and advert behaviour before they launch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "scenes/GameScene.h"
#include "scenes/LoaderScene.h"
#include "state/GameCommon.h"
#include "state/Loader.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

using state::MPlayerPrefs;

namespace {

struct LaunchResult {
    // Stays empty when no other scene appeared within the step limit.
    std::string scene;
    double shownAt = 0;             // game time when the first scene appeared
    std::vector<std::string> labels;  // the percentage label, frame by frame
};

// One launch: the loader scene until the first real scene is shown.
LaunchResult Launch() {
    engine::Engine engine;
    scenes::RegisterStateScenes(engine);
    scenes::RegisterGameScenes(engine);
    engine.LoadScene(scenes::kLoaderScene);
    LaunchResult run;
    // The limit of 600 steps makes a loader that never moves on end in a failed comparison instead
    // of a hanging test.
    for (int i = 0; i < 60 * 10 && run.scene.empty(); ++i) {
        engine.Step();
        if (engine.activeSceneName() == scenes::kLoaderScene) {
            if (auto* t = engine.sceneRoot().Find("Canvas/Loading/LoadProgress")) run.labels.push_back(t->GetComponent<engine::Text>()->text);
        } else if (!engine.activeSceneName().empty()) {
            run.scene = engine.activeSceneName();
            run.shownAt = engine.time.time;
        }
    }
    return run;
}

}  // namespace

class LoaderTest : public testsupport::StateTest {};

TEST_F(LoaderTest, NewPlayerGoesIntoPlayAndReturningPlayerToTheMenu) {
    struct Case { const char* country; const char* first; const char* second; };
    for (Case c : {Case{"us", "Game_0", "Start_0"}, Case{"jp", "Game_1", "Start_1"}}) {
        SCOPED_TRACE(c.country);
        // Wiping the store makes the next launch a new player's; otherwise the second country
        // would meet the theme stored for the first.
        engine::PreferenceStore::Default().DeleteAll();
        engine::Settings::Get().Set("country", c.country);
        EXPECT_EQ(Launch().scene, c.first);
        for (const char* key : {"Install Version", "Install Language", "Language", "Sound On", "Music On",
                                "Vibrate_Switch", "UITheme", "CountOpenGame"})
            EXPECT_TRUE(MPlayerPrefs::HasKey(key)) << key;
        // The country no longer matters: the theme is stored.
        engine::Settings::Get().Set("country", "");
        EXPECT_EQ(Launch().scene, c.second);
        // The count is not simply the number of launches: two of them leave it at 3.
        EXPECT_EQ(MPlayerPrefs::GetInt("CountOpenGame"), 3);
    }
}

TEST_F(LoaderTest, FromLevelSixTheScreenWaitsForTheAppOpenAdvert) {
    MPlayerPrefs::SetString("Install Version", "1.0.0");
    // The advert arrives after `latency` seconds, or never without fill.
    struct Case { int level; const char* fill; const char* latency; double earliest, latest; };
    // Up to level 5 the advert makes no difference, even one due after 4 s. From level 6 the
    // screen stays until the advert comes, but never under about 1.6 s or much over 5 s: a latency
    // of 3 gives 3.0 to 3.3, 0.5 gives the usual minimum, and 8 is cut off at 5.
    const Case cases[] = {
        {1, "0", "1", 1.6, 2.1},   {5, "0", "1", 1.6, 2.1},   {5, "1", "4", 1.6, 2.1},
        {6, "0", "1", 5.0, 5.3},   {40, "0", "1", 5.0, 5.3},  {6, "1", "3", 3.0, 3.3},
        {6, "1", "0.5", 1.6, 2.1}, {6, "1", "8", 5.0, 5.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " fill " + c.fill + " latency " + c.latency);
        engine::Settings::Get().Set("ad_fill_rate", c.fill);
        engine::Settings::Get().Set("ad_latency", c.latency);
        state::GameCommon::SetLevel(c.level);
        LaunchResult run = Launch();
        EXPECT_EQ(run.scene, "Start_0");
        EXPECT_GE(run.shownAt, c.earliest);
        EXPECT_LE(run.shownAt, c.latest);
    }
}

TEST_F(LoaderTest, PercentageCountsUpToSeventyFiveAndStays) {
    MPlayerPrefs::SetString("Install Version", "1.0.0");
    state::GameCommon::SetLevel(8);  // a long hold at 99 %: no advert comes
    engine::Settings::Get().Set("ad_fill_rate", "0");
    LaunchResult run = Launch();
    ASSERT_FALSE(run.labels.empty());
    // Starting below zero lets a first label of "0" pass.
    int last = -1;
    for (auto& l : run.labels) {
        int v = std::stoi(l);
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_EQ(run.labels.back(), "75");
    // More than 100 frames at 75 show that the label rests there during the wait, rather than
    // passing through it on the last frame.
    EXPECT_GT(std::count(run.labels.begin(), run.labels.end(), "75"), 100);
}

TEST_F(LoaderTest, ASecondLoaderDestroysItself) {
    engine::Engine engine;
    scenes::RegisterStateScenes(engine);
    engine.LoadScene(scenes::kLoaderScene);
    // The first loader has to be up and registered in `single` before the second one is added.
    for (int i = 0; i < 6; ++i) engine.Step();
    state::Loader* first = state::Loader::single;
    ASSERT_NE(first, nullptr);
    engine::Node* extra = engine.sceneRoot().AddChild("again");
    extra->AddComponent<state::Loader>();
    engine.Step();
    EXPECT_EQ(state::Loader::single, first);
    EXPECT_EQ(engine.sceneRoot().Find("again"), nullptr);
}
