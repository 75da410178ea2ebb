// The real binary, headless, in both themes: every text a player sees on the
// start screen and its panels (daily tasks, settings, albums) and on the play
// screen's panels (how to play, skip, success, time-out, shop, pause) stands
// out from the art drawn behind it, as the shot shows it, by at least the
// WCAG AA contrast ratio.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "support/ContentTestKit.h"
#include "support/HeadlessGame.h"

using nlohmann::json;
using testsupport::HeadlessGame;

namespace {

// Bold text from this size (canvas units, about 14 pt on a phone) is large.
constexpr int kLargePx = 48;

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Shot {
    SDL_Surface* s = nullptr;
    explicit Shot(const std::filesystem::path& p) {
        if (SDL_Surface* raw = IMG_Load(p.string().c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() { SDL_FreeSurface(s); }
    // Luminance of a pixel (x, y from the top left).
    double At(int x, int y) const {
        x = std::clamp(x, 0, s->w - 1);
        y = std::clamp(y, 0, s->h - 1);
        auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0);
    }
};

// The art behind a text: the median luminance of a ring just outside its block.
double Behind(const Shot& shot, const json& t, float sx, float sy, float canvasH) {
    const json& r = t["rect"];
    float ring = 6;
    int x0 = int((r[0].get<float>() - ring) * sx), x1 = int((r[0].get<float>() + r[2].get<float>() + ring) * sx);
    int top = int((canvasH - r[1].get<float>() - r[3].get<float>() - ring) * sy);
    int bottom = int((canvasH - r[1].get<float>() + ring) * sy);
    std::vector<double> l;
    for (int x = x0; x <= x1; ++x) {
        l.push_back(shot.At(x, top));
        l.push_back(shot.At(x, bottom));
    }
    for (int y = top; y <= bottom; ++y) {
        l.push_back(shot.At(x0, y));
        l.push_back(shot.At(x1, y));
    }
    std::nth_element(l.begin(), l.begin() + long(l.size() / 2), l.end());
    return l[l.size() / 2];
}

// One run of the game per theme and flow: the stored prefs of a first run,
// then the script whose shots are checked. Under an open panel the screen is
// shaded on purpose: the panel's texts are the ones to read.
struct Screen {
    const char* shot;
    const char* panel;  // the part of a text's path that puts it on the panel
};
struct Flow {
    const char* tag;
    const char* firstRun;  // after the theme is stored
    bool server;           // albums fetch their pictures
    const char* script;
    std::vector<Screen> screens;
};

const Flow kFlows[] = {
    {"play", "", false,
     "pref TimeoutGuide int 1\nwait 3\nshot start\ndump start.json\npress PlayButton\nwait 4\nshot howto\n"
     "dump howto.json\nkey escape\nwait 0.6\npress Bottom/Items/SkipItem\nwait 1\nshot skip\ndump skip.json\n"
     "press SkipPanel/Close\nwait 1\ntapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3.5\n"
     "shot success\ndump success.json\npress SuccessPanel/Card/Continue\nwait 1\nwait 91\nshot timeout\n"
     "dump timeout.json\npress TimeoutPanel/Restart\nwait 1\npress Top/CoinPanel/Shop\nwait 1\nshot shop\n"
     "dump shop.json\npress ShopPanel/Close\nwait 1\npress Top/PauseBtn\nwait 1\nshot pause\ndump pause.json\nquit\n",
     {{"start", ""},
      {"howto", ":GuidePanel/"},
      {"skip", ":SkipPanel/"},
      {"success", ":SuccessPanel/"},
      {"timeout", ":TimeoutPanel/"},
      {"shop", ":ShopPanel/"},
      {"pause", ":PausePanel/"}}},
    // A player past level 30, so the album panel opens too.
    {"start_panels", "wait 8\npref Level int 31\nwait 0.5\n", true,
     "wait 8\nadvert close\nwait 0.5\npress DailyTaskBtn\nwait 1\nshot tasks\ndump tasks.json\n"
     "press DailyTask/Panel/Close\nwait 1\npress Top/SettingButton\nwait 1\nshot settings\ndump settings.json\n"
     "press SettingPanel/Close\nwait 1\npress AlbumButton\nwait 0.5\nshot albums\ndump albums.json\n"
     "press AlbumPanel/Categories/Pet/Card\nwait 0.5\nshot album_grid\ndump album_grid.json\nquit\n",
     {{"tasks", ":DailyTask/"}, {"settings", ":SettingPanel/"}, {"albums", ":AlbumPanel/"}, {"album_grid", ":AlbumPanel/"}}},
};

TEST(Contrast, EveryShownTextMeetsAAAgainstTheArtBehindIt) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    std::unique_ptr<testkit::ContentServer> server;
    std::set<int> themes;
    for (const Flow& flow : kFlows) {
        std::vector<std::string> args;
        if (flow.server) {
            if (!server) server = std::make_unique<testkit::ContentServer>(HeadlessGame::Built() / "server");
            args = {"--content-url", "http://127.0.0.1:" + std::to_string(server->port()) + "/"};
        }
        for (int theme : {0, 1}) {
            SCOPED_TRACE(std::string(flow.tag) + ", theme " + std::to_string(theme));
            HeadlessGame run(std::string("contrast_") + flow.tag + "_" + std::to_string(theme));
            // The theme is chosen before the first scene is built.
            ASSERT_EQ(run.PlayText("wait 0.5\npref UITheme int " + std::to_string(theme) + "\n" + flow.firstRun + "quit\n", args),
                      0)
                << run.Out();
            ASSERT_EQ(run.PlayText(flow.script, args), 0) << run.Out();
            for (const auto& [screen, panel] : flow.screens) {
                json dump = run.Dump(screen);
                themes.insert(dump["theme"].get<int>());
                Shot shot(run.dir() / "shots" / (std::string(screen) + ".png"));
                ASSERT_TRUE(shot.s) << screen;
                int checked = 0;
                for (const auto& t : dump["texts"]) {
                    if (!t["shown"].get<bool>() || t["alpha"].get<float>() < 0.9f || t.value("clipped", false)) continue;
                    const std::string path = t["path"];
                    if (path.find(panel) == std::string::npos) continue;
                    const json& canvas = dump["textCanvases"][path.substr(0, path.find(':'))];
                    float cw = canvas[0], ch = canvas[1];
                    float sx = float(shot.s->w) / cw, sy = float(shot.s->h) / ch;
                    const json& c = t["color"];
                    double fill = Luminance(c[0], c[1], c[2]);
                    double need = t["px"].get<int>() >= kLargePx ? 3.0 : 4.5;
                    double ratio = Ratio(fill, Behind(shot, t, sx, sy, ch));
                    // A solid outline is the text's own edge: it stands in for the art.
                    const json& o = t["outline"];
                    if (o[3].get<float>() >= 0.5f && t["outlineWidth"].get<float>() >= 2)
                        ratio = std::max(ratio, Ratio(fill, Luminance(o[0], o[1], o[2])));
                    EXPECT_GE(ratio, need) << screen << " " << path << " \"" << t["text"].get<std::string>() << "\"";
                    ++checked;
                }
                // Every screen shows its panel's words.
                EXPECT_GT(checked, 0) << screen;
            }
        }
    }
    EXPECT_EQ(themes.size(), 2u);
}

}  // namespace
