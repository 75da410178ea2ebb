// The real binary, headless, against the content server on loopback: a player
// past the built-in levels taps play and level 151 is fetched and played; a
// server that resets every third connection leaves only whole files behind.
//
// Disabled until headless frames wait for network I/O (ScriptRunner steps
// frames back to back, so the page's 5 s pass before any answer can come);
// run with --gtest_also_run_disabled_tests once they do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "support/ContentTestKit.h"

namespace fs = std::filesystem;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }
fs::path Scripts() { return fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e"; }

nlohmann::json Read(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

class PlayLevel151Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json") || !fs::exists(Built() / "server"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_151_" + std::to_string(rd()));
        fs::create_directories(dir);
        serverTree = Built() / "server" / "WordServer" / "Quibbly";
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    int Run(const std::string& script, int port, const std::string& out) {
        std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                          (Built() / "assets").string() + "' --data-dir data --content-url http://127.0.0.1:" +
                          std::to_string(port) + "/ --script '" + (Scripts() / script).string() + "' >" + out +
                          " 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output(const std::string& name) { return testkit::ReadAll(dir / name); }
    // The id of level 151 in the server's main list.
    std::string Level151() const {
        std::ifstream in(serverTree / "levelUpdate" / "Main.txt");
        std::string line;
        for (int i = 0; i <= 151 && std::getline(in, line); ++i) {
        }
        std::string id = line.substr(line.find(',') + 1);
        if (!id.empty() && id.back() == '\r') id.pop_back();
        return id;
    }
    // Every cached level file is the server's copy, byte for byte; no
    // temporary file is left.
    void ExpectOnlyWholeFiles() {
        int files = 0;
        for (const char* sub : {"Webp", "levelconfig"}) {
            fs::path cache = dir / "data" / sub;
            if (!fs::exists(cache)) continue;
            fs::path server = serverTree / (std::string(sub) == "Webp" ? "webp" : "levelConfig");
            for (auto& e : fs::directory_iterator(cache)) {
                std::string name = e.path().filename().string();
                ASSERT_TRUE(fs::exists(server / name)) << "stray file " << name;
                EXPECT_EQ(testkit::ReadAll(e.path()), testkit::ReadAll(server / name)) << name << " is not whole";
                ++files;
            }
        }
        EXPECT_GT(files, 0);
    }
    void PlaysLevel151(const std::vector<std::string>& faults) {
        {
            testkit::ContentServer clean(Built() / "server");
            ASSERT_EQ(Run("level_151_setup.txt", clean.port(), "setup.out"), 0) << Output("setup.out");
        }
        // The first run's downloads are not what this test is about.
        fs::remove_all(dir / "data" / "Webp");
        fs::remove_all(dir / "data" / "levelconfig");
        testkit::ContentServer server(Built() / "server", faults);
        ASSERT_EQ(Run("level_151_play.txt", server.port(), "play.out"), 0) << Output("play.out");

        auto start = Read(dir / "start.json");
        ASSERT_TRUE(start.is_object()) << Output("play.out");
        EXPECT_EQ(start["scene"].get<std::string>().rfind("Start_", 0), 0u) << start["scene"];
        EXPECT_EQ(start["prefs"]["Level"]["value"], 151);

        auto game = Read(dir / "game.json");
        ASSERT_TRUE(game.is_object());
        EXPECT_EQ(game["scene"].get<std::string>().rfind("Game_", 0), 0u) << game["scene"];
        EXPECT_EQ(game["play"]["level"], 151);
        std::string id = Level151();
        for (std::string f : {"Webp/" + id + ".webp", "Webp/" + id + "-Modified.webp", "levelconfig/" + id + ".txt"})
            EXPECT_TRUE(fs::exists(dir / "data" / f)) << f;
        ExpectOnlyWholeFiles();
    }

    fs::path dir, serverTree;
};

TEST_F(PlayLevel151Test, APlayerPastTheBuiltInLevelsPlaysLevel151FromTheServer) {
    PlaysLevel151({});
}

TEST_F(PlayLevel151Test, AServerResettingEveryThirdConnectionLeavesOnlyWholeFiles) {
    PlaysLevel151({"--reset-every", "3"});
    EXPECT_NE(testkit::ReadAll(dir / "data" / "quibbly.log").find("##Download Error:"), std::string::npos)
        << "no connection was reset";
}

}  // namespace
