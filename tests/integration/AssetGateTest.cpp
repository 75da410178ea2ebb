// The asset gate of the level-start actions: built-in levels go on at once,
// missing ones wait on the page and run again when their files arrive.
#include <gtest/gtest.h>

#include "content/AssetGate.h"
#include "content/AssetsLoadingPage.h"
#include "state/AssetsReader.h"
#include "state/GameCommon.h"
#include "support/DeliveryFixture.h"

using content::AssetGate;

namespace {

// Drives the gate the way level buttons do: a start action asks the gate first and hands it a
// callback that repeats the same action, so a start held back goes through the check again once
// files arrive. SetUp lays out built-in, served and saved picture lists that disagree on purpose,
// and the tests then watch two things, the starts recorded and whether the loading page shows.
class AssetGateTest : public testsupport::DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        ids = Ids(160);
        BuiltInMain(ids, 3);  // levels 1..3 have built-in pictures here
        served = ids;
        // Index 146 is level 147, since levels count from 1; the built-in list keeps the old name
        // while the served and saved lists carry the new one.
        served[146] = "lvl_147x";  // renamed on the server, not built in
        ServeLevels(served);
        ServeList("Main.txt", served);
        specials = Ids(5, "sp_");
        // Only special level 1 is built in, so special level 3 has to be downloaded.
        BuiltInSpecial(specials, 1);
        ServeLevels(specials, 10);
        WriteFile(data / "PictureList.txt", List(served));
        downloader = MakeDownloader();
        downloader->levelUpdate.reset();
        engine->Step();
    }

    // A level-start action as the buttons write it: gate first, then start.
    void StartMain(int level) {
        // The callback captures the level by value and re-enters this method, so nothing is
        // recorded until a check passes.
        if (!AssetGate::CheckMainLevel(level, {"StartMain", [this, level] { StartMain(level); }})) return;
        started.push_back(level);
    }
    void StartSpecial(int level) {
        if (!AssetGate::CheckSpecialLevel(level, {"StartSpecial", [this, level] { StartSpecial(level); }})) return;
        // Special levels are stored negated, so special 3 is -3 and cannot be mistaken for main
        // level 3.
        started.push_back(-level);
    }
    // A page that does not exist yet counts as not waiting.
    bool Waiting() const {
        auto* page = content::AssetsLoadingPage::single;
        return page && page->shown();
    }

    std::vector<std::string> ids, served, specials;
    std::vector<int> started;
    content::AssetsDownload* downloader = nullptr;
};

TEST_F(AssetGateTest, BuiltInLevelsAndCompleteCachesGoOnAtOnce) {
    AddCachedLevel("lvl_155");
    // 1 and 3 are built in and 155 was just cached; 161 and 0 lie outside the 160 listed levels
    // and must not be held back either.
    for (int level : {1, 3, 155, 161, 0}) {
        started.clear();
        StartMain(level);
        EXPECT_EQ(started, std::vector<int>{level}) << level;
    }
    StartSpecial(1);
    EXPECT_EQ(started.back(), -1);
    EXPECT_FALSE(Waiting());
}

TEST_F(AssetGateTest, AMissingLevelWaitsAndRunsAgainWhenItsFilesArrive) {
    struct Case {
        const char* what;
        int level;
        bool special;
        const char* log;
    } cases[] = {
        {"downloaded main level", 151, false, "Assets not exist, start download"},
        {"built-in range without a built-in picture", 10, false, "local assets not extst"},
        // Its window reaches past 150, so the window alone would never fetch it.
        {"built-in range renamed on the server", 147, false, "local assets not extst"},
        {"downloaded special level", 3, true, "Assets not exist, start download"},
    };
    StartServer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so starts and log lines of the previous case must not
        // satisfy this one.
        started.clear();
        logs.clear();
        state::GameCommon::SetLevel(c.level);
        state::GameCommon::SetSpecialLevel(c.level);
        if (c.special) StartSpecial(c.level);
        else StartMain(c.level);
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(Waiting());
        EXPECT_TRUE(Logged(c.log));
        EXPECT_TRUE(StepUntil([&] { return !started.empty(); }));
        // Comparing the whole vector also catches a retry that ran twice.
        EXPECT_EQ(started, std::vector<int>{c.special ? -c.level : c.level});
        EXPECT_FALSE(Waiting());
    }
}

TEST_F(AssetGateTest, AfterATimeOutTheNextTapFindsTheFilesAndStartsAtOnce) {
    // The delay keeps the files away until the page has given up.
    StartServer({"--delay-ms", "1500"});
    state::GameCommon::SetLevel(151);
    StartMain(151);
    ASSERT_TRUE(Waiting());
    // The frame cap turns a page that never closes into a failure instead of a hang.
    int frames = 0;
    while (Waiting() && frames++ < 400) engine->Step();
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(started.empty());
    // The files come in after the page gave up.
    EXPECT_TRUE(StepUntil([] { return state::AssetsReader::isAssetsExist("lvl_151"); }));
    // Extra frames give a leftover retry the chance to fire; the time-out must have dropped it.
    for (int i = 0; i < 20; ++i) engine->Step();
    EXPECT_TRUE(started.empty());
    StartMain(151);
    // No step runs in between, so the start must happen inside the call itself.
    EXPECT_EQ(started, std::vector<int>{151});
}

TEST_F(AssetGateTest, AModifiedPictureMissingIsNotComplete) {
    StartServer();
    AddCachedLevel("lvl_152", 5, /*withModified=*/false);
    state::GameCommon::SetLevel(152);
    StartMain(152);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(StepUntil([&] { return !started.empty(); }));
    EXPECT_TRUE(state::AssetsReader::isAssetsExist("lvl_152"));
}

}  // namespace
