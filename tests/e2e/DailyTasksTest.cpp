// The real binary, headless, on the built content and the manual clock: a
// returning player meets the daily task panel on the start screen. Each test
// first makes the player known (tests/e2e/tasks_setup.txt), then runs its day:
// tasks_day.txt (login claim, play time, the advert row, midnight, a kill
// after a claim), tasks_wins.txt (go, three wins, claim) and
// tasks_all_claims.txt (every claim of a day and both chests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

class DailyTasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_tasks_" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // Runs the setup script, then each of `scripts`, on one data folder.
    void Run(const std::string& clock, const std::string& extra, std::initializer_list<const char*> scripts) {
        for (const char* script : {"tasks_setup.txt"}) ASSERT_EQ(RunOne(clock, extra, script), 0) << script;
        for (const char* script : scripts) ASSERT_EQ(RunOne(clock, extra, script), 0) << script;
    }
    int RunOne(const std::string& clock, const std::string& extra, const std::string& script) {
        std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                          (Built() / "assets").string() + "' --data-dir data --clock '" + clock + "' " + extra +
                          " --script '" + (fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e" / script).string() +
                          "' >>quibbly.out 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    json Dump(const std::string& name) {
        std::ifstream in(dir / (name + ".json"));
        json j = in ? json::parse(in, nullptr, false) : json();
        EXPECT_TRUE(j.is_object()) << "no dump " << name;
        return j.is_object() ? j : json::object();
    }
    fs::path dir;
};

int Pref(const json& d, const std::string& key) {
    const json& p = d["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : -1;
}

// The panel's row of a task, and its place in the list as shown.
const json& Row(const json& d, const std::string& type) {
    static const json none = json::object();
    for (const json& r : d["dailyTask"]["rows"])
        if (r["type"] == type) return r;
    ADD_FAILURE() << "no row " << type;
    return none;
}
int Place(const json& d, const std::string& type) {
    const json& rows = d["dailyTask"]["rows"];
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]["type"] == type) return int(i);
    return -1;
}
const json& Chest(const json& d, const char* which) { return d["dailyTask"][which]; }

}  // namespace

TEST_F(DailyTasksTest, ADayOnTheStartScreen) {
    Run("2031/03/10 23:30:00", "", {"tasks_day.txt", "tasks_after_kill.txt"});

    // First start of the day: the login is counted, the button carries its dot.
    json start = Dump("start");
    EXPECT_EQ(start["scene"], "Start_1");
    EXPECT_TRUE(start["dailyTask"]["hotPoint"].get<bool>());
    json open = Dump("open");
    EXPECT_TRUE(open["dailyTask"]["open"].get<bool>());
    const json& login = Row(open, "LoginBonus");
    EXPECT_EQ(login["progressText"], "1/1");
    EXPECT_TRUE(login["claimable"].get<bool>());
    EXPECT_EQ(login["button"], "claim");
    EXPECT_EQ(Row(open, "VideoAdsWatching")["button"], "watch");
    EXPECT_EQ(Row(open, "LevelCompleted")["button"], "go");
    EXPECT_EQ(Chest(open, "dailyChest")["text"], "0/8");
    EXPECT_EQ(open["dailyTask"]["countdown"].get<std::string>().substr(0, 3), "00:") << open["dailyTask"]["countdown"];

    // The double-tapped claim paid 3 coins once; the finished row is grey at the
    // bottom and the row that slid under the finger did not start a level.
    json claimed = Dump("login_claimed");
    EXPECT_EQ(claimed["scene"], "Start_1");
    EXPECT_EQ(claimed["coins"].get<int>(), open["coins"].get<int>() + 3);
    EXPECT_EQ(Chest(claimed, "dailyChest")["text"], "1/8");
    EXPECT_EQ(Pref(claimed, "DailyChest_Jindu"), 1);
    EXPECT_EQ(Place(claimed, "LoginBonus"), 5);
    const json& done = Row(claimed, "LoginBonus");
    EXPECT_TRUE(done["finished"].get<bool>());
    EXPECT_EQ(done["button"], "grey");
    EXPECT_EQ(done["reward"], "");
    EXPECT_EQ(done["title"], "Log in to the game");
    EXPECT_FALSE(claimed["dailyTask"]["hotPoint"].get<bool>());

    // Play time in whole minutes: past 7 minutes the first step is reached,
    // and after its claim the row reads 7/15.
    EXPECT_EQ(Row(Dump("playtime"), "LoginTime")["progressText"], "7/5");
    json playtime = Dump("playtime_claimed");
    EXPECT_EQ(Row(playtime, "LoginTime")["progressText"], "7/15");
    EXPECT_EQ(Row(playtime, "LoginTime")["reward"], "x2");

    // The advert row pays 10 coins and counts the advert only once it has run.
    json showing = Dump("advert_showing");
    EXPECT_EQ(showing["ads"]["showing"], "rewarded");
    EXPECT_EQ(showing["coins"], playtime["coins"]);
    EXPECT_EQ(Pref(showing, "DailyTask_Jindu_VideoAdsWatching"), 0);
    json watched = Dump("advert_done");
    EXPECT_EQ(watched["coins"].get<int>(), playtime["coins"].get<int>() + 10);
    EXPECT_EQ(Row(watched, "VideoAdsWatching")["progressText"], "1/1");
    EXPECT_TRUE(Row(watched, "VideoAdsWatching")["claimable"].get<bool>());

    // Midnight with the panel open: the clock stops at zero and the rows wait;
    // the back key closes the panel and the new day starts over.
    json midnight = Dump("midnight");
    EXPECT_EQ(midnight["dailyTask"]["countdown"], "00:00:00");
    EXPECT_TRUE(Row(midnight, "LoginBonus")["finished"].get<bool>());
    EXPECT_FALSE(Dump("closed")["dailyTask"]["open"].get<bool>());
    json next = Dump("next_day");
    EXPECT_NE(next["dailyTask"]["countdown"], "00:00:00");
    for (const char* type : {"LevelCompleted", "HintItemUsed", "LoginTime", "LimitTimeClear", "VideoAdsWatching"}) {
        EXPECT_EQ(Row(next, type)["step"], 0) << type;
        EXPECT_FALSE(Row(next, type)["claimable"].get<bool>()) << type;
    }
    EXPECT_EQ(Place(next, "LoginBonus"), 0);
    EXPECT_EQ(Row(next, "LoginBonus")["progressText"], "1/1");
    EXPECT_TRUE(Row(next, "LoginBonus")["claimable"].get<bool>());
    EXPECT_EQ(Chest(next, "dailyChest")["text"], "0/8");

    // Quit in the frame after the last claim: the coins were already stored.
    EXPECT_EQ(Dump("after_kill")["coins"].get<int>(), next["coins"].get<int>() + 3);
}

