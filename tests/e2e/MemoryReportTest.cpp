// The real binary on the built content: what it reports about its start-up and
// its memory. A scripted run in a window under Xvfb traces each step to the
// first frame and counts the textures it drew; headless, level after level,
// the pictures held stay those of the level played and the next one, once each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/HeadlessGame.h"
#include "support/Xvfb.h"

using nlohmann::json;
using testsupport::HeadlessGame;
using testsupport::XvfbDisplay;

namespace {

// The words after "startup: mark MS " of each trace line, in order.
std::vector<std::string> Marks(const std::string& out) {
    std::vector<std::string> marks;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("startup: mark ", 0) != 0) continue;
        auto at = line.find(' ', 14);
        marks.push_back(at == std::string::npos ? "" : line.substr(at + 1));
    }
    return marks;
}

}  // namespace

TEST(MemoryReport, AScriptedWindowRunTracesItsStartAndCountsWhatItDrew) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content`)";
    if (XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    HeadlessGame run("memory_window");
    {
        std::ofstream(run.dir() / "w.txt") << "wait 2\ndump w.json\nquit\n";
    }
    ASSERT_EQ(run.PlayWindowed({"--script", (run.dir() / "w.txt").string()}, {"QUIBBLY_STARTUP_TRACE=1"}), 0)
        << run.Out();

    // Every step once, in the order of the start, up to the first frame only;
    // the store and the content check run beside the window's making.
    std::vector<std::string> want = {"main", "settings and log", "video", "window", "renderer", "audio", "platform",
                                     "preference store and built-in content", "scenes registered",
                                     "first frame drawn", "first frame"};
    EXPECT_EQ(Marks(run.Out()), want) << run.Out();
    for (const char* line : {"startup: span textures ", "startup: beside ", "startup: epoch origin ",
                             "startup: epoch first-frame "})
        EXPECT_NE(run.Out().find(line), std::string::npos) << line << "\n" << run.Out();

    json d = run.Dump("w");
    ASSERT_TRUE(d.contains("memory")) << run.Out();
    const json& m = d["memory"];
    // A full-screen background alone, at the window's 540 x 960.
    EXPECT_GE(m.value("texturesKB", 0), 540 * 960 * 4 / 1024);
    EXPECT_GT(m.value("texturesBlocks", 0), 0);
    EXPECT_GT(m.value("fontFaces", 0), 0);
    EXPECT_GT(m.value("textTextures", 0), 0);
    EXPECT_GE(d["process"].value("peakResidentKB", 0), d["process"].value("residentKB", 1));
}

TEST(MemoryReport, OneLevelsPairOfPicturesIsHeldAtATime) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content`)";
    HeadlessGame run("memory_levels");
    // A frame of half the design size, as a window of 540 x 960 draws.
    std::string script = "window 540 960\npref RatePanelOpenCount int 1\nwait 4\nkey escape\nwait 0.6\n";
    const int levels = 4;
    for (int lv = 1; lv <= levels; ++lv) {
        script += "dump play_" + std::to_string(lv) + ".json memory\n";
        script += "tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n";
        script += "dump level_" + std::to_string(lv) + ".json\n";
        script += "press SuccessPanel/Card/Continue\nwait 1\nadvert close\nwait 0.5\n";
        // Only the memory part: a reading that does not shape every text.
        script += "dump next_" + std::to_string(lv) + ".json memory\n";
    }
    ASSERT_EQ(run.PlayText(script + "quit\n"), 0) << run.Out();
    EXPECT_EQ(run.Out().find("press: no node showing"), std::string::npos) << run.Out();
    const int picture = 921 * 614 * 4 / 1024;  // KB
    for (int lv = 1; lv <= levels; ++lv) {
        // In play, the pair on screen only, each picture once: in the
        // texture it was decoded into, with no pixels of its own beside it.
        for (const char* when : {"play_", "next_"}) {
            SCOPED_TRACE(when + std::to_string(lv));
            json m = run.Dump(when + std::to_string(lv))["memory"];
            EXPECT_EQ(m.value("pictureTextures", -1), 2);
            EXPECT_LE(m.value("pictureTexturesKB", 1 << 30), 2 * picture + 4);
        }
        // On the success panel, the next level's pair decoded ahead, and of
        // the won level only the card's copy of its picture, at the size it
        // is drawn there (under a quarter of its pixels).
        SCOPED_TRACE("level_" + std::to_string(lv));
        json won = run.Dump("level_" + std::to_string(lv));
        json m = won["memory"];
        EXPECT_EQ(m.value("pictureTextures", -1), 3);
        EXPECT_GT(m.value("pictureTexturesKB", 0), 2 * picture);
        EXPECT_LT(m.value("pictureTexturesKB", 1 << 30), 2 * picture + picture / 4);
        EXPECT_TRUE(won.contains("texts"));
        json next = run.Dump("next_" + std::to_string(lv));
        EXPECT_FALSE(next.contains("texts"));
        EXPECT_FALSE(next.contains("prefs"));
        EXPECT_GT(next["process"].value("peakResidentKB", 0), 0);
    }
    HeadlessGame wrong("memory_dump_part");
    EXPECT_NE(wrong.PlayText("dump d.json nosuch\nquit\n"), 0);
    EXPECT_NE(wrong.Out().find("dump: no part nosuch"), std::string::npos) << wrong.Out();
}

