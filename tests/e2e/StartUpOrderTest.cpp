// The real binary from a fresh data folder, as a player's first and later
// starts: what the first scene reads is settled before it is built, and what
// arrives from the content server later still takes effect.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/LevelFormat.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class StartUpOrder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Tree() = testkit::SharedSmallTree(); }
    static fs::path& Tree() {
        static fs::path p;
        return p;
    }

    // Runs one start on data(); "@" in the script stands for the work folder.
    testkit::RunResult Start(std::string script, const std::vector<std::string>& extra = {}) {
        for (size_t at; (at = script.find('@')) != std::string::npos;) script.replace(at, 1, work.path().string());
        fs::path file = work.path() / "start.txt";
        testkit::WriteAll(file, script);
        std::vector<std::string> argv{std::string(QUIBBLY_BINARY_DIR) + "/quibbly", "--headless", "--data-dir",
                                      data().string(), "--assets", (Tree() / "assets").string(), "--script",
                                      file.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto r = testkit::Run(argv);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }
    // A copy of the small tree's server folder to change, served from the work folder.
    fs::path ServedCopy() {
        fs::path root = work.path() / "server";
        fs::copy(Tree() / "server", root, fs::copy_options::recursive);
        return root;
    }
    static std::vector<std::string> ContentUrl(const testkit::ContentServer& server) {
        return {"--content-url", "http://127.0.0.1:" + std::to_string(server.port()) + "/"};
    }
    json Dump(const std::string& name) {
        std::ifstream in(work.path() / (name + ".json"));
        return in ? json::parse(in, nullptr, false) : json();
    }
    fs::path data() const { return work.path() / "data"; }
    std::string Log() const { return testkit::ReadAll(data() / "quibbly.log"); }

    testkit::TempDir work{"startup_order"};
};

int Pref(const json& d, const std::string& key, int missing = -1) {
    auto& p = d["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : missing;
}

// The firebase events of a dump with this name, as "state" values in order.
std::vector<std::string> States(const json& d, const std::string& event) {
    std::vector<std::string> out;
    for (auto& e : d["analytics"]["firebase"])
        if (e["event"] == event) out.push_back(e["params"]["state"]);
    return out;
}

// A loopback port that takes connections (the kernel completes them) and
// never answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

// Test mode puts every new player into the guide and music tests; the draws of
// a few seeds land on both sides of the guide test.
TEST_F(StartUpOrder, ANewPlayersGroupsDecideTheFirstCoinsItemsAndMusic) {
    bool seen[2] = {false, false};
    for (int seed = 1; seed <= 8 && !(seen[0] && seen[1]); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fs::remove_all(data());
        Start("wait 2\ndump @/first.json\nquit\n", {"--test-mode", "--seed", std::to_string(seed)});
        json d = Dump("first");
        ASSERT_TRUE(d.is_object());
        int guide = Pref(d, "TestGuide");
        ASSERT_TRUE(guide == 0 || guide == 1) << d["prefs"].dump();
        seen[guide] = true;
        int coins = guide == 1 ? 0 : 50;
        EXPECT_EQ(d["coins"], coins);
        EXPECT_EQ(d["coinCounter"], coins);
        // Free items are created when first read; whatever was read holds the group's stock.
        EXPECT_EQ(Pref(d, "HintItem_FreeCount", guide == 1 ? 0 : 5), guide == 1 ? 0 : 5);
        EXPECT_EQ(Pref(d, "Timeitem_FreeCount", guide == 1 ? 0 : 5), guide == 1 ? 0 : 5);
        EXPECT_EQ(Pref(d, "Skipitem_FreeCount"), guide == 1 ? 0 : 1);
        // The music test's "OFF" group starts without music, the others with it.
        EXPECT_EQ(Pref(d, "Music On"), Pref(d, "TestDefaultMusic") == 0 ? 0 : 1);
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "no seed put the player on both sides of the guide test";
}

// The prompt manifest comes a moment after the menu is built, as on a real
// network; the prompt still shows once it is there.
TEST_F(StartUpOrder, TheUpdatePromptWaitsForItsManifest) {
    fs::path root = ServedCopy();
    testkit::WriteAll(root / "WordServer/Quibbly.json",
                      R"({"Update": {"Type": [{"RemindTimes": 3, "Country": "us,gb", "RemindVersion": "24,25"}],
                          "NewAppID": "com.quibbly.spotdifference"}})");
    testkit::ContentServer server(root, {"--delay-ms", "200"});
    std::vector<std::string> device = ContentUrl(server);
    device.insert(device.end(), {"--set", "app_version=2.5", "--set", "country=gb"});
    Start("wait 0.5\nquit\n", device);  // a new player goes into play
    Start("wait 2.5\ndump @/menu.json\nquit\n", device);
    json menu = Dump("menu");
    ASSERT_TRUE(menu.is_object());
    EXPECT_EQ(menu["scene"].get<std::string>().substr(0, 6), "Start_");
    EXPECT_EQ(menu["panels"], json::array({"UpdatePanel"}));
    EXPECT_EQ(Pref(menu, "RemindCounts"), 1);
}

