#pragma once
// DailyTaskItem: one row of the daily task list. It shows the current step's
// progress, bar and reward, and offers the button that fits: claim when the
// step is reached, go or watch while it is open, grey once every step is
// claimed.
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"
#include "tasks/TaskType.h"

namespace tasks {

class DailyTaskItem : public engine::Behaviour {
public:
    TaskType tasktype = TaskType::LoginBonus;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Image* mask = nullptr;            // laid over a finished row
    engine::Text* taskExpTxt = nullptr;       // title
    engine::Image* icon = nullptr;
    engine::Node* icon_wancheng = nullptr;    // reached or finished
    engine::Node* icon_arrow = nullptr;       // open
    engine::Text* targetTxt = nullptr;
    engine::Image* targetfillImg = nullptr;
    engine::Text* rewardTxt = nullptr;
    engine::Node* coin = nullptr;             // where reward coins start flying
    int rewardCount = 0;
    int target = 0;
    int taskLevel = 0;
    std::vector<int> targetEachLevel;
    std::vector<int> rewardEachLevel;
    int jindu = 0;
    engine::Node* claimBtn = nullptr;
    engine::Node* goBtn = nullptr;
    engine::Node* watchADBtn = nullptr;
    engine::Node* claimBtn_grey = nullptr;

    // The current step is reached and not yet claimed.
    bool hasreward() const { return !gotReward() && jindu >= target; }
    // Every step is claimed.
    bool gotReward() const { return taskLevel >= int(targetEachLevel.size()); }

    void Init();
    void UpdateTask();
    void SetTargetReward();
    void SetButton();
    void SetTitle();
    void SetTitle(int lev);
    void UpgradeTaskLevel();
    void CoverByHistory();

    void Claim();
    void Go();
    void Watch();

    // Progress and target as the row shows them (minutes for play time).
    int ShownProgress() const;
    int ShownTarget() const;

private:
    void ShowStep();
};

}  // namespace tasks
