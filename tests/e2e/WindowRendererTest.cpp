// Which renderer a window gets. A virtual X server offers no direct
// rendering, so OpenGL there would be a software rasteriser: by default the
// game draws with SDL's own renderer instead. Either way the start screen
// looks the same.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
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

// The start screen's shot of a windowed run; null when it failed.
SDL_Surface* StartScreen(HeadlessGame& run, const Case& c) {
    int rc = run.PlayWindowed({"--script", (run.dir() / "shot.txt").string(), "--screenshot-dir",
                               (run.dir() / "shots").string(), "--seed", "1", "--content-url",
                               "http://127.0.0.1:9/", "--set", std::string("renderer=") + c.setting});
    EXPECT_EQ(rc, 0) << run.Out();
    EXPECT_NE(run.Log().find(std::string("platform: window 540x960, renderer ") + c.renderer), std::string::npos)
        << run.Log();
    SDL_Surface* shot = IMG_Load((run.dir() / "shots" / "start.png").c_str());
    if (!shot) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    return rgba;
}

TEST(WindowRenderer, AVirtualDisplayDrawsWithSdlsOwnRendererAndLooksTheSame) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "content not built";
    if (testsupport::XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    // The first screen after the loading screen.
    const std::string script = "wait 4\nshot start\n";
    SDL_Surface* shots[2] = {};
    const Case cases[] = {{"auto", "software"}, {"accelerated", "opengl"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].setting);
        HeadlessGame run(std::string("renderer_") + cases[i].setting);
        std::ofstream(run.dir() / "shot.txt") << script;
        shots[i] = StartScreen(run, cases[i]);
        ASSERT_TRUE(shots[i]) << IMG_GetError();
    }
    ASSERT_EQ(shots[0]->w, shots[1]->w);
    ASSERT_EQ(shots[0]->h, shots[1]->h);
    // The same picture within blending's rounding; and not an empty one.
    double total = 0;
    long far = 0, lit = 0;
    for (int y = 0; y < shots[0]->h; ++y) {
        auto* a = static_cast<Uint8*>(shots[0]->pixels) + y * shots[0]->pitch;
        auto* b = static_cast<Uint8*>(shots[1]->pixels) + y * shots[1]->pitch;
        for (int x = 0; x < shots[0]->w * 4; x += 4) {
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                int d = std::abs(int(a[x + k]) - int(b[x + k]));
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 48;
            lit += a[x] + a[x + 1] + a[x + 2] > 60;
        }
    }
    double pixels = double(shots[0]->w) * shots[0]->h;
    EXPECT_LT(total / (pixels * 3), 2.0);
    EXPECT_LT(far / pixels, 0.01);
    EXPECT_GT(lit / pixels, 0.5);
    for (SDL_Surface* s : shots) SDL_FreeSurface(s);
}

}  // namespace
