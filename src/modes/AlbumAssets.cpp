#include "modes/AlbumAssets.h"

#include "content/AssetsDownload.h"
#include "engine/Log.h"
#include "modes/AlbumData.h"
#include "state/AssetsReader.h"

namespace modes {

bool AlbumPictureReady(int position, const std::string& picname) {
    if (position <= AlbumData::preBuildLevel) return true;
    return state::AssetsReader::isAssetsExist(picname, state::AssetsReader::kNormalDifferences);
}

bool WaitForAlbumPicture(const std::string& category, const std::string& picname, content::OnAssetsLoadSuccess rerun) {
    engine::Log("Assets not exist, start download");
    auto* d = content::AssetsDownload::single;
    if (!d) {
        engine::LogError("cannot wait for " + picname + ": no downloader");
        return false;
    }
    AlbumCategory album;
    if (AlbumData::FindCategory(category, album)) d->StartDownloadAlbum(int(album), nullptr);
    // The window starts at the saved position; a won picture replayed from an
    // empty cache lies before it and would never be fetched.
    d->DownloadPictureFiles(picname);
    d->OpenLoadingPage();
    auto* page = content::AssetsLoadingPage::single;
    if (!page || !d->loadingInstance()) {
        engine::LogError("cannot wait for " + picname + ": no waiting page in this scene");
        return false;
    }
    page->WaitingForAssets(picname, std::move(rerun), 5);
    return true;
}

}  // namespace modes
