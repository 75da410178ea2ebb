#pragma once
// Attribution milestones: each token is sent at most once per installation,
// and only when enough levels were won and adverts shown since the last one.
#include <string>
#include <vector>

namespace analytics {

struct Milestone {
    int level;
    const char* key;
    const char* token;
    int levelPass;
    int adsCount;
};

class AdjustEventReport {
public:
    static const std::vector<Milestone>& Milestones();
    // The row of a milestone level, or null.
    static const Milestone* Find(int level);

    static void TrackEvent(const std::string& id);
    // Passes when "Total_LevelPass" and "Total_AdsCount" reach the targets;
    // otherwise reports "MaybeCheat" with what was short.
    static bool CheckAdjust(int target_levelPass, int target_adsCount, const std::string& key);
    static bool IsHasReported(const std::string& id);
    static void SetReported(const std::string& id);

    // The whole check made when a level is won: nothing for other levels;
    // for a milestone, check, track on a pass, report the status and reset
    // both counters. Returns whether the level was a milestone.
    static bool CheckMilestone(int level);
};

}  // namespace analytics
