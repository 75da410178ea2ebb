// Build step "levels": every level picture pair, its configuration, the
// picture and album lists, built-in ciphered copies and the server tree.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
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

// What the build report keeps of each level.
struct Made {
    double ramp = 0, difficulty = 0, shortSide = 0;
    int items = 0;
    std::vector<double> sides;  // short side of every region
    std::string changes;
};

Made WriteLevel(const BuildContext& ctx, const PlannedLevel& l) {
    LevelPictures pics = MakeLevel(l.recipe);
    Made made{l.recipe.ramp, pics.difficulty, 1e9, pics.items, {}, ""};
    for (std::size_t i = 0; i < pics.regions.size(); ++i) {
        double side = std::min(pics.regions[i].w, pics.regions[i].h);
        made.sides.push_back(side);
        made.shortSide = std::min(made.shortSide, side);
        made.changes += (i ? "+" : "") + pics.changes[i];
    }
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
    return made;
}

// OUT/report/levels.csv: one line per level in list order with its place on
// the ramp and its difficulty figure; summary.txt: the region sizes and the
// figure's climb.
void WriteReport(const BuildContext& ctx, const Plan& plan, const std::map<std::string, Made>& made) {
    std::ostringstream csv, sum;
    csv << "list,position,id,ramp,difficulty,items,short_side_px,changes\n";
    std::vector<double> sides;
    auto line = [&](const std::string& list, std::size_t pos, const std::string& id) {
        auto it = made.find(id);
        if (it == made.end()) return;
        const Made& m = it->second;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s,%zu,%s,%.3f,%.1f,%d,%.1f,", list.c_str(), pos, id.c_str(), m.ramp, m.difficulty,
                      m.items, m.shortSide);
        csv << buf << m.changes << "\n";
    };
    for (std::size_t i = 0; i < plan.main.size(); ++i) line("main", i + 1, plan.main[i]);
    for (std::size_t i = 0; i < plan.main2.size(); ++i)
        if (plan.main2[i] != plan.main[i]) line("main2", i + 1, plan.main2[i]);
    for (std::size_t i = 0; i < plan.special.size(); ++i) line("special", i + 1, plan.special[i]);
    for (const auto& [category, names] : plan.albums)
        for (std::size_t i = 0; i < names.size(); ++i) line(category, i + 1, names[i]);
    for (const auto& [id, m] : made) sides.insert(sides.end(), m.sides.begin(), m.sides.end());
    std::sort(sides.begin(), sides.end());
    if (!sides.empty()) {
        long under64 = std::count_if(sides.begin(), sides.end(), [](double s) { return s < 64; });
        char buf[200];
        std::snprintf(buf, sizeof buf, "regions %zu, short side min %.1f median %.1f max %.1f px, under 64 px %ld\n",
                      sides.size(), sides.front(), sides[sides.size() / 2], sides.back(), under64);
        sum << buf;
    }
    // The figure of the main levels, a tenth of the run at a time.
    std::size_t n = plan.main.size(), band = std::max<std::size_t>(1, n / 10);
    for (std::size_t b = 0; b < n; b += band) {
        double total = 0, lo = 1e9, hi = -1e9;
        std::size_t k = 0;
        for (std::size_t i = b; i < std::min(n, b + band); ++i) {
            auto it = made.find(plan.main[i]);
            if (it == made.end()) continue;
            total += it->second.difficulty;
            lo = std::min(lo, it->second.difficulty);
            hi = std::max(hi, it->second.difficulty);
            ++k;
        }
        if (!k) continue;
        char buf[160];
        std::snprintf(buf, sizeof buf, "main %zu-%zu: difficulty mean %.1f (%.1f to %.1f)\n", b + 1, std::min(n, b + band),
                      total / k, lo, hi);
        sum << buf;
    }
    // Each album climbs from its first picture to its last.
    for (const auto& [category, names] : plan.albums) {
        std::string row = category + ":";
        for (const auto& id : names) {
            auto it = made.find(id);
            char buf[16];
            std::snprintf(buf, sizeof buf, " %.0f", it == made.end() ? 0.0 : it->second.difficulty);
            row += buf;
        }
        sum << row << "\n";
    }
    WriteFile(ctx.out / "report" / "levels.csv", csv.str());
    WriteFile(ctx.out / "report" / "summary.txt", sum.str());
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
    std::map<std::string, Made> made;
    std::size_t failed = ParallelFor(plan.levels.size(), [&](std::size_t i) {
        Made m = WriteLevel(ctx, plan.levels[i]);
        {
            std::lock_guard<std::mutex> lock(printLock);
            made[plan.levels[i].recipe.id] = std::move(m);
        }
        int n = ++done;
        if (n % 50 == 0) {
            std::lock_guard<std::mutex> lock(printLock);
            std::fprintf(stderr, "content: %d of %zu levels\n", n, plan.levels.size());
        }
    });
    if (failed) return 1;
    WriteReport(ctx, plan, made);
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
