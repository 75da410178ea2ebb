// The real binary, headless, on the built content: a tap a few pixels beside
// a changed thing (outside every changed pixel, inside the touch margin the
// content gives each difference) finds that difference and costs nothing; a
// tap just past the region's edge is a wrong tap (so the aim is true).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

#include "state/LevelFormat.h"
#include "state/WebpResources.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }
fs::path Server() { return Built() / "server/WordServer/Quibbly"; }

class TouchAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json") || !fs::is_directory(Server()))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_touch_" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // A fresh player each time, so two runs of one script see the same screen.
    nlohmann::json Play(const std::string& name, const std::string& lines) {
        fs::path run = dir / name;
        fs::create_directories(run);
        testkit::WriteAll(run / "script.txt", "wait 4\nkey escape\nwait 0.6\n" + lines + "dump out.json\nquit\n");
        std::string cmd = "cd '" + run.string() + "' && '" + (Built() / "quibbly").string() + "' --headless --assets '" +
                          (Built() / "assets").string() + "' --data-dir data --script script.txt >quibbly.out 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testkit::ReadAll(run / "quibbly.out");
        std::ifstream in(run / "out.json");
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    fs::path dir;
};

TEST_F(TouchAreaTest, ATapJustBesideAChangedThingFindsIt) {
    nlohmann::json before = Play("look", "");
    ASSERT_TRUE(before.is_object());
    const std::string id = before["play"]["picture"];
    auto rows = state::ParseLevelConfig(testkit::ReadAll(Server() / "levelConfig" / (id + ".txt"))).rows;
    auto a = state::WebpResources::LoadFile((Server() / "webp" / (id + ".webp")).string(), id);
    auto b = state::WebpResources::LoadFile((Server() / "webp" / (id + "-Modified.webp")).string(), id);
    ASSERT_TRUE(a && b && !rows.empty());
    const int w = a->width, h = a->height;
    const auto& pa = a->pixels->rgba;
    const auto& pb = b->pixels->rgba;

    // Where the game shows each region's centre on the lower picture, and the
    // mapping from picture pixels to the screen that this gives.
    auto centre = [&](std::size_t i) { return std::pair{rows[i].x * w, rows[i].y * h}; };
    const auto& diffs = before["play"]["differences"];
    ASSERT_EQ(diffs.size(), rows.size());
    std::size_t ix = 0, iy = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (std::abs(centre(i).first - centre(0).first) > std::abs(centre(ix).first - centre(0).first)) ix = i;
        if (std::abs(centre(i).second - centre(0).second) > std::abs(centre(iy).second - centre(0).second)) iy = i;
    }
    ASSERT_TRUE(ix > 0 && iy > 0);
    double sx = (diffs[ix]["picture2"][0].get<double>() - diffs[0]["picture2"][0].get<double>()) /
                (centre(ix).first - centre(0).first);
    double sy = (diffs[iy]["picture2"][1].get<double>() - diffs[0]["picture2"][1].get<double>()) /
                (centre(iy).second - centre(0).second);
    auto screen = [&](double px, double py) {
        return std::pair{diffs[0]["picture2"][0].get<double>() + sx * (px - centre(0).first),
                         diffs[0]["picture2"][1].get<double>() + sy * (py - centre(0).second)};
    };

    // An upright region; its changed pixels' box; a point 8 pixels to the right of it.
    std::size_t k = rows.size();
    for (std::size_t i = 0; i < rows.size() && k == rows.size(); ++i)
        if (rows[i].angle == 0) k = i;
    ASSERT_LT(k, rows.size()) << "no upright region in " << id;
    const auto& r = rows[k];
    int x0 = int((r.x - r.w / 2) * w), x1 = int((r.x + r.w / 2) * w), y0 = int((r.y - r.h / 2) * h), y1 = int((r.y + r.h / 2) * h);
    int bx1 = -1, by0 = h, by1 = -1;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            std::size_t at = (std::size_t(y) * w + x) * 4;
            if (!std::equal(&pa[at], &pa[at] + 4, &pb[at])) {
                bx1 = std::max(bx1, x);
                by0 = std::min(by0, y);
                by1 = std::max(by1, y);
            }
        }
    ASSERT_GE(bx1, 0);
    double tx = bx1 + 1 + 8, ty = (by0 + by1 + 1) / 2.0;
    ASSERT_LT(tx, (r.x + r.w / 2) * w) << "the region reaches past the change";
    // Past the region's right edge, clear of every other region's bounds.
    double ox = (r.x + r.w / 2) * w + 6;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        double reach = std::hypot(rows[i].w * w, rows[i].h * h) / 2;
        if (i != k && std::hypot(ox - rows[i].x * w, ty - rows[i].y * h) < reach + 8) ox = -1;
    }
    auto tapAt = [&](double px, double py) {
        auto [X, Y] = screen(px, py);
        return "tap " + std::to_string(int(std::lround(X))) + " " + std::to_string(int(std::lround(Y))) + "\nwait 0.3\n";
    };

    nlohmann::json after = Play("tap", (ox > 0 && ox < w ? tapAt(ox, ty) : "") + tapAt(tx, ty));
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["play"]["picture"], id);
    EXPECT_EQ(after["play"]["foundCount"], 1);
    EXPECT_EQ(after["play"]["wrongCount"], ox > 0 && ox < w ? 1 : 0);
    EXPECT_TRUE(after["play"]["differences"][k]["found"].get<bool>());
}

}  // namespace
