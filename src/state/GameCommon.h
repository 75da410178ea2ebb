#pragma once
// GameCommon: the progress counters in the preference store, the day start
// and the daily play-time clock. One lives in each scene where play or the
// daily tasks run: creating it runs the day check, and it counts play time
// every frame.
#include <array>
#include <string>

#include "engine/DateTime.h"
#include "engine/Node.h"

namespace state {

class GameCommon : public engine::Behaviour, public engine::Single<GameCommon> {
public:
    static constexpr std::array<const char*, 23> languageList = {
        "English", "German",     "French",  "Spanish",  "Portuguese", "Italian", "Dutch", "Danish",
        "Norwegian", "Swedish",  "Finnish", "Hungarian", "Czech",     "Arabic",  "Indonesian", "Turkish",
        "Japanese", "Korean",    "Hindi",   "Polish",   "Russian",    "Thai",    "Vietnamese",
    };
    static constexpr const char* kDatePattern = "yyyy/MM/dd HH:mm:ss";

    // Play time counted today (seconds); mirrors the LoginTime task.
    static inline float loginTime = 0;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    // --- counters ---
    static int level();
    static void SetLevel(int i);
    static int speciallevel();
    static void SetSpecialLevel(int slev);
    static int specialPicCount();
    // One more special picture while fewer than the list holds, whatever count is.
    static void AddSpecialPic(int count);
    static int totalSCount();
    static int totalCoin();
    static void SetCoin(int coin);
    static void AddCoin(int coin);
    static int bonus();
    static void AddBonus(int i);
    static int totalLevelPass();
    static void AddTotalLevelPass(int count);
    static int totalAdsCount();
    static void AddTotalAdsCount(int count);
    static void Reset_LevelPass_N_AdsCount();
    static int loginDay_Count();
    static std::string language();

    // --- days ---
    // True when "LoginDay" is missing or holds another calendar date than today.
    static bool isDayPass();
    static void UpdateLoginDays();
    // The day start: reset the daily tasks, count the login, store the day,
    // report retention. Does nothing on a day already started.
    void CheckDaypass();
    static std::string GetTomorrowCountDown();
    static std::string FormatTime(double sec);
    // The first of six patterns that parses exactly; the zero date-time
    // (year 1) when none does.
    static engine::DateTime ConvertToDateTime(const std::string& date);
    static engine::DateTime ConvertToShortDateTime(const std::string& date);

    // Forget the first-instance mark (a fresh run in tests).
    static void ResetForTests();

private:
    static void DayStart();
    static inline bool resumed_ = false;  // loginTime taken from the store this run
};

}  // namespace state
