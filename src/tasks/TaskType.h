#pragma once
// The six daily task kinds. Their value names are part of the store keys
// ("DailyTask_Jindu_LevelCompleted"), so they never change.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tasks {

enum class TaskType : std::int32_t {
    LoginBonus = 0,
    LevelCompleted = 1,
    HintItemUsed = 2,
    LoginTime = 3,
    LimitTimeClear = 4,
    VideoAdsWatching = 5,
};

inline constexpr std::array<TaskType, 6> kAllTaskTypes = {
    TaskType::LoginBonus, TaskType::LevelCompleted, TaskType::HintItemUsed,
    TaskType::LoginTime,  TaskType::LimitTimeClear, TaskType::VideoAdsWatching,
};

// The value's name, as used in keys.
std::string TaskTypeName(TaskType type);

// Targets, coins and title text keys of each step of a task.
struct TaskSteps {
    std::vector<int> targets;
    std::vector<int> coins;
    std::vector<std::string> titleKeys;
};
const TaskSteps& StepsOf(TaskType type);

}  // namespace tasks
