/*
 * Decides at certain levels whether an attribution token may be sent. CheckMilestone finds the
 * level's row, compares the win and advert counters with its targets, tracks the token on a pass
 * and then clears the counters for the next stretch. A saved flag per token keeps a repeat from
 * being sent.
 */
#include "analytics/AdjustEventReport.h"

#include "analytics/FlurryMsg.h"
#include "analytics/ServiceClients.h"
#include "engine/Log.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"

namespace analytics {

const std::vector<Milestone>& AdjustEventReport::Milestones() {
    static const std::vector<Milestone> table = {
        {15, "levelcomplete15", "y5k27d", 10, 2},     {30, "levelcomplete30", "k3vq7e", 10, 2},
        {60, "levelcomplete60", "h4eutz", 20, 5},     {150, "levelcomplete150", "w2s8jc", 50, 10},
        {250, "levelcomplete250", "m9pd2r", 60, 10},  {500, "levelcomplete500", "c8dqvr", 150, 30},
        {750, "levelcomplete750", "tuqhle", 150, 30},
    };
    return table;
}

const Milestone* AdjustEventReport::Find(int level) {
    // Only an exact level matches: 30 finds its row, 31 gives null. The pointer stays valid
    // because the table is static.
    for (auto& m : Milestones())
        if (m.level == level) return &m;
    return nullptr;
}

bool AdjustEventReport::IsHasReported(const std::string& id) { return state::MPlayerPrefs::HasKey("AdjustEvent_" + id); }
void AdjustEventReport::SetReported(const std::string& id) { state::MPlayerPrefs::SetBool("AdjustEvent_" + id, true); }

void AdjustEventReport::TrackEvent(const std::string& id) {
    // The saved flag is tested before the send and set after it, so a second call with the same id
    // returns here.
    if (IsHasReported(id)) return;
    AttributionClient::Get().TrackEvent(id);
    SetReported(id);
}

bool AdjustEventReport::CheckAdjust(int target_levelPass, int target_adsCount, const std::string& key) {
    bool levelsOk = state::GameCommon::totalLevelPass() >= target_levelPass;
    bool adsOk = state::GameCommon::totalAdsCount() >= target_adsCount;
    if (levelsOk && adsOk) return true;
    // For level 15 the targets are 10 wins and 2 adverts: 12 wins and 1 advert give
    // "adsnotenough".
    const char* reason = !levelsOk && !adsOk ? "bothnotenough" : !levelsOk ? "levelsnotenough" : "adsnotenough";
    FlurryMsg::Report_MaybeCheat(key, reason);
    return false;
}

bool AdjustEventReport::CheckMilestone(int level) {
    const Milestone* m = Find(level);
    if (!m) return false;
    bool pass = CheckAdjust(m->levelPass, m->adsCount, m->key);
    if (pass) TrackEvent(m->token);
    FlurryMsg::Report_AdjustStatus(m->key, pass);
    // This runs after a failed check too, so wins and adverts never carry over to the next
    // milestone.
    state::GameCommon::Reset_LevelPass_N_AdsCount();
    return true;
}

}  // namespace analytics
