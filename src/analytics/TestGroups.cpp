/*
 * Implements the shared test logic as template members, instantiated here for each test, plus the
 * first settings some tests apply. InitTest draws a group, stores it, then lets the test act on it
 * and report it, all reading back through GetType.
 */
#include "analytics/TestGroups.h"

#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "state/GameCommon.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"

namespace analytics {
namespace detail {

template <class D>
bool TestBase<D>::hasTest() { return state::MPlayerPrefs::HasKey(D::key); }

template <class D>
int TestBase<D>::id() { return state::MPlayerPrefs::GetInt(D::key); }

template <class D>
std::string TestBase<D>::GetType() {
    int i = id();
    if (i >= 0 && static_cast<std::size_t>(i) < D::groups.size()) return D::groups[static_cast<std::size_t>(i)];
    return D::kEmptyWhenUnknown ? std::string() : std::string(D::groups[0]);
}

template <class D>
void TestBase<D>::InitTest() {
    // An existing key ends it here, so a player keeps the same group on later calls.
    if (!D::kAssigns || hasTest()) return;
    int group = engine::Random::Get().Range(0, static_cast<int>(D::groups.size()));
    state::MPlayerPrefs::SetInt(D::key, group);
    engine::Log(std::string(D::key) + " group " + std::to_string(group));
    // Runs after the number is stored, since the OnAssigned versions choose by GetType.
    D::OnAssigned();
    if (D::kReportGroup) D::ReportGroup();
}

template <class D>
void TestBase<D>::SendReport(const std::string& reportKey, const std::string& value) {
    if (hasTest()) FlurryMsg::Report(D::key, reportKey, value);
}

// Day 30 gives "30" and day 31 gives "30+".
std::string RetentionValue() {
    int days = state::GameCommon::loginDay_Count();
    return days <= 30 ? std::to_string(days) : "30+";
}

// The member bodies live in this file, so a new test needs its own line here or its calls won't
// link.
template class TestBase<TestGuide>;
template class TestBase<TestBGM>;
template class TestBase<TimeItemTest>;
template class TestBase<UIThemeTest>;
template class TestBase<TestUIChange2>;
template class TestBase<TestCategoriesMode>;
template class TestBase<SpecialLevelTest>;
template class TestBase<FrameTest>;
template class TestBase<GuideTest>;
template class TestBase<LevelPicTest>;
template class TestBase<DailyTaskTest>;

}  // namespace detail

void TestBGM::OnAssigned() { state::GameSettings::SetMusicSwitch(GetType() != OFF); }

void UIThemeTest::OnAssigned() { state::GameSettings::SetUITheme(GetType() == Default ? 0 : 1); }

void TestUIChange2::OnAssigned() { state::GameSettings::SetUITheme(GetType() == Grass ? 1 : 0); }

}  // namespace analytics