TEST_F(DailyTasksTest, GoPlaysAndTheThirdWinCanBeClaimed) {
    Run("2031/03/10 10:00:00", "--set ad_instant=1", {"tasks_wins.txt"});

    EXPECT_EQ(Dump("go")["scene"], "Game_1");
    json home = Dump("three_wins");
    EXPECT_EQ(home["scene"], "Start_1");
    const json& levels = Row(home, "LevelCompleted");
    EXPECT_EQ(levels["progressText"], "3/3");
    EXPECT_TRUE(levels["claimable"].get<bool>());
    EXPECT_EQ(levels["reward"], "x1");
    // All three were quick wins.
    EXPECT_TRUE(Row(home, "LimitTimeClear")["claimable"].get<bool>());

    json claimed = Dump("three_wins_claimed");
    EXPECT_EQ(claimed["coins"].get<int>(), home["coins"].get<int>() + 1);
    EXPECT_EQ(Row(claimed, "LevelCompleted")["progressText"], "3/10");
    EXPECT_EQ(Row(claimed, "LevelCompleted")["button"], "go");
    EXPECT_EQ(Chest(claimed, "dailyChest")["text"], "1/8");
}

TEST_F(DailyTasksTest, EveryClaimOfADayAndBothChests) {
    Run("2031/03/10 10:00:00", "--set ad_instant=1", {"tasks_all_claims.txt"});

    EXPECT_TRUE(Chest(Dump("early_tap"), "dailyChest")["bubble"].get<bool>());

    // Seven claims leave the daily chest one short; the eighth fills it and it
    // starts to pulse.
    json seven = Dump("claims7");
    EXPECT_EQ(Chest(seven, "dailyChest")["text"], "7/8");
    EXPECT_FALSE(Chest(seven, "dailyChest")["breathing"].get<bool>());
    json eight = Dump("claims8");
    EXPECT_EQ(Chest(eight, "dailyChest")["text"], "8/8");
    EXPECT_FLOAT_EQ(Chest(eight, "dailyChest")["fill"].get<float>(), 1.f);
    EXPECT_TRUE(Chest(eight, "dailyChest")["ready"].get<bool>());
    EXPECT_TRUE(Chest(eight, "dailyChest")["breathing"].get<bool>());

    // Fourteen claims, 40 coins; every row is finished and the chest stays at 8/8.
    json all = Dump("all_claimed");
    EXPECT_EQ(all["coins"], 140);
    EXPECT_EQ(Pref(all, "DailyChest_Jindu"), 14);
    for (const json& r : all["dailyTask"]["rows"]) EXPECT_EQ(r["button"], "grey") << r["type"];
    EXPECT_EQ(Chest(all, "dailyChest")["text"], "8/8");
    EXPECT_FALSE(all["dailyTask"]["hotPoint"].get<bool>());

    // The double-tapped daily chest gives one hint and one star; the fifth star
    // lands and the star chest pulses.
    json daily = Dump("daily_opened");
    EXPECT_EQ(Pref(daily, "HintItem_FreeCount"), 3);
    EXPECT_EQ(Pref(daily, "StarChest_Jindu"), 5);
    EXPECT_TRUE(Chest(daily, "dailyChest")["opened"].get<bool>());
    EXPECT_FALSE(Chest(daily, "dailyChest")["breathing"].get<bool>());
    EXPECT_EQ(Chest(daily, "starChest")["text"], "5/5");
    EXPECT_TRUE(Chest(daily, "starChest")["breathing"].get<bool>());

    // The double-tapped star chest pays 50 once (a third tap on the opened
    // daily chest did nothing), and empties 1.5 s later.
    json star = Dump("star_opened");
    EXPECT_EQ(star["coins"], 190);
    EXPECT_EQ(Pref(star, "HintItem_FreeCount"), 3);
    EXPECT_EQ(Pref(star, "StarChest_Jindu"), 0);
    EXPECT_NE(Chest(star, "starChest")["sprite"].get<std::string>().find("chest_star_open"), std::string::npos);
    json emptied = Dump("star_emptied");
    EXPECT_EQ(emptied["coins"], 190);
    EXPECT_EQ(Chest(emptied, "starChest")["text"], "0/5");
    EXPECT_NE(Chest(emptied, "starChest")["sprite"].get<std::string>().find("chest_star_closed"), std::string::npos);

    // A second tap restarts the bubble: it still shows 4 s after the first.
    EXPECT_TRUE(Chest(Dump("bubble_again"), "starChest")["bubble"].get<bool>());
    EXPECT_FALSE(Chest(Dump("bubble_gone"), "starChest")["bubble"].get<bool>());
}
