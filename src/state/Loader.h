#pragma once
// Loader: picks the first real scene (play for a new player, the menu for a
// returning one), loads it behind the loading screen and lets it appear once
// the screen has run, holding at 99 % for the app-open advert from level 6 on
// (at most 5 s after the loader started). One instance lives for the run.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace state {

class ProgressImg;

class Loader : public engine::Behaviour, public engine::Single<Loader> {
public:
    static constexpr float kOpenAdWait = 5.0f;
    static constexpr int kOpenAdLevel = 6;

    engine::Text* loadProgress = nullptr;
    ProgressImg* fillbar = nullptr;
    std::shared_ptr<engine::SceneOperation> async;
    float p = 0;
    float loadtime = 0;
    bool openadloading = false;

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate(float step) override;

    void LoadScene_Start();
    void LoadScene_Game();
    engine::Routine LoadScene(std::string nextscene);
    engine::Routine LoadData();

    // "Start_" / "Game_" + the current theme.
    static std::string StartSceneName();
    static std::string GameSceneName();

private:
    void ShowProgress();
    void SetPercent();
    engine::LifeWeak labelLife_, barLife_;
    bool duplicate_ = false;
};

}  // namespace state
