// The real binary, headless, on the built content, against the project's
// content server on loopback serving the built cross-promotion folder (or a
// changed copy): a fresh player wins level 1 and the success panel shows the
// strip of the publisher's apps in place of the banner; install memory,
// cached packages and the display rules are checked through the dumps, the
// data folder and the analytics files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ContentTestKit.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path Built() { return testsupport::HeadlessGame::Built(); }

const std::string kSelf = "com.quibbly.spotdifference";
const std::string kGarden = "com.pebblelane.tilegarden";
const std::string kReef = "com.pebblelane.bubblereef";
const std::string kLantern = "com.pebblelane.wordlantern";
const std::string kCloud = "com.pebblelane.sudokucloud";

// Wins the current level by tapping its five differences.
const char* kWin = "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n";
// Level 4's rating prompt is answered beforehand: the runs win level after level.
const char* kSetUp = "pref \"Show Guide First\" int 1\npref TimeoutGuide int 1\npref RatePanelOpenCount int 1\nwait 5\n";

class CrossPromotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::HeadlessGame::ContentBuilt() || !fs::exists(Built() / "server" / "WordServer"))
            GTEST_SKIP() << "no built content (run `make content` first)";
        fs::create_directories(Promo());
        fs::copy(Built() / "server" / "WordServer" / "CrossPromote_Quibbly", Promo(), fs::copy_options::recursive);
        config = json::parse(testkit::ReadAll(Promo() / "PushConfig"));
    }
    void TearDown() override { server.reset(); }
    fs::path Promo() const { return dir / "server" / "WordServer" / "CrossPromote_Quibbly"; }
    fs::path Cached(const std::string& id) const { return dir / "data" / "PushAsset" / id; }
    std::string Package(const std::string& id) const { return testkit::ReadAll(Built() / "server/WordServer/CrossPromote_Quibbly" / id); }
    json& Entry(const std::string& id) {
        for (auto& e : config["PushList"])
            if (e["packageName"] == id) return e;
        throw std::runtime_error("no entry " + id);
    }

    // Writes the configuration, serves the tree and runs the script.
    int Play(const std::string& script, const std::vector<std::string>& sets = {}) {
        testkit::WriteAll(Promo() / "PushConfig", config.dump(2));
        if (!server) server = std::make_unique<testkit::ContentServer>(dir / "server");
        testkit::WriteAll(dir / "script.txt", script + "quit\n");
        std::vector<std::string> args = {"--set", "ad_instant=1", "--set", "store_url=https://store.invalid/details?id=",
                                         "--content-url", "http://127.0.0.1:" + std::to_string(server->port()) + "/"};
        for (auto& s : sets) args.insert(args.end(), {"--set", s});
        return game.Play(dir / "script.txt", args);
    }
    json Dump(const std::string& name) {
        json j = game.Dump(name);
        EXPECT_FALSE(j.empty()) << "no dump " << name;
        return j;
    }
    static std::vector<std::string> Cells(const json& d) { return d["promo"]["cells"].get<std::vector<std::string>>(); }
    // "event pkg" lines of the first analytics service.
    int Count(const std::string& event, const std::string& pkg) {
        int n = 0;
        std::ifstream in(dir / "data" / "analytics" / "flurry.jsonl");
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line, nullptr, false);
            if (e.is_object() && e.value("event", "") == event && e["params"].value("pkg", "") == pkg) ++n;
        }
        return n;
    }
    int Pref(const json& d, const std::string& key) {
        const json& p = d["prefs"];
        return p.contains(key) ? p[key]["value"].get<int>() : -1;
    }
    std::string Log() { return game.Log(); }

    testsupport::HeadlessGame game{"promo"};
    const fs::path& dir = game.dir();
    json config;
    std::unique_ptr<testkit::ContentServer> server;
};

