/*
 * Switches the level caption between normal and special play. Each setter writes the text, the
 * isSpecial flag and both buttons together, so they cannot disagree.
 */
#include "play/LevelText.h"

#include "engine/Log.h"
#include "modes/SpecialSwitch.h"
#include "play/PlayLinks.h"

namespace play {

void LevelText::OnCreate() {
    ClaimSingle(this);
    // The two buttons can share one place because the setters show only one at a time.
    if (backBtn && pauseBtn) backBtn->localPosition = pauseBtn->localPosition;
}

void LevelText::SetLevel(int i) {
    isSpecial = false;
    if (title) title->text = links::Localize("LEVEL");
    if (leveltext) leveltext->text = std::to_string(i);
    if (backBtn) backBtn->SetActive(false);
    if (pauseBtn) pauseBtn->SetActive(true);
}

void LevelText::SetSpecialLevel(int i) {
    isSpecial = true;
    if (title) title->text = links::Localize("Special");
    if (leveltext) leveltext->text = std::to_string(i);
    if (backBtn) backBtn->SetActive(true);
    if (pauseBtn) pauseBtn->SetActive(false);
}

void LevelText::OnClick() {
    // In normal levels the caption is not a button.
    if (!isSpecial) return;
    engine::Log("On Click leveltext");
    if (modes::SpecialSwitch::single) modes::SpecialSwitch::single->Open();
    links::CloseSpecialGuide();
}

}  // namespace play
