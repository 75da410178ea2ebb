// The real binary, headless, in both looks: the runs resize the window through
// every device shape and a landscape desktop window on the start screen, its
// settings with their theme and language lists, daily tasks, how to play and
// shop, the play screen and its pause, skip, success, rating and time-out
// panels, and, for a player past level 30, the album categories, a picture
// grid and an album picture in play; each screen's layout must hold its
// clickable nodes and main parts inside the screen without one covering
// another. A second test plays at 4:3 and taps a difference.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Shape {
    const char* name;
    int w, h;
};

const Shape kShapes[] = {{"3x4", 768, 1024},  {"10x16", 600, 960},  {"9x16", 540, 960},
                         {"9x19_5", 540, 1170}, {"9x21", 540, 1260}, {"landscape", 1280, 720}};

// The screens: for a panel, the node under which its own parts lie ("" for a
// whole scene), and a part that shows the screen is the one meant.
struct Screen {
    const char* name;
    const char* root;
    const char* shows;
};

std::string ShapeSteps(const std::string& screen, const fs::path& dir) {
    std::string s;
    for (const Shape& shape : kShapes)
        s += "window " + std::to_string(shape.w) + " " + std::to_string(shape.h) + "\nwait 0.4\ndump " +
             (dir / (screen + "_" + shape.name + ".json")).string() + "\n";
    return s;
}

fs::path Binary() { return fs::path(QUIBBLY_BINARY_DIR) / "quibbly"; }

