#include "modes/SpecialSwitch.h"

#include "play/PictureControl.h"
#include "play/PlayLinks.h"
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
