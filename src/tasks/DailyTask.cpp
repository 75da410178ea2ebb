/*
 * Runs the daily task panel and the button that opens it. Open and Close both call CheckDaypass
 * before the rows are read again from the store, so whatever that call changes there is what the
 * rows show. A claimed row reports back through OnTaskClaimed, which stores the chest's progress,
 * sorts the rows and then moves the daily chest on. The panel keeps the time of the last claim,
 * and the rows ask it whether to ignore a tap. A JSON snapshot of rows and chests is offered to
 * the script runner.
 */
#include "tasks/DailyTask.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "effects/BreathAnim.h"
#include "engine/Engine.h"
#include "engine/Script.h"
#include "engine/TweenUI.h"
#include "state/GameCommon.h"
#include "tasks/DailyChest.h"
#include "tasks/DailyTaskData.h"
#include "tasks/DailyTaskItem.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"

namespace tasks {

namespace {

constexpr double kSettle = 0.35;  // seconds a claim keeps the rows from taking taps

// Unscaled time keeps the settle window the same length when the game's time scale changes.
double Now(const engine::Behaviour& b) {
    engine::Engine* e = b.node()->engine();
    return e ? e->time.unscaledTime : 0;
}

nlohmann::json DumpPanel() {
    nlohmann::json j;
    DailyTask* t = DailyTask::single;
    if (!t) return j;
    j["open"] = t->showing();
    j["countdown"] = t->coundownTime ? t->coundownTime->text : "";
    j["hasReward"] = t->HasReward();
    engine::Node* canvas = ui::FindWithTag("maincanvas");
    // Found by node names, so it depends on the names BuildDailyTaskBtn gives the button and its
    // dot; after a rename this would report false.
    engine::Node* dot = canvas ? canvas->Find("DailyTaskBtn/HotPoint") : nullptr;
    j["hotPoint"] = dot && dot->activeSelf();
    auto shown = [](engine::Node* n) { return n && n->activeSelf(); };
    nlohmann::json rows = nlohmann::json::array();
    for (DailyTaskItem* row : t->taskList_ranked) {
        // Reported apart from "claimable", because SetButton also shows the claim button on a
        // login row whose target is not reached.
        std::string button = shown(row->claimBtn_grey) ? "grey"
                             : shown(row->claimBtn)    ? "claim"
                             : shown(row->goBtn)       ? "go"
                             : shown(row->watchADBtn)  ? "watch"
                                                       : "";
        rows.push_back({{"type", TaskTypeName(row->tasktype)},
                        {"step", row->taskLevel},
                        {"progress", row->jindu},
                        {"target", row->target},
                        {"claimable", row->hasreward()},
                        {"finished", row->gotReward()},
                        {"button", button},
                        {"title", row->taskExpTxt ? row->taskExpTxt->text : ""},
                        {"progressText", row->targetTxt ? row->targetTxt->text : ""},
                        {"reward", row->rewardTxt ? row->rewardTxt->text : ""}});
    }
    j["rows"] = rows;
    // Both chests show the same parts; the daily one also says whether it was opened.
    auto chest = [](const auto* c) {
        // The lambda is generic because the two chests share field names but no base class that
        // holds them.
        const effects::BreathAnim* b = c->breath;
        return nlohmann::json{{"progress", c->jindu},
                              {"target", c->target},
                              {"ready", c->ready()},
                              {"breathing", b && b->enable && (b->tween.IsPlaying() || b->tweenRt.IsPlaying())},
                              {"fill", c->targetfillImg ? c->targetfillImg->fillAmount : 0.f},
                              {"text", c->targetTxt ? c->targetTxt->text : ""},
                              {"sprite", c->chestImg ? c->chestImg->sprite : ""},
                              {"bubble", c->bubble.showing()}};
    };
    if (DailyChest* c = t->dailyChest) {
        j["dailyChest"] = chest(c);
        j["dailyChest"]["opened"] = c->gotReward;
    }
    if (StarChest* c = t->starChest) j["starChest"] = chest(c);
    return j;
}

}  // namespace

// ------------------------------------------------------------- panel

void DailyTask::OnCreate() { Init(); }

void DailyTask::Init() {
    // Init runs from OnCreate and again whenever the button is shown, so the slot is taken only
    // while it is empty.
    if (!single) ClaimSingle(this);
    // Reads whichever panel is registered when the dump is taken, so a scene
    // change needs no re-registering.
    engine::ScriptRunner::AddDumpProvider("dailyTask", [](nlohmann::json& j) {
        if (DailyTask::single) j["dailyTask"] = DumpPanel();
    });
}

bool DailyTask::showing() const { return node()->activeInHierarchy(); }

// claimAt_ starts at -1, meaning no claim yet. After a claim at 10.0 a tap at 10.2 is ignored and
// one at 10.4 goes through.
bool DailyTask::Settling() const { return claimAt_ >= 0 && Now(*this) - claimAt_ < kSettle; }
void DailyTask::MarkClaim() { claimAt_ = Now(*this); }

void DailyTask::Open() {
    if (state::GameCommon* common = state::GameCommon::single) common->CheckDaypass();
    InitTaskList();
    node()->SetActive(true);
    ui::Panel* slide = panel ? panel->GetComponent<ui::Panel>() : nullptr;
    if (!slide) return;
    slide->Open(0.4f);
    if (mask) {
        // A fade still running from Close would keep pulling the alpha towards 0 against the new
        // one, so it is stopped first.
        maskTween_.Kill();
        mask->color = engine::Color(0, 0, 0, 0);
        maskTween_ = engine::DOFade(mask, 0.65f, 0.3f);
    }
}

void DailyTask::Close() {
    if (state::GameCommon* common = state::GameCommon::single) common->CheckDaypass();
    InitTaskList();
    ui::Panel* slide = panel ? panel->GetComponent<ui::Panel>() : nullptr;
    if (!slide) {
        node()->SetActive(false);
        return;
    }
    engine::Node* self = node();
    // The node stays active until the slide ends, so showing() is still true meanwhile. The mask's
    // fade takes 0.3 s, less than the slide's 0.4 s, so it can finish before the node is hidden.
    slide->Close(0.4f, [self] { self->SetActive(false); });
    if (mask) {
        maskTween_.Kill();
        maskTween_ = engine::DOFade(mask, 0.f, 0.3f);
    }
}

// Rows must be initialised before they are ranked: until Init copies the step table,
// targetEachLevel is empty and gotReward() compares 0 >= 0, so a fresh row would count as
// finished.
void DailyTask::InitTaskList() {
    for (DailyTaskItem* row : TaskList) row->Init();
    SetRankedList();
    if (dailyChest) dailyChest->Init();
}

// Sorts by moving nodes to the end of their parent one at a time. With rows A B C and B finished,
// the first pass gives B A C and the second A C B.
void DailyTask::SetRankedList() {
    // Open rows in scene order first, so a row that sank yesterday comes back
    // up on a new day; then the finished ones, in the same order.
    for (DailyTaskItem* row : TaskList)
        if (!row->gotReward()) row->node()->SetAsLastSibling();
    for (DailyTaskItem* row : TaskList) {
        if (!row->gotReward()) continue;
        // A row that has just finished was only refreshed by UpdateTask; Init also fills its bar,
        // clears the progress text and sets the last step's title.
        row->Init();
        row->node()->SetAsLastSibling();
    }
    // The shown order is read back from the parent's children, so all rows have to share one
    // parent.
    taskList_ranked.clear();
    if (!TaskList.empty() && TaskList.front()->node()->parent()) {
        for (auto& child : TaskList.front()->node()->parent()->children())
            if (auto* row = child->GetComponent<DailyTaskItem>()) taskList_ranked.push_back(row);
    }
    LayoutRows();
}

void DailyTask::LayoutRows() {
    float y = rowTop;
    for (DailyTaskItem* row : taskList_ranked) {
        row->node()->localPosition.y = y;
        y -= rowStep;
    }
}

void DailyTask::UpdateList() {
    for (size_t i = 1; i < TaskList.size(); ++i) TaskList[i]->UpdateTask();
}

// The row has already raised its step, so the sort sees it as finished if that was the last one.
// The chest counts on from its own jindu, not from the value just stored.
void DailyTask::OnTaskClaimed() {
    DailyTaskData::AddChestJindu(1);
    SetRankedList();
    if (dailyChest) dailyChest->SetJindu(dailyChest->jindu + 1, true);
}

// Looks at the rows only, so a chest that is ready does not light the button's dot. It uses the
// progress each row last read, not the store.
bool DailyTask::HasReward() const {
    return std::any_of(TaskList.begin(), TaskList.end(), [](DailyTaskItem* r) { return r->hasreward(); });
}

void DailyTask::OnUpdate(float) {
    if (!coundownTime) return;
    coundownTime->text = state::GameCommon::isDayPass() ? "00:00:00" : state::GameCommon::GetTomorrowCountDown();
}

// ------------------------------------------------------------- button

void DailyTaskBtn::OnShow() {
    if (!dailyTask) return;
    // The panel is built hidden, so it is registered here without relying on its OnCreate; OnClick
    // finds it through DailyTask::single.
    dailyTask->Init();
    // The rows are read once here, so the dot is right before the first open.
    if (!dailyTask->showing()) dailyTask->InitTaskList();
}

void DailyTaskBtn::OnUpdate(float) {
    if (hotPoint) hotPoint->SetActive(dailyTask && dailyTask->HasReward());
}

void DailyTaskBtn::OnClick() {
    ui::links::PlayClick();
    if (DailyTask* t = DailyTask::single) t->Open();
}

}  // namespace tasks
