#include "scenes/LoaderScene.h"

#include "analytics/FireBaseInit.h"
#include "analytics/FlurryMsg.h"
#include "analytics/FlurryNetwork.h"
#include "analytics/ServiceClients.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Script.h"
#include "engine/UI.h"
#include "scenes/StartScene.h"
#include "state/BackgroundListener.h"
#include "state/GameData.h"
#include "state/Loader.h"
#include "state/ProgressImg.h"
#include "state/StateLinks.h"

namespace scenes {
namespace {

// What the store holds, without creating keys as the counters' first reads do.
int IntOr(const char* key, int fallback) {
    auto& store = engine::PreferenceStore::Default();
    return store.HasKey(key) ? store.GetInt(key) : fallback;
}

void DumpState(nlohmann::json& j) {
    auto& store = engine::PreferenceStore::Default();
    j["level"] = IntOr("Level", 1);
    j["specialLevel"] = IntOr("SpecialLevel", 1);
    j["coins"] = store.HasKey("Total Coin") ? nlohmann::json(store.GetInt("Total Coin")) : nlohmann::json(nullptr);
    j["theme"] = IntOr("UITheme", 0);
    j["language"] = store.GetString("Language");
    j["analytics"] = analytics::SentEvents();
}

}  // namespace

void BuildLoaderScene(engine::Node& root) {
    engine::Node* canvas = root.AddChild("Canvas");
    canvas->tag = "maincanvas";
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();

    engine::Node* bg = canvas->AddChild("Background");
    bg->Stretch();
    bg->AddComponent<engine::Image>()->color = engine::Color(0.10f, 0.12f, 0.22f, 1);

    engine::Node* spinner = canvas->AddChild("Spinner");
    spinner->sizeDelta = {140, 140};
    spinner->localPosition = {0, -420, 0};
    auto* spinImage = spinner->AddComponent<engine::Image>();
    spinImage->color = engine::Color(1, 0.85f, 0.3f, 1);
    spinImage->raycastTarget = false;
    auto* bar = spinner->AddComponent<state::ProgressImg>();

    engine::Node* label = canvas->AddChild("LoadProgress");
    label->sizeDelta = {400, 80};
    label->localPosition = {0, -560, 0};
    auto* text = label->AddComponent<engine::Text>();
    text->text = std::to_string(0);
    text->fontSize = 48;

    // One object that runs from the start of the app and lives for the run.
    engine::Node* services = root.AddChild("Loader");
    services->AddComponent<analytics::FlurryMsg>();
    services->AddComponent<analytics::FireBaseInit>();
    services->AddComponent<state::BackgroundListener>();
    services->AddComponent<state::GameData>();
    services->AddComponent<analytics::FlurryNetwork>();
    auto* loader = services->AddComponent<state::Loader>();
    loader->loadProgress = text;
    loader->fillbar = bar;
    state::links::EnsurePersistentServices();
}

void RegisterStateScenes(engine::Engine& engine) {
    engine::ScriptRunner::AddDumpProvider("state", DumpState);
    engine.RegisterScene(kLoaderScene, [](engine::Node& root) { BuildLoaderScene(root); });
    engine.RegisterScene("Start_0", [](engine::Node& root) { BuildStartScene(root, 0); });
    engine.RegisterScene("Start_1", [](engine::Node& root) { BuildStartScene(root, 1); });
    // The flower menu of the "InteractChange" UI group.
    engine.RegisterScene("Start_2", [](engine::Node& root) { BuildStartScene(root, 1); });
}

}  // namespace scenes
