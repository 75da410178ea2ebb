// The real binary, headless, on the built content, with instant adverts: a
// fresh player ends levels every way there is (tests/e2e/result_paths.txt:
// win with the advert bonus and continue, time-out with continue and restart,
// skip, failure in untimed play with continue, skip and retry, pause and home;
// tests/e2e/result_paths_infinite.txt: time-out with infinite time), and the
// store and the analytics files show the coins, levels and events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

// A test runs one script to its end and then judges the dumps it wrote along the way. They are
// snapshots of a single player, so coins, levels and counters carry over from one to the next.
class ResultPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_results_" + std::to_string(rd()));
        // Creates the parent folder as well.
        fs::create_directories(dir / "shots");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    int Play(const std::string& script) {
        // The shell enters the test folder first, so the relative data, shots and dump paths all
        // land there.
        std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                          (Built() / "assets").string() +
                          "' --data-dir data --screenshot-dir shots --set ad_instant=1 --set purchase_auto_confirm=1"
                          " --script '" +
                          (fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e" / script).string() + "' >>quibbly.out 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // An unusable dump is recorded as a failure that does not stop the test, and an empty object
    // is returned in its place.
    json Dump(const std::string& name) {
        std::ifstream in(dir / (name + ".json"));
        json j = in ? json::parse(in, nullptr, false) : json();
        EXPECT_TRUE(j.is_object()) << "no dump " << name;
        return j.is_object() ? j : json::object();
    }
    // "event key=value" lines of an analytics service's file.
    std::vector<std::string> Events(const std::string& service) {
        // A line with event VideoAdsSource and params Click: Passed becomes "VideoAdsSource
        // Click=Passed". Several params come out in key order, not file order, and their values
        // must be strings. A missing file gives an empty list.
        std::vector<std::string> out;
        std::ifstream in(dir / "data" / "analytics" / (service + ".jsonl"));
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line, nullptr, false);
            // Lines that do not parse to an object are passed over.
            if (!e.is_object()) continue;
            std::string s = e.value("event", "");
            if (e.contains("params"))
                for (auto& [k, v] : e["params"].items()) s += " " + k + "=" + v.get<std::string>();
            out.push_back(s);
        }
        return out;
    }
    // Compares whole strings, so "VideoAdsShow" does not count an event that has params.
    static int Count(const std::vector<std::string>& events, const std::string& e) {
        return int(std::count(events.begin(), events.end(), e));
    }
    fs::path dir;
};

// -1 means the key was never stored, which keeps it apart from a stored 0.
int Pref(const json& d, const std::string& key) {
    const json& p = d["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : -1;
}

// Other panels may be open at the same time.
bool Showing(const json& d, const std::string& panel) {
    const json& p = d["panels"];
    return std::find(p.begin(), p.end(), panel) != p.end();
}

}  // namespace

