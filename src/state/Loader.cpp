/*
 * Runs the loading screen while the next scene loads with its activation held back. OnCreate
 * starts two routines: LoadScene keeps the pending operation in async, and LoadData advances p and
 * finally sets allowActivation on that operation. OnFixedUpdate keeps openadloading current, which
 * LoadData reads to decide whether to hold at 99 %.
 */
#include "state/Loader.h"

#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "state/GameCommon.h"
#include "state/GameData.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "state/ProgressImg.h"
#include "state/StateLinks.h"

namespace state {
namespace {
// Any theme value other than 1 gives "_0".
std::string ThemeSuffix() { return GameSettings::GetUITheme() == 1 ? "_1" : "_0"; }
}  // namespace

std::string Loader::StartSceneName() { return "Start" + ThemeSuffix(); }
std::string Loader::GameSceneName() { return "Game" + ThemeSuffix(); }

void Loader::OnCreate() {
    // A further Loader removes itself before it starts a load, and duplicate_ keeps its OnStart
    // from reporting the game start again.
    if (single && single != this) {
        duplicate_ = true;
        engine::Node::Destroy(node());
        return;
    }
    ClaimSingle(this);
    node()->engine()->DontDestroyOnLoad(node());
    // This node outlives the scene its widgets may belong to, so their life tokens are checked
    // before the raw pointers are used.
    if (loadProgress) labelLife_ = loadProgress->life();
    if (fillbar) barLife_ = fillbar->life();

    // The first theme is chosen before any scene name is built.
    if (GameData::isNewPlayer()) GameSettings::SetDefaultUI();
    if (MPlayerPrefs::HasKey("Install Version")) LoadScene_Start();
    else LoadScene_Game();
    StartRoutine(LoadData());
}

void Loader::OnStart() {
    if (!duplicate_) analytics::FlurryMsg::Report_GameStart();
}

void Loader::LoadScene_Start() { StartRoutine(LoadScene(StartSceneName())); }

void Loader::LoadScene_Game() {
    engine::Log("Loading gamescene");
    StartRoutine(LoadScene(GameSceneName()));
}

engine::Routine Loader::LoadScene(std::string nextscene) {
    co_await engine::EndOfFrame();
    auto op = node()->engine()->LoadSceneAsync(nextscene);
    op->allowActivation = false;
    async = op;
    while (op->progress < 0.9f && !op->isDone) co_await engine::NextFrame();
}

void Loader::OnFixedUpdate(float step) {
    loadtime += step;
    // With no advert manager OpenAdFinished is false, so from level 6 on the wait ends only when
    // loadtime reaches 5.
    openadloading = GameCommon::level() >= kOpenAdLevel && !links::OpenAdFinished() && loadtime < kOpenAdWait;
}

void Loader::ShowProgress() {
    if (fillbar && !barLife_.expired()) fillbar->UpdateProgress(p);
}

void Loader::SetPercent() {
    if (loadProgress && !labelLife_.expired()) loadProgress->text = std::to_string(static_cast<int>(p * 100));
}

engine::Routine Loader::LoadData() {
    engine::Engine* engine = node()->engine();
    engine::Log("LoadData");
    co_await engine::NextFrame();
    // Half speed: p takes about 1.5 s to reach 0.75, however far the scene load has got.
    for (float limit : {0.6f, 0.75f}) {
        while (p < limit) {
            p += engine->time.deltaTime * 0.5f;
            ShowProgress();
            SetPercent();
            co_await engine::NextFrame();
        }
    }
    // The label stays at its last value (about 75) from here on.
    while (true) {
        p += engine->time.deltaTime;
        // The clamped p equals 0.99f and so fails the > test below; once the flag clears, the next
        // step carries it past and ends the loop.
        if (p > 0.99f && openadloading) p = 0.99f;
        ShowProgress();
        co_await engine::NextFrame();
        if (!openadloading && p > 0.99f) break;
    }
    p = 1;
    ShowProgress();
    links::ShowOpenAd();
    if (async) async->allowActivation = true;
}

}  // namespace state
