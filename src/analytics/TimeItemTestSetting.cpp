/*
 * Picks the time item to show: in timed mode the infinite one if a test runs with a non-Default
 * type, else the normal one; outside timed mode neither.
 */
#include "analytics/TimeItemTestSetting.h"

#include "analytics/TestGroups.h"
#include "state/StateLinks.h"

namespace analytics {

void TimeItemTestSetting::OnStart() { Apply(state::links::TimeLimitMode()); }

void TimeItemTestSetting::Apply(bool timeLimitMode) {
    bool infinite = timeLimitMode && TimeItemTest::hasTest() && TimeItemTest::GetType() != TimeItemTest::Default;
    if (normalTimeitem) normalTimeitem->SetActive(timeLimitMode && !infinite);
    if (infiniteTimeitem) infiniteTimeitem->SetActive(infinite);
}

}  // namespace analytics
