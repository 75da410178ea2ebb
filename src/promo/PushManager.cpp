/*
 * Runs the promotion strip from configuration to cells on screen. A load cycle gets the
 * configuration, works out which apps to leave out, downloads their cell packages if the
 * configuration is fresh, and parses them into templates. Push then builds cells from the
 * templates on the current scene's strip, and Pull hides the strip again. A scene change drops the
 * strip and its cells but keeps configuration and templates. Push refuses to work until a cycle
 * has set isLoadOver, and reports go out through a slow queue of their own.
 */
#include "promo/PushManager.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ads/ADController.h"
#include "ads/AdManager.h"
#include "analytics/FlurryReport.h"
#include "content/ContentServer.h"
#include "content/WebUtil.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Script.h"
#include "promo/AndroidUtil.h"
#include "promo/PushPanelCtrl.h"
#include "state/DeviceInfo.h"
#include "state/MPlayerPrefs.h"
#include "ui/Panel.h"

namespace fs = std::filesystem;

namespace promo {

namespace {

constexpr const char* kServerFolder = "WordServer/CrossPromote_Quibbly/";

// Depth first, with the node itself tested before its children.
engine::Node* FirstCanvas(engine::Node& n) {
    if (n.GetComponent<engine::Canvas>()) return &n;
    for (auto& c : n.children())
        if (auto* hit = FirstCanvas(*c)) return hit;
    return nullptr;
}

std::string AssetFolder() { return (fs::path(engine::Resources::Get().persistentDataPath()) / PushManager::kAssetFolder).string(); }

// The size is tested before reading, so an oversized file is never loaded. A missing file, a
// folder and an error all give null.
std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    auto size = fs::file_size(p, ec);
    if (ec || size > CellPackage::kMaxFileSize) return std::nullopt;
    return engine::ReadBinaryFile(p);
}

// Looks the manager up at dump time, since the provider may be called when no manager exists; the
// result is then a null value.
nlohmann::json Dump() {
    nlohmann::json j;
    PushManager* m = PushManager::_instance;
    if (!m) return j;
    j["loaded"] = m->isLoadOver;
    j["pushCount"] = m->pushCount;
    j["shown"] = m->StripShown();
    nlohmann::json cells = nlohmann::json::array();
    // Cells in the order the strip shows them.
    if (m->StripAlive() && m->ppc->contentList)
        for (auto& c : m->ppc->contentList->node()->children())
            if (!c->destroyed()) cells.push_back(c->name);
    j["cells"] = cells;
    nlohmann::json installed = nlohmann::json::array();
    for (auto& id : m->InstalledList) installed.push_back(id);
    j["excluded"] = installed;
    j["templates"] = int(m->assetDic.size());
    j["pendingReports"] = int(m->queue.size());
    return j;
}

}  // namespace

// The record is created on first use and is separate from any manager, so its values stay when a
// manager is destroyed.
PanelSettingData& PushManager::GetPanelSettingData() {
    static PanelSettingData shared;
    return shared;
}

// Creates a manager with its default settings if there is none; EnsurePushManager is the way to
// get a configured one.
PushManager* PushManager::Instance() {
    if (_instance) return _instance;
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    engine::Node* n = e->persistentRoot().AddChild("PushManager");
    return n->AddComponent<PushManager>();
}

void PushManager::OnCreate() {
    // A second manager destroys its own node. passive_ then keeps its OnStart from starting a load
    // and its OnDestroy from undoing anything.
    if (_instance && _instance != this) {
        passive_ = true;
        engine::Node::Destroy(node());
        return;
    }
    _instance = this;
    if (appPackageName.empty()) appPackageName = state::DeviceInfo::PackageName();
    if (engine::Engine* e = node()->engine()) e->DontDestroyOnLoad(node());
    engine::ScriptRunner::AddDumpProvider("promo", [](nlohmann::json& j) { j["promo"] = Dump(); });
}

void PushManager::OnStart() {
    if (passive_) return;
    StartRoutine(LoadCycle());
    if (engine::Engine* e = node()->engine())
        sceneListener_ = e->activeSceneChanged.AddListener([this](std::string, std::string) { OnSceneChanged(); });
}

