#include "play/EndLevelCover.h"

#include "state/GameData.h"

namespace play {

void EndLevelCover::OnCreate() {
    // The two cover pictures ship with the game.
    for (auto [img, id] : {std::pair{pic1, "231a"}, std::pair{pic2, "231b"}}) {
        if (!img) continue;
        state::PicturePtr p = state::GameData::GetPicture(id);
        img->pixels = p ? p->pixels : nullptr;
    }
}

}  // namespace play
