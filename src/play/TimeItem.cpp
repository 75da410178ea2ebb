/*
 * Runs the two time buttons. A click passes Guard, pays, refreshes the price and reports the use,
 * then changes the clock through PictureControl and ends in AfterTimeUse, the part common to both.
 */
#include "play/TimeItem.h"

#include "analytics/FlurryMsg.h"
#include "analytics/TestGroups.h"
#include "play/ItemRemind.h"
#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"

namespace play {
namespace {

// Using either time item also means the time-out guide is no longer needed.
void AfterTimeUse() {
    links::HideTimeoutGuide();
    // Stored in the player's preferences, so it outlasts the level.
    state::MPlayerPrefs::SetBool("TimeoutGuide", true);
    analytics::TimeItemTest::Report_UseTime();
    if (ItemRemind::single) ItemRemind::single->Reset();
}

}  // namespace

int TimeItem::freeCount() { return ReadFreeCount(kKey, GuideRuledDefault(5)); }
void TimeItem::SetFreeCount(int n) { state::MPlayerPrefs::SetInt(kKey, n); }

void TimeItem::OnCreate() { ClaimSingle(this); }
void TimeItem::OnStart() { SetPrice(); }

void TimeItem::OnClick() {
    if (!Guard()) return;
    links::PlayClick();
    Pay();
    // Must follow Pay, so that the price is worked out from what the payment left.
    SetPrice();
    analytics::FlurryMsg::Report_UseTime(state::GameCommon::level());
    PictureControl::single->AddTimer(10);
    AfterTimeUse();
}

// Shares TimeItem's key, so a use of either lowers the same count; the default is a plain 5,
// without GuideRuledDefault.
int InfiniteTimeItem::freeCount() const { return ReadFreeCount(TimeItem::kKey, 5); }
void InfiniteTimeItem::SetFreeCount(int n) { state::MPlayerPrefs::SetInt(TimeItem::kKey, n); }

void InfiniteTimeItem::OnStart() { SetPrice(); }

void InfiniteTimeItem::OnClick() {
    if (!Guard()) return;
    links::PlayClick();
    Pay();
    SetPrice();
    analytics::FlurryMsg::Report_UseTime(state::GameCommon::level());
    PictureControl::single->InfiniteTime(10);
    AfterTimeUse();
}

}  // namespace play