void PushManager::OnDestroy() {
    if (passive_) return;
    if (engine::Engine* e = engine::Engine::current(); e && sceneListener_) e->activeSceneChanged.RemoveListener(sceneListener_);
    if (_instance == this) _instance = nullptr;
}

// ------------------------------------------------------------ load cycle

engine::Routine PushManager::LoadCycle() {
    bool fetched = false;
    std::shared_ptr<engine::HttpRequest> request;
    if (!configURL.empty()) {
        request = engine::HttpClient::Get().Get(configURL);
        // The size watch runs beside the wait below, as a routine of its own.
        StartRoutine(CapBody(request, kMaxConfigSize));
    }
    // The callback writes to a local of this coroutine, which stays alive because the coroutine is
    // suspended on the wait.
    std::function<void(bool)> done = [&fetched](bool ok) { fetched = ok; };
    engine::Routine wait = content::WebUtil::DoServerRequest(request, done, 4.f);
    co_await std::move(wait);

    std::optional<PushConfig> config;
    if (fetched) {
        std::string text = request->text();
        config = PushConfig::Parse(text);
        // A fetched document replaces the cached one only once it parses.
        if (config) {
            std::string error;
            if (!engine::WriteFileAtomically(engine::Resources::Get().persistentDataPath(), kConfigFile,
                                             std::vector<std::uint8_t>(text.begin(), text.end()), error))
                engine::LogError("File Write error:" + error);
        } else {
            engine::LogWarning("PushManager: the fetched configuration does not parse");
            // An unreadable document counts as not fetched: the fallbacks below are tried, and the
            // download step is skipped.
            fetched = false;
        }
    }
    request.reset();
    if (!config) {
        // The cached copy comes first; the built-in text is used only if that copy is missing or
        // does not parse.
        fs::path cached = fs::path(engine::Resources::Get().persistentDataPath()) / kConfigFile;
        if (auto text = engine::ReadTextFile(cached)) config = PushConfig::Parse(*text);
        if (!config)
            if (auto text = engine::Resources::Get().LoadText(resourceURL)) config = PushConfig::Parse(*text);
    }
    engine::Log(std::string("『PushManager』Json pull State:") + (fetched ? "True" : "False"));
    // Starts as the fetch result; the download and load steps can only lower it to false.
    isAllAssetLoad = fetched;
    // With no usable source the cycle ends here, and pushConfig keeps whatever an earlier cycle
    // stored.
    if (!config) co_return;
    pushConfig = std::move(config);

    // Must run before CheckInstalled, which derives pushCount from the list's length.
    if (eliminateSelf)
        std::erase_if(pushConfig->PushList, [this](const PushItem& i) { return i.packageName == appPackageName; });
    SetPanelData();
    CheckInstalled();
    // Without a fresh configuration nothing is downloaded, and LoadAssets uses what is already on
    // disk.
    if (fetched) {
        engine::Routine download = DownloadAssets();
        co_await std::move(download);
    }
    LoadAssets();
    // Set only after the templates are in, because Push takes it as permission to build cells.
    isLoadOver = true;
    if (!isAllAssetLoad) StartRoutine(Retry());
}

// Fills only the fields its size mode uses; the others keep their values. Server mode reads
// pushConfig, which must be set by then.
void PushManager::SetPanelData() {
    PanelSettingData& d = GetPanelSettingData();
    d.sizeMode = sizeMode;
    d.DesignSize = DesignCellSize;
    switch (sizeMode) {
        case SizeMode::Auto: d.PanelHeight = PanelHeight; break;
        case SizeMode::Custom:
            d.PanelSize = PanelSize;
            d.CellSize = CellSize;
            d.CellSpacing = CellSpacing;
            break;
        case SizeMode::Server: {
            const PanelSetting& s = pushConfig->panelSetting;
            d.PanelSize = {s.PanelWidth, s.PanelHeight};
            d.CellSize = {s.ItemWidth, s.ItemHeight};
            d.CellSpacing = {s.SpacingWidth, s.SpaceHeight};
            break;
        }
    }
}

