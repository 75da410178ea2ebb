#pragma once
// DailyTask: the daily task panel, which slides itself in and out over its
// own dimming mask. It holds the six rows (finished ones sink to the bottom),
// the two chests and the time left until the tasks reset.
// DailyTaskBtn: the start screen's button that opens it, with a red dot while
// something can be claimed.
#include <vector>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace tasks {

class DailyTaskItem;
class DailyChest;
class StarChest;

class DailyTask : public engine::Behaviour, public engine::Single<DailyTask> {
public:
    std::vector<DailyTaskItem*> TaskList;        // scene order
    std::vector<DailyTaskItem*> taskList_ranked; // as shown, finished last
    DailyChest* dailyChest = nullptr;
    StarChest* starChest = nullptr;
    engine::Text* coundownTime = nullptr;
    engine::Node* panel = nullptr;               // slides; carries a ui::Panel
    engine::Image* mask = nullptr;
    float rowTop = 0;                            // rows are laid out down from here
    float rowStep = 200;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    void Init();
    void Open();
    void Close();
    void InitTaskList();
    void SetRankedList();
    void UpdateList();
    void OnTaskClaimed();
    bool HasReward() const;

    bool showing() const;
    // True for a moment after a claim, so the second tap of a double tap on
    // a row (which may sink under the finger) does nothing.
    bool Settling() const;
    void MarkClaim();

private:
    void LayoutRows();
    engine::Tween maskTween_;
    double claimAt_ = -1;
};

class DailyTaskBtn : public engine::Behaviour {
public:
    engine::Node* hotPoint = nullptr;
    DailyTask* dailyTask = nullptr;

    void OnShow() override;
    void OnUpdate(float dt) override;
    void OnClick();
};

// The button that opens the panel, as the canvas's child "DailyTaskBtn"
// (its panel is set by the caller), and the panel (hidden) under `canvas`.
DailyTaskBtn* BuildDailyTaskBtn(engine::Node& canvas, int theme, engine::Vec2 pos);
DailyTask* BuildDailyTaskPanel(engine::Node& canvas, int theme);

}  // namespace tasks
