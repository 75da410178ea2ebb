// The libraries the game opens at run time (network, PNG and JPEG, text)
// made unloadable: an unreadable file of the same name found first on the
// library path. The game says which and why, and plays on without that
// service, headless and in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/HeadlessGame.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using testsupport::HeadlessGame;

namespace {

struct Broken {
    const char* soname;
    const char* logged;  // what the game says without it
};

const std::vector<Broken> kBroken = {
    {"libcurl.so.4", "http: libcurl cannot be loaded, playing without network: "},
    {"libSDL2_image-2.0.so.0", "image: SDL_image cannot be loaded, JPEG and uncommon PNG pictures cannot be read: "},
    {"libSDL2_ttf-2.0.so.0", "text: the text libraries cannot be loaded, texts are not drawn: "},
    {"libfribidi.so.0", "text: the text libraries cannot be loaded, texts are not drawn: "},
};
const char* const kImages = "libSDL2_image-2.0.so.0";
// Sound is mixed without SDL_mixer: it is broken in every run, and sound plays.
const char* const kMixer = "libSDL2_mixer-2.0.so.0";

// A folder of empty files named after `libs` and SDL_mixer, for LD_LIBRARY_PATH.
std::string BrokenLibraries(const HeadlessGame& run, const std::vector<Broken>& libs) {
    fs::path dir = run.dir() / "lib";
    fs::create_directories(dir);
    for (const Broken& b : libs) std::ofstream(dir / b.soname);
    std::ofstream(dir / kMixer);
    return "LD_LIBRARY_PATH=" + dir.string();
}

// Headless frames are not drawn, so no picture is read: pictures need a window.
// libcurl is only loaded for https (plain http needs none): the content comes
// over https here.
TEST(RunTimeLibraries, WithoutNetworkOrTextTheGamePlaysOnWithSound) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "content not built";
    for (const Broken& broken : kBroken) {
        if (broken.soname == std::string(kImages)) continue;
        SCOPED_TRACE(broken.soname);
        HeadlessGame run("runtime_lib");
        std::vector<std::string> env = {BrokenLibraries(run, {broken}), "SDL_AUDIODRIVER=disk",
                                        "SDL_DISKAUDIOFILE=" + (run.dir() / "out.raw").string()};
        ASSERT_EQ(run.PlayText("wait 8\ndump played.json\n",
                               {"--set", "headless_audio=1", "--content-url", "https://127.0.0.1:9/"}, env),
                  0)
            << run.Out();
        std::string log = run.Log();
        EXPECT_NE(log.find(std::string(broken.logged) + (run.dir() / "lib" / broken.soname).string()),
                  std::string::npos)
            << log;
        for (const Broken& other : kBroken) {
            if (std::string(other.logged) == broken.logged) continue;
            EXPECT_EQ(log.find(other.logged), std::string::npos) << other.soname;
        }
        // The loading screen gave way to the first level.
        nlohmann::json played = run.Dump("played");
        EXPECT_EQ(played["scene"], "Game_1") << played.dump();
        // The disk device opens without any of them.
        EXPECT_EQ(played["audio"]["open"], true);
        EXPECT_GT(played["audio"]["mixedBytes"].get<double>(), 0);
        EXPECT_FALSE(testsupport::LibraryMapped(played, "libSDL2_mixer"));
    }
}

// In a window the network and text libraries load (and the audio device
// opens) on other threads while the first frames are made, and pictures are
// read; without any of them the window opens and the game runs all the same.
// Its sprites (PNGs of the common kind) are read without SDL_image.
TEST(RunTimeLibraries, AWindowOpensWithoutAnyOfThem) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "content not built";
    if (testsupport::XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    HeadlessGame run("runtime_lib_window");
    ASSERT_EQ(run.PlayWindowed({"--frames", "60", "--content-url", "https://127.0.0.1:9/"},
                               {BrokenLibraries(run, kBroken), "SDL_AUDIODRIVER=disk",
                                "SDL_DISKAUDIOFILE=" + (run.dir() / "out.raw").string()}),
              0)
        << run.Out();
    std::string log = run.Log();
    EXPECT_NE(log.find("platform: window 540x960"), std::string::npos) << log;
    for (const Broken& b : kBroken) {
        if (b.soname == std::string(kImages)) EXPECT_EQ(log.find(b.logged), std::string::npos) << log;
        else EXPECT_NE(log.find(b.logged), std::string::npos) << b.soname;
    }
    EXPECT_EQ(log.find("sprite not found or unreadable"), std::string::npos) << log;
    EXPECT_NE(log.find("Download Error:no network library"), std::string::npos) << log;
}

}  // namespace