TEST(MemoryReport, AScenePlayedLeavesNoSpritesOfTheSceneBeforeIt) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content`)";
    HeadlessGame run("memory_scenes");
    // Twice over: the game with its pause panel open, then home with the
    // settings panel opened and closed; each shot draws a frame.
    std::string script = "pref RatePanelOpenCount int 1\npref \"Show Guide First\" int 1\npref TimeoutGuide int 1\n"
                         "wait 4\nadvert close\nwait 0.6\n";
    for (int round = 1; round <= 2; ++round) {
        const std::string n = std::to_string(round);
        script += "shot g\npress Top/PauseBtn\nwait 0.5\nshot p\ndump game_" + n + ".json\n";
        script += "press PausePanel/Home\nwait 2\nadvert close\nwait 2\npress Top/SettingButton\nwait 0.5\nshot s\n";
        script += "press SettingPanel/Close\nwait 0.5\nshot h\ndump home_" + n + ".json\npress PlayButton\nwait 3\n";
    }
    ASSERT_EQ(run.PlayText(script + "quit\n"), 0) << run.Out();
    auto sprites = [&](const std::string& name) {
        json m = run.Dump(name)["memory"];
        return std::pair{m.value("spriteTextures", -1), m.value("spriteTexturesKB", -1)};
    };
    // Back in a scene, the sprites held are those of its first visit: none
    // of the other scene's (a background alone is 8 MB here) nor of its
    // closed panel.
    for (const char* scene : {"game_", "home_"}) {
        SCOPED_TRACE(scene);
        auto [first, firstKB] = sprites(scene + std::string("1"));
        auto [again, againKB] = sprites(scene + std::string("2"));
        ASSERT_GT(first, 0) << run.Out();
        EXPECT_EQ(again, first);
        EXPECT_EQ(againKB, firstKB);
    }
}

// The language list draws every language's name in its own script, opening a
// face for each (a CJK one holds over 2 MB, and one draws both the Japanese
// and the Korean name); soon after it closes those faces go, and back in the
// game the list's texts go too.
TEST(MemoryReport, TheFacesOpenedForTheLanguageListCloseSoonAfterIt) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content`)";
    if (XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    HeadlessGame run("memory_faces");
    {
        std::ofstream(run.dir() / "w.txt")
            << "pref RatePanelOpenCount int 1\npref \"Show Guide First\" int 1\npref TimeoutGuide int 1\n"
               "wait 4\nadvert close\nwait 0.6\ndump game_1.json\n"
               "press Top/PauseBtn\nwait 0.5\npress PausePanel/Home\nwait 2\nadvert close\nwait 2\n"
               "press Top/SettingButton\nwait 0.5\ndump home_1.json memory\n"
               "press SettingPanel/Content/Language\nwait 0.5\ndump list.json\n"
               "press ToggleGroupManager/Close\nwait 0.5\npress SettingPanel/Close\nwait 5\ndump home_2.json memory\n"
               "press PlayButton\nwait 3\ndump game_2.json\nquit\n";
    }
    ASSERT_EQ(run.PlayWindowed({"--seed", "1", "--script", (run.dir() / "w.txt").string()}), 0) << run.Out();
    EXPECT_EQ(run.Out().find("press: no node showing"), std::string::npos) << run.Out();
    auto memory = [&](const char* dump) { return run.Dump(dump)["memory"]; };
    const int before = memory("game_1").value("fontFaces", -1);
    ASSERT_GT(before, 0) << run.Out();
    const int home = memory("home_1").value("fontFaces", -1);
    EXPECT_GT(memory("list").value("fontFaces", -1), home);
    int cjk = 0;
    for (const auto& file : memory("list").value("fontFaceFiles", json::array()))
        cjk += file.get<std::string>().find("CJK") != std::string::npos;
    EXPECT_LE(cjk, 1) << memory("list")["fontFaceFiles"].dump();
    // The names all drawn, none short of a glyph.
    const json list = run.Dump("list");
    int names = 0;
    for (const auto& t : list["texts"])
        if (t.value("path", "").find("ToggleGroupManager") != std::string::npos && ++names)
            EXPECT_EQ(t.value("missing", -1), 0) << t.dump();
    EXPECT_GE(names, 23);
    EXPECT_EQ(memory("home_2").value("fontFaces", -1), home);
    EXPECT_EQ(memory("game_2").value("fontFaces", -1), before);
    EXPECT_LT(memory("game_2").value("textTextures", -1), memory("list").value("textTextures", -1));
}

// Left midway for the start screen, a level's pictures go with its scene:
// the start screen's panels do not come beside them; played again, the level
// decodes them anew.
TEST(MemoryReport, ALevelLeftMidwayLeavesNoneOfItsPicturesOnTheStartScreen) {
    if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content`)";
    HeadlessGame run("memory_home");
    ASSERT_EQ(run.PlayText("pref RatePanelOpenCount int 1\npref \"Show Guide First\" int 1\npref TimeoutGuide int 1\n"
                           "wait 4\nadvert close\nwait 1\ndump game.json memory\n"
                           "press Top/PauseBtn\nwait 0.5\npress PausePanel/Home\nwait 2\nadvert close\nwait 2\n"
                           "dump home.json memory\npress PlayButton\nwait 3\ndump again.json memory\nquit\n"),
              0)
        << run.Out();
    EXPECT_EQ(run.Out().find("press: no node showing"), std::string::npos) << run.Out();
    auto pictures = [&](const char* dump) { return run.Dump(dump)["memory"].value("pictureTextures", -1); };
    auto kb = [&](const char* dump) { return run.Dump(dump)["memory"].value("pictureTexturesKB", -1); };
    const int picture = 921 * 614 * 4 / 1024;  // KB
    EXPECT_EQ(pictures("game"), 2);
    EXPECT_LE(kb("game"), 2 * picture + 4);
    // The start screen's own pictures stay once drawn; the level played
    // again brings its pair back.
    EXPECT_EQ(pictures("again") - pictures("home"), 2);
    EXPECT_NEAR(kb("again") - kb("home"), 2 * picture, 4);
    EXPECT_EQ(run.Dump("again")["scene"], run.Dump("game")["scene"]);
}
