// The real binary, headless, on the built content: the start screen's help
// button (tests/e2e/panels_help.txt), the back key over every way a level
// ends (tests/e2e/panels_back_key.txt), leaving a special level for a level
// still on a slow server (tests/e2e/panels_switch_*.txt) and the first
// special level's title guide and win (tests/e2e/panels_special.txt).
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

bool Showing(const json& d, const std::string& panel) {
    const json& p = d["panels"];
    return std::find(p.begin(), p.end(), panel) != p.end();
}

}  // namespace

TEST_F(PanelFlowTest, TheHelpButtonOpensHowToPlay) {
    ASSERT_EQ(Play("panels_help.txt"), 0) << Out();
    json start = Dump("start.json");
    EXPECT_EQ(start["scene"].get<std::string>().rfind("Start_", 0), 0u) << start["scene"];
    EXPECT_EQ(start["panels"], json::array());
    EXPECT_EQ(Dump("help.json")["panels"], json::array({"GuidePanel"}));
    EXPECT_EQ(Dump("help_closed.json")["panels"], json::array());
}

TEST_F(PanelFlowTest, TheBackKeyLeavesResultsToBeAnswered) {
    ASSERT_EQ(Play("panels_back_key.txt"), 0) << Out();

    // The time-out guide holds the clock at 3 s through a pause and continue.
    json guide = Dump("timeout_guide.json");
    EXPECT_TRUE(guide["guide"]["timeoutGuide"].get<bool>());
    EXPECT_NEAR(guide["play"]["timeLeft"].get<double>(), 3, 0.05);
    EXPECT_EQ(guide["panels"], json::array());

    // Time-out: the panel stays; the tap behind it finds nothing and the
    // clock stays at zero.
    for (const char* name : {"timeout_back.json", "timeout_tap.json"}) {
        json d = Dump(name);
        EXPECT_EQ(d["panels"], json::array({"TimeoutPanel"})) << name;
        EXPECT_EQ(d["play"]["foundCount"], 0) << name;
        EXPECT_DOUBLE_EQ(d["play"]["timeLeft"].get<double>(), 0) << name;
        EXPECT_TRUE(d["play"]["timerPaused"].get<bool>()) << name;
    }

    // Won: no pause panel over the success panel, and no time-out later, by
    // the back key or by the pause button in the win's last steps.
    for (const char* name : {"success_back.json", "success_later.json", "won_paused_later.json"}) {
        json d = Dump(name);
        EXPECT_EQ(d["panels"], json::array({"SuccessPanel"})) << name;
        EXPECT_TRUE(d["play"]["timerPaused"].get<bool>()) << name;
        EXPECT_GT(d["play"]["timeLeft"].get<double>(), 0) << name;
    }
    EXPECT_DOUBLE_EQ(Dump("success_later.json")["play"]["timeLeft"].get<double>(),
                     Dump("success_back.json")["play"]["timeLeft"].get<double>());
    EXPECT_EQ(Dump("won_paused_later.json")["play"]["level"], 2);

    // In play the back key pauses and closes the pause and skip panels.
    json paused = Dump("pause_back.json");
    EXPECT_EQ(paused["panels"], json::array({"PausePanel"}));
    EXPECT_TRUE(paused["play"]["timerPaused"].get<bool>());
    json resumed = Dump("pause_closed.json");
    EXPECT_EQ(resumed["panels"], json::array());
    EXPECT_FALSE(resumed["play"]["timerPaused"].get<bool>());
    EXPECT_EQ(Dump("skip_back.json")["panels"], json::array());

    EXPECT_TRUE(Showing(Dump("fail_back.json"), "FailPanel"));
}

