// Build step "manifests": the two JSON documents of the content server and
// the cross-promotion folder (filled by the step "promo").
#include <filesystem>
#include <nlohmann/json.hpp>

#include "Registry.h"
#include "common/Files.h"
#include "levels/ContentPaths.h"

namespace tools {
namespace {

int BuildManifests(const BuildContext& ctx) {
    ContentPaths paths(ctx.out);
    nlohmann::ordered_json level = {
        {"LevelUpdate",
         {{"Main", {{"FileName", "Main.txt"}, {"LevelDownload", 10}}},
          {"Special", {{"FileName", "Special.txt"}, {"LevelDownload", 10}}}}}};
    WriteFile(paths.LevelManifest(), level.dump(2) + "\n");
    // The update prompt ships with one rule that matches no version (an empty
    // version list never equals a version code), so no player is prompted.
    nlohmann::ordered_json prompt = {
        {"Update",
         {{"Type", nlohmann::ordered_json::array({{{"RemindTimes", 0}, {"Country", ""}, {"RemindVersion", ""}}})},
          {"NewAppID", "com.quibbly.spotdifference"}}}};
    WriteFile(paths.PromptManifest(), prompt.dump(2) + "\n");
    std::filesystem::create_directories(paths.CrossPromote());
    return 0;
}

RegisterStep manifestsStep("manifests", 30, BuildManifests);

}  // namespace
}  // namespace tools