void RunGame(const fs::path& work, const std::string& script, std::vector<std::string> extra = {}) {
    fs::path file = work / "script.txt";
    std::ofstream(file) << script;
    fs::path assets = testkit::SharedSmallTree() / "assets";
    std::vector<std::string> argv{Binary().string(), "--headless", "--data-dir", (work / "data").string(), "--assets",
                                  assets.string(), "--set", "connectivity_probe_url=", "--set", "ad_instant=1",
                                  "--script", file.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    auto r = testkit::Run(argv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

json Load(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return json();
    return json::parse(in);
}

bool Within(const std::string& path, const std::string& root) {
    return root.empty() || path == root || path.rfind(root + "/", 0) == 0;
}

bool Ancestor(const std::string& a, const std::string& b) { return b.rfind(a + "/", 0) == 0; }

// Rects closer than half a pixel count as touching, not overlapping.
bool Overlap(const json& a, const json& b) {
    const double e = 0.5;
    return a[0].get<double>() + a[2].get<double>() > b[0].get<double>() + e &&
           b[0].get<double>() + b[2].get<double>() > a[0].get<double>() + e &&
           a[1].get<double>() + a[3].get<double>() > b[1].get<double>() + e &&
           b[1].get<double>() + b[3].get<double>() > a[1].get<double>() + e;
}

void CheckLayout(const json& dump, const Shape& shape, const Screen& screen, const std::string& where) {
    ASSERT_TRUE(dump.contains("layout")) << where;
    const json& layout = dump["layout"];
    ASSERT_EQ(layout["screen"], json({shape.w, shape.h})) << where;
    EXPECT_TRUE(layout["rects"].contains(screen.shows)) << where << " " << screen.shows;
    // The canvas is the design canvas: 1920 high or 1080 wide, never wider than 3:4.
    double cw = layout["canvas"][0], ch = layout["canvas"][1];
    EXPECT_TRUE(std::abs(ch - 1920) < 1 || std::abs(cw - 1080) < 1) << where << " " << layout["canvas"];
    EXPECT_LE(cw / ch, 0.75 + 1e-3) << where;

    std::vector<std::pair<std::string, json>> parts;
    for (auto& [path, rect] : layout["rects"].items())
        if (Within(path, screen.root) && rect[2].get<double>() > 0 && rect[3].get<double>() > 0)
            parts.emplace_back(path, rect);
    ASSERT_GE(parts.size(), 2u) << where << " " << layout;
    for (auto& [path, r] : parts) {
        EXPECT_GE(r[0].get<double>(), -0.5) << where << " " << path << " " << r;
        EXPECT_GE(r[1].get<double>(), -0.5) << where << " " << path << " " << r;
        EXPECT_LE(r[0].get<double>() + r[2].get<double>(), shape.w + 0.5) << where << " " << path << " " << r;
        EXPECT_LE(r[1].get<double>() + r[3].get<double>(), shape.h + 0.5) << where << " " << path << " " << r;
    }
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const auto& [a, ra] = parts[i];
            const auto& [b, rb] = parts[j];
            if (a == screen.root || b == screen.root || Ancestor(a, b) || Ancestor(b, a)) continue;
            EXPECT_FALSE(Overlap(ra, rb)) << where << ": " << a << " " << ra << " covers " << b << " " << rb;
        }
}

class ScreenShapes : public ::testing::TestWithParam<int> {};

TEST_P(ScreenShapes, EveryScreenFitsEveryShape) {
    int theme = GetParam();
    testkit::TempDir work("shapes_" + std::to_string(theme));
    // A returning player of the look, past the first level's guide.
    RunGame(work.path(), "wait 2\npref UITheme int " + std::to_string(theme) + "\npref Level int 3\nquit\n");
    const fs::path& d = work.path();
    // Level 3 won leads to level 4, where the rating panel asks first.
    std::string script = "pref TimeoutGuide int 1\nwait 5\n" + ShapeSteps("start", d) +
                         "press Top/SettingButton\nwait 1\n" + ShapeSteps("settings", d) +
                         "press SettingPanel/Content/Theme\nwait 1\n" + ShapeSteps("theme", d) +
                         "press ThemePanel/Close\nwait 1\npress SettingPanel/Content/Language\nwait 1\n" +
                         ShapeSteps("language", d) + "press ToggleGroupManager/Close\nwait 1\n" +
                         "press SettingPanel/Close\nwait 1\npress DailyTaskBtn\nwait 1\n" + ShapeSteps("tasks", d) +
                         "press DailyTask/Panel/Close\nwait 1\npress HelpButton\nwait 1\n" + ShapeSteps("howto", d) +
                         "press GuidePanel/OK\nwait 1\npress ShopButton\nwait 1\n" + ShapeSteps("shop", d) +
                         "key escape\nwait 1\npress PlayButton\nwait 3\n" + ShapeSteps("game", d) +
                         "key escape\nwait 1\n" + ShapeSteps("pause", d) + "key escape\nwait 1\n" +
                         "press Bottom/Items/SkipItem\nwait 1\n" + ShapeSteps("skip", d) + "press SkipPanel/Close\nwait 1\n" +
                         "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n" +
                         ShapeSteps("success", d) + "press SuccessPanel/Card/Continue\nwait 2\n" + ShapeSteps("rate", d) +
                         "press RatePanel/Card/Later\nwait 1\nwait 91\n" + ShapeSteps("timeout", d) +
                         "pref Level int 31\nquit\n";
    RunGame(d, script);
    // Past level 30: the album categories, a picture grid and its first picture in play.
    RunGame(d, "wait 8\nadvert close\nwait 0.5\npress AlbumButton\nwait 0.5\n" + ShapeSteps("albums", d) +
                   "press AlbumPanel/Categories/Pet/Card\nwait 0.5\n" + ShapeSteps("albumgrid", d) +
                   "albumthumb 1\nwait 2\n" + ShapeSteps("albumplay", d) + "quit\n");

    const Screen screens[] = {{"start", "", "PlayButton"},
                              {"settings", "SettingPanel", "SettingPanel/Content/Theme"},
                              {"theme", "ThemePanel", "ThemePanel/OK"},
                              {"language", "ToggleGroupManager", "ToggleGroupManager/OK"},
                              {"tasks", "DailyTask/Panel", "DailyTask/Panel/Close"},
                              {"howto", "GuidePanel", "GuidePanel/OK"},
                              {"shop", "ShopPanel", "ShopPanel/Close"},
                              {"game", "", "Bottom/Items/SkipItem"},
                              {"pause", "PausePanel", "PausePanel/Home"},
                              {"skip", "SkipPanel", "SkipPanel/Yes"},
                              {"success", "SuccessPanel", "SuccessPanel/Card/Continue"},
                              {"rate", "RatePanel", "RatePanel/Card/Stars/Star5"},
                              {"timeout", "TimeoutPanel", "TimeoutPanel/Restart"},
                              {"albums", "AlbumPanel", "AlbumPanel/Categories/Pet/Card"},
                              {"albumgrid", "AlbumPanel", "AlbumPanel/Pictures/Scroll/Content/cell_1/Frame"},
                              {"albumplay", "", "Top/AlbumBack"}};
    for (const Screen& screen : screens)
        for (const Shape& shape : kShapes) {
            std::string name = std::string(screen.name) + "_" + shape.name;
            json dump = Load(d / (name + ".json"));
            ASSERT_FALSE(dump.is_null()) << name;
            CheckLayout(dump, shape, screen, "theme " + std::to_string(theme) + " " + name);
        }
    // The play screen holds its top bar, both pictures and the item bar at every shape.
    for (const Shape& shape : kShapes) {
        json rects = Load(d / (std::string("game_") + shape.name + ".json"))["layout"]["rects"];
        for (const char* part : {"Top/LevelText", "Timeline", "FoundCounter", "Pictures/Picture1", "Pictures/Picture2",
                                 "Bottom/Items/HintItem"})
            EXPECT_TRUE(rects.contains(part)) << shape.name << " " << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ScreenShapes, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Starlight" : "Flower"; });

// At 4:3 a tap on a difference of the second picture finds it, and the item
// bar takes none of the taps meant for the picture.
TEST(ScreenShapesPlay, TapdiffFindsItsDifferenceAt4x3) {
    testkit::TempDir work("shapes_tap");
    const fs::path& d = work.path();
    std::vector<std::string> size{"--set", "window_width=768", "--set", "window_height=1024"};
    RunGame(d, "wait 2\npref Level int 3\nquit\n", size);
    RunGame(d, "wait 5\npress PlayButton\nwait 3\ndump " + (d / "before.json").string() + "\ntapdiff 3 2\nwait 1\ndump " +
               (d / "after.json").string() + "\nquit\n",
        size);
    json before = Load(d / "before.json"), after = Load(d / "after.json");
    ASSERT_FALSE(after.is_null());
    ASSERT_EQ(after["layout"]["screen"], json({768, 1024}));
    bool found = false;
    for (auto& diff : after["play"]["differences"])
        if (diff["index"] == 3) found = diff["found"].get<bool>();
    EXPECT_TRUE(found) << after["play"];
    EXPECT_EQ(after["prefs"]["HintItem_FreeCount"], before["prefs"]["HintItem_FreeCount"]);
}

}  // namespace
