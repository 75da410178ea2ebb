// The real game against what goes wrong around it: a server that answers
// every request with a portal page, and the process killed (-9) while it plays
// and downloads. After each, a restart finds the store and the cache sound.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "support/ContentTestKit.h"
#include "support/LoopbackServer.h"

namespace fs = std::filesystem;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

// The folder lasts for the whole test while the game is launched several times in it, so each
// launch finds the data the one before left behind. The restart checks depend on that.
class ReliabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json") || !fs::exists(Built() / "server"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_reliability_" + std::to_string(rd()));
        fs::create_directories(dir);
        serverTree = Built() / "server" / "WordServer" / "Quibbly";
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // Also writes the script file, replacing the last one. The temporary stream is closed at the
    // end of its statement, before the command can run. The output file is truncated at each
    // launch, so Output() shows the latest run alone.
    std::string Command(const std::string& script, int port) {
        std::ofstream(dir / "script.txt") << script;
        // With exec the game takes over the shell's process. A SIGKILL sent to that pid then hits
        // the game itself, not a shell that would leave it running.
        return "cd '" + dir.string() + "' && exec '" + (Built() / "quibbly").string() + "' --headless --assets '" +
               (Built() / "assets").string() + "' --data-dir data --content-url http://127.0.0.1:" +
               std::to_string(port) + "/ --script script.txt >out.txt 2>&1";
    }
    int Run(const std::string& script, int port) {
        int status = std::system(Command(script, port).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::string Output() { return testkit::ReadAll(dir / "out.txt"); }

    // Every cached file is the server's copy; nothing half-written or moved aside.
    void ExpectSoundData() {
        // The cache and the server spell the folders differently: Webp against webp, levelconfig
        // against levelConfig. The names must be mapped on a file system that tells case apart.
        for (const char* sub : {"Webp", "levelconfig"}) {
            fs::path cache = dir / "data" / sub;
            // No cache folder is a valid state, since a run may end before its first download.
            if (!fs::exists(cache)) continue;
            fs::path server = serverTree / (std::string(sub) == "Webp" ? "webp" : "levelConfig");
            for (auto& e : fs::directory_iterator(cache)) {
                std::string name = e.path().filename().string();
                // A fatal failure leaves this helper alone. The calling test carries on after it.
                ASSERT_TRUE(fs::exists(server / name)) << "stray file " << name;
                EXPECT_EQ(testkit::ReadAll(e.path()), testkit::ReadAll(server / name)) << name << " is not whole";
            }
        }
        // Looks at the top of the data folder without going deeper. The iterator throws if the
        // folder is missing, so the game must have run before.
        for (auto& e : fs::directory_iterator(dir / "data"))
            EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
    }

    fs::path dir, serverTree;
};

// Meant for a fresh player: no play button is pressed, as the game goes to the first level by
// itself. The five tapdiff steps find all five differences.
const char* kPlayLevelOne = "wait 4\nkey escape\nwait 0.6\n"
                            "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\ndump won.json\n";

TEST_F(ReliabilityTest, PortalPagesNeverReachTheCacheAndTheNextGoodStartHeals) {
    testsupport::LoopbackServer portal;
    // Status 200 makes the page look like a successful answer, so the game has to reject it by its
    // content.
    portal.SetFallback({200, "<!DOCTYPE html><html><body>Sign in to use this network, please</body></html>\n"});
    ASSERT_EQ(Run(kPlayLevelOne, portal.port()), 0) << Output();
    auto won = Dump("won.json");
    ASSERT_TRUE(won.is_object()) << Output();
    EXPECT_EQ(won["prefs"]["Level"]["value"], 2) << "the built-in first level could not be won";
    // Shows that the game did ask for the manifest. Without this, the missing files below would
    // prove nothing.
    EXPECT_GT(portal.Hits("/WordServer/Quibbly/levelUpdate/LevelUpdate.json"), 0);
    EXPECT_FALSE(won["prefs"].contains("LevelUpdate_Json"));
    EXPECT_FALSE(fs::exists(dir / "data/PictureList.txt"));
    EXPECT_FALSE(fs::exists(dir / "data/Special.txt"));
    // Not even an empty folder may be left.
    EXPECT_FALSE(fs::exists(dir / "data/Webp"));
    EXPECT_FALSE(fs::exists(dir / "data/levelconfig"));

    // Back on a good network: manifest and lists arrive as served.
    testkit::ContentServer good(Built() / "server");
    // Same data folder as the portal run, so this start has to recover from whatever that one
    // left.
    ASSERT_EQ(Run("wait 8\ndump after.json\n", good.port()), 0) << Output();
    // The game keeps the server's Main.txt under the name PictureList.txt.
    EXPECT_EQ(testkit::ReadAll(dir / "data/PictureList.txt"), testkit::ReadAll(serverTree / "levelUpdate/Main.txt"));
    EXPECT_TRUE(Dump("after.json")["prefs"].contains("LevelUpdate_Json"));
    ExpectSoundData();
}

TEST_F(ReliabilityTest, KilledWhilePlayingAndDownloadingRestartsSound) {
    {
        // Stores level 151 with a server that does not delay, so the kills below meet a player
        // past the built-in levels, who needs downloads to play.
        testkit::ContentServer clean(Built() / "server");
        ASSERT_EQ(Run("wait 8\npref Level int 151\nwait 0.5\nquit\n", clean.port()), 0) << Output();
    }
    // Slow answers keep downloads in flight while the player taps on.
    testkit::ContentServer slow(Built() / "server", {"--delay-ms", "150"});
    const std::string play = "wait 8\nadvert close\nwait 0.5\npress PlayButton\nwait 6\npress PlayButton\nwait 6\n"
                             "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n"
                             "press SuccessPanel/Card/Continue\nwait 8\n";
    // Later kills reach further into the run. The data is not reset between rounds, so damage from
    // one kill would carry into the next.
    for (int ms : {250, 700, 1200, 2000}) {
        SCOPED_TRACE("killed after " + std::to_string(ms) + " ms");
        testkit::Child game({"/bin/sh", "-c", Command(play, slow.port())}, false);
        // Real time counted from the launch, so the game's start-up is part of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(game.pid(), SIGKILL);
        // Waits until the killed process is gone, so that two games never share the data folder.
        int status = 0;
        ::waitpid(game.pid(), &status, 0);

        testkit::ContentServer clean(Built() / "server");
        ASSERT_EQ(Run("wait 4\ndump check.json\nquit\n", clean.port()), 0) << Output();
        auto check = Dump("check.json");
        ASSERT_TRUE(check.is_object());
        // At least 151, not exactly: if the level was won before the kill, the stored level is
        // already 152.
        EXPECT_GE(check["prefs"]["Level"]["value"].get<int>(), 151);
        EXPECT_EQ(Output().find("in memory"), std::string::npos) << Output();
        ExpectSoundData();
    }
}

}  // namespace