// Keeps one stored number per app: 1 when it was not installed at the last look, 2 once it was
// found installed. An app already present at the first look is stored as 2 without a report; only
// the step from 1 to 2 is reported. Nothing here turns 2 back into 1.
void PushManager::CheckInstalled() {
    InstalledList.clear();
    int excluded = 0;
    for (const PushItem& item : pushConfig->PushList) {
        const std::string& id = item.packageName;
        if (!state::MPlayerPrefs::HasKey(id)) {
            state::MPlayerPrefs::SetInt(id, AndroidUtil::IsPackageInstalled(id) ? 2 : 1);
        } else if (state::MPlayerPrefs::GetInt(id) == 1 && AndroidUtil::IsPackageInstalled(id)) {
            state::MPlayerPrefs::SetInt(id, 2);
            analytics::FlurryReport::PushStateReport(2, id);
        }
        // Either flag, the global one or the entry's own, keeps an installed app in the strip.
        if (state::MPlayerPrefs::GetInt(id) == 2 && !pushConfig->PushMode_Install && !item.PushMode_Install) {
            InstalledList.insert(id);
            ++excluded;
        }
    }
    // With five listed apps and two excluded, pushCount is 3, the number of cells Push tries to
    // reach.
    pushCount = int(pushConfig->PushList.size()) - excluded;
}

engine::Routine PushManager::DownloadAssets() {
    std::string folder = AssetFolder();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        engine::Log("Create Directory");
        fs::create_directories(folder, ec);
    }
    std::map<std::string, fs::path> cachedFiles;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) cachedFiles[it->path().filename().string()] = it->path();
    engine::Log("Start DownLoad Asset");

    // The loop suspends on each download, so it walks a copy; its references stay valid even if
    // pushConfig is replaced meanwhile.
    std::vector<PushItem> items = pushConfig->PushList;
    for (const PushItem& item : items) {
        const std::string& id = item.packageName;
        if (auto hit = cachedFiles.find(id); hit != cachedFiles.end()) {
            auto size = fs::file_size(hit->second, ec);
            // A cached file of exactly the listed size is kept without a download.
            if (!ec && double(size) == item.assetSize) continue;
        }
        std::string url = serverURL + content::EscapeUrlSegment(id);
        engine::Log(url);
        bool ok = false;
        auto request = engine::HttpClient::Get().Get(url);
        StartRoutine(CapBody(request, CellPackage::kMaxFileSize));
        std::function<void(bool)> done = [&ok](bool s) { ok = s; };
        engine::Routine wait = content::WebUtil::DoServerRequest(request, done, 8.f);
        co_await std::move(wait);
        std::string path = folder + "/" + id;
        if (ok) {
            // Checked whole before it replaces a cached copy.
            std::string why;
            // The chain stops at the first failing step and leaves its reason in why; an empty why
            // means the file was written. A response without a stated length skips the first test.
            // The parsed template is dropped here, and LoadAssets parses the file again from disk.
            const auto& body = request->body();
            if (auto len = request->contentLength(); len && *len != (long long)body.size()) why = "incomplete body";
            else if (!CellPackage::Parse(body, why)) why = "does not parse: " + why;
            else if (!engine::WriteFileAtomically(folder, id, body, why)) why = "File Write error:" + why;
            if (!why.empty()) {
                engine::LogError("cell package " + id + " discarded: " + why);
                ok = false;
            } else {
                cachedFiles[id] = path;
            }
        }
        // One failure does not stop the others; it only makes LoadCycle start a retry at the end.
        if (!ok) isAllAssetLoad = false;
        engine::Log(std::string("DownLoad ") + (ok ? "True" : "False") + ":" + path);
    }
}

void PushManager::LoadAssets() {
    std::string folder = AssetFolder();
    for (const PushItem& item : pushConfig->PushList) {
        const std::string& id = item.packageName;
        // Templates survive from cycle to cycle, so a retry parses only the ones still absent.
        if (assetDic.count(id)) continue;
        fs::path path = fs::path(folder) / id;
        auto bytes = ReadBytes(path);
        if (!bytes) continue;
        std::string error;
        auto t = CellPackage::Parse(*bytes, error);
        if (!t) {
            // Never shown in part: the cached copy goes and is fetched again.
            engine::LogError("cell package " + id + " discarded: " + error);
            std::error_code ec;
            fs::remove(path, ec);
            // The lowered flag leads LoadCycle to schedule a retry.
            isAllAssetLoad = false;
            continue;
        }
        assetDic[id] = std::move(t);
        engine::Log("LoadAsset:" + id);
    }
}

