/*
 * Fills one category's entry from AlbumData and passes a click on to the picture list. Init has to
 * run first: it sets the category and the unlock state that OnClick relies on.
 */
#include "modes/AlbumItem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "modes/AlbumPanel.h"
#include "modes/AlbumPicItem.h"
#include "modes/AlbumPicList.h"
#include "ui/GameLinks.h"

namespace modes {

void AlbumItem::Init(bool isunlock) {
    category = AlbumData::GetAlbumCategory(album);
    if (name) name->text = ui::links::Localize(category);
    isUnlock = isunlock;
    if (mask) mask->SetActive(!isUnlock);
    int count = AlbumData::GetAlbumCount(category) + 1;
    // An unknown or empty category gives -1 + 1 = 0, which the bar's division below guards
    // against.
    count = std::max(0, count);
    // The saved index is the next picture to win, so 6 in a list of 20 means 5 won, shown as "5 /
    // 20" with the bar at 0.25.
    int won = std::clamp(AlbumData::GetAlbumIndex(category) - 1, 0, count);
    if (progress) progress->text = std::to_string(won) + " / " + std::to_string(count);
    if (progressBar) progressBar->fillAmount = count > 0 ? float(won) / float(count) : 0.f;
    if (cover) {
        coverName_ = AlbumData::GetName(album, 1);
        coverScreen_ = AlbumPicItem::ShowThumbnail(*cover, coverName_);
    }
}

void AlbumItem::OnUpdate(float) {
    // Resized, the cover is drawn at another size: shown again for it.
    const engine::Engine* e = node()->engine();
    if (cover && !coverName_.empty() && e && e->screenSize != coverScreen_)
        coverScreen_ = AlbumPicItem::ShowThumbnail(*cover, coverName_);
}

void AlbumItem::OnClick() {
    if (!isUnlock) return;
    ui::links::PlayClick();
    if (PicList) PicList->SetCategory(category);
    AlbumData::cur_Album = category;
    if (PicList) PicList->Open();
    if (AlbumPanel::single) AlbumPanel::single->CloseList();
}

}  // namespace modes
