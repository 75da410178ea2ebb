#include "guide/GuidePanel.h"

#include "engine/Log.h"
#include "engine/UI.h"
#include "guide/GuideLinks.h"
#include "play/Timeline.h"
#include "state/MPlayerPrefs.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"

namespace guide {

void GuidePanel::OnCreate() {
    ClaimSingle(this);
    ui::PanelManager::RegisterPanelSource("guidePanel", [] { return ui::PanelOf(GuidePanel::single); });
    node()->SetActive(false);
}

void GuidePanel::SetTest() {
    bool infinite = links::InfiniteTimeGroup();
    if (ver_infiniteTimeitem) ver_infiniteTimeitem->SetActive(infinite);
    if (ver_normalItem) ver_normalItem->SetActive(!infinite);
}

void GuidePanel::Open() {
    SetTest();
    engine::Log("Open GuidePanel");
    auto* pm = ui::PanelManager::single;
    if (pm) pm->OpenGuidePanel();
    // Seen, even when another panel kept it from opening.
    state::MPlayerPrefs::SetBool(kShownKey, true);
    // The clock stops only behind a panel that really opened: a refused one
    // would leave nothing on screen to start it again.
    bool opened = pm && pm->activePanel.get() && pm->activePanel.get() == pm->guidePanel();
    if (opened)
        if (auto* t = play::Timeline::single) t->SetPause(true);
}

void GuidePanel::Close() {
    links::PlayClick();
    if (auto* pm = ui::PanelManager::single) pm->CloseGuidePanel();
    if (auto* t = play::Timeline::single) t->SetPause(false);
}

void GuideButton::OnCreate() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClick(); });
}

void GuideButton::OnClick() {
    auto* pm = ui::PanelManager::single;
    if (!pm) {
        if (GuidePanel::single) GuidePanel::single->Open();
        return;
    }
    pm->CloseSettingPanel(0.4f, [] {
        if (GuidePanel::single) GuidePanel::single->Open();
    });
}

}  // namespace guide
