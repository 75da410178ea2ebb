#include "content/AssetGate.h"

#include "content/AssetsDownload.h"
#include "engine/Log.h"
#include "state/AssetsReader.h"

namespace content {
namespace {

// Places the page and waits there for the picture; false when no page can be
// placed (no downloader, or a scene without a main canvas).
bool Wait(const std::string& picname, OnAssetsLoadSuccess rerun) {
    AssetsDownload* d = AssetsDownload::single;
    if (d) d->OpenLoadingPage();
    AssetsLoadingPage* page = AssetsLoadingPage::single;
    if (!d || !page || !d->loadingInstance()) {
        engine::LogError("cannot wait for " + picname + ": no downloader or waiting page");
        return false;
    }
    page->DownLoadPic(picname, std::move(rerun));
    return true;
}

bool Check(int level, int preBuilt, const std::vector<std::string>& list, int needRows, OnAssetsLoadSuccess rerun) {
    // Past the last level there is nothing to fetch; the action shows the end.
    if (level < 1 || level > int(list.size())) return true;
    const std::string& name = list[size_t(level - 1)];
    if (level > preBuilt) {
        if (state::AssetsReader::isAssetsExist(name, needRows)) return true;
        Wait(name, std::move(rerun));
        engine::Log("Assets not exist, start download");
        return false;
    }
    if (state::AssetsReader::isLocalAssetsExist(name) && !state::AssetsReader::isAssetsExist(name, needRows)) {
        engine::Log("local assets not extst");
        Wait(name, std::move(rerun));
        return false;
    }
    return true;
}

}  // namespace

bool AssetGate::CheckMainLevel(int level, OnAssetsLoadSuccess rerun) {
    using state::AssetsReader;
    return Check(level, AssetsReader::preBuildLevel, AssetsReader::GetMainPicList(), AssetsReader::kNormalDifferences,
                 std::move(rerun));
}

bool AssetGate::CheckSpecialLevel(int slevel, OnAssetsLoadSuccess rerun) {
    using state::AssetsReader;
    return Check(slevel, AssetsReader::preBuildSpecialLevel, AssetsReader::GetSpecialPicList(),
                 AssetsReader::kSpecialDifferences, std::move(rerun));
}

}  // namespace content