TEST_F(ResultPathsTest, EveryWayALevelEnds) {
    ASSERT_EQ(Play("result_paths.txt"), 0);

    // Win level 1: the success panel, the advert bonus paid once, continue.
    json won = Dump("won");
    EXPECT_TRUE(Showing(won, "SuccessPanel"));
    // This is the player's progress, which has already moved on. The level being played is under
    // play.
    EXPECT_EQ(won["level"], 2);
    EXPECT_EQ(won["coins"], 50);
    EXPECT_EQ(Pref(won, "Reward Bonus"), 1);
    // 50 coins plus one bonus of 12. Paid twice, it would be 74.
    EXPECT_EQ(Dump("won_ad")["coins"], 62);
    json level2 = Dump("level2");
    EXPECT_FALSE(Showing(level2, "SuccessPanel"));
    EXPECT_EQ(level2["play"]["level"], 2);
    EXPECT_TRUE(level2["play"]["isStart"].get<bool>());

    // Time-out: continue gives 45 s, restart starts level 2 over.
    json timeout = Dump("timeout");
    EXPECT_TRUE(Showing(timeout, "TimeoutPanel"));
    EXPECT_FALSE(timeout["play"]["isStart"].get<bool>());
    json cont = Dump("timeout_continue");
    // About one second of the 45 has run by the time of the dump. The difference found before the
    // time-out is kept, while the restart below clears it.
    EXPECT_NEAR(cont["play"]["timeLeft"].get<double>(), 44, 0.1);
    EXPECT_EQ(cont["play"]["foundCount"], 1);
    json restart = Dump("timeout_restart");
    EXPECT_EQ(restart["play"]["level"], 2);
    EXPECT_EQ(restart["play"]["foundCount"], 0);
    // More than 89 s can only be a new full clock, as continuing gives 45.
    EXPECT_GT(restart["play"]["timeLeft"].get<double>(), 89);

    // Skip with the free use: level 3, no coins spent.
    json skipped = Dump("skipped");
    EXPECT_EQ(skipped["level"], 3);
    EXPECT_EQ(skipped["play"]["level"], 3);
    // A stored 0: the free use was there and has been spent. A missing key would give -1.
    EXPECT_EQ(Pref(skipped, "Skipitem_FreeCount"), 0);
    EXPECT_EQ(skipped["coins"], 62);

    // Untimed play: the fifth wrong tap fails the level.
    json failed = Dump("failed");
    EXPECT_TRUE(Showing(failed, "FailPanel"));
    EXPECT_EQ(failed["play"]["wrongCount"], 5);
    json failCont = Dump("fail_continue");
    // Continuing clears the wrong taps but keeps the difference already found.
    EXPECT_EQ(failCont["play"]["wrongCount"], 0);
    EXPECT_EQ(failCont["play"]["foundCount"], 1);
    EXPECT_TRUE(failCont["play"]["isStart"].get<bool>());
    json failSkip = Dump("fail_skip");
    // Leaving through the fail panel raises the level from 3 to 4, as a win would.
    EXPECT_EQ(failSkip["level"], 4);
    EXPECT_EQ(failSkip["play"]["level"], 4);
    json retry = Dump("fail_retry");
    // Retry stays on the level, unlike the skip before it.
    EXPECT_EQ(retry["play"]["level"], 4);
    EXPECT_EQ(retry["play"]["wrongCount"], 0);
    EXPECT_TRUE(retry["play"]["isStart"].get<bool>());

    // Pause, then home: the level is abandoned, nothing recorded.
    json paused = Dump("paused");
    EXPECT_TRUE(Showing(paused, "PausePanel"));
    EXPECT_TRUE(paused["play"]["timerPaused"].get<bool>());
    json home = Dump("home");
    EXPECT_EQ(home["scene"].get<std::string>().rfind("Start_", 0), 0u) << home["scene"];
    // Level and coins are the same as before the abandoned play.
    EXPECT_EQ(home["level"], 4);
    EXPECT_EQ(home["coins"], 62);
    // Agrees with the events below: one advert done for Passed and three for Failed make four.
    EXPECT_EQ(Pref(home, "Total_AdsCount"), 4);
    EXPECT_EQ(Pref(home, "DailyTask_Jindu_VideoAdsWatching"), 4);

    auto events = Events("firebase");
    EXPECT_EQ(Count(events, "LevelPassed Group_0=1"), 1);
    EXPECT_EQ(Count(events, "VideoAdsSource Click=Passed"), 1);
    EXPECT_EQ(Count(events, "VideoAdsSource Done=Passed"), 1);
    EXPECT_EQ(Count(events, "VideoAdsSource Click=Failed"), 1);
    // Three done against one click: the two are logged separately and need not match.
    EXPECT_EQ(Count(events, "VideoAdsSource Done=Failed"), 3);
    EXPECT_EQ(Count(events, "VideoAdsShow"), 4);
    // Two levels were skipped, but the one left from the fail panel uses no item. The level logged
    // next is 2, the one where the item was used.
    EXPECT_EQ(Count(events, "UseItem Count=Skip"), 1);
    EXPECT_EQ(Count(events, "UseSkipByLevel Group_0=2"), 1);
    EXPECT_EQ(Count(events, "AD banner=1"), 1);
}

// Has its own folder, so the player is fresh again and the event counts start from nothing.
TEST_F(ResultPathsTest, TimeOutWithInfiniteTime) {
    ASSERT_EQ(Play("result_paths_infinite.txt"), 0);
    EXPECT_TRUE(Showing(Dump("timeout"), "TimeoutPanel"));
    json inf = Dump("infinite");
    EXPECT_TRUE(inf["play"]["infinite"].get<bool>());
    EXPECT_TRUE(inf["play"]["isStart"].get<bool>());
    json later = Dump("infinite_later");
    // Equal to within rounding, so the clock must stand still between the two dumps. A timer that
    // merely ran slowly would fail.
    EXPECT_DOUBLE_EQ(later["play"]["timeLeft"].get<double>(), inf["play"]["timeLeft"].get<double>());
    json won = Dump("won");
    EXPECT_TRUE(Showing(won, "SuccessPanel"));
    EXPECT_EQ(won["level"], 2);
    // An advert watched from the time-out panel is logged under Failed too.
    EXPECT_EQ(Count(Events("firebase"), "VideoAdsSource Done=Failed"), 1);
}