TEST_F(PanelFlowTest, TheFirstSpecialLevelsTitleGuideHoldsTheClock) {
    ASSERT_EQ(Play("panels_special.txt"), 0) << Out();
    EXPECT_EQ(Dump("main_won.json")["play"]["counter"], (json{{"slots", 5}, {"lit", 5}}));

    // The guide is up: the hand's fingertip on the title, the clock full, a
    // tap on the pictures swallowed.
    for (const char* name : {"guide_start.json", "guide_later.json"}) {
        json d = Dump(name);
        EXPECT_TRUE(d["guide"]["titleGuide"].get<bool>()) << name;
        EXPECT_DOUBLE_EQ(d["play"]["timeLeft"].get<double>(), 180) << name;
        EXPECT_EQ(d["play"]["foundCount"], 0) << name;
        json tip = d["guide"]["titleHand"], r = d["guide"]["titleRect"];
        ASSERT_TRUE(tip.is_array() && r.is_array()) << name;
        EXPECT_TRUE(tip[0] > r[0] && tip[0] < r[2] && tip[1] > r[1] && tip[1] < r[3]) << tip << " outside " << r;
    }

    // The title offers the switch; after "No" the guide is gone and the clock runs.
    json sw = Dump("switch.json");
    EXPECT_EQ(sw["panels"], json::array({"SpecialSwitch"}));
    EXPECT_FALSE(sw["guide"]["titleGuide"].get<bool>());
    json playing = Dump("playing.json");
    EXPECT_EQ(playing["play"]["mode"], "special");
    EXPECT_LT(playing["play"]["timeLeft"].get<double>(), 176);

    // The win lights all ten slots of the special counter.
    json won = Dump("special_won.json");
    EXPECT_EQ(won["panels"], json::array({"SuccessPanel"}));
    EXPECT_EQ(won["specialLevel"], 2);
    EXPECT_EQ(won["play"]["counter"], (json{{"slots", 10}, {"lit", 10}}));
}

// Each start of a level not yet in the cache shows the waiting page and
// starts the level only with its pictures.
TEST_F(PanelFlowTest, LevelStartsWaitForASlowServer) {
    testkit::ContentServer server(Built() / "server", {"--delay-ms", "300"});

    // Leaving a special level with "Yes", once with the back key during the wait.
    ASSERT_EQ(Play("panels_switch_slow.txt", server.port()), 0) << Out();
    json off = Dump("switch_called_off.json");
    EXPECT_EQ(off["play"]["mode"], "special") << "the back key took the panel away during the wait";
    EXPECT_EQ(off["panels"], json::array());
    json waiting = Dump("switch_waiting.json");
    EXPECT_TRUE(waiting["content"]["waiting"].get<bool>());
    EXPECT_EQ(waiting["play"]["mode"], "special");
    json done = Dump("switch_done.json");
    EXPECT_EQ(done["play"]["mode"], "normal");
    EXPECT_EQ(done["play"]["level"], 171);
    EXPECT_TRUE(done["play"]["picturesLoaded"].get<bool>());
    EXPECT_FALSE(done["content"]["waiting"].get<bool>());

    // The skip panel's "Yes", then the back key during the wait.
    fs::remove_all(dir / "data");
    ASSERT_EQ(Play("panels_skip_slow.txt", server.port()), 0) << Out();
    EXPECT_EQ(Dump("skip_level.json")["play"]["level"], 150);
    EXPECT_TRUE(Dump("skip_waiting.json")["content"]["waiting"].get<bool>());
    json kept = Dump("skip_called_off.json");
    EXPECT_FALSE(kept["content"]["waiting"].get<bool>());
    EXPECT_EQ(kept["panels"], json::array());
    EXPECT_EQ(kept["play"]["level"], 150);
    EXPECT_EQ(kept["level"], 150);
    EXPECT_EQ(kept["prefs"]["Skipitem_FreeCount"]["value"], 1);

    // Skipping from the failure panel: the advert comes only once the files have.
    fs::remove_all(dir / "data");
    ASSERT_EQ(Play("panels_fail_skip_slow.txt", server.port()), 0) << Out();
    json skipWait = Dump("fail_skip_waiting.json");
    EXPECT_TRUE(skipWait["content"]["waiting"].get<bool>());
    EXPECT_EQ(skipWait["play"]["level"], 150);
    EXPECT_EQ(skipWait["ads"]["shown"]["rewarded"], 0);
    json skipped = Dump("fail_skip_done.json");
    EXPECT_EQ(skipped["play"]["level"], 151);
    EXPECT_TRUE(skipped["play"]["picturesLoaded"].get<bool>());
    EXPECT_EQ(skipped["ads"]["shown"]["rewarded"], 1);
    EXPECT_EQ(skipped["level"], 151);
}
