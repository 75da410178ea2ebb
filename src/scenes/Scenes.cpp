/*
 * Fills the engine's scene table, adds the panel script and effects dump on the way, and tells the
 * caller which scene to begin with.
 */
#include "scenes/Scenes.h"

#include "effects/EffectsDump.h"
#include "engine/Engine.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/LoaderScene.h"
#include "ui/PanelScript.h"

namespace scenes {

std::string RegisterAll(engine::Engine& engine) {
    engine.RegisterScene("Demo", [](engine::Node& root) { BuildDemoScene(root); });
    RegisterStateScenes(engine);
    RegisterGameScenes(engine);
    ui::RegisterPanelScript();
    effects::AddEffectsDump();
    return kLoaderScene;
}

}  // namespace scenes
