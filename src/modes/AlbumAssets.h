#pragma once
// The album pictures' files: whether one can be played now, and the wait for
// one that is still on the content server.
#include <string>

#include "content/AssetsLoadingPage.h"

namespace modes {

// True when the picture at this position is built in or complete in the cache.
bool AlbumPictureReady(int position, const std::string& picname);
// Plans the category's album window and the picture's own files, places the
// waiting page if none and waits up to 5 s for the picture; `rerun` runs when
// it is there. False when no page could be placed.
bool WaitForAlbumPicture(const std::string& category, const std::string& picname, content::OnAssetsLoadSuccess rerun);

}  // namespace modes
