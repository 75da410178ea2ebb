// The real binary, headless, for a returning player in each look: the loader's
// logo entrance, the menu's decorative loops and the play screen's pulsing
// zoom reset are present and running in the scenes that hold them, and each
// scene's loops are gone once the player has left it (menu -> play -> menu).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Case {
    const char* name;
    int theme;
    int uiGroup;  // TestUIChange: 0 Default, 2 InteractChange
    const char* start;
    const char* game;
    std::set<std::string> menuLoops;
};

const Case kCases[] = {
    {"Starlight", 0, 0, "Start_0", "Game_0", {"starAnim", "CloudAnim", "Meteor", "starline", "EyeAnim"}},
    {"Flower", 1, 0, "Start_1", "Game_1", {"CloudAnim", "FlyAnim", "FrameAnim", "EyeAnim"}},
    {"FlowerInteractChange", 1, 2, "Start_1", "Game_2", {"CloudAnim", "FlyAnim", "FrameAnim", "EyeAnim"}},
};

// Menu, play, and back to the menu by the pause panel's home button; "@"
// stands for the dump folder.
const char* kScript = R"(pref "Show Guide First" int 1
wait 0.1
dump @loader_early.json
wait 0.8
dump @loader_late.json
wait 4
dump @start_a.json
wait 1.7
dump @start_b.json
press PlayButton
wait 3
dump @game_a.json
wait 0.5
dump @game_b.json
wait 0.3
dump @game_c.json
key escape
wait 0.6
press PausePanel/Home
wait 4
dump @home.json
quit
)";

std::string WithFolder(std::string script, const fs::path& dir) {
    for (size_t at; (at = script.find('@')) != std::string::npos;) script.replace(at, 1, dir.string() + "/");
    return script;
}

std::set<std::string> Types(const json& dump) {
    std::set<std::string> out;
    for (auto& row : dump["decorations"]) out.insert(row["type"].get<std::string>());
    return out;
}

// Every loop in the dump is live and running.
void ExpectRunning(const json& dump, const std::string& where) {
    for (auto& row : dump["decorations"]) {
        if (row["type"] == "LogoAnim") continue;  // a one-off entrance
        EXPECT_TRUE(row["active"].get<bool>()) << where << " " << row;
        EXPECT_TRUE(row["running"].get<bool>()) << where << " " << row;
    }
}

const json* Find(const json& dump, const std::string& type) {
    for (auto& row : dump["decorations"])
        if (row["type"] == type) return &row;
    return nullptr;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Decorations : public ::testing::TestWithParam<Case> {};

TEST_P(Decorations, EachSceneRunsItsLoopsAndLeavesThemBehind) {
    const Case& c = GetParam();
    testkit::TempDir work(std::string("decorations_") + c.name);
    fs::path assets = testkit::SharedSmallTree() / "assets";
    fs::path data = work.path() / "data";
    auto run = [&](const std::string& script) {
        fs::path file = work.path() / "script.txt";
        std::ofstream(file) << script;
        auto r = testkit::Run({std::string(QUIBBLY_BINARY_DIR) + "/quibbly", "--headless", "--data-dir", data.string(),
                               "--assets", assets.string(), "--set", "connectivity_probe_url=", "--script",
                               file.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    };
    // The first start makes a returning player of the look; the second opens the menu.
    run("wait 2\npref UITheme int " + std::to_string(c.theme) + "\npref TestUIChange int " + std::to_string(c.uiGroup) +
        "\nquit\n");
    run(WithFolder(kScript, work.path()));
    std::map<std::string, json> d;
    for (const char* name : {"loader_early", "loader_late", "start_a", "start_b", "game_a", "game_b", "game_c", "home"}) {
        std::ifstream in(work.path() / (std::string(name) + ".json"));
        ASSERT_TRUE(in) << name;
        d[name] = json::parse(in);
    }

    // The loader: the logo rises 160 units into place and the loading group fades in.
    ASSERT_EQ(d["loader_early"]["scene"], "Loader");
    const json* early = Find(d["loader_early"], "LogoAnim");
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE((*early)["running"].get<bool>());
    EXPECT_LT((*early)["y"].get<double>(), 160);
    EXPECT_LT((*early)["alpha"].get<double>(), 1);
    if (const json* late = Find(d["loader_late"], "LogoAnim")) {
        EXPECT_DOUBLE_EQ((*late)["y"].get<double>(), 160);
        EXPECT_DOUBLE_EQ((*late)["alpha"].get<double>(), 1);
    }

    // The menu holds exactly its theme's loops, all running.
    ASSERT_EQ(d["start_a"]["scene"], c.start);
    EXPECT_EQ(Types(d["start_a"]), c.menuLoops);
    ExpectRunning(d["start_a"], "start");
    // The clouds drift and the eye and butterflies show their own frames.
    EXPECT_NE((*Find(d["start_a"], "CloudAnim"))["clouds"], (*Find(d["start_b"], "CloudAnim"))["clouds"]);
    EXPECT_NE((*Find(d["start_a"], "EyeAnim"))["sprite"].get<std::string>().find("/eye_"), std::string::npos);
    if (const json* line = Find(d["start_a"], "starline")) {
        EXPECT_DOUBLE_EQ((*line)["fill"].get<double>(), 1);
        EXPECT_DOUBLE_EQ((*line)["alpha"].get<double>(), 1);
    }

    // Play: the menu's loops are gone; the zoom reset's pulse runs.
    ASSERT_EQ(d["game_a"]["scene"], c.game);
    EXPECT_EQ(Types(d["game_a"]), std::set<std::string>{"RemindAnim"});
    ExpectRunning(d["game_a"], "game");
    // Its pulse goes up and down: two gaps, as a single one can land on equal scales.
    json scales = {(*Find(d["game_a"], "RemindAnim"))["scale"], (*Find(d["game_b"], "RemindAnim"))["scale"],
                   (*Find(d["game_c"], "RemindAnim"))["scale"]};
    EXPECT_TRUE(scales[0] != scales[1] || scales[0] != scales[2]) << scales;

    // Back on the menu: the play screen's pulse is gone, the menu's loops run anew.
    std::string home = c.uiGroup == 2 ? "Start_2" : c.start;
    ASSERT_EQ(d["home"]["scene"], home);
    EXPECT_EQ(Types(d["home"]), c.menuLoops);
    ExpectRunning(d["home"], "home");
}

INSTANTIATE_TEST_SUITE_P(Looks, Decorations, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
