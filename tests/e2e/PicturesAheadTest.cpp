// The real binary, headless, on the built content: the next level's pictures
// are decoded while a level is played, and a downloaded picture replaced on
// disk meanwhile is what the continue shows, not the copy decoded before.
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

TEST(PicturesAheadTest, AContinueShowsTheNextLevelsPictureAsItIsOnDiskNow) {
    if (!testsupport::HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    testsupport::HeadlessGame game("ahead");
    fs::path data = game.dir() / "data";

    // Level 2 of the built-in list, downloaded: its configuration as shipped,
    // both pictures plain red.
    fs::path assets = testsupport::HeadlessGame::Built() / "assets";
    engine::SetLogQuiet(true);
    engine::Settings::Get().LoadFile((assets / "settings.json").string());
    engine::Resources::Get().SetResourcesRoot(assets);
    engine::Resources::Get().SetPersistentRoot(game.dir() / "reader");
    std::string id = state::AssetsReader::GetName(2);
    auto config = state::AssetsReader::ReadBuiltInText("LevelData/pos/" + id);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(config);
    Replace(data / "levelconfig" / (id + ".txt"), *config);
    const std::string red = SolidWebp({200, 20, 20}), blue = SolidWebp({20, 20, 200});
    for (const std::string& name : {id, id + "-Modified"}) Replace(data / "Webp" / (name + ".webp"), red);

    // Level 1 is won; while its result panel shows, a download replaces level
    // 2's upper picture (the test waits for won.json, the game for the wall clock).
    const std::string script =
        "pref \"Show Guide First\" int 1\npref TimeoutGuide int 1\nwait 5\n"
        "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n"
        "dump won.json\nlisten 1.5\n"
        "tap 540 1400\nwait 1\ndump level2.json\nshot level2\n";
    int code = -1;
    std::atomic<bool> over{false};
    std::thread run([&] {
        code = game.PlayText(script);
        over = true;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!over && !fs::exists(game.dir() / "won.json") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bool replaced = fs::exists(game.dir() / "won.json");
    if (replaced) Replace(data / "Webp" / (id + ".webp"), blue);
    run.join();
    ASSERT_TRUE(replaced) << game.Out();
    ASSERT_EQ(code, 0) << game.Out();

    json won = game.Dump("won"), level2 = game.Dump("level2");
    ASSERT_EQ(won["play"]["level"], 1) << game.Out();
    ASSERT_EQ(level2["play"]["level"], 2) << game.Out();
    EXPECT_EQ(level2["play"]["picture"], id);
    ASSERT_FALSE(level2["play"]["differences"].empty());
    // Difference 0 is not found yet: at its centre each picture shows itself.
    json d = level2["play"]["differences"][0];
    Rgb upper = PixelAt(game.dir() / "shots" / "level2.png", d["picture1"][0], d["picture1"][1]);
    Rgb lower = PixelAt(game.dir() / "shots" / "level2.png", d["picture2"][0], d["picture2"][1]);
    EXPECT_TRUE(upper.b > 150 && upper.r < 60) << "upper picture " << int(upper.r) << "," << int(upper.g) << "," << int(upper.b);
    EXPECT_TRUE(lower.r > 150 && lower.b < 60) << "lower picture " << int(lower.r) << "," << int(lower.g) << "," << int(lower.b);
}

}  // namespace

namespace {

// A restart after a time-out shows the pictures the level holds, unless a
// download replaced one meanwhile: that one is what the restart shows.
TEST(PicturesAheadTest, ARestartShowsAPictureReplacedOnDiskMeanwhile) {
    if (!testsupport::HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    testsupport::HeadlessGame game("restart");
    fs::path data = game.dir() / "data";
    fs::path assets = testsupport::HeadlessGame::Built() / "assets";
    engine::SetLogQuiet(true);
    engine::Settings::Get().LoadFile((assets / "settings.json").string());
    engine::Resources::Get().SetResourcesRoot(assets);
    engine::Resources::Get().SetPersistentRoot(game.dir() / "reader");
    std::string id = state::AssetsReader::GetName(1);
    auto config = state::AssetsReader::ReadBuiltInText("LevelData/pos/" + id);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(config);
    Replace(data / "levelconfig" / (id + ".txt"), *config);
    const std::string red = SolidWebp({200, 20, 20}), blue = SolidWebp({20, 20, 200});
    for (const std::string& name : {id, id + "-Modified"}) Replace(data / "Webp" / (name + ".webp"), red);

    const std::string script =
        "pref \"Show Guide First\" int 1\npref TimeoutGuide int 1\nwait 95\n"
        "dump timeout.json\nlisten 1.5\n"
        "press TimeoutPanel/Restart\nwait 1\nadvert close\nwait 1\ndump again.json\nshot again\n";
    int code = -1;
    std::atomic<bool> over{false};
    std::thread run([&] {
        code = game.PlayText(script);
        over = true;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!over && !fs::exists(game.dir() / "timeout.json") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bool replaced = fs::exists(game.dir() / "timeout.json");
    if (replaced) Replace(data / "Webp" / (id + ".webp"), blue);
    run.join();
    ASSERT_TRUE(replaced) << game.Out();
    ASSERT_EQ(code, 0) << game.Out();
    EXPECT_EQ(game.Out().find("press: no node showing"), std::string::npos) << game.Out();

    json again = game.Dump("again");
    ASSERT_EQ(again["play"]["level"], 1) << game.Out();
    EXPECT_EQ(again["play"]["picture"], id);
    ASSERT_FALSE(again["play"]["differences"].empty());
    json d = again["play"]["differences"][0];
    Rgb upper = PixelAt(game.dir() / "shots" / "again.png", d["picture1"][0], d["picture1"][1]);
    Rgb lower = PixelAt(game.dir() / "shots" / "again.png", d["picture2"][0], d["picture2"][1]);
    EXPECT_TRUE(upper.b > 150 && upper.r < 60) << "upper picture " << int(upper.r) << "," << int(upper.g) << "," << int(upper.b);
    EXPECT_TRUE(lower.r > 150 && lower.b < 60) << "lower picture " << int(lower.r) << "," << int(lower.g) << "," << int(lower.b);
}

}  // namespace
