/*
 * Drives one task row: it reads progress and claimed steps from the store, takes the step's target
 * and coins from the task's table, and shows the text, bar and button that fit. taskLevel counts
 * the claimed steps and is also the index of the current one, so once it equals the number of
 * steps the tables must not be indexed with it. A claim pays the coins, raises the step in the row
 * and the store, and then tells the panel, which may move the row.
 */
#include "tasks/DailyTaskItem.h"

#include <algorithm>

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "engine/Log.h"
#include "presentation/CutAnim.h"
#include "state/GameCommon.h"
#include "tasks/DailyTask.h"
#include "tasks/DailyTaskData.h"
#include "ui/CoinPanel.h"
#include "ui/GameLinks.h"
#include "ui/LevelGate.h"

namespace tasks {

namespace {

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

bool Settling() { return DailyTask::single && DailyTask::single->Settling(); }

}  // namespace

// Play time is kept in seconds and whole minutes are shown, rounded down: 299 of 300 seconds reads
// 4/5. Whether a step is reached is decided on the seconds.
int DailyTaskItem::ShownProgress() const { return tasktype == TaskType::LoginTime ? jindu / 60 : jindu; }
int DailyTaskItem::ShownTarget() const { return tasktype == TaskType::LoginTime ? target / 60 : target; }

void DailyTaskItem::SetTargetReward() {
    const TaskSteps& steps = StepsOf(tasktype);
    targetEachLevel = steps.targets;
    rewardEachLevel = steps.coins;
}

void DailyTaskItem::CoverByHistory() {
    // A negative stored level would become a huge index in ShowStep, so it is raised to 0.
    taskLevel = std::max(0, DailyTaskData::GetTasklevel(tasktype));
    jindu = DailyTaskData::GetJindu(tasktype);
}

// Call only while gotReward() is false, since taskLevel indexes both tables. The target has to be
// set before SetButton, which compares jindu with it.
void DailyTaskItem::ShowStep() {
    if (mask) mask->node()->SetActive(false);
    target = targetEachLevel[size_t(taskLevel)];
    if (targetTxt) targetTxt->text = std::to_string(ShownProgress()) + "/" + std::to_string(ShownTarget());
    // 3 of 4 fills 0.75 and 6 of 4 stays at 1; a target of 0 shows a full bar instead of dividing
    // by zero.
    if (targetfillImg) targetfillImg->fillAmount = target > 0 ? std::clamp(float(jindu) / float(target), 0.f, 1.f) : 1.f;
    rewardCount = rewardEachLevel[size_t(taskLevel)];
    if (rewardTxt) rewardTxt->text = "x" + std::to_string(rewardCount);
    SetButton();
}

void DailyTaskItem::Init() {
    SetTargetReward();
    CoverByHistory();
    if (!gotReward()) {
        ShowStep();
        SetTitle();
        return;
    }
    if (mask) {
        mask->node()->SetActive(true);
        mask->color = engine::Color(0, 0, 0, 0.35f);
    }
    if (targetTxt) targetTxt->text.clear();
    if (targetfillImg) targetfillImg->fillAmount = 1;
    if (rewardTxt) rewardTxt->text.clear();
    SetButton();
    // Here taskLevel is one past the last step: with three steps it is 3, and index 2 gives the
    // last title.
    SetTitle(taskLevel - 1);
}

// Reads only the progress again; taskLevel must already be right in memory, as UpgradeTaskLevel
// leaves it.
void DailyTaskItem::UpdateTask() {
    jindu = DailyTaskData::GetJindu(tasktype);
    if (!gotReward()) {
        ShowStep();
        return;
    }
    SetButton();
    if (mask) {
        mask->node()->SetActive(true);
        mask->color = engine::Color(0, 0, 0, 0.35f);
    }
}

void DailyTaskItem::SetButton() {
    if (gotReward()) {
        Show(claimBtn_grey, true);
        Show(icon_wancheng, true);
        Show(icon_arrow, false);
        Show(claimBtn, false);
        Show(goBtn, false);
        Show(watchADBtn, false);
        if (rewardTxt) rewardTxt->text.clear();
        if (coin) coin->SetActive(false);
        return;
    }
    if (coin) coin->SetActive(true);
    Show(claimBtn_grey, false);
    if (jindu >= target) {
        Show(claimBtn, true);
        Show(icon_wancheng, true);
        Show(icon_arrow, false);
        Show(goBtn, false);
        Show(watchADBtn, false);
        return;
    }
    if (taskExpTxt) taskExpTxt->node()->SetActive(true);
    Show(icon_wancheng, false);
    Show(icon_arrow, true);
    bool claim = tasktype == TaskType::LoginBonus;
    bool go = tasktype == TaskType::LevelCompleted || tasktype == TaskType::HintItemUsed ||
              tasktype == TaskType::LoginTime || tasktype == TaskType::LimitTimeClear;
    bool watch = tasktype == TaskType::VideoAdsWatching;
    Show(claimBtn, claim);
    Show(goBtn, go);
    Show(watchADBtn, watch);
}

void DailyTaskItem::SetTitle() { SetTitle(taskLevel); }

void DailyTaskItem::SetTitle(int lev) {
    const auto& keys = StepsOf(tasktype).titleKeys;
    if (!taskExpTxt || keys.empty()) return;
    // A task with fewer titles than steps keeps showing its last title for the remaining steps.
    const std::string& key = keys[size_t(std::clamp(lev, 0, int(keys.size()) - 1))];
    taskExpTxt->text = ui::links::Localize(key);
}

// The step goes up in memory and in the store by the same amount, and the panel is told last,
// because its sorting relies on gotReward() being up to date.
void DailyTaskItem::UpgradeTaskLevel() {
    ++taskLevel;
    DailyTaskData::AddTaskLevel(tasktype, 1);
    UpdateTask();
    if (!gotReward()) SetTitle();
    if (DailyTask* panel = DailyTask::single) panel->OnTaskClaimed();
}

void DailyTaskItem::Claim() {
    // The button is offered only for a reached step (and the login task); the
    // second tap of a double tap lands on whatever the row shows next.
    if (gotReward() || Settling()) return;
    // Marked before the step is raised, since that can re-sort the list and put another row under
    // the finger.
    if (DailyTask* panel = DailyTask::single) panel->MarkClaim();
    ui::links::PlayClick();
    // The coins are stored at once; the flight only shows them.
    if (ui::CoinPanel* coins = ui::CoinPanel::single) coins->AddCoin_Old(rewardCount, coin);
    else state::GameCommon::AddCoin(rewardCount);
    // Must follow the payment: it moves on to the next step, and ShowStep then overwrites
    // rewardCount with that step's coins.
    UpgradeTaskLevel();
}

void DailyTaskItem::Go() {
    if (Settling()) return;
    ui::links::PlayClick();
    if (!ui::MainLevelReady(state::GameCommon::level(), this, "DailyTaskItem.Go", &DailyTaskItem::Go)) return;
    if (auto* cut = presentation::CutAnim::single) cut->LoadScene_Game();
    else engine::LogError("DailyTaskItem: no scene transition");
}

void DailyTaskItem::Watch() {
    if (Settling()) return;
    ui::links::PlayClick();
    engine::Log("daily ad");
    ads::RequestRewardedAd(ads::kDailyTask, ads::AdCallback::Of(this, "DailyTaskItem.Watch", &DailyTaskItem::Watch));
}

}  // namespace tasks
