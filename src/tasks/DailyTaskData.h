#pragma once
// DailyTaskData: today's task progress, claimed steps and the chest counters,
// all in the preference store. Other parts count an action with
// AddTaskTargetJindu(kind, n).
#include "tasks/TaskType.h"

namespace tasks {

class DailyTaskData {
public:
    // Progress ("DailyTask_Jindu_" + name) and claimed steps
    // ("DailyTask_Level_" + name); both written as 0 when first read.
    static int GetJindu(TaskType type);
    static int GetTasklevel(TaskType type);
    static void AddTaskTargetJindu(TaskType type, int i);
    static void SetTaskTargetJindu(TaskType type, int i);
    static void AddTaskLevel(TaskType type, int i);

    // Daily chest: claims made today and whether it was opened today.
    static int GetChestJindu();
    static void AddChestJindu(int i);
    static void SetChestGot(bool gotReward);
    static bool GetChestGot();

    // Star chest: daily chests opened since it was last opened; the day change
    // leaves it alone.
    static int GetStarChestJindu();
    static void AddStarChestJindu(int i);
    static void ResetStarChestJindu();

    // New day: every task back to step 0 with no progress, the daily chest
    // emptied and closed.
    static void ResetAllWithDaypass();

    static std::string JinduKey(TaskType type);
    static std::string LevelKey(TaskType type);
};

}  // namespace tasks
