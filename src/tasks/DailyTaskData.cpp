/*
 * Keeps the daily task and chest counters in MPlayerPrefs, with no copy held here, so each call
 * works on the stored value. Task keys are built from the type's name, so renaming a type would
 * leave its saved progress behind under the old key.
 */
#include "tasks/DailyTaskData.h"

#include "state/MPlayerPrefs.h"

namespace tasks {
namespace {

using state::MPlayerPrefs;

constexpr const char* kChestJindu = "DailyChest_Jindu";
constexpr const char* kChestGot = "DailyChest_Gotreward";
constexpr const char* kStarChestJindu = "StarChest_Jindu";

// Stores 0 for a missing key before reading it, so a task's keys exist after their first read. The
// chest counters below are read without this step.
int ReadCreating(const std::string& key) {
    if (!MPlayerPrefs::HasKey(key)) MPlayerPrefs::SetInt(key, 0);
    return MPlayerPrefs::GetInt(key);
}

}  // namespace

std::string DailyTaskData::JinduKey(TaskType type) { return "DailyTask_Jindu_" + TaskTypeName(type); }
std::string DailyTaskData::LevelKey(TaskType type) { return "DailyTask_Level_" + TaskTypeName(type); }

int DailyTaskData::GetJindu(TaskType type) { return ReadCreating(JinduKey(type)); }
int DailyTaskData::GetTasklevel(TaskType type) { return ReadCreating(LevelKey(type)); }

void DailyTaskData::AddTaskTargetJindu(TaskType type, int i) { MPlayerPrefs::SetInt(JinduKey(type), GetJindu(type) + i); }
void DailyTaskData::SetTaskTargetJindu(TaskType type, int i) { MPlayerPrefs::SetInt(JinduKey(type), i); }
void DailyTaskData::AddTaskLevel(TaskType type, int i) { MPlayerPrefs::SetInt(LevelKey(type), GetTasklevel(type) + i); }

int DailyTaskData::GetChestJindu() { return MPlayerPrefs::GetInt(kChestJindu); }
void DailyTaskData::AddChestJindu(int i) { MPlayerPrefs::SetInt(kChestJindu, GetChestJindu() + i); }
void DailyTaskData::SetChestGot(bool gotReward) { MPlayerPrefs::SetBool(kChestGot, gotReward); }
bool DailyTaskData::GetChestGot() { return MPlayerPrefs::GetBool(kChestGot); }

int DailyTaskData::GetStarChestJindu() { return MPlayerPrefs::GetInt(kStarChestJindu); }
void DailyTaskData::AddStarChestJindu(int i) { MPlayerPrefs::SetInt(kStarChestJindu, GetStarChestJindu() + i); }
void DailyTaskData::ResetStarChestJindu() { MPlayerPrefs::SetInt(kStarChestJindu, 0); }

// Progress and claimed steps are cleared together: a task left at level 2 with progress 0 would
// offer its third step on the new day instead of its first.
void DailyTaskData::ResetAllWithDaypass() {
    for (TaskType t : kAllTaskTypes) {
        SetTaskTargetJindu(t, 0);
        MPlayerPrefs::SetInt(LevelKey(t), 0);
    }
    MPlayerPrefs::SetInt(kChestJindu, 0);
    SetChestGot(false);
}

}  // namespace tasks
