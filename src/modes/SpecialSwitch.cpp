#include "modes/SpecialSwitch.h"

#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "state/GameCommon.h"
#include "ui/LevelGate.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"

namespace modes {

void SpecialSwitch::OnCreate() {
    ClaimSingle(this);
    ui::PanelManager::RegisterPanelSource("specialSwitch", [] { return ui::PanelOf(SpecialSwitch::single); });
    node()->SetActive(false);
}

void SpecialSwitch::OnDestroy() {
    if (single == this) ui::PanelManager::UnregisterPanelSource("specialSwitch");
}

void SpecialSwitch::Open() {
    if (ui::PanelManager::single) ui::PanelManager::single->OpenSwitchPanel();
}

void SpecialSwitch::OnClickYes() {
    // Leaving starts the current main level, whose files must be there first.
    // When they come, yes counts only if the panel is still up: the back key
    // may have closed it meanwhile.
    auto again = [this] {
        ui::PanelManager* pm = ui::PanelManager::single;
        if (pm && pm->activePanel == ui::PanelOf(this)) OnClickYes();
    };
    if (!ui::MainLevelReady(state::GameCommon::level(), "OnClickYes", this, again)) return;
    SkipSpecialLevel();
    Close();
}

void SpecialSwitch::SkipSpecialLevel() {
    play::links::ShowInterAd();
    if (play::PictureControl::single) play::PictureControl::single->SkipThisSpecialLevel(false);
}

void SpecialSwitch::OnClickNo() { Close(); }

void SpecialSwitch::Close() {
    if (ui::PanelManager::single) ui::PanelManager::single->CloseSwitchPanel();
}

}  // namespace modes
