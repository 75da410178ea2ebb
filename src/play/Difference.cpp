/*
 * Passes a tap to PictureControl as a find. Only OnClick checks the flag, so a direct BeFound
 * counts again.
 */
#include "play/Difference.h"

#include "engine/Log.h"
#include "play/PictureControl.h"
#include "play/PlayLinks.h"

namespace play {

void Difference::OnClick() {
    if (!hasFound) BeFound();
}

void Difference::BeFound() {
    engine::Log("# Be Found #");
    hasFound = true;
    if (PictureControl::single) PictureControl::single->FindPictureDifferent(index);
    links::PlaySound("right", 0.3f);
}

}  // namespace play
