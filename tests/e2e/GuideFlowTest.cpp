// The real binary, headless, on the built content: a new player in the
// "Guide" group is led through level 1 (tests/e2e/guide_level1.txt), one
// outside it gets the how-to-play panel once (tests/e2e/guide_howtoplay.txt),
// and the time-out guide points at the time button (tests/e2e/timeout_pointer.txt).
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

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

// Each test runs the game as a child process in a temporary folder of its own, driven by a script,
// and judges it only by the files left behind. Play has to come first: the run writes JSON dumps,
// screenshots and a log into that folder, which Dump, Out and the file checks then read. The data
// folder lies there too, so a second run within one test starts from the state the first one
// saved.
fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }

class GuideFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves dir empty, and gtest still calls TearDown, which is why that checks
        // for an empty path before removing anything.
        if (!fs::exists(Built() / "assets" / "settings.json"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_guide_" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code, a removal that fails does not throw out of TearDown.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // The command changes into the test's folder first, so the relative data, shots and
    // quibbly.out all land there, while the binary, assets and script are given by full path.
    int Play(const std::string& script) {
        std::ofstream(dir / "quit.txt") << "quit\n";
        std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                          (Built() / "assets").string() + "' --data-dir data --screenshot-dir shots --script '" +
                          (fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e" / script).string() + "' >>quibbly.out 2>&1";
        fs::create_directories(dir / "shots");
        int status = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code: on Linux an exit with 3 arrives as
        // 768 and is unpacked to 3. A shell that did not exit normally gives -1, so it cannot pass
        // for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Tries the name as given, then with .json added. A missing file gives null and malformed text
    // a discarded value, without throwing; neither is an object, which is what the callers'
    // is_object checks catch.
    json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        if (!in) in.open(dir / (name + ".json"));
        return in ? json::parse(in, nullptr, false) : json();
    }
    std::string Out() {
        std::ifstream in(dir / "quibbly.out");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

// The dump is const, so reading an absent key with [] would be undefined; contains guards against
// that, and -1 stands for a preference not set.
int Pref(const json& d, const std::string& key) {
    auto& p = d["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : -1;
}

std::string Target(const json& d, int mask) { return d["guide"]["mask" + std::to_string(mask)]["target"]; }

}  // namespace

TEST_F(GuideFlowTest, TheGuideGroupIsLedThroughLevelOne) {
    ASSERT_EQ(Play("guide_level1.txt"), 0) << Out();

    json start = Dump("guide_start");
    // Indexing a null json that is not const quietly adds null members, so a missing dump has to
    // stop the test here, with the game's log as the message.
    ASSERT_TRUE(start.is_object()) << Out();
    EXPECT_EQ(start["play"]["level"], 1);
    EXPECT_EQ(Target(start, 1), "Mark0");
    EXPECT_EQ(Target(start, 2), "Mark0");
    EXPECT_TRUE(start["guide"]["hands"].get<bool>());
    EXPECT_TRUE(start["guide"]["picguide_state"].get<bool>());
    EXPECT_EQ(start["guide"]["bubble"], "The two pictures are not the same! Tap the difference.");
    EXPECT_FALSE(start["guide"]["bottom"].get<bool>());
    EXPECT_FALSE(start["guide"]["timeline"].get<bool>());
    EXPECT_EQ(start["coins"], 0);
    EXPECT_DOUBLE_EQ(start["play"]["timeLeft"].get<double>(), 90);

    // Both counters at zero and the clock still at its full 90 show that input so far neither
    // scored nor cost anything.
    json swallowed = Dump("guide_swallowed");
    EXPECT_EQ(swallowed["play"]["foundCount"], 0);
    EXPECT_EQ(swallowed["play"]["wrongCount"], 0);
    EXPECT_DOUBLE_EQ(swallowed["play"]["timeLeft"].get<double>(), 90);

    json moved = Dump("guide_moved");
    EXPECT_EQ(moved["play"]["foundCount"], 1);
    // Marks count from 0, so the target's number equals the differences found: one found gives
    // Mark1, four give Mark4 further down.
    EXPECT_EQ(Target(moved, 1), "Mark1");
    EXPECT_FALSE(moved["guide"]["hands"].get<bool>());
    EXPECT_TRUE(Dump("guide_hands")["guide"]["hands"].get<bool>());

    json pinch = Dump("guide_pinch");
    EXPECT_EQ(pinch["play"]["foundCount"], 4);
    EXPECT_TRUE(pinch["guide"]["reminders"].get<bool>());
    // While the zoom reminder is up the mask is hidden; it returns for the last difference once
    // the picture is zoomed.
    EXPECT_FALSE(pinch["guide"]["mask1"]["visible"].get<bool>());
    EXPECT_EQ(pinch["guide"]["bubble"], "Spread two fingers apart to zoom in and spot tiny differences.");

    json last = Dump("guide_last");
    EXPECT_GT(last["play"]["zoom"].get<double>(), 1.05);
    EXPECT_FALSE(last["guide"]["reminders"].get<bool>());
    EXPECT_EQ(Target(last, 1), "Mark4");
    EXPECT_TRUE(last["guide"]["mask1"]["visible"].get<bool>());
    EXPECT_FALSE(last["guide"]["hands"].get<bool>());
    EXPECT_TRUE(last["play"]["timerPaused"].get<bool>());

    json reward = Dump("guide_reward");
    EXPECT_EQ(reward["play"]["foundCount"], 5);
    EXPECT_TRUE(reward["guide"]["rewardPanel"].get<bool>());
    EXPECT_EQ(reward["panels"], json::array());  // no success panel
    EXPECT_EQ(reward["coins"], 50);
    EXPECT_EQ(Pref(reward, "Timeitem_FreeCount"), 5);
    EXPECT_EQ(Pref(reward, "HintItem_FreeCount"), 5);
    EXPECT_EQ(Pref(reward, "Skipitem_FreeCount"), 1);
    // Before the choice the gift shows its coins, and the advert choice says
    // it is one with the video icon, as the other advert buttons do.
    bool coinsShown = false;
    // The flag starts false, so a missing text fails as surely as a wrong one.
    for (const auto& t : reward["texts"])
        if (t["path"].get<std::string>().find("GuideRewardPanel/Card/Reward/Countcoin") != std::string::npos)
            coinsShown = t["text"] == "x50" && t["shown"].get<bool>() && t["alpha"].get<float>() > 0.9f;
    EXPECT_TRUE(coinsShown);
    bool videoIcon = false;
    for (const auto& b : reward["textButtons"])
        if (b["path"].get<std::string>().find("GuideRewardPanel/Card/ClaimAd") != std::string::npos)
            for (const auto& icon : b["icons"]) videoIcon |= icon.get<std::string>().find("icon_video") != std::string::npos;
    EXPECT_TRUE(videoIcon);

    // file_size throws for a missing file, so an unwritten shot fails too.
    for (const char* shot : {"guide_spotlight.png", "guide_pinch.png"})
        EXPECT_GT(fs::file_size(dir / "shots" / shot), 10000u) << shot;
}

TEST_F(GuideFlowTest, EveryoneElseGetsTheHowToPlayPanelOnce) {
    ASSERT_EQ(Play("guide_howtoplay.txt"), 0) << Out();
    json open = Dump("howto_open");
    ASSERT_TRUE(open.is_object()) << Out();
    EXPECT_EQ(open["panels"], json::array({"GuidePanel"}));
    EXPECT_TRUE(open["play"]["timerPaused"].get<bool>());
    EXPECT_FALSE(open["guide"]["picguide_state"].get<bool>());
    // The preference is already set while the panel is still open, not first on closing.
    EXPECT_EQ(Pref(open, "Show Guide First"), 1);
    json closed = Dump("howto_closed");
    EXPECT_EQ(closed["panels"], json::array());
    EXPECT_FALSE(closed["play"]["timerPaused"].get<bool>());

    // The next run opens on the menu; its play button starts level 1 again,
    // now without the panel.
    std::ofstream(dir / "again.txt") << "wait 2\ntap 540 1110\nwait 4\ndump again\n";
    // Built by hand because Play looks for scripts in the source tree, while again.txt lies in the
    // test's folder. The same data folder carries the preference over.
    std::string cmd = "cd '" + dir.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                      (Built() / "assets").string() + "' --data-dir data --script again.txt >>quibbly.out 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Out();
    json again = Dump("again");
    EXPECT_EQ(again["play"]["level"], 1);
    EXPECT_EQ(again["panels"], json::array());
    EXPECT_FALSE(again["guide"]["guidePanel"].get<bool>());
}

TEST_F(GuideFlowTest, TheTimeoutGuidePointsAtTheTimeButton) {
    ASSERT_EQ(Play("timeout_pointer.txt"), 0) << Out();
    json d = Dump("timeout_pointer");
    ASSERT_TRUE(d.is_object()) << Out();
    ASSERT_TRUE(d["guide"]["timeoutGuide"].get<bool>());
    // World units, y up: the tip sits just above the middle of the button's top edge.
    json tip = d["guide"]["timeoutPointer"], top = d["guide"]["timeoutItemTop"];
    ASSERT_TRUE(tip.is_object() && top.is_object()) << d["guide"];
    EXPECT_NEAR(tip["x"].get<double>(), top["x"].get<double>(), 1);
    EXPECT_GT(tip["y"].get<double>(), top["y"].get<double>());
    EXPECT_LT(tip["y"].get<double>(), top["y"].get<double>() + 40);

    // And it is drawn: white a little above the tip, in the middle of the wedge.
    SDL_Surface* raw = IMG_Load((dir / "shots" / "timeout_pointer.png").c_str());
    ASSERT_NE(raw, nullptr);
    // A fixed 32-bit format makes the shifts below hold whatever the PNG's own format.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    // World y grows upwards and image rows downwards, so y is flipped, and 10 more rows go up into
    // the wedge: with a height of 1920 and a tip at 300, row 1610.
    int x = int(tip["x"].get<double>()), y = shot->h - int(tip["y"].get<double>()) - 10;
    // The pitch is in bytes and may include padding, so the row step is pitch / 4 pixels rather
    // than the width.
    Uint32 p = static_cast<Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x];
    SDL_FreeSurface(shot);
    // The three channels must sum to more than 660 of 765, which leaves room for slight shading.
    EXPECT_GT(int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255), 3 * 220) << std::hex << p;
}
