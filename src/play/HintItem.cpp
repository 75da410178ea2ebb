/*
 * Runs a tap on the hint button. The checks come before payment, and only a paid hint is shown
 * through PictureControl, reported and counted for the daily task.
 */
#include "play/HintItem.h"

#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "play/ItemRemind.h"
#include "play/PictureControl.h"
#include "state/GameCommon.h"
#include "state/GameData.h"
#include "state/MPlayerPrefs.h"
#include "tasks/DailyTaskData.h"

namespace play {

int HintItem::freeCount() { return ReadFreeCount(kKey, GuideRuledDefault(5)); }
void HintItem::SetFreeCount(int n) { state::MPlayerPrefs::SetInt(kKey, n); }

void HintItem::OnCreate() { ClaimSingle(this); }
void HintItem::OnStart() { SetPrice(); }

void HintItem::OnClick() {
    engine::Log("HintItem level " + std::to_string(state::GameCommon::level()) + " of " +
                std::to_string(state::GameData::GetLevelCount()));
    if (!Guard()) return;
    auto* pc = PictureControl::single;
    // Open hints count with the finds: at 3 found and 2 hinted of 5 no mark is left to point at,
    // so the tap ends before Pay.
    if (pc->foundCount + pc->hintCount >= pc->difCount) return;
    Pay();
    if (ItemRemind::single) ItemRemind::single->Reset();
    SetPrice();
    analytics::FlurryMsg::Report_UseSearch(state::GameCommon::level());
    ShowHint();
    tasks::DailyTaskData::AddTaskTargetJindu(tasks::TaskType::HintItemUsed, 1);
}

void HintItem::ShowHint() {
    if (PictureControl::single) PictureControl::single->ShowHint();
}

}  // namespace play
