// Build step "settings": the game reads its settings next to its assets.
#include <filesystem>

#include "Registry.h"
#include "common/Files.h"

namespace tools {
namespace {

int CopySettings(const BuildContext& ctx) {
    WriteFile(ctx.assets() / "settings.json", ReadFile(ctx.settings));
    return 0;
}

RegisterStep settingsStep("settings", 90, CopySettings);

}  // namespace
}  // namespace tools
