/*
 * Feeds one category's picture names to the recycling grid. SetCategory has to come before Open,
 * which takes the number of cells from the stored names.
 */
#include "modes/AlbumPicList.h"

#include "modes/AlbumData.h"
#include "modes/AlbumPicItem.h"
#include "ui/GameLinks.h"

namespace modes {

void AlbumPicList::OnCreate() { ClaimSingle(this); }

void AlbumPicList::SetCategory(const std::string& name) {
    category = name;
    picNamelist = AlbumData::GetNameList(name);
    if (title) title->text = ui::links::Localize(name);
}

void AlbumPicList::Open() {
    node()->SetActive(true);
    if (!scrollControl) return;
    auto life = this->life();
    scrollControl->OpenControl(picItem, int(picNamelist.size()), kRowHeight, [this, life](int index, engine::Node* cell) {
        // Checked on each call, because SetCategory can replace the names with a shorter list
        // after the grid was opened.
        if (life.expired() || index < 0 || index >= int(picNamelist.size())) return;
        if (auto* item = cell->GetComponent<AlbumPicItem>())
            item->Init(index, picNamelist[size_t(index)], AlbumData::GetAlbumIndex(category));
    });
}

}  // namespace modes
