/*
 * Turns preload windows into files in the persistent folder. The range methods plan names from the
 * player's current position on, the walkers skip names that are refused, being fetched or soundly
 * cached, and FetchOne transfers the rest and hands each good response to SaveFile, which checks
 * the body before it replaces the old copy. After a save the cache is trimmed, sparing the levels
 * KeptLevels names. The manifest in levelUpdate sets the list names and the main and special
 * window sizes. OnStart must fill the save paths before anything is fetched.
 */
#include "content/AssetsDownload.h"

#include <algorithm>
#include <filesystem>

#include "analytics/TestGroups.h"
#include "content/AssetsLoadingPage.h"
#include "content/CacheBound.h"
#include "engine/AtomicFile.h"
#include "content/ContentServer.h"
#include "content/WebUtil.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "state/AssetsReader.h"
#include "state/ContentCheck.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "state/SafeName.h"
#include "modes/AlbumData.h"

namespace content {
namespace fs = std::filesystem;
namespace {

constexpr const char* kManifestPref = "LevelUpdate_Json";

// The error_code form does not throw; a path that cannot be examined counts as absent.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Depth-first, a node before its children. A destroyed node with the tag is passed over, yet its
// children are still searched.
engine::Node* FindTagged(engine::Node& n, const std::string& tag) {
    if (n.tag == tag && !n.destroyed()) return &n;
    for (auto& c : n.children())
        if (auto* hit = FindTagged(*c, tag)) return hit;
    return nullptr;
}

// Level numbers start at 1, list positions at 0: in a list of three, k = 3 is valid, 0 and 4 are
// not. It guards reads at k - 1 in parallel lists that may be shorter.
bool At(const std::vector<std::string>& list, long long k) { return k >= 1 && k <= (long long)list.size(); }

// The size test comes first because the subtraction is unsigned and would wrap around for a short
// s.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Lets SaveFile tell a level configuration from a picture list, both being .txt. The last path
// component must match exactly; a trailing slash would make this false.
bool IsConfigFolder(const std::string& savePath) { return fs::path(savePath).filename() == "levelconfig"; }

// The suffix picks the size cap: .webp gets the picture limit, any other name, the manifest's
// included, the text limit.
engine::HttpLimits LimitsFor(const std::string& fileName) {
    state::ContentLimits content = state::ContentLimits::FromSettings();
    engine::HttpLimits l;
    l.maxBodyBytes = EndsWith(fileName, ".webp") ? content.maxPictureBytes : content.maxTextBytes;
    // A setting of 0 or below becomes one second.
    l.stallSeconds = std::max(1, engine::Settings::Get().GetInt("download_stall_seconds", 30));
    return l;
}

// A cached file its reader would reject is removed so that it is fetched again.
bool KeepCached(const std::string& path, const std::function<bool()>& sound) {
    if (!FileExists(path)) return false;
    if (sound()) return true;
    // A failed removal is ignored: the answer is false either way, and the file fetched next
    // replaces this one.
    std::error_code ec;
    fs::remove(path, ec);
    engine::LogWarning("removed unusable cached file " + path + "; fetching it again");
    return false;
}

}  // namespace

// ------------------------------------------------------------------ life

void AssetsDownload::OnCreate() {
    // The first copy keeps the role. A later one marks itself passive, so that its OnStart does
    // nothing, and returns before it can claim single or register the dump.
    if (single && single != this) {
        passive_ = true;
        engine::Node::Destroy(node());
        return;
    }
    ClaimSingle(this);
    if (auto* e = engine::Engine::current()) e->DontDestroyOnLoad(node());
    // What scripted runs see of the downloads: requests running, the wait.
    engine::ScriptRunner::AddDumpProvider("content", [](nlohmann::json& j) {
        // Looked up at each dump rather than captured, so the provider holds no pointer to a
        // component that may be gone.
        AssetsDownload* d = AssetsDownload::single;
        if (!d) return;
        auto& c = j["content"];
        c["requestsInFlight"] = d->requestsInFlight();
        AssetsLoadingPage* page = d->loadingInstance() ? AssetsLoadingPage::single : nullptr;
        c["waiting"] = page && page->shown();
        c["waitingFor"] = page ? page->targetPicname : "";
        c["manifest"] = d->levelUpdate.has_value();
    });
}

// A passive copy's destruction must leave the first copy's provider in place.
void AssetsDownload::OnDestroy() {
    if (single == this) engine::ScriptRunner::RemoveDumpProvider("content");
}

void AssetsDownload::OnStart() {
    if (passive_) return;
    std::string p = engine::Resources::Get().persistentDataPath();
    webpSaveUrl = p + "/Webp";
    picListSaveUrl = p;
    specialListSaveUrl = p;
    levelconfigSaveUrl = p + "/levelconfig";
    // Writes are whole-file renames; a temporary file can only be a crash's.
    for (const auto& dir : {webpSaveUrl, levelconfigSaveUrl, picListSaveUrl}) engine::RemoveStaleTemporaries(dir);

    // The answer comes later through OnManifest; the downloads below work from the saved or preset
    // record.
    DownloadJson();
    // A saved manifest is the server's word and newer than any preset.
    if (state::MPlayerPrefs::HasKey(kManifestPref)) {
        // Parsed into a separate record, so text that fails to parse leaves levelUpdate as it was.
        AssetsUpdateJson saved;
        if (AssetsUpdateJson::Parse(state::MPlayerPrefs::GetString(kManifestPref), saved)) levelUpdate = saved;
        else engine::LogError("saved level-update manifest does not parse");
    }
    if (!levelUpdate) {
        engine::Log("no level-update manifest yet: start-up downloads skipped");
        return;
    }
    // All in this frame; none waits for the manifest or the lists just asked for.
    DownLoadPicList();
    DownLoadSpecialList();
    StartDownload(nullptr);
    StartDownloadAllAlbum(nullptr);
}

AssetsUpdateJson AssetsDownload::PresetManifest() {
    AssetsUpdateJson r;
    r.LevelUpdate.Special.FileName = "Special.txt";
    return r;
}

// The page belongs to a scene while this component outlives scenes, so the raw pointer may dangle.
// The life token must be tested before destroyed() is called on the node, or freed memory would be
// read.
engine::Node* AssetsDownload::loadingInstance() const {
    if (!loadingInstance_ || loadingLife_.expired() || loadingInstance_->destroyed()) return nullptr;
    return loadingInstance_;
}

// -------------------------------------------------------------- manifest

void AssetsDownload::DownloadJson() {
    engine::HttpLimits limits = LimitsFor("LevelUpdate.json");
    auto request = engine::HttpClient::Get().Get(ContentUrl(ServerPath::updateJsonUrl), limits);
    // The lambda shares ownership of the request, so the response still exists when OnManifest
    // reads it.
    StartRoutine(WebUtil::DoServerRequest(
        request, [this, request](bool ok) { OnManifest(ok, request); }, 1.0f));
}

// An accepted manifest is stored for the next start and put in levelUpdate, where windows planned
// later read it; no download starts from here. After a failure or a refusal the stored text and
// the current record both stay.
void AssetsDownload::OnManifest(bool ok, const std::shared_ptr<engine::HttpRequest>& request) {
    if (!ok) {
        engine::Log("error");
        return;
    }
    std::string text = request->text();
    AssetsUpdateJson record;
    std::string why;
    if (!AssetsUpdateJson::Check(text, why) || !AssetsUpdateJson::Parse(text, record)) {
        engine::LogError("error: the level-update manifest is refused (" + why + "); keeping the previous one");
        return;
    }
    state::MPlayerPrefs::SetString(kManifestPref, text);
    levelUpdate = record;
}

// ------------------------------------------------------------------ lists

void AssetsDownload::FetchList(const std::string& fileName, const std::string& saveAs) {
    // The name comes from the server and becomes part of a URL, so it is checked first. The file
    // is saved under the fixed saveAs name, whatever the server calls it.
    if (!state::CheckPictureName(fileName)) {
        engine::LogError("refused picture-list name from the manifest: " + fileName);
        return;
    }
    LoadAssetsForServer(ContentUrl(ServerPath::PicListUrl) + EscapeUrlSegment(fileName), picListSaveUrl, saveAs,
                        nullptr);
}

void AssetsDownload::DownLoadPicList() {
    if (!levelUpdate) return;
    FetchList(levelUpdate->LevelUpdate.Main.FileName, "PictureList.txt");
}

void AssetsDownload::DownLoadSpecialList() {
    if (!levelUpdate) return;
    FetchList(levelUpdate->LevelUpdate.Special.FileName, "Special.txt");
}

// ---------------------------------------------------------------- windows

PreloadPlan AssetsDownload::PlanLevelWindow(int current, int n, const std::vector<std::string>& C,
                                            const std::vector<std::string>& M, const std::vector<std::string>& B,
                                            int preBuilt) {
    PreloadPlan plan;
    if (n <= 0) return plan;
    // 64-bit: a manifest may ask for any window size.
    long long first = current, last = (long long)current + n - 1;
    // Cut at the end of the list: current 8 and n 5 ask for 8 to 12, but with 10 names only 8 to
    // 10 remain.
    long long stop = std::min<long long>(last, (long long)C.size());
    // With current 8 and n 5 the window ends at 12. If preBuilt is 20, this branch applies; if it
    // is 10, the loop further down starts at 11 and takes levels 11 and 12.
    if (last < preBuilt) {
        // Wholly built in: only positions the server renamed.
        for (long long k = std::max(1LL, first); k <= stop; ++k) {
            const std::string& name = C[size_t(k - 1)];
            // A position the built-in list lacks counts as renamed, since At is false there.
            if (At(B, k) && B[size_t(k - 1)] == name) continue;
            plan.configs.push_back(name);
            plan.pictures.push_back(name);
            if (At(M, k)) plan.pictures.push_back(M[size_t(k - 1)]);
        }
        return plan;
    }
    for (long long k = std::max<long long>(first, (long long)preBuilt + 1); k <= stop; ++k) {
        plan.configs.push_back(C[size_t(k - 1)]);
        plan.pictures.push_back(C[size_t(k - 1)]);
        if (At(M, k)) plan.pictures.push_back(M[size_t(k - 1)]);
    }
    return plan;
}

// Built-in positions are skipped without comparing names, unlike in PlanLevelWindow. With
// preBuildLevel 1, index 1 and n 3, the plan holds positions 2 and 3, or just 2 if the category
// has two names.
PreloadPlan AssetsDownload::PlanAlbumWindow(int index, int n, const std::vector<std::string>& names,
                                            const std::vector<std::string>& subs) {
    PreloadPlan plan;
    if (n <= 0) return plan;
    long long last = std::min<long long>((long long)index + n - 1, (long long)names.size());
    for (long long k = std::max<long long>(index, modes::AlbumData::preBuildLevel + 1); k <= last; ++k) {
        plan.configs.push_back(names[size_t(k - 1)]);
        plan.pictures.push_back(names[size_t(k - 1)]);
        if (At(subs, k)) plan.pictures.push_back(subs[size_t(k - 1)]);
    }
    return plan;
}

// Without a manifest a default record supplies the window sizes. The callback goes to both windows
// and runs per saved picture, not once when a window is done.
void AssetsDownload::StartDownload(DownloadCallback callback) {
    AssetsUpdateJson record = levelUpdate.value_or(AssetsUpdateJson{});
    DownloadMainList_Range(record.LevelUpdate.Main.LevelDownload, callback);
    DownloadSpecialList_Range(record.LevelUpdate.Special.LevelDownload, callback);
}

void AssetsDownload::StartDownload(int range, DownloadCallback callback) {
    DownloadMainList_Range(range, callback);
    DownloadSpecialList_Range(range, callback);
}

void AssetsDownload::DownloadMainList_Range(int preloadLevel, DownloadCallback callback) {
    using state::AssetsReader;
    PreloadPlan plan = PlanLevelWindow(state::GameCommon::level(), preloadLevel, AssetsReader::GetMainPicList(),
                                       AssetsReader::GetMainPicList_Sub(), AssetsReader::GetMainPicList_Inner(),
                                       AssetsReader::preBuildLevel);
    // Pictures and configurations are walked by two separate routines, so one of a level's files
    // may be there well before the others.
    DownLoadPictures(std::move(plan.pictures), callback);
    DownLoadLevelConfig(std::move(plan.configs), callback);
}

void AssetsDownload::DownloadSpecialList_Range(int preloadLevel, DownloadCallback callback) {
    using state::AssetsReader;
    PreloadPlan plan = PlanLevelWindow(state::GameCommon::speciallevel(), preloadLevel,
                                       AssetsReader::GetSpecialPicList(), AssetsReader::GetSpecialPicList_Sub(),
                                       AssetsReader::GetSpecialPicList_Inner(), AssetsReader::preBuildSpecialLevel);
    DownLoadPictures(std::move(plan.pictures), callback);
    // Special levels have their own row count; without it, cached and fetched configurations would
    // be judged by the normal one.
    DownLoadLevelConfig(std::move(plan.configs), callback, AssetsReader::kSpecialDifferences);
}

void AssetsDownload::DownloadAlbumList_Range(int album, int preloadLevel, DownloadCallback callback) {
    // Checked before the number is turned into an AlbumCategory and used to look up names.
    if (album < 0 || album >= int(modes::AlbumData::albumCategory.size())) {
        engine::LogWarning("no album category " + std::to_string(album));
        return;
    }
    using modes::AlbumData;
    auto category = modes::AlbumCategory(album);
    PreloadPlan plan = PlanAlbumWindow(AlbumData::GetAlbumIndex(AlbumData::GetAlbumCategory(category)), preloadLevel,
                                       AlbumData::GetNameList(category), AlbumData::GetNameList_sub(category));
    DownLoadPictures(std::move(plan.pictures), callback);
    DownLoadLevelConfig(std::move(plan.configs), callback);
}

void AssetsDownload::DownloadAllAlbumList_Range(int preloadLevel, DownloadCallback callback) {
    for (int album = 0; album < int(modes::AlbumData::albumCategory.size()); ++album)
        DownloadAlbumList_Range(album, preloadLevel, callback);
}

void AssetsDownload::StartDownloadAlbum(int album, DownloadCallback callback) {
    DownloadAlbumList_Range(album, 2, std::move(callback));
}

void AssetsDownload::StartDownloadAllAlbum(DownloadCallback callback) {
    using analytics::TestCategoriesMode;
    bool categories = TestCategoriesMode::hasTest() && TestCategoriesMode::GetType() == TestCategoriesMode::Categories;
    // Needs the Categories group and level 28 or higher; at level 27 this still returns.
    if (!categories || state::GameCommon::level() <= 27) return;
    DownloadAllAlbumList_Range(2, std::move(callback));
}

// ---------------------------------------------------------------- walkers

void AssetsDownload::DownLoadPictures(std::vector<std::string> piclist, DownloadCallback callback) {
    if (piclist.empty()) return;
    StartRoutine(PictureWalk(std::move(piclist), std::move(callback)));
}

// The callback is dropped here: it reports saved pictures, and configurations arrive without
// notice.
void AssetsDownload::DownLoadLevelConfig(std::vector<std::string> piclist, DownloadCallback, int needRows) {
    if (piclist.empty()) return;
    StartRoutine(ConfigWalk(std::move(piclist), needRows));
}

// The parameters are taken by value because the routine goes on after the call that started it has
// returned; references could dangle after a co_await. Only a started fetch uses up a frame, so a
// window that is fully cached is walked in one go.
engine::Routine AssetsDownload::PictureWalk(std::vector<std::string> names, DownloadCallback callback) {
    for (const std::string& name : names) {
        if (!state::CheckPictureName(name)) continue;
        std::string path = webpSaveUrl + "/" + name + ".webp";
        // Tested before the cache check, so a file whose replacement is on its way is neither
        // judged nor removed.
        if (IsFetching(path)) continue;
        int maxSide = state::ContentLimits::FromSettings().maxPictureSide;
        if (KeepCached(path, [&] { return state::PictureFileLooksWhole(path, maxSide); })) continue;
        LoadAssetsForServer(ContentUrl(ServerPath::WebpUrl) + EscapeUrlSegment(name) + ".webp", webpSaveUrl,
                            name + ".webp", callback);
        co_await engine::NextFrame();
    }
}

// Works like PictureWalk, but a cached file is kept only if it passes the check for needRows; one
// that falls short is removed and fetched again.
engine::Routine AssetsDownload::ConfigWalk(std::vector<std::string> names, int needRows) {
    for (const std::string& name : names) {
        if (!state::CheckPictureName(name)) continue;
        std::string path = levelconfigSaveUrl + "/" + name + ".txt";
        if (IsFetching(path)) continue;
        auto sound = [&] {
            std::string why;
            auto text = engine::ReadTextFile(path);
            return text && state::CheckLevelConfig(*text, needRows, why);
        };
        if (KeepCached(path, sound)) continue;
        // Calls FetchOne directly, since LoadAssetsForServer would set the row count to the normal
        // one.
        StartRoutine(FetchOne(ContentUrl(ServerPath::LevelconfigUrl) + EscapeUrlSegment(name) + ".txt",
                              levelconfigSaveUrl, name + ".txt", nullptr, needRows));
        co_await engine::NextFrame();
    }
}

// ------------------------------------------------------------- one file

void AssetsDownload::LoadAssetsForServer(std::string url, std::string saveUrl, std::string fileName,
                                         DownloadCallback callback) {
    // The row count has an effect only for a .txt saved into a levelconfig folder; pictures and
    // lists ignore it.
    StartRoutine(FetchOne(std::move(url), std::move(saveUrl), std::move(fileName), std::move(callback),
                          state::AssetsReader::kNormalDifferences));
}

engine::Routine AssetsDownload::FetchOne(std::string url, std::string saveUrl, std::string fileName,
                                         DownloadCallback callback, int needRows) {
    auto request = engine::HttpClient::Get().Get(url, LimitsFor(fileName));
    std::string path = saveUrl + "/" + fileName;
    // The count and the path are entered before the wait and taken back right after it, ahead of
    // the early returns. Otherwise a failed transfer would leave its path in fetching_, and the
    // walkers would skip that file from then on.
    ++inFlight_;
    fetching_.insert(path);
    co_await engine::Await(request);
    --inFlight_;
    fetching_.erase(path);
    if (request->isNetworkError()) {
        engine::Log(fileName + " ##Download Error:" + request->error());
        co_return;
    }
    // An HTTP error such as 404 is a completed transfer, not a network error, so the status needs
    // its own test.
    long status = request->responseCode();
    if (status < 200 || status > 299) {
        engine::LogError("Http erorr " + fileName);
        co_return;
    }
    // A refused file adds nothing to the cache, so trimming follows a successful save only.
    if (SaveFile(*request, saveUrl, fileName, callback, needRows)) BoundCache();
}

std::set<std::string> AssetsDownload::KeptLevels() const {
    using state::AssetsReader;
    AssetsUpdateJson record = levelUpdate.value_or(AssetsUpdateJson{});
    std::set<std::string> keep;
    // Even a window of size 0 protects the current level: current 5 with n 3 keeps 5, 6 and 7,
    // with n 0 just 5. Names from the different lists share one set.
    auto window = [&](int current, int n, const std::vector<std::string>& list) {
        for (long long k = std::max(1, current); k < (long long)current + std::max(1, n) && k <= (long long)list.size(); ++k)
            keep.insert(list[size_t(k - 1)]);
    };
    window(state::GameCommon::level(), record.LevelUpdate.Main.LevelDownload, AssetsReader::GetMainPicList());
    window(state::GameCommon::speciallevel(), record.LevelUpdate.Special.LevelDownload,
           AssetsReader::GetSpecialPicList());
#ifdef QUIBBLY_HAS_ALBUMS
    for (int album = 0; album < int(std::size(kAlbumCategories)); ++album)
        window(modes::AlbumData::GetAlbumIndex(kAlbumCategories[album]), 2, modes::AlbumData::GetNameList(album));
#endif
    return keep;
}

void AssetsDownload::BoundCache() {
    double cap = engine::Settings::Get().GetFloat("cache_max_bytes", 200.0 * 1024 * 1024);
    // Zero or a negative setting turns trimming off; the default is 200 * 1024 * 1024 = 209715200
    // bytes.
    if (cap <= 0) return;
    EvictLevelCache(engine::Resources::Get().persistentDataPath(), std::uintmax_t(cap), KeptLevels());
}

void AssetsDownload::DownloadPictureFiles(const std::string& picname) {
    // For the name "cat" this asks for cat.webp, cat-Modified.webp and cat.txt; the walkers still
    // leave out what is soundly cached or on its way.
    DownLoadPictures({picname, picname + "-Modified"}, nullptr);
    DownLoadLevelConfig({picname}, nullptr);
}

bool AssetsDownload::SaveFile(const engine::HttpRequest& res, const std::string& savePath,
                              const std::string& fileUrl, const DownloadCallback& callBack, int needRows) {
    // Each refusal logs its reason and returns false, so the callback does not run for a rejected
    // file.
    auto refuse = [&](const std::string& why) {
        engine::LogError("not saved " + fileUrl + ": " + why);
        return false;
    };
    // This method is public and static, so it does not rely on FetchOne having tested the transfer
    // and the status.
    if (!res.done() || res.result() != CURLE_OK) return refuse("transfer failed: " + res.error());
    if (res.responseCode() < 200 || res.responseCode() > 299)
        return refuse("status " + std::to_string(res.responseCode()));
    if (res.body().empty()) return refuse("empty body");
    // A response that announces no length passes; one that announces 1000 bytes and brings 900 is
    // refused.
    if (auto length = res.contentLength(); length && *length != (long long)res.body().size())
        return refuse("received " + std::to_string(res.body().size()) + " of " + std::to_string(*length) + " bytes");
    // The name becomes part of the path written, so this must come before the write.
    if (!state::IsSafePictureName(fileUrl)) return refuse("unsafe file name");
    std::string error;
    // The previous good copy stays unless the new one is what its reader needs.
    bool sound = true;
    if (EndsWith(fileUrl, ".webp")) {
        sound = state::CheckPicture(res.body(), state::ContentLimits::FromSettings().maxPictureSide, error);
    } else if (EndsWith(fileUrl, ".txt")) {
        std::string_view text(reinterpret_cast<const char*>(res.body().data()), res.body().size());
        sound = IsConfigFolder(savePath) ? state::CheckLevelConfig(text, needRows, error)
                                         : state::CheckPictureList(text, error);
    }
    if (!sound) return refuse(error);
    if (!engine::WriteFileAtomically(savePath, fileUrl, res.body(), error)) return refuse(error);
    if (callBack) {
        // The file is already in place, so the save counts as done even if the callback throws. An
        // escaping exception would also keep FetchOne from reaching BoundCache.
        try {
            callBack();
        } catch (const std::exception& e) {
            engine::LogError(std::string("download callback threw: ") + e.what());
        }
    }
    return true;
}

// ------------------------------------------------------------ waiting page

void AssetsDownload::OpenLoadingPage() {
    // A second call in the same scene keeps the first page. Once that page is gone with its scene,
    // loadingInstance() gives null and a new one is built.
    if (loadingInstance()) return;
    engine::Engine* e = engine::Engine::current();
    engine::Node* canvas = e ? FindTagged(e->sceneRoot(), "maincanvas") : nullptr;
    if (!canvas) {
        engine::LogWarning("OpenLoadingPage: no object tagged maincanvas in this scene");
        return;
    }
    engine::Node* page = loadingObjectPref ? loadingObjectPref(*canvas) : AssetsLoadingPage::Build(*canvas);
    if (!page) return;
    page->localPosition = {};
    page->localRotation = 0;
    loadingInstance_ = page;
    // Must be stored along with the pointer: loadingInstance() reports no page unless this token
    // is alive.
    loadingLife_ = page->life();
}

}  // namespace content
