#pragma once
// The dump's `texts` part: every text of the open canvases (shown or not) as it
// lays out in canvas units, where its block lies, and the buttons and canvas
// sizes to check it against, so scripts can see that each label fits.

namespace presentation {

void AddTextDump();

}  // namespace presentation
