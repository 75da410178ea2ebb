/*
 * Checks how players are put into test groups and what follows from the group. A group is a number
 * in MPlayerPrefs under the test's key, and the analytics classes turn it into a name, a setting
 * or a report. Reports collect in FlurryMsg::waitingList1, which the tests read back. Preferences
 * and that list are shared state, so tests delete keys or clear the list before a step whose
 * result depends on them.
 */
#include <gtest/gtest.h>

#include <set>

#include "analytics/FlurryMsg.h"
#include "analytics/TestGroups.h"
#include "analytics/TimeItemTestSetting.h"
#include "engine/Engine.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

using namespace analytics;
using state::MPlayerPrefs;

class TestGroupsTest : public testsupport::StateTest {};

TEST_F(TestGroupsTest, GroupNamesByStoredNumber) {
    struct Case { const char* key; int stored; std::string (*type)(); const char* name; };
    // A number without a group is not handled alike everywhere: 5 falls back to "OFF" for the
    // music test, while 3 gives an empty name for the level pictures. -1 is a real group of the
    // special level test.
    const Case cases[] = {
        {"TestDefaultMusic", 0, TestBGM::GetType, "OFF"},
        {"TestDefaultMusic", 2, TestBGM::GetType, "CHANGE"},
        {"TestDefaultMusic", 5, TestBGM::GetType, "OFF"},  // names no group
        {"TestGuide", 1, TestGuide::GetType, "Guide"},
        {"TestUIChange", 2, UIThemeTest::GetType, "InteractChange"},
        {"TestUIChange2", 1, TestUIChange2::GetType, "Grass"},
        {"TestSpecialLevel2", -1, SpecialLevelTest::GetType, "Without"},
        {"TestLevelRearrange01", 2, LevelPicTest::GetType, "Food"},
        {"TestLevelRearrange01", 3, LevelPicTest::GetType, ""},
        {"TimeItemTest", 1, TimeItemTest::GetType, "InfiniteTime"},
        {"TestCategoriesMode", 1, TestCategoriesMode::GetType, "Categories"},
    };
    for (const auto& c : cases) {
        // Names the key and number in a failure, since all rows share one EXPECT.
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        MPlayerPrefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.type(), c.name);
    }
}

TEST_F(TestGroupsTest, PlayersWithoutAKeySendNoTestReports) {
    TestGuide::Report_FullAds();
    TestBGM::Report_LevelPassed();
    UIThemeTest::Report_Retention();
    LevelPicTest::Report_LevelPassed(3);
    TimeItemTest::Report_UseTime();
    EXPECT_TRUE(FlurryMsg::waitingList1.empty());
    EXPECT_FALSE(TestGuide::hasTest());

    MPlayerPrefs::SetInt("TestLevelRearrange01", 1);
    // Passing level 50 is reported and passing level 51 is not, so the list below holds a single
    // entry for this test.
    LevelPicTest::Report_LevelPassed(50);
    LevelPicTest::Report_LevelPassed(51);
    MPlayerPrefs::SetInt("TestUIChange2", 0);
    TestUIChange2::Report_ThemeChoose(1);
    // "Grass" is the name that number 1 has in the table above, so it matches the argument 1 and
    // not the stored group 0.
    std::vector<FlurryMsg::Keyed> expected = {{"TestLevelRearrange01", "LevelPassed_RemoveLowPassedRate", "50"},
                                              {"TestUIChange2", "Star_Change", "Grass"}};
    EXPECT_EQ(FlurryMsg::waitingList1, expected);
}

TEST_F(TestGroupsTest, AssignmentStoresAGroupOnceAndAppliesIt) {
    std::set<int> musicGroups;
    // Each pass deletes the key, because InitTest leaves an existing member alone. The passes
    // together must meet all three groups; if the draw is even, 30 passes miss one about once in
    // 64,000 runs.
    for (int i = 0; i < 30; ++i) {
        MPlayerPrefs::DeleteKey("TestDefaultMusic");
        FlurryMsg::waitingList1.clear();
        TestBGM::InitTest();
        int g = TestBGM::id();
        musicGroups.insert(g);
        // "OFF" starts with the music off, the others with it on; then the group report.
        EXPECT_EQ(state::GameSettings::music(), g != 0);
        // An ASSERT, because the next line reads index 1 and must not run on a shorter list.
        ASSERT_EQ(FlurryMsg::waitingList1.size(), 2u);
        EXPECT_EQ(FlurryMsg::waitingList1[1], FlurryMsg::Keyed("TestDefaultMusic", "group", TestBGM::GetType()));
    }
    EXPECT_EQ(musicGroups, (std::set<int>{0, 1, 2}));

    MPlayerPrefs::SetInt("TestGuide", 1);
    TestGuide::InitTest();  // already a member: nothing changes
    EXPECT_EQ(TestGuide::id(), 1);

    // Drops the two entries left by the last music pass, which would otherwise fail the empty
    // check below.
    FlurryMsg::waitingList1.clear();
    UIThemeTest::InitTest();  // sets the theme, no group report
    // The group is not known in advance, so the expected theme follows from its name: 0 for
    // "Default", 1 for any other.
    EXPECT_EQ(state::GameSettings::GetUITheme(), UIThemeTest::GetType() == "Default" ? 0 : 1);
    EXPECT_TRUE(FlurryMsg::waitingList1.empty());

    LevelPicTest::InitTest();  // assigns nothing
    EXPECT_FALSE(LevelPicTest::hasTest());
}

TEST_F(TestGroupsTest, TimeItemBarShowsTheItemOfTheGroup) {
    engine::Engine engine;
    engine::Node* bar = engine.sceneRoot().AddChild("bar");
    auto* setting = bar->AddComponent<TimeItemTestSetting>();
    setting->normalTimeitem = bar->AddChild("normal");
    setting->infiniteTimeitem = bar->AddChild("infinite");
    struct Case { int group; bool member; bool timed; bool normal; bool infinite; };
    // An untimed level hides both items whatever the group. In a timed one, only members of group
    // 1 get the infinite item; group 0 and players outside the test get the normal one.
    const Case cases[] = {
        {0, false, true, true, false}, {0, true, true, true, false}, {1, true, true, false, true},
        {1, true, false, false, false}, {0, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Without this the last row, which has no membership, would still find the group 1 stored
        // by the row before it.
        MPlayerPrefs::DeleteKey("TimeItemTest");
        if (c.member) MPlayerPrefs::SetInt("TimeItemTest", c.group);
        setting->Apply(c.timed);
        EXPECT_EQ(setting->normalTimeitem->activeSelf(), c.normal);
        EXPECT_EQ(setting->infiniteTimeitem->activeSelf(), c.infinite);
    }
}
