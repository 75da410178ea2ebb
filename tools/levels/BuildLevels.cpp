// Build step "levels": every level picture pair, its configuration, the
// picture and album lists, built-in ciphered copies and the server tree.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "Registry.h"
#include "common/Files.h"
#include "common/Image.h"
#include "common/ThreadPool.h"
#include "levels/Catalogue.h"
#include "levels/Cipher.h"
#include "levels/ContentPaths.h"
#include "levels/EndCover.h"
#include "state/LevelFormat.h"

namespace tools {
namespace {

// Level pictures are flat illustrations: lossless keeps the two pictures equal
// to the pixel outside the regions at a size close to a high-quality lossy file.
const WebpOptions kLevelWebp{true, 30, 2};
const WebpOptions kThumbWebp{false, 82, 4};
const WebpOptions kCoverWebp{false, 92, 4};
constexpr int kThumbWidth = 460, kThumbHeight = 307;

void WriteLevel(const BuildContext& ctx, const PlannedLevel& l) {
    LevelPictures pics = MakeLevel(l.recipe);
    std::string first = EncodeWebp(pics.first, kLevelWebp);
    std::string second = EncodeWebp(pics.second, kLevelWebp);
    std::string config = state::WriteLevelConfig(pics.Rows());
    const std::string& id = l.recipe.id;
    ContentPaths paths(ctx.out);
    WriteFile(paths.ServerPicture(id), first);
    WriteFile(paths.ServerPicture(id + "-Modified"), second);
    WriteFile(paths.ServerConfig(id), config);
    if (l.builtIn) {
        WriteFile(paths.BuiltInPicture(id), first);
        WriteFile(paths.BuiltInPicture(id + "-Modified"), second);
        WriteFile(paths.BuiltInResource("LevelData/pos/" + id), CipherForBuiltIn(config, ctx.seed, "LevelData/pos/" + id));
    }
    if (l.thumbnail)
        WriteFile(paths.BuiltInPicture(id + "-Thumbnail"), EncodeWebp(Scaled(pics.first, kThumbWidth, kThumbHeight), kThumbWebp));
}

void WriteList(const BuildContext& ctx, const std::string& serverName, const std::string& resource,
               const std::vector<std::string>& ids) {
    ContentPaths paths(ctx.out);
    std::string text = state::WritePictureList(ids);
    if (!serverName.empty()) WriteFile(paths.ServerList(serverName), text);
    if (!resource.empty()) WriteFile(paths.BuiltInResource(resource), CipherForBuiltIn(text, ctx.seed, resource));
}

int BuildLevels(const BuildContext& ctx) {
    Plan plan = MakePlan(ctx.seed, ctx.small);
    // Ten-difference levels take longest: start them first so no worker is
    // left with one at the end.
    std::stable_sort(plan.levels.begin(), plan.levels.end(),
                     [](const PlannedLevel& a, const PlannedLevel& b) { return a.recipe.differences > b.recipe.differences; });
    std::atomic<int> done{0};
    std::mutex printLock;
    std::size_t failed = ParallelFor(plan.levels.size(), [&](std::size_t i) {
        WriteLevel(ctx, plan.levels[i]);
        int n = ++done;
        if (n % 50 == 0) {
            std::lock_guard<std::mutex> lock(printLock);
            std::fprintf(stderr, "content: %d of %zu levels\n", n, plan.levels.size());
        }
    });
    if (failed) return 1;
    WriteList(ctx, "Main.txt", "PictureList", plan.main);
    WriteList(ctx, "Main2.txt", "", plan.main2);
    WriteList(ctx, "Special.txt", "Special", plan.special);
    // Pictures new since the built-in run: every main level after the last built-in one.
    std::vector<std::string> fresh;
    for (std::size_t i = kBuiltInMain; i < plan.main.size(); ++i) fresh.push_back(plan.main[i]);
    WriteList(ctx, "", "NewPictureList", fresh);
    for (const auto& [category, names] : plan.albums) WriteList(ctx, "", category, names);
    ContentPaths paths(ctx.out);
    for (const char* cover : {"231a", "231b"})
        WriteFile(paths.BuiltInPicture(cover), EncodeWebp(DrawEndCover(cover, ctx.seed), kCoverWebp));
    return 0;
}

RegisterStep levelsStep("levels", 10, BuildLevels);

}  // namespace
}  // namespace tools
