/*
 * Keeps the player's counters in the preference store and decides when a new calendar day begins.
 * Creating an instance restores the play time once per run and then runs the day start, which
 * resets the daily tasks and records the login; each frame afterwards adds to the play time and
 * mirrors it into the daily task. The play time and its restored mark are static, so they carry
 * over from one instance to the next.
 */
#include "state/GameCommon.h"

#include <cmath>
#include <cstdio>

#include "analytics/TestGroups.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "state/GameData.h"
#include "state/MPlayerPrefs.h"
#include "tasks/DailyTaskData.h"

namespace state {
namespace {

using tasks::DailyTaskData;
using tasks::TaskType;

constexpr const char* kLevel = "Level";
constexpr const char* kSpecialLevel = "SpecialLevel";
constexpr const char* kSpecialPicCount = "SpecialPictureCount";
constexpr const char* kCoin = "Total Coin";
constexpr const char* kBonus = "Reward Bonus";
constexpr const char* kLevelPass = "Total_LevelPass";
constexpr const char* kAdsCount = "Total_AdsCount";
constexpr const char* kLoginDay = "LoginDay";
constexpr const char* kLoginDayCount = "LoginDay_Count";

// Reading has a side effect: a missing key is written with the fallback, so the first read fixes
// the starting value and later fallbacks are ignored.
int ReadCreating(const char* key, int fallback) {
    if (!MPlayerPrefs::HasKey(key)) MPlayerPrefs::SetInt(key, fallback);
    return MPlayerPrefs::GetInt(key);
}

engine::DateTime FirstParse(const std::string& text, std::initializer_list<const char*> patterns) {
    // The order settles ambiguous dates: with the day-first pattern ahead of the month-first one,
    // "03/04/2024" reads as 3 April.
    for (const char* p : patterns)
        if (auto d = engine::DateTime::ParseExact(text, p)) return *d;
    return {};
}

engine::DateTime Now() { return engine::LocalClock::Get().Now(); }

}  // namespace

void GameCommon::OnCreate() {
    // Only the first instance of a run loads the stored time. The task is given whole seconds, so
    // loading again in every scene would lose the fraction counted so far.
    if (!resumed_) {
        resumed_ = true;
        loginTime = static_cast<float>(DailyTaskData::GetJindu(TaskType::LoginTime));
    }
    ClaimSingle(this);
    DayStart();
}

void GameCommon::OnUpdate(float dt) {
    loginTime += dt;
    // The cast cuts the fraction, so 59.9 is passed on as 59 while loginTime keeps the rest.
    DailyTaskData::SetTaskTargetJindu(TaskType::LoginTime, static_cast<int>(loginTime));
}

void GameCommon::ResetForTests() {
    resumed_ = false;
    loginTime = 0;
}

// ------------------------------------------------------------------ counters

int GameCommon::level() { return ReadCreating(kLevel, 1); }
void GameCommon::SetLevel(int i) { MPlayerPrefs::SetInt(kLevel, i); }
int GameCommon::speciallevel() { return ReadCreating(kSpecialLevel, 1); }
void GameCommon::SetSpecialLevel(int slev) { MPlayerPrefs::SetInt(kSpecialLevel, slev); }
int GameCommon::specialPicCount() { return ReadCreating(kSpecialPicCount, 0); }

void GameCommon::AddSpecialPic(int count) {
    int have = specialPicCount();
    if (have >= totalSCount()) return;
    engine::Log("Add SpecialLevel " + std::to_string(count));
    MPlayerPrefs::SetInt(kSpecialPicCount, have + 1);
}

int GameCommon::totalSCount() { return GameData::GetTotalSpecialLevelCount(); }

int GameCommon::totalCoin() {
    // The fallback is stored on the first read, so a new player's group has to be assigned before
    // anything asks for the coins; a group set later no longer changes the 0 or 50.
    bool guideGroup = analytics::TestGuide::hasTest() && analytics::TestGuide::GetType() == analytics::TestGuide::Guide;
    return ReadCreating(kCoin, guideGroup ? 0 : 50);
}

void GameCommon::SetCoin(int coin) { MPlayerPrefs::SetInt(kCoin, coin); }
void GameCommon::AddCoin(int coin) { SetCoin(engine::SaturatingAdd(totalCoin(), coin)); }

int GameCommon::bonus() { return MPlayerPrefs::GetInt(kBonus); }

void GameCommon::AddBonus(int i) {
    if (MPlayerPrefs::HasKey(kBonus)) MPlayerPrefs::SetInt(kBonus, engine::SaturatingAdd(MPlayerPrefs::GetInt(kBonus), i));
    else MPlayerPrefs::SetInt(kBonus, 1);
}

int GameCommon::totalLevelPass() { return ReadCreating(kLevelPass, 0); }
void GameCommon::AddTotalLevelPass(int count) { MPlayerPrefs::SetInt(kLevelPass, engine::SaturatingAdd(totalLevelPass(), count)); }
int GameCommon::totalAdsCount() { return ReadCreating(kAdsCount, 0); }
void GameCommon::AddTotalAdsCount(int count) { MPlayerPrefs::SetInt(kAdsCount, engine::SaturatingAdd(totalAdsCount(), count)); }

void GameCommon::Reset_LevelPass_N_AdsCount() {
    MPlayerPrefs::SetInt(kLevelPass, 0);
    MPlayerPrefs::SetInt(kAdsCount, 0);
}

int GameCommon::loginDay_Count() { return MPlayerPrefs::GetInt(kLoginDayCount); }
std::string GameCommon::language() { return MPlayerPrefs::GetLanguage(); }

// ---------------------------------------------------------------------- days

engine::DateTime GameCommon::ConvertToDateTime(const std::string& date) {
    return FirstParse(date, {"yyyy/MM/dd HH:mm:ss", "dd/MM/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm:ss",
                             "yyyy-MM-dd HH:mm:ss", "dd-MM-yyyy HH:mm:ss", "MM-dd-yyyy HH:mm:ss"});
}

engine::DateTime GameCommon::ConvertToShortDateTime(const std::string& date) {
    return FirstParse(date, {"yyyy/MM/dd", "dd/MM/yyyy", "MM/dd/yyyy", "yyyy-MM-dd", "dd-MM-yyyy", "MM-dd-yyyy"});
}

bool GameCommon::isDayPass() {
    // With no day stored, as on a first run, the day counts as new.
    if (!MPlayerPrefs::HasKey(kLoginDay)) {
        engine::Log(Now().Format(kDatePattern));
        return true;
    }
    // A stored text that no pattern fits becomes the year 1 date, which differs from today and
    // starts a new day. Since the test is for difference and not for later, a clock moved back to
    // an earlier date does so too.
    engine::DateTime stored = ConvertToDateTime(MPlayerPrefs::GetString(kLoginDay));
    engine::DateTime now = ConvertToDateTime(Now().Format(kDatePattern));
    // The whole calendar date: a player back exactly a year later gets a new day.
    return stored.Date() != now.Date();
}

void GameCommon::UpdateLoginDays() {
    // Storing today's date makes this check false, so a second call on the same day does not count
    // the login again.
    if (!isDayPass()) return;
    std::string now = Now().Format(kDatePattern);
    engine::Log("#Now " + now);
    MPlayerPrefs::SetString(kLoginDay, now);
    MPlayerPrefs::SetInt(kLoginDayCount, engine::SaturatingAdd(loginDay_Count(), 1));
}

// The order matters. The tasks are reset before the login bonus is credited, so the reset cannot
// wipe it. The date is stored by UpdateLoginDays, which repeats the day check itself and would do
// nothing if the date had been written earlier. The retention reports run once the login count is
// raised.
void GameCommon::DayStart() {
    if (!isDayPass()) return;
    engine::Log("## Daily ##");
    DailyTaskData::ResetAllWithDaypass();
    // Read again after the reset; otherwise the next frame would write yesterday's seconds back
    // into the task.
    loginTime = static_cast<float>(DailyTaskData::GetJindu(TaskType::LoginTime));
    DailyTaskData::AddTaskTargetJindu(TaskType::LoginBonus, 1);
    UpdateLoginDays();
    analytics::UIThemeTest::Report_Retention();
    analytics::SpecialLevelTest::Report_Retention();
}

// OnUpdate does not look at the date, so when midnight passes during play the new day starts at
// this call or at the next instance's creation.
void GameCommon::CheckDaypass() { DayStart(); }

// For example, 3725.5 rounds to 3726 and gives "01:02:06", and 90000 seconds, which is 25 hours,
// gives "01:00:00".
std::string GameCommon::FormatTime(double sec) {
    // Halves go to the even neighbour; whole days are dropped.
    auto total = static_cast<long long>(std::nearbyint(sec));
    if (total < 0) total = 0;  // a span that already ended shows as zero
    long long h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

std::string GameCommon::GetTomorrowCountDown() {
    // Formatting without the time and parsing back gives today's midnight. At 23:59:50 the next
    // midnight is 10 seconds off, shown as "00:00:10". The clock is read twice; if midnight falls
    // between the reads, the span is zero or negative and FormatTime shows zero.
    engine::DateTime today = ConvertToShortDateTime(Now().Format("yyyy/MM/dd"));
    engine::DateTime tomorrow = today.AddDays(1);
    return FormatTime(static_cast<double>(tomorrow.seconds() - Now().seconds()));
}

}  // namespace state
