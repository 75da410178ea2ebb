// Which renderer a window gets. A virtual X server offers no direct
// rendering, so OpenGL there would be a software rasteriser: by default the
// game draws with SDL's own renderer instead. Either way the start screen
// looks the same.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>
#include <fstream>
#include <string>

#include "support/HeadlessGame.h"
#include "support/Xvfb.h"

using testsupport::HeadlessGame;

namespace {

struct Case {
    const char* setting;
    const char* renderer;  // SDL's name for what the game made
};

// A windowed run of `script`; true when it ran with the renderer asked for.
bool PlayWith(HeadlessGame& run, const Case& c, const std::string& script) {
    std::ofstream(run.dir() / "shot.txt") << script;
    int rc = run.PlayWindowed({"--script", (run.dir() / "shot.txt").string(), "--screenshot-dir",
                               (run.dir() / "shots").string(), "--seed", "1", "--content-url",
                               "http://127.0.0.1:9/", "--set", std::string("renderer=") + c.setting});
    EXPECT_EQ(rc, 0) << run.Out();
    bool used = run.Log().find(std::string("renderer ") + c.renderer) != std::string::npos;
    EXPECT_TRUE(used) << run.Log();
    return rc == 0 && used;
}

SDL_Surface* Shot(const HeadlessGame& run, const std::string& name) {
    SDL_Surface* shot = IMG_Load((run.dir() / "shots" / (name + ".png")).c_str());
    if (!shot) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    return rgba;
}

// The same picture within blending's rounding; and not an empty one.
void ExpectAlike(SDL_Surface* a, SDL_Surface* b) {
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    testsupport::PictureDifference d = testsupport::Compare(a, b);
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LT(d.farShare, 0.01);
    long lit = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* row = static_cast<Uint8*>(a->pixels) + y * a->pitch;
        for (int x = 0; x < a->w * 4; x += 4) lit += row[x] + row[x + 1] + row[x + 2] > 60;
    }
    EXPECT_GT(double(lit) / (double(a->w) * a->h), 0.5);
}

TEST(WindowRenderer, AVirtualDisplayDrawsWithSdlsOwnRendererAndLooksTheSame) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "content not built";
    if (testsupport::XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    // The first screen after the loading screen, then the window resized
    // (SDL's own renderer gets a new image of the window: drawn whole).
    const std::string script = "wait 4\nshot start\nwindow 480 800\nwait 1\nshot resized\n";
    const Case cases[] = {{"auto", "software"}, {"accelerated", "opengl"}};
    std::unique_ptr<HeadlessGame> runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i] = std::make_unique<HeadlessGame>(std::string("renderer_") + cases[i].setting);
        ASSERT_TRUE(PlayWith(*runs[i], cases[i], script)) << cases[i].setting;
    }
    for (const char* name : {"start", "resized"}) {
        SCOPED_TRACE(name);
        SDL_Surface* a = Shot(*runs[0], name);
        SDL_Surface* b = Shot(*runs[1], name);
        EXPECT_TRUE(a && b) << IMG_GetError();
        if (a && b) ExpectAlike(a, b);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

}  // namespace
