/*
 * Adds whichever delivery objects are still absent under the engine's persistent root, and does
 * nothing while no engine is running.
 */
#include "content/DeliveryServices.h"

#include "content/AssetsDownload.h"
#include "content/GetUpdateJson.h"
#include "engine/Engine.h"
#include "presentation/CutAnim.h"

namespace content {

void EnsureDeliveryServices() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    if (!AssetsDownload::single) e->persistentRoot().AddChild("AssetsDownload")->AddComponent<AssetsDownload>();
    // Found by node name, so renaming the node here means changing the search too.
    if (!e->persistentRoot().FindDeep("GetUpdateJson"))
        e->persistentRoot().AddChild("GetUpdateJson")->AddComponent<GetUpdateJson>();
    presentation::EnsureSceneTransition();
}

}  // namespace content
