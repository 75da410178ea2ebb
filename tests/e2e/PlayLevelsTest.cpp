// The real binary, headless, plays a fresh player from level 1 to level 4 by
// script (tests/e2e/play_levels_1_to_4.txt) on the built content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

// A missing file gives JSON null and a malformed one a discarded value, because exceptions are
// turned off. Neither is an object, so an is_object() check catches both.
nlohmann::json Read(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

// The temporary folder is the game's working directory, and its relative data folder does not
// exist before the run. That makes the player a fresh one at level 1.
class PlayLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_play_" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown also runs when SetUp skipped, and then dir is still empty. The error_code keeps
        // a failed removal from throwing.
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // The extra text goes to the shell unquoted, so it can hold several options.
    int Play(const std::string& extra = "") {
        std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                          (Built() / "assets").string() + "' --data-dir data --script '" +
                          (fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e/play_levels_1_to_4.txt").string() + "' " + extra +
                          " >quibbly.out 2>&1";
        int status = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code. An abnormal end becomes -1, which
        // cannot pass for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Dump(const std::string& name) { return Read(dir / (name + ".json")); }
    fs::path dir;
};

// Gives -1 for a key the player's store lacks, so a missing counter differs from one at 0. The
// dump must have a prefs member, as the const operator[] cannot add one.
int Pref(const nlohmann::json& d, const std::string& key) {
    auto& p = d["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : -1;
}

}  // namespace

TEST_F(PlayLevelsTest, AFreshPlayerPlaysLevelsOneToFourByScript) {
    ASSERT_EQ(Play(), 0) << std::ifstream(dir / "quibbly.out").rdbuf();

    auto wrong = Dump("level1_wrong");
    ASSERT_TRUE(wrong.is_object());
    EXPECT_EQ(wrong["play"]["level"], 1);
    EXPECT_EQ(wrong["play"]["wrongCount"], 1);
    EXPECT_EQ(wrong["play"]["foundCount"], 0);
    EXPECT_LT(wrong["play"]["timeLeft"].get<double>(), 84.5);  // 6 s taken away

    auto won1 = Dump("level1_won");
    EXPECT_EQ(won1["play"]["foundCount"], 5);
    EXPECT_FALSE(won1["play"]["isStart"].get<bool>());
    EXPECT_EQ(won1["panels"], nlohmann::json::array({"SuccessPanel"}));
    // The stored level moves on at the win itself, while the success panel is still up.
    EXPECT_EQ(Pref(won1, "Level"), 2);

    auto zoomed = Dump("level2_zoomed");
    EXPECT_EQ(zoomed["play"]["level"], 2);
    EXPECT_NEAR(zoomed["play"]["zoom"].get<double>(), 2, 0.01);
    EXPECT_EQ(zoomed["play"]["foundCount"], 4);
    auto won2 = Dump("level2_won");
    EXPECT_EQ(won2["play"]["foundCount"], 5);
    EXPECT_EQ(won2["play"]["wrongCount"], 0);  // the zoomed tap found, it was no wrong tap

    auto won4 = Dump("level4_won");
    EXPECT_EQ(won4["play"]["level"], 4);
    EXPECT_EQ(won4["play"]["foundCount"], 5);

    auto five = Dump("level5");
    // rfind with position 0 can match just at the start, so a result of 0 means the name begins
    // with the prefix.
    EXPECT_EQ(five["scene"].get<std::string>().rfind("Game_", 0), 0u);
    EXPECT_EQ(five["play"]["level"], 5);
    EXPECT_TRUE(five["play"]["isStart"].get<bool>());
    EXPECT_EQ(Pref(five, "Level"), 5);
    // Level starts at 1 and gains one per win, so four wins give 5. The counters start from
    // nothing and give 4.
    EXPECT_EQ(Pref(five, "Reward Bonus"), 4);
    EXPECT_EQ(Pref(five, "Total_LevelPass"), 4);
    EXPECT_EQ(Pref(five, "DailyTask_Jindu_LevelCompleted"), 4);
}

TEST_F(PlayLevelsTest, TheSameScriptPlaysWithTheMouse) {
    ASSERT_EQ(Play("--set script_pointer=mouse"), 0) << std::ifstream(dir / "quibbly.out").rdbuf();
    auto five = Dump("level5");
    ASSERT_TRUE(five.is_object());
    EXPECT_EQ(five["play"]["level"], 5);
    EXPECT_EQ(Pref(five, "Level"), 5);
    // A click handled twice would count 2 here.
    EXPECT_EQ(Dump("level1_wrong")["play"]["wrongCount"], 1);
}
