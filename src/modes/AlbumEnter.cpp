/*
 * Opens the album panel once the main level is past kUnlockLevel, and otherwise shows a toast
 * naming that level.
 */
#include "modes/AlbumEnter.h"

#include "modes/AlbumPanel.h"
#include "state/GameCommon.h"
#include "ui/GameLinks.h"

namespace modes {

void AlbumEnter::OnCreate() { node()->SetActive(false); }

void AlbumEnter::OnClick() {
    ui::links::PlayClick();
    if (state::GameCommon::level() > kUnlockLevel) {
        if (AlbumPanel::single) AlbumPanel::single->Open();
        return;
    }
    std::string text = ui::links::Localize("UnlockAfterLevelXXX");
    // A text without {0} is shown as it is.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(kUnlockLevel));
    ui::links::ShowToast(text, 1.5f);
}

}  // namespace modes
