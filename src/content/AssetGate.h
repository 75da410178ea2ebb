#pragma once
// The asset gate: the test every action that starts a main or special level
// makes first. When the level's files are neither built in nor complete in the
// cache, it places the waiting page, starts the downloads and hands the action
// itself to the page as the callback, so the action runs again from the top
// once the files are there.
#include "content/AssetsLoadingPage.h"

namespace content {

class AssetGate {
public:
    // True when the action may go on at once. `rerun` is the action itself.
    static bool CheckMainLevel(int level, OnAssetsLoadSuccess rerun);
    static bool CheckSpecialLevel(int slevel, OnAssetsLoadSuccess rerun);
};

}  // namespace content
