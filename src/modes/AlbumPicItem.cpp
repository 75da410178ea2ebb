#include "modes/AlbumPicItem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "modes/AlbumAssets.h"
#include "modes/AlbumData.h"
#include "presentation/CutAnim.h"
#include "ui/GameLinks.h"

namespace modes {

state::PicturePtr AlbumPicItem::Thumbnail(const std::string& picname) {
    auto it = spritelist.find(picname);
    if (it != spritelist.end()) return it->second;
    state::PicturePtr pic = state::WebpResources::GetSprite(picname + "-Thumbnail");
    // A thumbnail that failed to load is not kept, so a later cell tries again.
    if (pic) spritelist[picname] = pic;
    return pic;
}

void AlbumPicItem::Init(int idx, const std::string& name, int cur_index) {
    if (picname == name && index == idx + 1) return;
    index = idx + 1;
    picname = name;
    int p = index;
    isunlock = p <= cur_index;
    if (mask) mask->SetActive(p >= cur_index);
    if (lockImg) lockImg->SetActive(p > cur_index);
    if (playBadge) playBadge->SetActive(p == cur_index);
    if (number) number->text = std::to_string(p);
    if (doneMark) doneMark->SetActive(p < cur_index);
    if (cover) {
        state::PicturePtr thumb = Thumbnail(name);
        cover->pixels = thumb ? thumb->pixels : nullptr;
    }
}

void AlbumPicItem::OnClick() {
    if (!isunlock) return;
    ui::links::PlayClick();
    Choose(index, picname);
}

void AlbumPicItem::Choose(int position, const std::string& name) {
    AlbumData::cur_Index = position;
    if (AlbumPictureReady(position, name)) {
        if (auto* cut = presentation::CutAnim::single) {
            cut->LoadScene_AlbumMode();
        } else if (engine::Engine* e = engine::Engine::current(); e && e->HasScene("AlbumGame")) {
            e->LoadScene("AlbumGame");
        }
        return;
    }
    // The tap is repeated for the picture chosen, not for whatever this cell
    // shows by then: a gliding grid keeps handing its cells on.
    WaitForAlbumPicture(AlbumData::cur_Album, name, {"AlbumPicItem.OnClick", [position, name] { Choose(position, name); }});
}

}  // namespace modes
