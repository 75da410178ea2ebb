/*
 * Gives each A/B test the same storage, lookup and reporting code through a base template that
 * takes the test class as its parameter. The base reads the key, the group names and the switches
 * from the derived class at compile time, so there are no virtual calls and no objects; everything
 * is static. A test changes a default by declaring a member of the same name. Reports pass through
 * SendReport, which checks for a stored group first, so callers need no check of their own.
 */
#pragma once
// The A/B experiments. Each test keeps the player's group number under its
// key, which is also the event name of the test's reports. A player without
// the key takes part in nothing and sends no test reports.
#include <array>
#include <cstddef>
#include <string>

namespace analytics {

namespace detail {
// Shared parts of every test; Derived supplies key, groups and, where the
// test has them, OnAssigned() and kReportGroup.
template <class Derived>
class TestBase {
public:
    // Looks only for the key, so a stored number that names no group still counts as taking part.
    static bool hasTest();
    static int id();
    // The name of the stored group; a number naming no group gives the first
    // group's name (or "" for tests with kEmptyWhenUnknown).
    static std::string GetType();
    // Assigns a random group once, applies its first setting and reports it.
    static void InitTest();

protected:
    // Sends the test's key as the event name with one key and value pair, or nothing when the
    // player has no group. Callers build their arguments with GetType before that check is made.
    static void SendReport(const std::string& reportKey, const std::string& value);
    static void ReportGroup() { SendReport("group", GetType()); }
    // Default for tests with nothing to set up; a test that declares its own hides this one,
    // because InitTest calls it through the derived class.
    static void OnAssigned() {}
    // When false, InitTest still stores and logs the group but sends no "group" report.
    static constexpr bool kReportGroup = true;
    // When false, InitTest returns at once and never draws a group.
    static constexpr bool kAssigns = true;
    // Chooses what GetType returns for a number outside the array: the first group's name, or an
    // empty string when true.
    static constexpr bool kEmptyWhenUnknown = false;
};

// "Retention_" + group, valued by the login-day count ("30+" above 30).
std::string RetentionValue();
}  // namespace detail

// Uses the base defaults throughout, so assignment stores a group and reports it without changing
// a setting.
class TestGuide : public detail::TestBase<TestGuide> {
public:
    static constexpr const char* key = "TestGuide";
    static constexpr const char* Default = "Default";
    static constexpr const char* Guide = "Guide";
    // The position in this array is the number kept in the preferences: 0 is "Default" and 1 is
    // "Guide". Reordering the names would move existing players to another group; the same holds
    // for the other tests.
    static constexpr std::array<const char*, 2> groups = {Default, Guide};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    static void Report_VideoAds() { SendReport("VideoAds", GetType()); }
    static void Report_LevelPassed() { SendReport("LevelPassed", GetType()); }
    friend class detail::TestBase<TestGuide>;
};

// Assignment also sets the music switch. "OPEN" and "CHANGE" both turn it on and differ here only
// in the name reported.
class TestBGM : public detail::TestBase<TestBGM> {
public:
    static constexpr const char* key = "TestDefaultMusic";
    static constexpr const char* OFF = "OFF";
    static constexpr const char* OPEN = "OPEN";
    static constexpr const char* CHANGE = "CHANGE";
    static constexpr std::array<const char*, 3> groups = {OFF, OPEN, CHANGE};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    static void Report_VideoAds() { SendReport("VideoAds", GetType()); }
    static void Report_LevelPassed() { SendReport("LevelPassed", GetType()); }
    // OnAssigned is protected here and the base calls it by way of this class, so it needs
    // friendship.
    friend class detail::TestBase<TestBGM>;

protected:
    static void OnAssigned();  // music off for "OFF", on for the others
};

// Reports use of the time item as well as adverts, each valued by the group's name.
class TimeItemTest : public detail::TestBase<TimeItemTest> {
public:
    static constexpr const char* key = "TimeItemTest";
    static constexpr const char* Default = "Default";
    static constexpr const char* InfiniteTime = "InfiniteTime";
    static constexpr std::array<const char*, 2> groups = {Default, InfiniteTime};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    static void Report_VideoAds() { SendReport("VideoAds", GetType()); }
    static void Report_UseTime() { SendReport("UseTime", GetType()); }
    friend class detail::TestBase<TimeItemTest>;
};

// Stores its number under "TestUIChange", separate from the key of TestUIChange2, though both
// tests set the same UI theme when they assign a group.
class UIThemeTest : public detail::TestBase<UIThemeTest> {
public:
    static constexpr const char* key = "TestUIChange";
    static constexpr const char* Default = "Default";
    static constexpr const char* UIChange = "UIChange";
    static constexpr const char* InteractChange = "InteractChange";
    static constexpr std::array<const char*, 3> groups = {Default, UIChange, InteractChange};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    static void Report_VideoAds() { SendReport("VideoAds", GetType()); }
    static void Report_LevelPassed() { SendReport("LevelPassed", GetType()); }
    // Puts the group in the report key and the login days in the value: group 1 on day 7 sends
    // "Retention_UIChange" with "7".
    static void Report_Retention() { SendReport("Retention_" + GetType(), detail::RetentionValue()); }
    friend class detail::TestBase<UIThemeTest>;

protected:
    // Assignment sends nothing for this test; its group name goes out with the later reports.
    static constexpr bool kReportGroup = false;
    static void OnAssigned();  // theme 1 for the two change groups, else 0
};

// Assigns a starting theme and reports later choices against it. A player in "Grass" who picks
// theme 0 sends "Grass_Change" with "Star". Any number other than 1 is reported as "Star".
class TestUIChange2 : public detail::TestBase<TestUIChange2> {
public:
    static constexpr const char* key = "TestUIChange2";
    static constexpr const char* Star = "Star";
    static constexpr const char* Grass = "Grass";
    static constexpr std::array<const char*, 2> groups = {Star, Grass};
    // The player chose a theme.
    static void Report_ThemeChoose(int theme) { SendReport(GetType() + "_Change", theme == 1 ? "Grass" : "Star"); }
    friend class detail::TestBase<TestUIChange2>;

protected:
    static constexpr bool kReportGroup = false;
    static void OnAssigned();  // theme 0 for "Star", 1 for "Grass"
};

// Has no report methods of its own; the "group" report made on assignment is the one sent from
// this class.
class TestCategoriesMode : public detail::TestBase<TestCategoriesMode> {
public:
    static constexpr const char* key = "TestCategoriesMode";
    static constexpr const char* Default = "Default";
    static constexpr const char* Categories = "Categories";
    static constexpr std::array<const char*, 2> groups = {Default, Categories};
    friend class detail::TestBase<TestCategoriesMode>;
};

// The stored key differs from the class name, so look for "TestSpecialLevel2" in preferences and
// reports. Wins are counted by how many reports arrive, as the value is the group's name and not a
// number.
class SpecialLevelTest : public detail::TestBase<SpecialLevelTest> {
public:
    static constexpr const char* key = "TestSpecialLevel2";
    static constexpr const char* Without = "Without";
    static constexpr const char* FindHidden = "FindHidden";
    static constexpr std::array<const char*, 2> groups = {Without, FindHidden};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    static void Report_VideoAds() { SendReport("VideoAds", GetType()); }
    // Each normal level won counts as "LevelCount" in this test.
    static void Report_LevelPassed() { SendReport("LevelCount", GetType()); }
    static void Report_Retention() { SendReport("Retention_" + GetType(), detail::RetentionValue()); }
    friend class detail::TestBase<SpecialLevelTest>;
};

// Reports full adverts and, on assignment, the group.
class FrameTest : public detail::TestBase<FrameTest> {
public:
    static constexpr const char* key = "TestVariousFrame";
    static constexpr const char* Default = "Default";
    static constexpr const char* VariousFrame = "VariousFrame";
    static constexpr std::array<const char*, 2> groups = {Default, VariousFrame};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    friend class detail::TestBase<FrameTest>;
};

// Its key, "TestInteractiveGuide", keeps it apart from TestGuide, so a player can hold a group in
// both.
class GuideTest : public detail::TestBase<GuideTest> {
public:
    static constexpr const char* key = "TestInteractiveGuide";
    static constexpr const char* Default = "Default";
    static constexpr const char* InteractiveGuide = "InteractiveGuide";
    static constexpr std::array<const char*, 2> groups = {Default, InteractiveGuide};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    static void Report_VideoAds() { SendReport("VideoAds", GetType()); }
    friend class detail::TestBase<GuideTest>;
};

// InitTest never puts a player in this test; a group exists only once something else stores the
// key, as the console's buttons do through SetGroup.
class LevelPicTest : public detail::TestBase<LevelPicTest> {
public:
    static constexpr const char* key = "TestLevelRearrange01";
    static constexpr const char* Default = "Default";
    static constexpr const char* RemoveLowPassedRate = "RemoveLowPassedRate";
    static constexpr const char* Food = "Food";
    static constexpr std::array<const char*, 3> groups = {Default, RemoveLowPassedRate, Food};
    static void Report_FullAds() { SendReport("FullAds", GetType()); }
    static void Report_VideoAds() { SendReport("VideoAds", GetType()); }
    // Normal levels 1 to 50 only.
    static void Report_LevelPassed(int level) {
        // The group is part of the report key and the level is the value: level 50 in "Food" sends
        // "LevelPassed_Food" with "50", and level 51 sends nothing. There is no lower bound, so
        // callers pass levels from 1 up.
        if (level <= 50) SendReport("LevelPassed_" + GetType(), std::to_string(level));
    }
    friend class detail::TestBase<LevelPicTest>;

protected:
    static constexpr bool kAssigns = false;
    // A number outside the three groups gives an empty name instead of "Default", so such a player
    // is not counted in the default group.
    static constexpr bool kEmptyWhenUnknown = true;
};

// Assigned like the others but without a "group" report, and with no reports of its own. Code that
// needs the group reads it through GetType or id.
class DailyTaskTest : public detail::TestBase<DailyTaskTest> {
public:
    static constexpr const char* key = "TestDailyTask";
    static constexpr const char* Default = "Default";
    static constexpr const char* DailyTask = "DailyTask";
    static constexpr std::array<const char*, 2> groups = {Default, DailyTask};
    friend class detail::TestBase<DailyTaskTest>;

protected:
    static constexpr bool kReportGroup = false;
};

}  // namespace analytics
