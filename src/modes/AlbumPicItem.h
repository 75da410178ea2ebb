#pragma once
// One thumbnail cell of the album grid: won pictures show plainly, the next
// one to play under a dim mask, later ones under the mask with a lock.
#include <map>
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"
#include "state/WebpResources.h"

namespace modes {

class AlbumPicItem : public engine::Behaviour {
public:
    engine::Image* cover = nullptr;
    int index = 0;  // 1-based position
    engine::Node* mask = nullptr;
    engine::Node* lockImg = nullptr;
    std::string picname;
    bool isunlock = false;
    // Thumbnails loaded so far, by picture name, kept for the run.
    static inline std::map<std::string, state::PicturePtr> spritelist;
    // Shown on the next picture to play (the mask alone says little).
    engine::Node* playBadge = nullptr;
    engine::Text* number = nullptr;  // the position, on a corner badge
    engine::Node* doneMark = nullptr;  // shown on won pictures

    // Shows picture `picname` at 0-based `idx` against the category's saved
    // position `cur_index`; nothing changes when the cell already shows it.
    void Init(int idx, const std::string& picname, int cur_index);
    void OnUpdate(float dt) override;
    void OnClick();
    // Plays the picture at this position, once its files are there.
    static void Choose(int position, const std::string& picname);

    // The built-in thumbnail of a picture for a draw at `drawn` (none:
    // whole): the one in the map when it was loaded for that size, else
    // loaded for it and, when `keep`, put in the map instead.
    static state::PicturePtr Thumbnail(const std::string& picname, state::DrawnAt drawn = {}, bool keep = true);
    // Shows the thumbnail in `image` at the size the image is drawn; gives
    // the screen size that was for, so that a resize can show it again.
    static engine::Vec2 ShowThumbnail(engine::Image& image, const std::string& picname, bool keep = true);

private:
    engine::Vec2 coverScreen_;
};

}  // namespace modes