TEST_F(CrossPromotionTest, TheSuccessPanelShowsTheStripInPlaceOfTheBanner) {
    // The game's own identifier twice in a row: never a cell of its own.
    auto& list = config["PushList"];
    list.insert(list.begin() + 1, {{"packageName", kSelf}, {"assetSize", 1}, {"PushMode_Install", true}});
    list.insert(list.begin() + 1, {{"packageName", kSelf}, {"assetSize", 1}, {"PushMode_Install", true}});
    std::string script = std::string(kSetUp) + kWin + "dump won.json\nshot strip\npress PushPanel/ContentList/" + kReef +
                         "\nwait 0.5\ndump clicked.json\npress SuccessPanel/Card/Continue\nwait 1\ndump closed.json\n" + kWin +
                         "dump again.json\nwait 45\ndump later.json\n";
    ASSERT_EQ(Play(script), 0) << game.Out();

    json won = Dump("won");
    EXPECT_TRUE(won["promo"]["shown"].get<bool>());
    EXPECT_EQ(Cells(won), (std::vector<std::string>{kGarden, kReef, kLantern, kCloud}));
    EXPECT_FALSE(won["ads"]["banner"].get<bool>());
    EXPECT_FALSE(fs::exists(Cached(kSelf)));
    for (auto& id : {kGarden, kReef, kLantern, kCloud}) EXPECT_EQ(testkit::ReadAll(Cached(id)), Package(id)) << id;

    // A tap opens the store page and is reported at once.
    EXPECT_NE(Log().find("open URL https://store.invalid/details?id=" + kReef), std::string::npos);
    EXPECT_EQ(Count("PushClick", kReef), 1);

    json closed = Dump("closed");
    EXPECT_FALSE(closed["promo"]["shown"].get<bool>());
    EXPECT_TRUE(closed["ads"]["banner"].get<bool>());

    // The second win in the same scene places nothing new but reports every
    // cell as shown again, one report every 5 s.
    json again = Dump("again");
    EXPECT_TRUE(again["promo"]["shown"].get<bool>());
    EXPECT_EQ(Cells(again), Cells(won));
    EXPECT_EQ(Dump("later")["promo"]["pendingReports"], 0);
    for (auto& id : {kGarden, kReef, kLantern, kCloud}) EXPECT_EQ(Count("PushShow", id), 2) << id;
    EXPECT_EQ(Count("PushShow", kSelf), 0);
}

TEST_F(CrossPromotionTest, InstalledAppsAreRememberedAndLeftOut) {
    Entry(kReef)["PushMode_Install"] = true;
    std::string script = std::string(kSetUp) + kWin + "dump won.json\n";

    // Installed before it was ever listed: 2 at once, no installed report, no
    // cell; the entry flag keeps an installed app in the strip.
    ASSERT_EQ(Play(script, {"installed_apps=" + kGarden + "," + kReef}), 0);
    json first = Dump("won");
    EXPECT_EQ(Pref(first, kGarden), 2);
    EXPECT_EQ(Pref(first, kReef), 2);
    EXPECT_EQ(Pref(first, kLantern), 1);
    EXPECT_EQ(Cells(first), (std::vector<std::string>{kReef, kLantern, kCloud}));
    EXPECT_EQ(Count("PushInstalled", kGarden), 0);

    // Installed after being listed: the next check stores 2 and reports it once.
    // The returning player starts from the menu.
    script = "wait 3\npress PlayButton\nwait 2\n" + std::string(kWin) + "dump won.json\n";
    ASSERT_EQ(Play(script, {"installed_apps=" + kGarden + "," + kReef + "," + kLantern}), 0);
    ASSERT_EQ(Play(script, {"installed_apps=" + kGarden + "," + kReef + "," + kLantern}), 0);
    json later = Dump("won");
    EXPECT_EQ(Pref(later, kLantern), 2);
    EXPECT_EQ(Count("PushInstalled", kLantern), 1);
    EXPECT_EQ(Count("PushInstalled", kCloud), 0);
    EXPECT_EQ(Cells(later), (std::vector<std::string>{kReef, kCloud}));

    // The configuration's own flag shows every installed app.
    config["PushMode_Install"] = true;
    ASSERT_EQ(Play(script, {"installed_apps=" + kGarden + "," + kReef + "," + kLantern}), 0);
    EXPECT_EQ(Cells(Dump("won")).size(), 4u);
}

