#pragma once
// AssetsLoadingPage: the page shown while a level's files are still missing.
// It waits for one picture's files to be complete in the cache, polling about
// every 0.15 s, runs every waiting callback when they are, and gives up after
// its time limit with the "InternetTimeout" message. Hiding the page, for any
// reason, drops every callback still waiting.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace content {

// A waiting callback; the name is what the log shows when it is dropped.
struct OnAssetsLoadSuccess {
    std::string name;
    std::function<void()> fn;
};

class AssetsLoadingPage : public engine::Behaviour, public engine::Single<AssetsLoadingPage> {
public:
    std::vector<OnAssetsLoadSuccess> onAssetsLoadSuccess;
    float dt = 0;                 // poll accumulator
    std::string targetPicname;    // picture awaited
    engine::Node* type1 = nullptr;  // look of UI theme 0
    engine::Node* type2 = nullptr;  // look of the other themes
    float start_time = 0;         // game time the wait began
    float waiting_time = 5;

    // The default page: both looks, under `parent`, hidden until a wait starts.
    static engine::Node* Build(engine::Node& parent);

    void OnCreate() override;
    void OnUpdate(float frameTime) override;
    void OnHide() override;

    // Plans the preload windows, places the page if none is there and waits
    // 5 s for the picture.
    void DownLoadPic(const std::string& picname, OnAssetsLoadSuccess callback);
    // Shows the page and waits; a wait while one runs replaces the picture and
    // start time and adds its callback.
    void WaitingForAssets(const std::string& picName, OnAssetsLoadSuccess callback, float waitingtime);
    // One poll; true when the files were there.
    bool CheckAssets();

    bool shown() const;
};

}  // namespace content
