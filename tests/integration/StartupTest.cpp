// The real binary on a fresh data folder: a new player's first start goes into
// play, the second into the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ContentTestKit.h"

namespace fs = std::filesystem;

namespace {

// Holds the path of the built assets: SetUpTestSuite assigns through the reference, and Start and
// the tests read it afterwards.
fs::path& Assets() {
    static fs::path p;
    return p;
}

// Plays one session of the game with a script that waits, dumps the state to a JSON file and
// quits, then returns that dump. Without a dump file the result is a null JSON value, which
// contains no keys, so the caller's check for "prefs" fails instead of throwing.
nlohmann::json Start(const fs::path& dataDir, const fs::path& work, const std::string& name) {
    fs::path script = work / (name + ".script");
    fs::path dump = work / (name + ".json");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(script) << "wait 3\ndump " << dump.string() << "\nquit\n";
    auto r = testkit::Run({std::string(QUIBBLY_BINARY_DIR) + "/quibbly", "--headless", "--data-dir", dataDir.string(),
                           "--assets", Assets().string(), "--set", "connectivity_probe_url=", "--script",
                           script.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dump);
    if (!in) return {};
    return nlohmann::json::parse(in);
}

// Parses one JSON value per line; a file that cannot be opened gives an empty list, and a
// malformed line throws.
std::vector<nlohmann::json> Lines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
}

}  // namespace

class Startup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the folder outlives this function and is removed only when the test process
        // exits.
        static testkit::TempDir content("startup_content");
        auto r = testkit::RunContentTool({"build", "--out", content.path().string(), "--seed", "1", "--small"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Assets() = content.path() / "assets";
    }
};

TEST_F(Startup, NewPlayerPlaysFirstAndComesBackToTheMenu) {
    ASSERT_TRUE(fs::exists(Assets() / "settings.json"));
    testkit::TempDir work("startup_run");
    // Not created here, so the first start finds no data folder; the second gets the same path and
    // sees what the first saved.
    fs::path data = work.path() / "data";

    nlohmann::json first = Start(data, work.path(), "first");
    ASSERT_TRUE(first.contains("prefs"));
    // The theme is read back rather than assumed, and the later expectations follow from it: theme
    // 1 means scene Game_1, the event value "Grass" and then Start_1.
    int theme = first["prefs"]["UITheme"]["value"].get<int>();
    EXPECT_EQ(first["scene"], "Game_" + std::to_string(theme));
    for (const char* key : {"Install Version", "Install Language", "Language", "Sound On", "Music On", "Vibrate_Switch",
                            "UITheme", "CountOpenGame"})
        EXPECT_TRUE(first["prefs"].contains(key)) << key;
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["theme"], theme);

    // The start-up events reached the service stand-ins' files.
    auto events = Lines(data / "analytics/firebase.jsonl");
    // True if at least one event has this name and parameter value. The contains check comes first
    // because operator[] on a non-const JSON object would insert a missing key.
    auto has = [&](const std::string& event, const std::string& key, const std::string& value) {
        for (auto& e : events)
            if (e["event"] == event && e["params"].contains(key) && e["params"][key] == value) return true;
        return false;
    };
    EXPECT_TRUE(has("BasicInformation", "Game", "Start"));
    EXPECT_TRUE(has("BasicInformation", "Theme", theme == 1 ? "Grass" : "Star"));
    EXPECT_TRUE(has("BasicInformation", "Voice", "ON"));
    EXPECT_TRUE(has("NetworkConnect", "state", "off"));
    EXPECT_TRUE(has("NetworkConnectFirstOpen", "state", "off"));
    auto flurry = Lines(data / "analytics/flurry.jsonl");
    ASSERT_EQ(flurry.size(), 1u);
    EXPECT_EQ(flurry[0]["event"], "NetworkUseable");

    nlohmann::json second = Start(data, work.path(), "second");
    EXPECT_EQ(second["scene"], "Start_" + std::to_string(theme));
    EXPECT_EQ(second["prefs"]["CountOpenGame"]["value"], 3);
}
