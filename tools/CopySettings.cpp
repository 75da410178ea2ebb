// Build step "settings": the game reads its settings and its fonts manifest
// next to its assets.
#include <cstdio>
#include <filesystem>

#include "Registry.h"
#include "common/Files.h"

namespace tools {
namespace {

int CopySettings(const BuildContext& ctx) {
    WriteFile(ctx.assets() / "settings.json", ReadFile(ctx.settings));
    // The fonts manifest sits beside the settings file in the source tree.
    std::filesystem::path fonts = ctx.settings.parent_path() / "fonts.json";
    if (!std::filesystem::exists(fonts)) {
        std::fprintf(stderr, "content: no fonts manifest at %s\n", fonts.string().c_str());
        return 1;
    }
    WriteFile(ctx.assets() / "fonts.json", ReadFile(fonts));
    return 0;
}

RegisterStep settingsStep("settings", 90, CopySettings);

}  // namespace
}  // namespace tools
