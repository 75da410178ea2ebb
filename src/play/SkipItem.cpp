/*
 * Runs the two skip buttons: a click that passes Guard opens the skip panel with the button's own
 * text. Nothing is paid in these handlers.
 */
#include "play/SkipItem.h"

#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "state/MPlayerPrefs.h"

namespace play {

int SkipItem::freeCount() { return ReadFreeCount(kKey, GuideRuledDefault(1)); }
void SkipItem::SetFreeCount(int n) { state::MPlayerPrefs::SetInt(kKey, n); }

void SkipItem::OnCreate() {
    ClaimSingle(this);
    // The button shows only in timed levels; the mode is read once, at creation.
    if (PictureControl::single && !PictureControl::single->TimeLimitMode) node()->SetActive(false);
}
void SkipItem::OnShow() { SetPrice(); }

void SkipItem::OnClick() {
    if (!Guard()) return;
    links::PlayClick();
    links::OpenSkipPanel(links::Localize("SkipLevelText"));
}

// Same stored key as SkipItem, so both buttons share one count, but the default here is a plain 1.
int SpecialSkipItem::freeCount() const { return ReadFreeCount(SkipItem::kKey, 1); }
void SpecialSkipItem::SetFreeCount(int n) { state::MPlayerPrefs::SetInt(SkipItem::kKey, n); }

void SpecialSkipItem::OnCreate() { ClaimSingle(this); }
void SpecialSkipItem::OnShow() { SetPrice(); }

void SpecialSkipItem::OnClick() {
    if (!Guard()) return;
    links::PlayClick();
    links::OpenSkipPanel(links::Localize("SpecialLevelSkipText"));
}

}  // namespace play
