#pragma once
// What scripted runs see of the albums (the dump's "album" part) and the
// script command `albumthumb N`, which taps the grid cell showing picture N.
namespace modes {

void RegisterAlbumScript();

}  // namespace modes