// The level-update manifest names the picture list: the start after it was
// saved fetches that list, and the one after plays its pictures.
TEST_F(StartUpOrder, TheManifestNamesThePictureList) {
    fs::path root = ServedCopy();
    fs::path lists = root / "WordServer/Quibbly/levelUpdate";
    testkit::WriteAll(lists / "LevelUpdate.json",
                      R"({"LevelUpdate": {"Main": {"FileName": "Main2.txt", "LevelDownload": 10},
                                          "Special": {"FileName": "Special.txt", "LevelDownload": 10}}})");
    testkit::ContentServer server(root);
    Start("wait 1\nquit\n", ContentUrl(server));
    Start("wait 1\npref Level int 2\nquit\n", ContentUrl(server));
    EXPECT_EQ(testkit::ReadAll(data() / "PictureList.txt"), testkit::ReadAll(lists / "Main2.txt"));
    Start("wait 2.5\npress PlayButton\nwait 2\ndump @/play.json\nquit\n", ContentUrl(server));
    json play = Dump("play");
    ASSERT_TRUE(play.is_object());
    EXPECT_EQ(play["play"]["level"], 2);
    // The replacement picture of Main2.txt, not Main.txt's.
    auto main2 = state::ParsePictureList(testkit::ReadAll(lists / "Main2.txt"));
    auto main = state::ParsePictureList(testkit::ReadAll(lists / "Main.txt"));
    ASSERT_GE(main2.size(), 2u);
    ASSERT_NE(main2[1], main[1]);
    EXPECT_EQ(play["play"]["picture"], main2[1]);
}

// The connectivity question goes to a peer that never answers: the game goes
// on meanwhile and reports "off" once the question's time limit has passed.
TEST_F(StartUpOrder, TheGameGoesOnWhileTheConnectivityProbeWaits) {
    SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    std::string probe = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
    // Frames wait for the network as they run, so 0.3 s of play come well
    // inside the 1.5 s limit and 2.1 s well after it.
    Start("wait 0.3\ndump @/asking.json\nwait 1.8\ndump @/answered.json\nquit\n",
          {"--set", "connectivity_probe_url=" + probe, "--set", "connectivity_timeout=1.5"});
    json asking = Dump("asking"), answered = Dump("answered");
    ASSERT_TRUE(asking.is_object() && answered.is_object());
    EXPECT_GE(asking["frame"].get<int>(), 18);
    EXPECT_TRUE(States(asking, "NetworkConnect").empty());
    EXPECT_EQ(States(answered, "NetworkConnect"), std::vector<std::string>{"off"});
    EXPECT_EQ(States(answered, "NetworkConnectFirstOpen"), std::vector<std::string>{"off"});
    EXPECT_EQ(States(answered, "NewUserNetworkConnect"), std::vector<std::string>{"off"});
}

TEST_F(StartUpOrder, TextsAreFoundFromTheFirstSceneOn) {
    struct Case { std::vector<std::string> options; int starts; };
    const Case cases[] = {
        {{"--set", "locale=en_US"}, 2},   // into play, then into the menu
        {{"--set", "locale=de_DE"}, 2},
        {{"--set", "start_scene=Game_0"}, 1},  // play opened without the loader: no language chosen yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.back());
        fs::remove_all(data());
        for (int i = 0; i < c.starts; ++i) Start("wait 2.5\nquit\n", c.options);
        std::string log = Log();
        EXPECT_EQ(log.find("Localization"), std::string::npos) << log;
    }
}

// The dump lists the node paths `press` reaches: from level 6 the app-open
// advert covers the menu, and its close control is one of them.
TEST_F(StartUpOrder, TheDumpListsThePathsPressTakes) {
    Start("wait 0.5\npref Level int 6\nquit\n");
    Start("wait 3\ndump @/advert.json\npress advert:Advert/Close\nwait 0.5\ndump @/menu.json\n"
          "press PlayButton\nwait 2\ndump @/play.json\nquit\n");
    auto has = [](const json& d, const std::string& path) {
        auto& list = d["pressable"];
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    json advert = Dump("advert"), menu = Dump("menu"), play = Dump("play");
    ASSERT_TRUE(advert.is_object() && menu.is_object() && play.is_object());
    EXPECT_EQ(advert["ads"]["showing"], "app-open");
    EXPECT_TRUE(has(advert, "advert:Advert/Close")) << advert["pressable"];
    EXPECT_TRUE(menu["ads"]["showing"].is_null());
    EXPECT_FALSE(has(menu, "advert:Advert/Close"));
    EXPECT_TRUE(has(menu, "PlayButton")) << menu["pressable"];
    EXPECT_EQ(play["scene"].get<std::string>().substr(0, 5), "Game_");
    EXPECT_FALSE(has(play, "PlayButton"));
}
