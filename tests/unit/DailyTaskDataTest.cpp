/*
 * Checks the daily counters that DailyTaskData keeps in MPlayerPrefs: progress and level for each
 * task kind, the daily chest and the star chest. The fixture tests change values through
 * DailyTaskData and read them back through it or through the raw keys, so a renamed key fails
 * here. The last test needs no saved state and only adds up the step tables.
 */
#include <gtest/gtest.h>

#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"
#include "tasks/DailyTaskData.h"

using state::MPlayerPrefs;
using tasks::DailyTaskData;
using tasks::TaskType;

class DailyTaskDataTest : public testsupport::StateTest {};

TEST_F(DailyTaskDataTest, KeysAreThePrefixAndTheKindsName) {
    const std::pair<TaskType, const char*> names[] = {
        {TaskType::LoginBonus, "LoginBonus"},         {TaskType::LevelCompleted, "LevelCompleted"},
        {TaskType::HintItemUsed, "HintItemUsed"},     {TaskType::LoginTime, "LoginTime"},
        {TaskType::LimitTimeClear, "LimitTimeClear"}, {TaskType::VideoAdsWatching, "VideoAdsWatching"},
    };
    for (auto [type, name] : names) {
        SCOPED_TRACE(name);
        // These reads come first because they do two jobs: on an empty store they give 0, and they
        // create the keys that the HasKey checks look for.
        EXPECT_EQ(DailyTaskData::GetJindu(type), 0);
        EXPECT_EQ(DailyTaskData::GetTasklevel(type), 0);
        EXPECT_TRUE(MPlayerPrefs::HasKey(std::string("DailyTask_Jindu_") + name));
        EXPECT_TRUE(MPlayerPrefs::HasKey(std::string("DailyTask_Level_") + name));
        DailyTaskData::AddTaskTargetJindu(type, 2);
        DailyTaskData::AddTaskTargetJindu(type, 3);
        DailyTaskData::AddTaskLevel(type, 1);
        EXPECT_EQ(MPlayerPrefs::GetInt(std::string("DailyTask_Jindu_") + name), 5);
        EXPECT_EQ(DailyTaskData::GetTasklevel(type), 1);
    }
    // Setting replaces where adding accumulates: LoginTime stands at 5 after the loop and must
    // become 301, not 306.
    DailyTaskData::SetTaskTargetJindu(TaskType::LoginTime, 301);
    EXPECT_EQ(DailyTaskData::GetJindu(TaskType::LoginTime), 301);
}

TEST_F(DailyTaskDataTest, DayResetKeepsTheStarChest) {
    DailyTaskData::AddTaskTargetJindu(TaskType::LevelCompleted, 12);
    DailyTaskData::AddTaskLevel(TaskType::LevelCompleted, 2);
    DailyTaskData::AddChestJindu(3);
    DailyTaskData::SetChestGot(true);
    DailyTaskData::AddStarChestJindu(2);
    ASSERT_TRUE(DailyTaskData::GetChestGot());

    DailyTaskData::ResetAllWithDaypass();
    EXPECT_EQ(DailyTaskData::GetJindu(TaskType::LevelCompleted), 0);
    EXPECT_EQ(DailyTaskData::GetTasklevel(TaskType::LevelCompleted), 0);
    EXPECT_EQ(DailyTaskData::GetChestJindu(), 0);
    EXPECT_FALSE(DailyTaskData::GetChestGot());
    // The flag is stored as an int, so the reset has to show in the raw key as well as in the
    // getter.
    EXPECT_EQ(MPlayerPrefs::GetInt("DailyChest_Gotreward"), 0);
    EXPECT_EQ(DailyTaskData::GetStarChestJindu(), 2);
    DailyTaskData::ResetStarChestJindu();
    EXPECT_EQ(DailyTaskData::GetStarChestJindu(), 0);
}

TEST(TaskType, StepsAddUpToTheDaysTotal) {
    int claims = 0, coins = 0;
    for (TaskType t : tasks::kAllTaskTypes) {
        const auto& s = tasks::StepsOf(t);
        // The three lists are parallel, one entry per step. A length mismatch ends the test before
        // the sums are compared.
        ASSERT_EQ(s.targets.size(), s.coins.size());
        ASSERT_EQ(s.targets.size(), s.titleKeys.size());
        claims += int(s.targets.size());
        for (int c : s.coins) coins += c;
    }
    EXPECT_EQ(claims, 14);
    EXPECT_EQ(coins, 40);
}
