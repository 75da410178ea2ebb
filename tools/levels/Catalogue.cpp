/*
 * Turns one seed into the full list of pictures to make, with names, themes, difficulty ramps and
 * flags for what goes into the game's assets. Main levels come first, then their replacements, the
 * special levels and the albums. Each list holds only ids, while the recipes gather in one vector
 * of levels. Theme choice shares a single generator, so changing a count or the order of the lists
 * changes the themes of whatever is planned later.
 */
#include "levels/Catalogue.h"

#include <cctype>
#include <cstdio>

#include "common/Rng.h"
#include "levels/Themes.h"

namespace tools {
namespace {

// The number goes through fmt and the theme follows: "level_%03d" with 7 and "sea" gives
// "level_007_sea".
std::string Name(const char* fmt, int n, const std::string& theme) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return std::string(buf) + "_" + theme;
}

// Themes in shuffled rounds, never the same theme twice in a row.
std::vector<std::string> ThemeRun(Rng& rng, std::size_t n, const std::vector<std::string>& pool) {
    std::vector<std::string> out;
    // The pool must not be empty, or this loop never ends.
    while (out.size() < n) {
        std::vector<std::string> round = pool;
        rng.Shuffle(round);
        // A round holds each pool entry once, so a repeat can only arise where two rounds meet.
        // Swapping the first and last entries removes it. With a pool of one theme, as for the
        // pets, the swap changes nothing and the theme simply repeats.
        if (!out.empty() && round.front() == out.back()) std::swap(round.front(), round.back());
        for (auto& t : round)
            if (out.size() < n) out.push_back(t);
    }
    return out;
}

}  // namespace

Plan MakePlan(std::uint64_t seed, bool small) {
    Plan plan;
    Rng rng(seed, "catalogue");
    const auto& themes = pict::ThemeNames();
    const int mainCount = small ? 4 : 300;
    const int specialCount = small ? 2 : 12;
    const int albumCount = small ? 2 : 12;

    auto mainThemes = ThemeRun(rng, static_cast<std::size_t>(mainCount), themes);
    for (int i = 1; i <= mainCount; ++i) {
        const std::string& theme = mainThemes[static_cast<std::size_t>(i - 1)];
        PlannedLevel l;
        l.recipe = {Name("level_%03d", i, theme), theme, 5, seed, false, MainRamp(i, mainCount)};
        l.builtIn = i <= kBuiltInMain;
        plan.main.push_back(l.recipe.id);
        plan.levels.push_back(l);
    }
    // The second main list renames a few pictures inside the built-in range,
    // two of them inside the last window before 150.
    plan.main2 = plan.main;
    std::vector<int> replaced = small ? std::vector<int>{2} : std::vector<int>{12, 77, 143, 147};
    // Positions count from 1 and must not exceed mainCount. The original stays in plan.levels, so
    // both pictures are made. The replacement leaves builtIn false and goes to the server only.
    for (int pos : replaced) {
        std::string old = plan.main[static_cast<std::size_t>(pos - 1)];
        std::string theme = themes[(static_cast<std::size_t>(pos) * 7) % themes.size()];
        // Steps on to the next theme when the computed one is already in the old name, so the
        // replacement shows something else.
        if (old.find("_" + theme) != std::string::npos) theme = themes[(static_cast<std::size_t>(pos) * 7 + 1) % themes.size()];
        PlannedLevel l;
        char buf[32];
        std::snprintf(buf, sizeof buf, "level_%03db_", pos);
        l.recipe = {buf + theme, theme, 5, seed, false, MainRamp(pos, mainCount)};
        plan.main2[static_cast<std::size_t>(pos - 1)] = l.recipe.id;
        plan.levels.push_back(l);
    }

    // Special levels: ten differences, so busy scenes only.
    std::vector<std::string> busy = {"meadow", "forest", "garden", "room", "toys", "party", "street", "sea",
                                     "farm", "winter", "beach", "sweets", "autumn", "camp", "kitchen"};
    auto specialThemes = ThemeRun(rng, static_cast<std::size_t>(specialCount), busy);
    for (int i = 1; i <= specialCount; ++i) {
        const std::string& theme = specialThemes[static_cast<std::size_t>(i - 1)];
        PlannedLevel l;
        l.recipe = {Name("special_%02d", i, theme), theme, 10, seed, false, SpecialRamp(i, mainCount)};
        l.builtIn = i <= kBuiltInSpecial;
        plan.special.push_back(l.recipe.id);
        plan.levels.push_back(l);
    }

    struct AlbumStyle {
        const char* category;
        std::vector<std::string> themes;
        bool flat;
    };
    std::vector<AlbumStyle> styles = {
        {"Pet", {"pets"}, false},
        {"Birthday", {"party"}, false},
        {"Nature", {"meadow", "forest", "beach", "sea", "winter", "farm", "garden", "autumn", "camp"}, false},
        {"Vector", {"street", "space", "meadow", "beach", "farm", "sea", "winter"}, true},
        {"Sweets", {"sweets"}, false},
    };
    for (const auto& style : styles) {
        std::string lower = style.category;
        // The cast matters because tolower is undefined for negative char values.
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        auto run = ThemeRun(rng, static_cast<std::size_t>(albumCount), style.themes);
        std::vector<std::string> names;
        for (int i = 1; i <= albumCount; ++i) {
            PlannedLevel l;
            char buf[48];
            std::snprintf(buf, sizeof buf, "%s_%02d", lower.c_str(), i);
            l.recipe = {buf, run[static_cast<std::size_t>(i - 1)], 5, seed, style.flat, AlbumRamp(i, albumCount)};
            l.builtIn = i <= kBuiltInAlbum;
            l.thumbnail = true;
            names.push_back(l.recipe.id);
            plan.levels.push_back(l);
        }
        plan.albums.emplace_back(style.category, names);
    }
    return plan;
}

}  // namespace tools
