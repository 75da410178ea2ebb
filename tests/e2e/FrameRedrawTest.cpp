// The real binary, headless, plays the same script twice: once drawing only
// what changed from frame to frame, once drawing every frame whole. Every
// frame of the first must be the second's pixel for pixel (a hash of each
// frame's pixels, and the shots), over the play screen with taps and zoom,
// the pause panel, a window resize to another shape, a hint's spotlight, the
// success panel, the next level, a rewarded advert, the start screen and a
// scrolled list; and the first run must really have kept pixels (frames
// drawn in part, frames not drawn at all).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

const char* kScript = R"(pref "Show Guide First" int 1
pref TimeoutGuide int 1
wait 2.5
tapdiff 0
wait 0.3
pinch 540 700 1.8 0.3
wait 0.2
shot zoomed
wheel 540 700 -5
wait 0.3
key escape
wait 0.5
shot paused
press PausePanel/Continue
wait 0.2
window 480 640
wait 0.2
shot wide
window 360 640
wait 0.1
press Bottom/Items/HintItem
wait 0.4
shot hint
tapdiff 1
tapdiff 2
tapdiff 3
tapdiff 4
wait 2.2
shot result
tap 540 1400
wait 0.8
shot level2
press Bottom/Items/WatchAd
wait 0.4
shot advert
advert close
wait 0.3
key escape
wait 0.4
press PausePanel/Home
wait 1.5
shot start
press Top/SettingButton
wait 0.4
press SettingPanel/Content/Language
wait 0.4
drag 540 1300 540 900 0.3
wait 0.5
shot languages
dump end.json
)";

const char* kShots[] = {"zoomed", "paused", "wide", "hint", "result", "level2", "advert", "start", "languages"};

struct Frame {
    std::string line;  // frame number, size and hash
    std::string how;   // unchanged, partial or whole
};

std::vector<Frame> ReadFrames(const fs::path& file) {
    std::vector<Frame> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        size_t cut = line.rfind(' ');
        if (cut == std::string::npos) continue;
        out.push_back({line.substr(0, cut), line.substr(cut + 1)});
    }
    return out;
}

std::vector<Uint32> Pixels(const fs::path& png, int& w, int& h) {
    std::vector<Uint32> px;
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return px;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    w = s->w;
    h = s->h;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        px.insert(px.end(), row, row + w);
    }
    SDL_FreeSurface(s);
    return px;
}

TEST(FrameRedrawTest, FramesDrawnInPartAreThoseOfWholeRedraws) {
    if (!testsupport::HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    testsupport::HeadlessGame partial("redraw_partial"), whole("redraw_whole");
    auto run = [](testsupport::HeadlessGame& game, bool full) {
        std::vector<std::string> args{"--set", "connectivity_probe_url=", "--set", "ad_latency=0",
                                      "--set", "window_width=360",        "--set", "window_height=640",
                                      "--set", "frame_hashes=" + (game.dir() / "frames.txt").string()};
        if (full) args.insert(args.end(), {"--set", "full_redraw=1"});
        return game.PlayText(kScript, args);
    };
    int codeWhole = -1;
    std::thread other([&] { codeWhole = run(whole, true); });
    int codePartial = run(partial, false);
    other.join();
    ASSERT_EQ(codePartial, 0) << partial.Out();
    ASSERT_EQ(codeWhole, 0) << whole.Out();

    std::vector<Frame> a = ReadFrames(partial.dir() / "frames.txt"), b = ReadFrames(whole.dir() / "frames.txt");
    ASSERT_GT(a.size(), 300u);
    ASSERT_EQ(a.size(), b.size());
    int kept = 0, inPart = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].line, b[i].line) << "frame " << i << " drawn " << a[i].how << " differs from the whole redraw";
        EXPECT_EQ(b[i].how, "whole");
        kept += a[i].how == "unchanged";
        inPart += a[i].how == "partial";
    }
    EXPECT_GT(inPart, int(a.size()) / 3);
    EXPECT_GT(kept, 10);
    // The dump counts the same frames, and shots draw their frame as well.
    nlohmann::json render = partial.Dump("end")["render"];
    EXPECT_GE(render["unchanged"].get<int>(), kept);
    EXPECT_EQ(render["fullRedraw"], false);
    EXPECT_EQ(whole.Dump("end")["render"]["partial"], 0);

    for (const char* shot : kShots) {
        int wa = 0, ha = 0, wb = 0, hb = 0;
        std::vector<Uint32> pa = Pixels(partial.dir() / "shots" / (std::string(shot) + ".png"), wa, ha);
        std::vector<Uint32> pb = Pixels(whole.dir() / "shots" / (std::string(shot) + ".png"), wb, hb);
        ASSERT_FALSE(pa.empty()) << shot;
        EXPECT_EQ(wa, wb) << shot;
        EXPECT_EQ(ha, hb) << shot;
        EXPECT_TRUE(pa == pb) << shot << ": the shot differs from the whole redraw";
    }
    // The resize took effect: the wide shot is 480 x 640.
    int w = 0, h = 0;
    Pixels(partial.dir() / "shots" / "wide.png", w, h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 640);
}

}  // namespace
