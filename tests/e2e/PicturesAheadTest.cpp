// The real binary, headless, on the built content: the next level's pictures
// are decoded while a level's result panel shows, and a downloaded picture
// replaced on disk meanwhile is what the continue (or a restart) shows, not
// the copy decoded before.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "state/AssetsReader.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

std::string SolidWebp(Rgb c) {
    const int w = 921, h = 614;
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = c.r, rgba[i + 1] = c.g, rgba[i + 2] = c.b, rgba[i + 3] = 255;
    std::uint8_t* out = nullptr;
    std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    std::string bytes(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    return bytes;
}

// Written the way the downloader writes: a temporary file renamed into place.
void Replace(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".part";
    std::ofstream(tmp, std::ios::binary) << bytes;
    fs::rename(tmp, path);
}

// The shot's pixel at a design-canvas point (1080 x 1920, origin top left).
Rgb PixelAt(const fs::path& png, double x, double y) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return {0, 0, 0};
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    int px = int(x * shot->w / 1080.0), py = int(y * shot->h / 1920.0);
    Uint32 p = static_cast<Uint32*>(shot->pixels)[py * (shot->pitch / 4) + px];
    SDL_FreeSurface(shot);
    return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
}

const Rgb kRed{200, 20, 20}, kBlue{20, 20, 200};

// Level `index` of the built-in list, downloaded: its configuration as
// shipped, both pictures plain red. Gives its picture id.
std::string DownloadRedLevel(testsupport::HeadlessGame& game, int index) {
    fs::path assets = testsupport::HeadlessGame::Built() / "assets";
    engine::SetLogQuiet(true);
    engine::Settings::Get().LoadFile((assets / "settings.json").string());
    engine::Resources::Get().SetResourcesRoot(assets);
    engine::Resources::Get().SetPersistentRoot(game.dir() / "reader");
    std::string id = state::AssetsReader::GetName(index);
    auto config = state::AssetsReader::ReadBuiltInText("LevelData/pos/" + id);
    if (id.empty() || !config) return "";
    fs::path data = game.dir() / "data";
    Replace(data / "levelconfig" / (id + ".txt"), *config);
    for (const std::string& name : {id, id + "-Modified"}) Replace(data / "Webp" / (name + ".webp"), SolidWebp(kRed));
    return id;
}

// Plays `script`; once it has written dump `when`, a download replaces the
// level's upper picture with a blue one (the test waits for the dump, the
// game for the wall clock: the script listens after it). False when the dump
// never came.
bool PlayReplacingUpperPicture(testsupport::HeadlessGame& game, const std::string& script, const std::string& when,
                               const std::string& id, int& code) {
    std::atomic<bool> over{false};
    std::thread run([&] {
        code = game.PlayText(script);
        over = true;
    });
    const fs::path dump = game.dir() / (when + ".json");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!over && !fs::exists(dump) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bool replaced = fs::exists(dump);
    if (replaced) Replace(game.dir() / "data" / "Webp" / (id + ".webp"), SolidWebp(kBlue));
    run.join();
    return replaced;
}

// At the centre of the first difference (not found yet) each picture of
// shot `name` shows itself: the upper one blue, the lower one red.
void ExpectBlueOverRed(testsupport::HeadlessGame& game, const json& dump, const std::string& name) {
    ASSERT_FALSE(dump["play"]["differences"].empty());
    json d = dump["play"]["differences"][0];
    Rgb upper = PixelAt(game.dir() / "shots" / (name + ".png"), d["picture1"][0], d["picture1"][1]);
    Rgb lower = PixelAt(game.dir() / "shots" / (name + ".png"), d["picture2"][0], d["picture2"][1]);
    EXPECT_TRUE(upper.b > 150 && upper.r < 60) << "upper picture " << int(upper.r) << "," << int(upper.g) << "," << int(upper.b);
    EXPECT_TRUE(lower.r > 150 && lower.b < 60) << "lower picture " << int(lower.r) << "," << int(lower.g) << "," << int(lower.b);
}

// Level 1 is won; while its result panel shows, a download replaces level
// 2's upper picture: the continue shows the new one.
TEST(PicturesAheadTest, AContinueShowsTheNextLevelsPictureAsItIsOnDiskNow) {
    if (!testsupport::HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    testsupport::HeadlessGame game("ahead");
    std::string id = DownloadRedLevel(game, 2);
    ASSERT_FALSE(id.empty());
    const std::string script =
        "pref \"Show Guide First\" int 1\npref TimeoutGuide int 1\nwait 5\n"
        "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n"
        "dump won.json\nlisten 1.5\n"
        "tap 540 1400\nwait 1\ndump level2.json\nshot level2\n";
    int code = -1;
    ASSERT_TRUE(PlayReplacingUpperPicture(game, script, "won", id, code)) << game.Out();
    ASSERT_EQ(code, 0) << game.Out();

    json won = game.Dump("won"), level2 = game.Dump("level2");
    ASSERT_EQ(won["play"]["level"], 1) << game.Out();
    ASSERT_EQ(level2["play"]["level"], 2) << game.Out();
    EXPECT_EQ(level2["play"]["picture"], id);
    ExpectBlueOverRed(game, level2, "level2");
}

// A restart after a time-out shows the pictures the level holds, unless a
// download replaced one meanwhile: that one is what the restart shows.
TEST(PicturesAheadTest, ARestartShowsAPictureReplacedOnDiskMeanwhile) {
    if (!testsupport::HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    testsupport::HeadlessGame game("restart");
    std::string id = DownloadRedLevel(game, 1);
    ASSERT_FALSE(id.empty());
    const std::string script =
        "pref \"Show Guide First\" int 1\npref TimeoutGuide int 1\nwait 95\n"
        "dump timeout.json\nlisten 1.5\n"
        "press TimeoutPanel/Restart\nwait 1\nadvert close\nwait 1\ndump again.json\nshot again\n";
    int code = -1;
    ASSERT_TRUE(PlayReplacingUpperPicture(game, script, "timeout", id, code)) << game.Out();
    ASSERT_EQ(code, 0) << game.Out();
    EXPECT_EQ(game.Out().find("press: no node showing"), std::string::npos) << game.Out();

    json again = game.Dump("again");
    ASSERT_EQ(again["play"]["level"], 1) << game.Out();
    EXPECT_EQ(again["play"]["picture"], id);
    ExpectBlueOverRed(game, again, "again");
}

}  // namespace
