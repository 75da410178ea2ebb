#pragma once
// AssetsDownload: the one component that fetches level content. It survives
// scene changes, fetches the level-update manifest and the picture lists at
// start-up and plans "preload windows": the levels from the current one on
// whose pictures and configuration files are missing from the cache. Each
// window is walked one name per frame; the requests then run side by side and
// finish in any order, all on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/AssetsUpdateJson.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "state/AssetsReader.h"

namespace content {

// Run once after each picture file is saved.
using DownloadCallback = std::function<void()>;

// What one window fetches: picture names (with and without "-Modified") and
// configuration names, in window order.
struct PreloadPlan {
    std::vector<std::string> pictures;
    std::vector<std::string> configs;
};

class AssetsDownload : public engine::Behaviour, public engine::Single<AssetsDownload> {
public:
    std::string webpSaveUrl;         // persistent folder + "/Webp"
    std::string picListSaveUrl;      // the persistent folder
    std::string specialListSaveUrl;  // the persistent folder
    std::string levelconfigSaveUrl;  // persistent folder + "/levelconfig"
    // The current manifest record; comes preset (PresetManifest), gives way
    // at start to the last manifest the server sent (saved in the store) and
    // is replaced when a manifest arrives. Empty means "none yet".
    std::optional<AssetsUpdateJson> levelUpdate = PresetManifest();

    // What the component carries before any manifest was fetched: the record's
    // defaults, except that the special list is "Special.txt" (the record's
    // own default would fetch the main list as the special one).
    static AssetsUpdateJson PresetManifest();
    // Builds the waiting page under the given parent; the default look when unset.
    std::function<engine::Node*(engine::Node& parent)> loadingObjectPref;

    // The waiting page placed in the current scene, or null.
    engine::Node* loadingInstance() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // --- planning ---
    void StartDownload(DownloadCallback callback = nullptr);
    void StartDownload(int range, DownloadCallback callback);
    void StartDownloadAlbum(int album, DownloadCallback callback = nullptr);
    void StartDownloadAllAlbum(DownloadCallback callback = nullptr);
    void DownloadMainList_Range(int preloadLevel, DownloadCallback callback);
    void DownloadSpecialList_Range(int preloadLevel, DownloadCallback callback);
    void DownloadAlbumList_Range(int album, int preloadLevel, DownloadCallback callback);
    void DownloadAllAlbumList_Range(int preloadLevel, DownloadCallback callback);

    // --- fetching ---
    void DownLoadPicList();
    void DownLoadSpecialList();
    void DownLoadPictures(std::vector<std::string> piclist, DownloadCallback callback);
    // needRows: the rows a configuration must hold to be saved and kept.
    void DownLoadLevelConfig(std::vector<std::string> piclist, DownloadCallback callback,
                             int needRows = state::AssetsReader::kNormalDifferences);
    void LoadAssetsForServer(std::string url, std::string saveUrl, std::string fileName, DownloadCallback callback);
    // The three files of one picture, whatever the windows plan (the waiting
    // page asks for the picture it waits for).
    void DownloadPictureFiles(const std::string& picname);
    // Writes a finished response to savePath + "/" + fileUrl, whole or not at
    // all, and runs the callback after a successful write. Refuses a failed
    // transfer, a status outside 2xx, an empty body, a body shorter or longer
    // than the announced Content-Length, and a body its reader would reject:
    // a ".webp" that does not decode, a configuration (in a "levelconfig"
    // folder) short of needRows good rows, a ".txt" list that does not parse.
    static bool SaveFile(const engine::HttpRequest& res, const std::string& savePath, const std::string& fileUrl,
                         const DownloadCallback& callBack, int needRows = state::AssetsReader::kNormalDifferences);
    void DownloadJson();

    void OpenLoadingPage();

    // --- the window rules, as pure functions ---
    // Levels current .. current + n - 1 of list C (level k at position k - 1);
    // M is C with "-Modified" appended, B the built-in list, levels up to
    // preBuilt are built in.
    static PreloadPlan PlanLevelWindow(int current, int n, const std::vector<std::string>& C,
                                       const std::vector<std::string>& M, const std::vector<std::string>& B,
                                       int preBuilt);
    // Album positions index .. index + n - 1 above the built-in first one.
    static PreloadPlan PlanAlbumWindow(int index, int n, const std::vector<std::string>& names,
                                       const std::vector<std::string>& subs);

    // Transfers started and not yet finished.
    int requestsInFlight() const { return inFlight_; }
    // True while a fetch into this path is running.
    bool IsFetching(const std::string& path) const { return fetching_.count(path) != 0; }

private:
    engine::Routine PictureWalk(std::vector<std::string> names, DownloadCallback callback);
    engine::Routine ConfigWalk(std::vector<std::string> names, int needRows);
    engine::Routine FetchOne(std::string url, std::string saveUrl, std::string fileName, DownloadCallback callback,
                             int needRows);
    void FetchList(const std::string& fileName, const std::string& saveAs);
    void OnManifest(bool ok, const std::shared_ptr<engine::HttpRequest>& request);
    // The ids never evicted: the levels being played and their preload windows.
    std::set<std::string> KeptLevels() const;
    // Evicts the least recently played levels past the "cache_max_bytes" setting.
    void BoundCache();

    bool passive_ = false;  // a later copy that gave way to the first
    int inFlight_ = 0;
    // Save paths being fetched: a walker does not ask again for a file that
    // is already on its way.
    std::set<std::string> fetching_;
    engine::Node* loadingInstance_ = nullptr;
    engine::LifeWeak loadingLife_;
};

}  // namespace content
