#include "modes/AlbumPicItem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "modes/AlbumAssets.h"
#include "modes/AlbumData.h"
#include "presentation/CutAnim.h"
#include "ui/GameLinks.h"

namespace modes {

state::PicturePtr AlbumPicItem::Thumbnail(const std::string& picname, state::DrawnAt drawn, bool keep) {
    auto it = spritelist.find(picname);
    state::PicturePtr held = it != spritelist.end() ? it->second : nullptr;
    if (held && state::WebpResources::HeldFor(*held, drawn)) return held;
    state::PicturePtr pic = state::WebpResources::GetSprite(picname + "-Thumbnail", drawn);
    // A thumbnail that failed to load is not kept, so a later cell tries again.
    if (!pic) return held;
    if (keep) spritelist[picname] = pic;
    return pic;
}

engine::Vec2 AlbumPicItem::ShowThumbnail(engine::Image& image, const std::string& picname, bool keep) {
    const engine::Node& n = *image.node();
    // Its size at rest: a panel opening grows from smaller.
    state::PicturePtr thumb = picname.empty() ? nullptr : Thumbnail(picname, state::DrawnAtRest(n), keep);
    image.pixels = thumb ? thumb->pixels : nullptr;
    const engine::Engine* e = n.engine();
    return e ? e->screenSize : engine::Vec2{};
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
    if (cover) coverScreen_ = ShowThumbnail(*cover, name);
}

void AlbumPicItem::OnUpdate(float) {
    // Resized, the cover is drawn at another size: shown again for it.
    const engine::Engine* e = node()->engine();
    if (cover && !picname.empty() && e && e->screenSize != coverScreen_) coverScreen_ = ShowThumbnail(*cover, picname);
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