// Nothing bigger than a good file is ever received whole.
engine::Routine PushManager::CapBody(std::shared_ptr<engine::HttpRequest> request, std::size_t cap) {
    // Looks once a frame until the request is done or has passed the cap. A null request ends it
    // at once, and the shared pointer keeps the request alive even after LoadCycle lets go of its
    // own.
    while (request && !request->done()) {
        if (request->bytesReceived() > cap) {
            engine::LogError("download stopped, more than " + std::to_string(cap) + " bytes: " + request->url());
            request->Abort();
            break;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine PushManager::Retry() {
    // Tests the value from before the decrement: with DownLoadTimes at 2, the values 2, 1 and 0
    // each allow a retry, and the next call stops.
    int taken = DownLoadTimes--;
    if (taken < 0) co_return;
    co_await engine::Seconds(Interval);
    StartRoutine(LoadCycle());
}

// ------------------------------------------------------------ strip

void PushManager::OnSceneChanged() {
    // The cells belonged to the old scene's strip, so they are forgotten before a new strip is
    // built; assetDic is left alone.
    showedDic.clear();
    ppc = nullptr;
    canvas = nullptr;
    engine::Engine* e = node()->engine();
    if (!e) return;
    // With multiCanvas the canvas is chosen by tag, otherwise it is the first one found in the
    // scene tree.
    engine::Node* found = multiCanvas ? ui::FindWithTag(canvasTag) : FirstCanvas(e->sceneRoot());
    if (found) {
        canvas = found;
        ppc = stripTemplate ? stripTemplate(*found) : PushPanelCtrl::Build(*found);
        if (ppc) {
            // Keeps a handle that expires with the strip, so StripAlive can tell a destroyed strip
            // without touching it.
            stripLife_ = ppc->life();
            ppc->canvas = found;
            ppc->node()->SetAsLastSibling();
            // The strip starts hidden; Push decides whether it is shown.
            ppc->node()->SetActive(false);
        }
    }
    if (showMode == ShowMode::Auto) Invoke("Push", Delay, [this] { Push(); });
}

// A set ppc is not enough, since the strip can be destroyed along with its canvas while the
// pointer remains.
bool PushManager::StripAlive() const { return ppc && !stripLife_.expired(); }
bool PushManager::StripShown() const { return StripAlive() && ppc->node()->activeSelf(); }

engine::Vec2 PushManager::CellScale() const {
    // A zero design size gives a factor of 1 on that axis instead of a division by zero.
    auto div = [](engine::Vec2 a, engine::Vec2 b) {
        return engine::Vec2{b.x != 0 ? a.x / b.x : 1.f, b.y != 0 ? a.y / b.y : 1.f};
    };
    switch (sizeMode) {
        case SizeMode::Auto: return div({PanelHeight, PanelHeight}, DesignCellSize);
        case SizeMode::Custom: return div(CellSize, DesignCellSize);
        // Width and height scale separately: a 110 by 176 cell with a 220 by 176 design gives 0.5
        // and 1.
        case SizeMode::Server: return div(GetPanelSettingData().CellSize, DesignCellSize);
    }
    return {1, 1};
}

// Returns false, changing nothing, when the app has no template, is already shown or excluded, or
// there is no live strip. Push can therefore offer it the whole list again and again.
bool PushManager::PushOne(const PushItem& item) {
    const std::string& id = item.packageName;
    auto t = assetDic.find(id);
    if (t == assetDic.end() || showedDic.count(id) || Excluded(id)) return false;
    if (!StripAlive() || !ppc->contentList) return false;
    engine::Node* cell = t->second->Instantiate(*ppc->contentList->node(), id);
    cell->localScale = CellScale();
    // An invisible image over the whole cell receives the touches, because the pieces made by
    // Instantiate ignore them.
    auto* hit = cell->AddComponent<engine::Image>();
    hit->color = engine::Color::Clear();
    auto* button = cell->AddComponent<engine::Button>();
    // The id is captured by copy, as the listener outlives the item reference.
    button->onClick.AddListener([id] {
        AndroidUtil::JumpToGoolge(id);
        analytics::FlurryReport::PushStateReport(1, id);
    });
    showedDic[id] = cell;
    return true;
}

// Returns the number of placed cells, or -1 when the strip is not to be shown.
int PushManager::Push() {
    if (!pushConfig || pushCount < pushConfig->minPushCount || !isLoadOver) return -1;
    if (ppc && !StripAlive()) {
        // The strip went with its canvas: so did its cells.
        ppc = nullptr;
        showedDic.clear();
    }
    // An app whose template was not ready keeps the two counts apart, so a later Push tries it
    // again.
    if (ShowedCount() != pushCount)
        for (const PushItem& item : pushConfig->PushList) PushOne(item);
    int placed = ShowedCount();
    // Each Push queues a type 0 report for every placed cell, including those from earlier calls.
    for (auto& [id, cell] : showedDic) {
        if (pushConfig->PushMode_random) cell->SetSiblingIndex(engine::Random::Get().Range(0, placed));
        Report(id, 0);
    }
    // The comparison is strict: with minPushCount at 3, three placed cells leave the strip hidden
    // and four show it.
    bool show = placed > pushConfig->minPushCount;
    if (ppc) {
        if (ppc->node()->activeSelf() != show) ppc->node()->SetActive(show);
        if (show) ppc->Refresh();
    }
    if (placed > 0) {
        engine::Log("<DebugMessage> Set Banner false");
        if (auto* c = ads::ADController::single) c->SetBannerVisibility(false);
        // Remembered so that Pull requests the banner again once, however often it is called.
        bannerHidden_ = true;
    }
    return show ? placed : -1;
}

// Only hides the strip; the cells and showedDic stay for the next Push in this scene.
void PushManager::Pull() {
    if (StripShown()) ppc->node()->SetActive(false);
    // Only a banner the strip hid is asked for again: the success panel pulls
    // on closing and again on hiding, and every request is reported.
    if (!bannerHidden_) return;
    bannerHidden_ = false;
    if (auto* m = ads::AdManager::single) m->RequestBanner();
}

// ------------------------------------------------------------ reports

void PushManager::Report(const std::string& id, int type) {
    queue.push_back({id, type});
    // A size of 1 means the queue was empty and no sender is running; with more entries, the
    // running one will reach this report.
    if (queue.size() == 1) StartRoutine(ReportQueue());
}

engine::Routine PushManager::ReportQueue() {
    while (!queue.empty()) {
        // The wait comes before each report: three queued together go out after about 5, 10 and 15
        // seconds.
        co_await engine::Seconds(5);
        if (queue.empty()) break;
        // The entry is copied out before pop_front destroys it.
        auto [id, type] = queue.front();
        queue.pop_front();
        analytics::FlurryReport::PushStateReport(type, id);
    }
}

// Can be called repeatedly: it does nothing once a manager exists.
void EnsurePushManager() {
    engine::Engine* e = engine::Engine::current();
    if (!e || PushManager::_instance) return;
    engine::Node* n = e->persistentRoot().AddChild("PushManager");
    auto* m = n->AddComponent<PushManager>();
    // Relies on OnCreate having registered the new manager during AddComponent.
    if (PushManager::_instance != m) return;
    // These settings have to be in place before OnStart begins the load cycle, which reads the
    // URLs, the size mode and eliminateSelf.
    m->multiCanvas = true;
    m->canvasTag = "maincanvas";
    m->DesignCellSize = {220, 176};  // the cells of the content build
    m->sizeMode = SizeMode::Server;
    // In this mode a scene change does not call Push; a caller has to.
    m->showMode = ShowMode::Custom;
    m->serverURL = content::ContentUrl(kServerFolder);
    m->configURL = m->serverURL + PushManager::kConfigFile;
    m->eliminateSelf = true;
}

}  // namespace promo
