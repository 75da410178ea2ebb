/*
 * Looks up each panel or service again on every call and keeps no pointer between calls, so
 * nothing here goes stale when a scene's objects change.
 */
#include "guide/GuideLinks.h"

#include "analytics/TestGroups.h"
#include "engine/Log.h"
#include "presentation/AudioManager.h"
#include "presentation/LanguageService.h"

#include "ui/CoinPanel.h"
#include "ui/GuideRewardPanel.h"

namespace guide::links {

engine::Node* CoinPanelNode() {
    auto* c = ui::CoinPanel::single;
    return c ? c->node() : nullptr;
}

bool OpenGuideRewardPanel() {
    auto* p = ui::GuideRewardPanel::single;
    if (!p) return false;
    p->Open();
    return true;
}

// The key is passed twice: the second is the fallback text.
std::string Localize(const std::string& key) { return Language::LanguageService::GetStringByKey(key, key); }

void PlayClick() {
    if (auto* a = presentation::AudioManager::single) a->PlayClick();
}

bool InfiniteTimeGroup() {
    using analytics::TimeItemTest;
    // The group type is read only once a test is known to exist.
    return TimeItemTest::hasTest() && TimeItemTest::GetType() == TimeItemTest::InfiniteTime;
}

}  // namespace guide::links
