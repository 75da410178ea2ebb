#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/GameScene.h"
#include "scenes/LoaderScene.h"
#include "ui/PanelScript.h"
#if __has_include("scenes/DemoScene.h")
#include "scenes/DemoScene.h"
#endif

namespace scenes {

std::string RegisterAll(engine::Engine& engine) {
#if __has_include("scenes/DemoScene.h")
    engine.RegisterScene("Demo", [](engine::Node& root) { BuildDemoScene(root); });
#else
    engine.RegisterScene("Demo", [](engine::Node&) {});
#endif
    RegisterStateScenes(engine);
    RegisterGameScenes(engine);
    ui::RegisterPanelScript();
    return kLoaderScene;
}

}  // namespace scenes
