// The real binary, headless, against the content server on loopback: a player
// past level 30 opens the album panel from the start screen, picks a
// category, plays its pictures (the first built in, the next fetched), and
// finds progress stored; the picture grid recycles its cells over a long
// scroll; the album rules that matter, one run each; and the thumbnails are
// held at the size they are drawn (once in a window too).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <utility>

#include "support/ContentTestKit.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::XvfbDisplay;

namespace {

fs::path Built() { return fs::path(QUIBBLY_BINARY_DIR); }
fs::path Scripts() { return fs::path(QUIBBLY_SOURCE_DIR) / "tests/e2e"; }

int Pref(const json& d, const std::string& key) {
    const json& p = d["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : -1;
}

const json& Grid(const json& d) { return d["album"]["panel"]["grid"]; }

// The cells on screen, by the item they show.
std::map<int, json> ShownCells(const json& d) {
    std::map<int, json> out;
    for (const json& c : Grid(d)["cells"])
        if (c["shown"].get<bool>()) out[c["item"].get<int>()] = c;
    return out;
}

class AlbumsTest : public ::testing::Test {
public:
    json Dump(const std::string& name) {
        std::ifstream in(dir / (name + ".json"));
        if (!in) return nullptr;
        return json::parse(in, nullptr, false);
    }
    // The level's three files are in the cache.
    bool Cached(const std::string& id) {
        for (std::string f : {"Webp/" + id + ".webp", "Webp/" + id + "-Modified.webp", "levelconfig/" + id + ".txt"})
            if (!fs::exists(dir / "data" / f)) return false;
        return true;
    }

protected:
    void SetUp() override {
        if (!fs::exists(Built() / "assets" / "settings.json") || !fs::exists(Built() / "server"))
            GTEST_SKIP() << "no built content in " << Built() << " (run `make content` first)";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quibbly_albums_" + std::to_string(rd()));
        fs::create_directories(dir);
        server = std::make_unique<testkit::ContentServer>(Built() / "server");
        url = "http://127.0.0.1:" + std::to_string(server->port()) + "/";
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    int Run(const fs::path& script, const std::string& extra = "", bool headless = true) {
        // A window's X client libraries keep allocations to the end of the
        // process that a sanitizer build would report as leaks of ours.
        std::string cmd = "cd '" + dir.string() + "' && " + (headless ? "" : "ASAN_OPTIONS=detect_leaks=0 ") + "'" +
                          (Built() / "quibbly").string() + "'" +
                          (headless ? " --headless" : "") + " --assets '" +
                          (Built() / "assets").string() + "' --data-dir data --content-url " + url + " --script '" +
                          script.string() + "' " + extra + " >>quibbly.out 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A known player at level 31 (with more prefs stored when asked), then the script.
    void Play(const fs::path& script, const std::string& extra = "", const std::string& setupPrefs = "",
              bool headless = true) {
        fs::path setup = Scripts() / "album_setup.txt";
        if (!setupPrefs.empty()) {
            setup = dir / "setup.txt";
            testkit::WriteAll(setup, "wait 8\npref Level int 31\n" + setupPrefs + "wait 0.5\nquit\n");
        }
        ASSERT_EQ(Run(setup), 0) << Output();
        ASSERT_EQ(Run(script, extra, headless), 0) << Output();
    }
    std::string Output() { return testkit::ReadAll(dir / "quibbly.out"); }


    fs::path dir;
    std::unique_ptr<testkit::ContentServer> server;
    std::string url;
};

}  // namespace

TEST_F(AlbumsTest, APlayerPlaysTheFirstTwoPicturesOfACategoryAndFindsTheThirdUnlocked) {
    Play(Scripts() / "album_play.txt");

    auto panel = Dump("panel");
    ASSERT_TRUE(panel.is_object()) << Output();
    EXPECT_EQ(panel["scene"].get<std::string>().rfind("Start_", 0), 0u);
    EXPECT_TRUE(panel["album"]["panel"]["open"].get<bool>());
    EXPECT_EQ(panel["album"]["panel"]["view"], "categories");

    // A new category: picture 1 is next to play, every later one locked.
    auto grid = Dump("grid_new");
    EXPECT_EQ(grid["album"]["panel"]["view"], "pictures");
    EXPECT_EQ(grid["album"]["cur_Album"], "Pet");
    auto cells = ShownCells(grid);
    ASSERT_EQ(cells.count(0), 1u);
    EXPECT_EQ(cells[0]["state"], "next");
    for (auto& [item, cell] : cells) {
        if (item == 0) continue;
        EXPECT_EQ(cell["state"], "locked") << item;
    }

    // A locked thumbnail does nothing.
    auto locked = Dump("locked");
    EXPECT_EQ(locked["scene"], panel["scene"]);
    EXPECT_EQ(locked["album"]["cur_Index"], 1);
    EXPECT_FALSE(locked["content"]["waiting"].get<bool>());

    auto play1 = Dump("play1");
    EXPECT_EQ(play1["scene"], "AlbumGame");
    EXPECT_EQ(play1["play"]["mode"], "album");
    EXPECT_EQ(play1["play"]["picture"], "pet_01");
    EXPECT_TRUE(play1["play"]["isStart"].get<bool>());
    EXPECT_EQ(play1["album"]["play"]["position"], 1);

    auto won1 = Dump("won1");
    EXPECT_EQ(won1["play"]["foundCount"], 5);
    EXPECT_EQ(won1["panels"], json::array({"AlbumSuccessPanel"}));
    EXPECT_EQ(Pref(won1, "Album_Pet_Index"), 2);
    EXPECT_EQ(Pref(won1, "Total Coin"), Pref(play1, "Total Coin") + 1);

    // Picture 2 is not built in: the page waits while it comes from the server.
    auto cont = Dump("continue");
    EXPECT_TRUE(cont["content"]["waiting"].get<bool>());
    EXPECT_EQ(cont["content"]["waitingFor"], "pet_02");
    auto play2 = Dump("play2");
    EXPECT_EQ(play2["play"]["picture"], "pet_02");
    EXPECT_TRUE(play2["play"]["isStart"].get<bool>());
    EXPECT_EQ(play2["panels"], json::array());
    EXPECT_TRUE(Cached("pet_02"));
    // Fetched over plain http: libcurl and the libraries it brings stay out.
    const json& libraries = play2["memory"]["libraries"];
    EXPECT_FALSE(libraries.empty());
    for (const json& lib : libraries) EXPECT_EQ(lib.get<std::string>().find("libcurl"), std::string::npos) << lib;

    auto won2 = Dump("won2");
    EXPECT_EQ(Pref(won2, "Album_Pet_Index"), 3);

    // Back on the start screen the panel is open again, and picture 3 is next.
    auto back = Dump("back");
    EXPECT_EQ(back["scene"], panel["scene"]);
    EXPECT_TRUE(back["album"]["panel"]["open"].get<bool>());
    cells = ShownCells(Dump("grid_after"));
    EXPECT_EQ(cells[0]["state"], "won");
    EXPECT_EQ(cells[1]["state"], "won");
    EXPECT_EQ(cells[2]["state"], "next");
    EXPECT_EQ(cells[3]["state"], "locked");

    // The back key: the grid goes back to the categories, then the panel
    // closes, then the quit panel opens as on a bare start screen.
    auto key1 = Dump("back_key1");
    EXPECT_TRUE(key1["album"]["panel"]["open"].get<bool>());
    EXPECT_EQ(key1["album"]["panel"]["view"], "categories");
    auto key2 = Dump("back_key2");
    EXPECT_FALSE(key2["album"]["panel"]["open"].get<bool>());
    EXPECT_FALSE(key2["album"]["opening"].get<bool>());
    EXPECT_EQ(key2["panels"], json::array());
    EXPECT_EQ(Dump("back_key3")["panels"], json::array({"QuitPanel"}));
}

TEST_F(AlbumsTest, TheGridRecyclesItsCellsAndShowsTheRightThumbnailsAfterALongScroll) {
    Play(Scripts() / "album_scroll.txt");

    auto top = Dump("grid_top");
    ASSERT_TRUE(top.is_object()) << Output();
    const json& g = Grid(top);
    ASSERT_EQ(g["total"], 12);
    // 1400 high at 350 a row: the four rows that fit and one more.
    EXPECT_EQ(g["cellCount"], 10);
    EXPECT_TRUE(g["scrollBar"].get<bool>());
    EXPECT_EQ(g["firstIndex"], 0);
    const json names = g["names"];

    // The flick goes on after the finger has left.
    double released = Grid(Dump("flick_released"))["scrollBarValue"];
    double settled = Grid(Dump("flick_settled"))["scrollBarValue"];
    EXPECT_GT(released, 0);
    EXPECT_GT(settled, released + 0.05);

    auto bottom = Dump("grid_bottom");
    const json& b = Grid(bottom);
    EXPECT_EQ(b["cellCount"], 10);
    EXPECT_GT(b["firstIndex"].get<int>(), 0);
    EXPECT_NEAR(b["scrollBarValue"].get<double>(), 1, 1e-3);
    auto cells = ShownCells(bottom);
    std::set<std::string> cellNames;
    for (auto& [item, cell] : cells) {
        SCOPED_TRACE(item);
        cellNames.insert(cell["name"].get<std::string>());
        std::string pic = names[size_t(item)];
        EXPECT_EQ(cell["picname"], pic);
        EXPECT_EQ(cell["cover"], pic + "-Thumbnail");
        EXPECT_EQ(cell["index"], item + 1);
        EXPECT_EQ(cell["state"], item + 1 < 12 ? "won" : "next");
        // Two columns, one row of 350 per pair, in order down the screen.
        EXPECT_NEAR(cell["x"].get<double>(), item % 2 ? 800 : 280, 1);
        const json& first = cells.begin()->second;
        int rows = item / 2 - cells.begin()->first / 2;
        EXPECT_NEAR(cell["y"].get<double>() - first["y"].get<double>(), rows * 350, 1);
    }
    EXPECT_EQ(cellNames.size(), cells.size());
    ASSERT_EQ(cells.count(11), 1u);
    EXPECT_TRUE(cells[11]["inView"].get<bool>());
    EXPECT_FALSE(cells.count(0)) << "the first picture's cell now shows a later one";

    auto play12 = Dump("play12");
    EXPECT_EQ(play12["play"]["picture"], names[11]);
    EXPECT_EQ(Pref(Dump("won12"), "Album_Pet_Index"), 13);
    // Going on from the last picture leads home, the panel open.
    auto after = Dump("after_last");
    EXPECT_EQ(after["scene"].get<std::string>().rfind("Start_", 0), 0u) << after["scene"];
    EXPECT_TRUE(after["album"]["panel"]["open"].get<bool>());
}

TEST_F(AlbumsTest, AlbumRules) {
    const std::string toGrid = "wait 8\nadvert close\nwait 0.5\npress AlbumButton\nwait 0.3\n"
                               "press AlbumPanel/Categories/Pet/Card\nwait 0.5\n";
    const std::string win = "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n";
    struct Case {
        const char* name;
        std::string script;
        std::string extra;
        std::function<void(AlbumsTest&)> check;
        std::string setupPrefs = "";
    };
    const Case cases[] = {
        {"main level 30: the entry says when albums unlock",
         "pref Level int 30\nwait 8\nadvert close\nwait 0.5\npress AlbumButton\nwait 0.2\ndump out.json\n", "",
         [](AlbumsTest& t) {
             auto d = t.Dump("out");
             EXPECT_FALSE(d["album"]["panel"]["open"].get<bool>());
             ASSERT_TRUE(d["toast"].is_string()) << d["toast"];
             EXPECT_NE(d["toast"].get<std::string>().find("30"), std::string::npos) << d["toast"];
         }},
        {"main level 31: the entry opens the panel", "wait 8\nadvert close\nwait 0.5\npress AlbumButton\nwait 0.2\ndump out.json\n",
         "",
         [](AlbumsTest& t) {
             auto d = t.Dump("out");
             EXPECT_TRUE(d["album"]["panel"]["open"].get<bool>());
             EXPECT_TRUE(d["toast"].is_null());
         }},
        {"replaying picture 3 with progress at 5 leaves it at 5",
         "pref Album_Pet_Index int 5\n" + toGrid + "albumthumb 3\nwait 2\ndump play.json\n" + win + "dump won.json\n", "",
         [](AlbumsTest& t) {
             // Behind the saved position, so outside the album window: fetched for the wait.
             EXPECT_EQ(t.Dump("play")["play"]["picture"], "pet_03");
             EXPECT_TRUE(t.Cached("pet_03"));
             auto won = t.Dump("won");
             EXPECT_EQ(won["panels"], json::array({"AlbumSuccessPanel"}));
             EXPECT_EQ(Pref(won, "Album_Pet_Index"), 5);
         }},
        {"a wait that times out does not move the next picture on twice",
         toGrid + "albumthumb 1\nwait 2\n" + win + "press AlbumSuccessPanel/Continue\nwait 1\ndump first.json\nwait 5\n"
                  "dump timedout.json\npress AlbumSuccessPanel/Continue\nwait 1\ndump second.json\n",
         "--content-url http://127.0.0.1:9/",
         [](AlbumsTest& t) {
             auto first = t.Dump("first");
             EXPECT_EQ(first["content"]["waitingFor"], "pet_02");
             auto out = t.Dump("timedout");
             EXPECT_FALSE(out["content"]["waiting"].get<bool>());
             EXPECT_TRUE(out["toast"].is_string());
             EXPECT_EQ(out["panels"], json::array({"AlbumSuccessPanel"}));
             auto second = t.Dump("second");
             EXPECT_EQ(second["content"]["waitingFor"], "pet_02");
             EXPECT_EQ(second["album"]["cur_Index"], 2);
             EXPECT_EQ(second["album"]["play"]["position"], 1);
         }},
        {"start_scene=AlbumGame opens the current picture of the current category", "wait 1\ndump out.json\n",
         "--set start_scene=AlbumGame",
         [](AlbumsTest& t) {
             auto d = t.Dump("out");
             EXPECT_EQ(d["scene"], "AlbumGame");
             EXPECT_EQ(d["play"]["mode"], "album");
             EXPECT_EQ(d["play"]["picture"], "pet_01");
             EXPECT_TRUE(d["play"]["isStart"].get<bool>());
             EXPECT_EQ(d["album"]["play"]["category"], "Pet");
             EXPECT_EQ(d["album"]["play"]["position"], 1);
         }},
        {"the back key on the album result leaves for the start scene, the panel open",
         toGrid + "albumthumb 1\nwait 2\n" + win + "key escape\nwait 2\ndump out.json\n", "",
         [](AlbumsTest& t) {
             auto d = t.Dump("out");
             EXPECT_EQ(d["scene"].get<std::string>().rfind("Start_", 0), 0u) << d["scene"];
             EXPECT_TRUE(d["album"]["panel"]["open"].get<bool>());
             EXPECT_EQ(Pref(d, "Album_Pet_Index"), 2);
         }},
        {"in the categories group past level 27, start-up fetches each album's next picture",
         "wait 8\nadvert close\nwait 1\ndump out.json\n", "",
         [](AlbumsTest& t) {
             for (const char* c : {"pet", "birthday", "nature", "vector", "sweets"}) {
                 EXPECT_TRUE(t.Cached(std::string(c) + "_02")) << c;
                 EXPECT_FALSE(t.Cached(std::string(c) + "_03")) << c << ": a window of two from position 1";
             }
         },
         "pref TestCategoriesMode int 1\n"},
        {"in the default group start-up fetches no album pictures", "wait 8\nadvert close\nwait 1\ndump out.json\n", "",
         [](AlbumsTest& t) {
             for (const char* c : {"pet", "birthday", "nature", "vector", "sweets"})
                 EXPECT_FALSE(t.Cached(std::string(c) + "_02")) << c;
         },
         "pref TestCategoriesMode int 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        testkit::WriteAll(dir / "case.txt", c.script);
        Play(dir / "case.txt", c.extra, c.setupPrefs);
        c.check(*this);
    }
}

// The thumbnails are held at the size they are drawn, as sprites are: at the
// default 540 x 960 (headless or in a window) half a pixel per design unit,
// a quarter of their pixels; at 1080 x 1920 whole, as before. A resize shows
// them again at the new size, and the result panel, which shows its picture
// larger than the grid does, loads one of its own for it.
TEST_F(AlbumsTest, ThumbnailsAreHeldAtTheSizeTheyAreDrawn) {
    const std::string grid = "wait 8\nadvert close\nwait 0.5\npress AlbumButton\nwait 0.3\n"
                             "press AlbumPanel/Categories/Pet/Card\nwait 0.5\ndump grid.json\n";
    const std::string win = "albumthumb 1\nwait 2\ntapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n"
                            "dump won.json\n";
    using Size = std::pair<int, int>;
    auto size = [](const json& pixels) { return Size{pixels[0].get<int>(), pixels[1].get<int>()}; };
    // Every shown cell's cover: the picture's thumbnail, at one size.
    auto covers = [&](const json& d) {
        std::set<Size> sizes;
        for (auto& [item, cell] : ShownCells(d)) {
            EXPECT_EQ(cell["cover"], cell["picname"].get<std::string>() + "-Thumbnail") << item;
            sizes.insert(size(cell["coverPixels"]));
        }
        EXPECT_EQ(sizes.size(), 1u);
        return sizes.empty() ? Size{} : *sizes.begin();
    };
    auto kb = [](const json& d, const char* part, const char* key) { return d[part].value(key, -1); };

    testkit::WriteAll(dir / "full.txt", grid + win);
    Play(dir / "full.txt", "--set window_width=1080 --set window_height=1920");
    const json full = Dump("grid");
    ASSERT_TRUE(full.is_object()) << Output();
    const Size whole = covers(full);
    ASSERT_GT(whole.first, 100);
    EXPECT_EQ(size(Dump("won")["album"]["successPicture"]), whole);
    const Size half{int(std::lround(whole.first * 0.5)), int(std::lround(whole.second * 0.5))};

    testkit::WriteAll(dir / "half.txt", grid + "window 1080 1920\nwait 0.5\ndump resized.json\n"
                                               "window 540 960\nwait 0.5\ndump back.json\n" + win);
    Play(dir / "half.txt");
    const json small = Dump("grid");
    ASSERT_TRUE(small.is_object()) << Output();
    EXPECT_EQ(covers(small), half);
    EXPECT_EQ(small["album"]["thumbnails"], full["album"]["thumbnails"]);
    const int fullKB = kb(full, "album", "thumbnailsKB"), halfKB = kb(small, "album", "thumbnailsKB");
    EXPECT_GT(halfKB, 0);
    EXPECT_LE(halfKB, fullKB / 4 + fullKB / 100) << fullKB;
    // The textures hold them at that size, and nothing whole beside them.
    EXPECT_NEAR(kb(full, "memory", "pictureTexturesKB") - kb(small, "memory", "pictureTexturesKB"), fullKB - halfKB,
                16);

    EXPECT_EQ(covers(Dump("resized")), whole);
    const json back = Dump("back");
    EXPECT_EQ(covers(back), half);
    EXPECT_EQ(kb(back, "album", "thumbnailsKB"), halfKB);
    const json won = Dump("won");
    Size panel = size(won["album"]["successPicture"]);
    EXPECT_GT(panel.first, half.first);
    EXPECT_LT(panel.first, whole.first);
    EXPECT_EQ(kb(won, "album", "thumbnailsKB"), halfKB);

    // The same in a window.
    if (XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    testkit::WriteAll(dir / "window.txt", grid);
    Play(dir / "window.txt", "", "", false);
    const json window = Dump("grid");
    ASSERT_TRUE(window.is_object()) << Output();
    EXPECT_EQ(covers(window), half);
    EXPECT_EQ(kb(window, "album", "thumbnailsKB"), halfKB);
}