TEST_F(CrossPromotionTest, MinPushCountHidesTheStripButNotTheBannerRule) {
    config["minPushCount"] = 2;
    struct Case {
        std::string installed;
        bool shown;
        size_t cells;
    };
    for (const Case& c : {Case{kGarden, true, 3}, Case{kGarden + "," + kReef, false, 2}}) {
        SCOPED_TRACE(c.installed);
        fs::remove_all(dir / "data");
        ASSERT_EQ(Play(std::string(kSetUp) + kWin + "dump won.json\n", {"installed_apps=" + c.installed}), 0);
        json won = Dump("won");
        EXPECT_EQ(won["promo"]["shown"].get<bool>(), c.shown);
        EXPECT_EQ(Cells(won).size(), c.cells);
        // Placed cells hide the banner either way.
        EXPECT_FALSE(won["ads"]["banner"].get<bool>());
    }
}

TEST_F(CrossPromotionTest, PackagesAreCheckedBeforeTheyAreKeptOrShown) {
    const std::string real = Package(kLantern);
    // A cached copy of the wrong length is fetched again.
    testkit::WriteAll(Cached(kGarden), "old and shorter");
    // A cached copy of the right length that does not parse is discarded and
    // fetched again by the next cycle.
    testkit::WriteAll(Cached(kReef), std::string(Package(kReef).size(), 'x'));
    // A broken download never replaces the good (older) copy in the cache.
    std::string broken = real.substr(0, real.size() / 2);
    testkit::WriteAll(Promo() / kLantern, broken);
    Entry(kLantern)["assetSize"] = broken.size();
    // An oversized download is stopped: no file and no cell.
    std::string cloud = Package(kCloud) + std::string(5u << 20, 'z');
    testkit::WriteAll(Promo() / kCloud, cloud);
    Entry(kCloud)["assetSize"] = cloud.size();
    testkit::WriteAll(Cached(kLantern), real);

    ASSERT_EQ(Play(std::string(kSetUp) + "dump early.json\nwait 50\n" + kWin + "dump won.json\n"), 0);
    json early = Dump("early");
    EXPECT_EQ(early["promo"]["templates"], 2);  // the refetched garden and the kept lantern
    EXPECT_EQ(testkit::ReadAll(Cached(kGarden)), Package(kGarden));
    EXPECT_EQ(testkit::ReadAll(Cached(kReef)), Package(kReef));
    EXPECT_EQ(testkit::ReadAll(Cached(kLantern)), real);
    EXPECT_FALSE(fs::exists(Cached(kCloud)));
    EXPECT_NE(Log().find("cell package " + kReef + " discarded"), std::string::npos);
    EXPECT_NE(Log().find("cell package " + kLantern + " discarded"), std::string::npos);
    // Stopped on the way, or refused whole when it came in one go.
    EXPECT_TRUE(Log().find("download stopped, more than") != std::string::npos ||
                Log().find("cell package " + kCloud + " discarded: does not parse: package too large") != std::string::npos);
    EXPECT_EQ(Cells(Dump("won")), (std::vector<std::string>{kGarden, kReef, kLantern}));
}

TEST_F(CrossPromotionTest, AConfigurationThatDoesNotParseLeavesTheCachedOne) {
    ASSERT_EQ(Play(std::string(kSetUp) + kWin + "dump won.json\n"), 0);
    const std::string cached = testkit::ReadAll(dir / "data" / "PushConfig");
    ASSERT_EQ(json::parse(cached), config);

    // The server's copy breaks: the strip still comes from the cached copy.
    server.reset();
    testkit::WriteAll(dir / "script.txt", "wait 3\npress PlayButton\nwait 2\n" + std::string(kWin) + "dump won.json\nquit\n");
    testkit::WriteAll(Promo() / "PushConfig", "{\"PushList\": [");
    server = std::make_unique<testkit::ContentServer>(dir / "server");
    ASSERT_EQ(game.Play(dir / "script.txt", {"--set", "ad_instant=1", "--content-url",
                                             "http://127.0.0.1:" + std::to_string(server->port()) + "/"}),
              0);
    EXPECT_EQ(testkit::ReadAll(dir / "data" / "PushConfig"), cached);
    EXPECT_NE(Log().find("the fetched configuration does not parse"), std::string::npos);
    EXPECT_EQ(Cells(Dump("won")), (std::vector<std::string>{kGarden, kReef, kLantern, kCloud}));
}

}  // namespace
