// The real binary, headless, on the built content: the start screen's help
// button (tests/e2e/panels_help.txt).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

class PanelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json") || !fs::exists(Built() / "server"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_panels_" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // Runs a script on the data folder `data` under the test's folder; with a
    // port, against the content server there.
    int Play(const std::string& script, int port = 0) {
        std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                          (Built() / "assets").string() + "' --data-dir data --set ad_instant=1";
        if (port) cmd += " --content-url http://127.0.0.1:" + std::to_string(port) + "/";
        cmd += " --script '" + (fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e" / script).string() + "' >>quibbly.out 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        json j = in ? json::parse(in, nullptr, false) : json();
        EXPECT_TRUE(j.is_object()) << "no dump " << name;
        return j.is_object() ? j : json::object();
    }
    std::string Out() { return testkit::ReadAll(dir / "quibbly.out"); }
    fs::path dir;
};

}  // namespace

TEST_F(PanelFlowTest, TheHelpButtonOpensHowToPlay) {
    ASSERT_EQ(Play("panels_help.txt"), 0) << Out();
    json start = Dump("start.json");
    EXPECT_EQ(start["scene"].get<std::string>().rfind("Start_", 0), 0u) << start["scene"];
    EXPECT_EQ(start["panels"], json::array());
    EXPECT_EQ(Dump("help.json")["panels"], json::array({"GuidePanel"}));
    EXPECT_EQ(Dump("help_closed.json")["panels"], json::array());
}
