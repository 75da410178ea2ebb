#include "guide/GuideLinks.h"

#include "analytics/TestGroups.h"
#include "engine/Log.h"
#include "presentation/AudioManager.h"
#include "presentation/LanguageService.h"

#if __has_include("ui/CoinPanel.h")
#include "ui/CoinPanel.h"
#define GUIDE_HAS_COIN 1
#endif
#if __has_include("ui/GuideRewardPanel.h")
#include "ui/GuideRewardPanel.h"
#define GUIDE_HAS_REWARD 1
#endif

namespace guide::links {

engine::Node* CoinPanelNode() {
#ifdef GUIDE_HAS_COIN
    if (auto* c = ui::CoinPanel::single) return c->node();
#endif
    return nullptr;
}

bool OpenGuideRewardPanel() {
#ifdef GUIDE_HAS_REWARD
    if (auto* p = ui::GuideRewardPanel::single) {
        p->Open();
        return true;
    }
#endif
    return false;
}

std::string Localize(const std::string& key) { return Language::LanguageService::GetStringByKey(key, key); }

void PlayClick() {
    if (auto* a = presentation::AudioManager::single) a->PlayClick();
}

bool InfiniteTimeGroup() {
    using analytics::TimeItemTest;
    return TimeItemTest::hasTest() && TimeItemTest::GetType() == TimeItemTest::InfiniteTime;
}

}  // namespace guide::links
