#pragma once
// The dump's `texts` part: every text of the open canvases (shown or not) as it
// lays out in canvas units, so scripts can check that each label fits.

namespace presentation {

void AddTextDump();

}  // namespace presentation
