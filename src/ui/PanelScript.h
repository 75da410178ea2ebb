#pragma once
// Script commands and dump parts of the panels and adverts, for headless runs:
//   press PATH     taps the centre of the node at PATH under the scene's main
//                  canvas ("SuccessPanel/Card/Continue"); "advert:PATH" looks
//                  under the advert canvas, "store:PATH" under the store's.
//   untimed        the level on screen switches to untimed play and starts over
//   advert close   the close control of the advert on screen
// The dump gains "ads" (loaded kinds, the advert on screen, shown counts) and
// "purchases" (pending ones).
namespace ui {

void RegisterPanelScript();

}  // namespace ui
