#pragma once
// Cross-promotion: fetches the promotion configuration and the cell packages
// (cached under the data folder), remembers which promoted apps are
// installed, and places the strip of app cells in each scene on request.
// One per app; it survives scene changes.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "promo/CellPackage.h"
#include "promo/PanelSettingData.h"
#include "promo/PushConfig.h"

namespace promo {

class PushPanelCtrl;

class PushManager : public engine::Behaviour {
public:
    static inline PushManager* _instance = nullptr;
    // The live manager; a bare one (no settings) on a new persistent object
    // when there is none.
    static PushManager* Instance();

    // Settings.
    std::function<PushPanelCtrl*(engine::Node& canvas)> stripTemplate;
    bool multiCanvas = false;
    std::string canvasTag;
    engine::Vec2 DesignCellSize;
    SizeMode sizeMode = SizeMode::Auto;
    engine::Vec2 PanelSize, CellSize, CellSpacing;
    float PanelHeight = 0;
    ShowMode showMode = ShowMode::Auto;
    float Delay = 0;
    std::string serverURL, configURL;
    std::string resourceURL = "Config/PushConfig";
    bool eliminateSelf = false;
    std::string appPackageName;

    // State.
    std::optional<PushConfig> pushConfig;
    std::map<std::string, std::shared_ptr<const CellTemplate>> assetDic;
    std::map<std::string, engine::Node*> showedDic;  // placed cells, this scene
    std::set<std::string> InstalledList;
    engine::Node* canvas = nullptr;
    PushPanelCtrl* ppc = nullptr;
    bool isLoadOver = false;
    bool isAllAssetLoad = false;
    int pushCount = 0;
    std::deque<std::pair<std::string, int>> queue;  // pending reports: identifier, type
    int DownLoadTimes = 4;
    float Interval = 45;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Places and shows the strip; the number of placed cells when it shows, else -1.
    int Push();
    // Hides the strip and lets the banner show again.
    void Pull();
    int ShowedCount() const { return int(showedDic.size()); }
    static PanelSettingData& GetPanelSettingData();
    engine::Node* GetCanvas() const { return canvas; }
    bool StripAlive() const;
    bool StripShown() const;

    // The cached configuration and the packages' folder in the data folder.
    static constexpr const char* kConfigFile = "PushConfig";
    static constexpr const char* kAssetFolder = "PushAsset";
    static constexpr std::size_t kMaxConfigSize = 1u << 20;

private:
    engine::Routine LoadCycle();
    engine::Routine DownloadAssets();
    void LoadAssets();
    engine::Routine Retry();
    engine::Routine CapBody(std::shared_ptr<engine::HttpRequest> request, std::size_t cap);
    engine::Routine ReportQueue();
    void SetPanelData();
    void CheckInstalled();
    void OnSceneChanged();
    bool PushOne(const PushItem& item);
    engine::Vec2 CellScale() const;
    void Report(const std::string& id, int type);
    bool Excluded(const std::string& id) const { return InstalledList.count(id) != 0; }

    bool passive_ = false;
    bool bannerHidden_ = false;
    int sceneListener_ = 0;
    engine::LifeWeak stripLife_;
};

// The game's configured manager on the persistent root (once).
void EnsurePushManager();

}  // namespace promo
