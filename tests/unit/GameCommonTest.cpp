/*
 * Checks the saved counters and calendar rules of GameCommon: defaults, adding with limits, day
 * changes, date parsing, time texts, and what happens when the component is created. Tests prepare
 * state by writing raw MPlayerPrefs keys and often read the same keys back, which ties them to the
 * stored names. The current time comes from engine::LocalClock, so day changes are produced by
 * moving that clock or by storing an older LoginDay.
 */
#include <gtest/gtest.h>

#include <climits>

#include "analytics/FlurryMsg.h"
#include "analytics/FlurryNetwork.h"
#include "analytics/TestGroups.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"
#include "tasks/DailyTaskData.h"

using engine::DateTime;
using state::GameCommon;
using state::MPlayerPrefs;
using tasks::DailyTaskData;
using tasks::TaskType;

class GameCommonTest : public testsupport::StateTest {
protected:
    // Moves the clock that the day check and the countdown read. Tests that do not call it run at
    // the fixture's own start, seen below as 2024/03/10 12:00:00.
    void SetNow(int y, int mo, int d, int h, int mi, int s) {
        engine::LocalClock::Get().SetStart(DateTime::FromParts(y, mo, d, h, mi, s), 0);
    }
};

TEST_F(GameCommonTest, FirstReadsCreateTheirDefaults) {
    struct Case { const char* key; int (*read)(); int expected; };
    const Case cases[] = {
        {"Level", GameCommon::level, 1},
        {"SpecialLevel", GameCommon::speciallevel, 1},
        {"SpecialPictureCount", GameCommon::specialPicCount, 0},
        {"Total Coin", GameCommon::totalCoin, 50},
        {"Total_LevelPass", GameCommon::totalLevelPass, 0},
        {"Total_AdsCount", GameCommon::totalAdsCount, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The key has to be missing beforehand, or finding it afterwards would not show that the
        // read created it.
        ASSERT_FALSE(MPlayerPrefs::HasKey(c.key));
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_TRUE(MPlayerPrefs::HasKey(c.key));
        EXPECT_EQ(MPlayerPrefs::GetInt(c.key), c.expected);
    }
    // These read without creating.
    EXPECT_EQ(GameCommon::bonus(), 0);
    EXPECT_EQ(GameCommon::loginDay_Count(), 0);
    EXPECT_FALSE(MPlayerPrefs::HasKey("Reward Bonus"));
    EXPECT_FALSE(MPlayerPrefs::HasKey("LoginDay_Count"));
}

TEST_F(GameCommonTest, CoinDefaultFollowsTheGuideGroup) {
    struct Case { int group; bool member; int coins; };
    // Only membership in group 1 starts a player with 0 coins. Group 0 and a player without a
    // TestGuide key both get 50.
    for (Case c : {Case{1, true, 0}, Case{0, true, 50}, Case{0, false, 50}}) {
        // The first read stores the default, so a coin key left over from the previous case would
        // hide the next one.
        MPlayerPrefs::DeleteKey("Total Coin");
        MPlayerPrefs::DeleteKey("TestGuide");
        if (c.member) MPlayerPrefs::SetInt("TestGuide", c.group);
        EXPECT_EQ(GameCommon::totalCoin(), c.coins) << "group " << c.group << " member " << c.member;
    }
}

TEST_F(GameCommonTest, CoinsAndBonusAddWithoutBounds) {
    // With no coin key yet, the sum starts from the default: 50 - 20 = 30.
    GameCommon::AddCoin(-20);
    EXPECT_EQ(MPlayerPrefs::GetInt("Total Coin"), 30);
    GameCommon::SetCoin(10);
    // The balance may go below zero: 10 - 20 = -10.
    GameCommon::AddCoin(-20);
    EXPECT_EQ(GameCommon::totalCoin(), -10);

    GameCommon::AddBonus(3);  // a missing key becomes 1, whatever is added
    EXPECT_EQ(GameCommon::bonus(), 1);
    MPlayerPrefs::SetInt("Reward Bonus", 4);
    GameCommon::AddBonus(1);
    EXPECT_EQ(GameCommon::bonus(), 5);
}

TEST_F(GameCommonTest, CountersStopAtTheIntRange) {
    // Each addition would leave the int range, which is undefined for signed ints, so the result
    // has to stop at the limit. INT_MAX - 1 plus 5 stays at INT_MAX, and INT_MIN + 1 minus 100
    // stops at INT_MIN.
    struct Case {
        const char* key;
        int start;
        void (*add)();
        int expected;
    } cases[] = {
        {"Reward Bonus", INT_MAX, [] { GameCommon::AddBonus(1); }, INT_MAX},
        {"Total_LevelPass", INT_MAX - 1, [] { GameCommon::AddTotalLevelPass(5); }, INT_MAX},
        {"Total_AdsCount", INT_MAX, [] { GameCommon::AddTotalAdsCount(1); }, INT_MAX},
        {"Total Coin", INT_MAX, [] { GameCommon::AddCoin(100); }, INT_MAX},
        {"Total Coin", INT_MIN + 1, [] { GameCommon::AddCoin(-100); }, INT_MIN},
        {"CountOpenGame", INT_MAX, [] { analytics::FlurryNetwork::AddOpenCount(); }, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        MPlayerPrefs::SetInt(c.key, c.start);
        c.add();
        EXPECT_EQ(MPlayerPrefs::GetInt(c.key), c.expected);
    }
}

TEST_F(GameCommonTest, SpecialPicturesStopAtTheListLength) {
    // The length of this list is the ceiling for the counter, here 2.
    WriteBuiltIn("Special", List({"s1", "s2"}));
    GameCommon::AddSpecialPic(5);  // one more, whatever the count
    EXPECT_EQ(GameCommon::specialPicCount(), 1);
    GameCommon::AddSpecialPic(1);
    // The count is already 2 here, so this call must change nothing.
    GameCommon::AddSpecialPic(1);
    EXPECT_EQ(GameCommon::specialPicCount(), 2);
}

TEST_F(GameCommonTest, LevelPassAndAdsCountersResetTogether) {
    GameCommon::AddTotalLevelPass(3);
    GameCommon::AddTotalAdsCount(2);
    EXPECT_EQ(GameCommon::totalLevelPass(), 3);
    EXPECT_EQ(GameCommon::totalAdsCount(), 2);
    GameCommon::Reset_LevelPass_N_AdsCount();
    EXPECT_EQ(GameCommon::totalLevelPass(), 0);
    EXPECT_EQ(GameCommon::totalAdsCount(), 0);
}

TEST_F(GameCommonTest, DayPassComparesTheCalendarDate) {
    struct Case { const char* stored; int y, mo, d, h, mi, s; bool newDay; };
    // What counts is the date, not the hours passed: two seconds across midnight make a new day,
    // while almost 24 hours within one date do not.
    const Case cases[] = {
        {"2023/05/01 23:59:59", 2023, 5, 2, 0, 0, 1, true},     // across midnight
        {"2023/05/01 00:00:01", 2023, 5, 1, 23, 59, 59, false},  // same day
        {"2023/01/15 10:00:00", 2024, 1, 15, 9, 0, 0, true},     // a year later, same day of the year
        {"2023/12/31 22:00:00", 2024, 1, 1, 1, 0, 0, true},
        {"garbage", 1, 1, 1, 12, 0, 0, false},                   // unreadable = 1 January of year 1
        {"garbage", 2024, 1, 1, 12, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MPlayerPrefs::SetString("LoginDay", c.stored);
        SetNow(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(GameCommon::isDayPass(), c.newDay);
    }
    // With nothing stored, as on a first run, the day counts as new.
    MPlayerPrefs::DeleteKey("LoginDay");
    EXPECT_TRUE(GameCommon::isDayPass());
}

TEST_F(GameCommonTest, DateParsersTryTheirPatternsInOrder) {
    struct Case { const char* text; int y, mo, d, h, mi, s; };
    // Day first is tried before month first, so 05-01-2023 is 5 January. 12-31-2023 has no month
    // 31 and falls through to month first. Text without a time, or empty text, gives 1 January of
    // year 1.
    const Case cases[] = {
        {"2023/05/01 10:11:12", 2023, 5, 1, 10, 11, 12},
        {"13/05/2023 10:00:00", 2023, 5, 13, 10, 0, 0},
        {"05/13/2023 10:00:00", 2023, 5, 13, 10, 0, 0},
        {"2023-05-01 10:00:00", 2023, 5, 1, 10, 0, 0},
        {"05-01-2023 10:00:00", 2023, 1, 5, 10, 0, 0},  // day first wins
        {"12-31-2023 10:00:00", 2023, 12, 31, 10, 0, 0},
        {"2023/05/01", 1, 1, 1, 0, 0, 0},
        {"", 1, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameCommon::ConvertToDateTime(c.text), DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s));
    }
    struct Short { const char* text; int y, mo, d; };
    // The short parser is the reverse of the full one: it takes bare dates, and a text with a time
    // falls back to year 1.
    const Short shorts[] = {
        {"2023/05/01", 2023, 5, 1}, {"13/05/2023", 2023, 5, 13}, {"05/13/2023", 2023, 5, 13},
        {"2023-05-01", 2023, 5, 1}, {"05-01-2023", 2023, 1, 5},  {"12-31-2023", 2023, 12, 31},
        {"2023/05/01 10:00:00", 1, 1, 1},
    };
    for (const auto& c : shorts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameCommon::ConvertToShortDateTime(c.text), DateTime::FromParts(c.y, c.mo, c.d));
    }
}

TEST_F(GameCommonTest, FormatTimeRoundsHalvesToEvenAndDropsDays) {
    struct Case { double sec; const char* text; };
    // Rounding comes first: 59.5 goes to the even 60 and carries into the minutes, while 58.5 goes
    // down to 58. Whole days then drop out, so 90061 = 86400 + 3661 shows as 01:01:01.
    const Case cases[] = {
        {59.5, "00:01:00"}, {58.5, "00:00:58"}, {3725, "01:02:05"}, {86400, "00:00:00"},
        {86399.4, "23:59:59"}, {90061, "01:01:01"}, {0, "00:00:00"}, {25509, "07:05:09"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameCommon::FormatTime(c.sec), c.text) << c.sec;
}

TEST_F(GameCommonTest, TomorrowCountDownRunsToMidnight) {
    // From 22:30:15 to midnight there are 5385 seconds, which is 1 h 29 min 45 s.
    SetNow(2024, 3, 10, 22, 30, 15);
    EXPECT_EQ(GameCommon::GetTomorrowCountDown(), "01:29:45");
    SetNow(2024, 12, 31, 0, 0, 0);
    // At midnight the next one is 86400 seconds away, and since days are not shown the text is all
    // zeros.
    EXPECT_EQ(GameCommon::GetTomorrowCountDown(), "00:00:00");  // a whole day
}

TEST_F(GameCommonTest, CreatingTheComponentStartsTheDayOnce) {
    engine::Engine engine;
    MPlayerPrefs::SetInt("DailyTask_Jindu_LevelCompleted", 7);
    MPlayerPrefs::SetInt("DailyChest_Jindu", 2);
    MPlayerPrefs::SetInt("StarChest_Jindu", 4);
    // Yesterday's date, seen from the fixture's clock, is what makes the new component start a
    // day.
    MPlayerPrefs::SetString("LoginDay", "2024/03/09 08:00:00");
    MPlayerPrefs::SetInt("LoginDay_Count", 3);

    // No engine step follows before the checks, so the whole day start has to happen while the
    // component is being added.
    engine.sceneRoot().AddChild("a")->AddComponent<GameCommon>();
    EXPECT_EQ(DailyTaskData::GetJindu(TaskType::LevelCompleted), 0);
    // The login is credited after the reset; in the other order the reset would clear it back to
    // 0.
    EXPECT_EQ(DailyTaskData::GetJindu(TaskType::LoginBonus), 1);
    EXPECT_EQ(DailyTaskData::GetChestJindu(), 0);
    EXPECT_EQ(DailyTaskData::GetStarChestJindu(), 4);
    // Storing the current time marks the day as started, which is why the second component below
    // does nothing.
    EXPECT_EQ(MPlayerPrefs::GetString("LoginDay"), "2024/03/10 12:00:00");
    EXPECT_EQ(GameCommon::loginDay_Count(), 4);

    // A second scene's copy on the same day changes nothing.
    engine.sceneRoot().AddChild("b")->AddComponent<GameCommon>();
    EXPECT_EQ(DailyTaskData::GetJindu(TaskType::LoginBonus), 1);
    EXPECT_EQ(GameCommon::loginDay_Count(), 4);
}

TEST_F(GameCommonTest, PlayTimeClockResumesTodaysProgressAndCountsFrames) {
    // Today's date keeps the component from starting a new day, which would reset the 100 seconds
    // set next.
    MPlayerPrefs::SetString("LoginDay", "2024/03/10 08:00:00");
    DailyTaskData::SetTaskTargetJindu(TaskType::LoginTime, 100);
    engine::Engine engine;
    engine.sceneRoot().AddChild("a")->AddComponent<GameCommon>();
    for (int i = 0; i < 150; ++i) engine.Step();  // 2.5 s
    // The clock goes on from the saved 100. The saved progress holds whole seconds, so 102.5 is
    // stored as 102.
    EXPECT_EQ(DailyTaskData::GetJindu(TaskType::LoginTime), 102);
    // The running value keeps its fraction; the tolerance allows for adding up 150 frame times.
    EXPECT_NEAR(GameCommon::loginTime, 102.5f, 0.05f);
}

TEST_F(GameCommonTest, DayStartReportsRetentionOfTheTestGroups) {
    MPlayerPrefs::SetInt("TestUIChange", 2);
    // LoginDay is not set, so the day counts as new: creating the component raises 30 to 31, which
    // is reported as 30+.
    MPlayerPrefs::SetInt("LoginDay_Count", 30);
    engine::Engine engine;
    engine.sceneRoot().AddChild("a")->AddComponent<GameCommon>();
    // Not ready yet: the report waits in the queue with the day count after the update.
    ASSERT_EQ(analytics::FlurryMsg::waitingList1.size(), 1u);
    // A queued entry unpacks into event name, key and value, in that order.
    auto [event, key, value] = analytics::FlurryMsg::waitingList1[0];
    EXPECT_EQ(event, "TestUIChange");
    EXPECT_EQ(key, "Retention_InteractChange");
    EXPECT_EQ(value, "30+");
}
