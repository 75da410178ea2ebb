/*
 * Maps a task kind to its name for store keys and to its table of steps, with a defined answer for
 * values outside the enumeration too.
 */
#include "tasks/TaskType.h"

namespace tasks {

std::string TaskTypeName(TaskType type) {
    switch (type) {
        case TaskType::LoginBonus: return "LoginBonus";
        case TaskType::LevelCompleted: return "LevelCompleted";
        case TaskType::HintItemUsed: return "HintItemUsed";
        case TaskType::LoginTime: return "LoginTime";
        case TaskType::LimitTimeClear: return "LimitTimeClear";
        case TaskType::VideoAdsWatching: return "VideoAdsWatching";
    }
    // A value outside the enumeration prints as its number.
    return std::to_string(static_cast<std::int32_t>(type));
}

const TaskSteps& StepsOf(TaskType type) {
    // The cast enumerator is the index, so rows keep the enum's order. Within a row the lists run
    // in parallel: LevelCompleted's second step is target 10, 2 coins, "Complete10levels".
    static const TaskSteps table[] = {
        {{1}, {3}, {"Logintothegame"}},
        {{3, 10, 30}, {1, 2, 5}, {"Complete3levels", "Complete10levels", "Complete30levels"}},
        {{1, 3, 10}, {1, 2, 5}, {"Use1hint", "Use3hints", "Use10hints"}},
        {{300, 900, 2700}, {1, 2, 5}, {"Play5minutes", "Play15minutes", "Play45minutes"}},
        {{3, 10}, {2, 4}, {"Pass3levelin30s", "Pass10levelin30s"}},
        {{1, 3}, {2, 5}, {"Watch1video", "Watch3video"}},
    };
    // Static, because callers receive a reference.
    static const TaskSteps none;
    auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < 6 ? table[i] : none;
}

}  // namespace tasks
