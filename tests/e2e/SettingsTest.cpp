// The real binary, headless, on the built content: the settings panel and
// what it opens, from the start screen and the play screen. A player is made
// by a first run (level 1 won); later runs start on the start screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/HeadlessGame.h"

using nlohmann::json;
using testsupport::DumpedPref;
using testsupport::HeadlessGame;

namespace {

// The first run of a player: level 1 won, then `more` (prefs) and quit.
std::string Prepare(const std::string& more = "") {
    return "wait 4\nkey escape\nwait 0.6\ntapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\n"
           "tap 540 1400\nwait 1\n" +
           more + "\nquit\n";
}

const std::vector<std::string> kDiskAudio = {"--set", "headless_audio=1"};

int Count(const std::vector<std::string>& events, const std::string& e) {
    return int(std::count(events.begin(), events.end(), e));
}

bool Has(const json& list, const std::string& name) {
    for (const auto& v : list)
        if (v == name) return true;
    return false;
}

// The text a localised key shows in the dump's scene, "" when none shows it.
std::string TextOf(const json& dump, const std::string& key) {
    for (const auto& t : dump["settings"]["texts"])
        if (t["key"] == key) return t["text"];
    return "";
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    }
    json Dump(const HeadlessGame& run, const std::string& name) {
        json j = run.Dump(name);
        EXPECT_FALSE(j.empty()) << "no dump " << name << "\n" << run.Out();
        return j;
    }
};

// The three switches act on the game at once (the audio output and the
// vibration requests) and stay as they were left after a restart.
TEST_F(SettingsTest, TheSwitchesActAtOnceAndStaySwitched) {
    HeadlessGame run("settings_switches");
    ASSERT_EQ(run.PlayText(Prepare("pref \"Music On\" int 1\npref \"Sound On\" int 1\npref Vibrate_Switch int 1")), 0)
        << run.Out();
    const std::string sw = "SettingPanel/Content/Switches/";
    std::string script = "wait 2\npress Top/SettingButton\nwait 1\ndump open.json\nlisten 0.4\ndump heard.json\n"
                         "press " + sw + "SettingMusicBtn\ndump music_off.json\nlisten 0.5\ndump quiet.json\n"
                         "press " + sw + "SettingSFXbtn\npress " + sw + "SettingVibrateBtn\nwait 0.2\ndump all_off.json\n"
                         "press SettingPanel/Close\nwait 1\npress PlayButton\nwait 3\ntapdiff 0\ntap 100 362\n"
                         "listen 0.4\ndump played.json\nquit\n";
    std::string out = (run.dir() / "out.raw").string();
    ASSERT_EQ(run.PlayText(script, kDiskAudio, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out}), 0) << run.Out();
    json open = Dump(run, "open"), heard = Dump(run, "heard"), musicOff = Dump(run, "music_off"),
         quiet = Dump(run, "quiet"), off = Dump(run, "all_off"), played = Dump(run, "played");
    ASSERT_EQ(open["audio"]["driver"], "disk") << run.Out();
    EXPECT_TRUE(Has(open["panels"], "SettingPanel"));
    for (const char* b : {"SettingMusicBtn", "SettingSFXbtn", "SettingVibrateBtn"}) {
        EXPECT_FALSE(open["settings"]["switches"][b]["off"].get<bool>()) << b;
        EXPECT_TRUE(off["settings"]["switches"][b]["off"].get<bool>()) << b;
        EXPECT_NE(off["settings"]["switches"][b]["sprite"].get<std::string>().find("_grey"), std::string::npos) << b;
    }

    std::vector<short> s = testsupport::ReadSamples16(out);
    int rate = open["audio"]["rate"], channels = open["audio"]["channels"];
    auto at = [&](const json& d, double later = 0) {
        return size_t(d["audio"]["mixedBytes"].get<double>() / 2 + later * rate * channels);
    };
    EXPECT_GT(testsupport::Peak(s, at(open), at(heard)), 500) << "no music before the switch";
    EXPECT_FALSE(musicOff["audio"]["musicPlaying"].get<bool>());
    // After the switch's own click (60 ms) nothing plays; with sound off too,
    // neither the buttons, the find nor the wrong tap are heard.
    EXPECT_EQ(testsupport::Peak(s, at(musicOff, 0.15), at(quiet)), 0);
    EXPECT_EQ(testsupport::Peak(s, at(quiet), s.size()), 0);
    EXPECT_EQ(played["play"]["foundCount"], 1);
    EXPECT_EQ(played["play"]["wrongCount"], 1);
    EXPECT_EQ(played["settings"]["vibrations"], off["settings"]["vibrations"]) << "vibrated with vibration off";
    EXPECT_EQ(DumpedPref(played, "Music On"), 0);
    EXPECT_EQ(DumpedPref(played, "Sound On"), 0);
    EXPECT_EQ(DumpedPref(played, "Vibrate_Switch"), 0);

    // A restart keeps them off; switching music and vibration on again acts
    // at once: the music starts and a find vibrates.
    std::string again = "wait 2\ndump restart.json\npress Top/SettingButton\nwait 1\npress " + sw +
                        "SettingMusicBtn\npress " + sw + "SettingVibrateBtn\ndump on.json\nlisten 0.4\n"
                        "dump on_heard.json\npress SettingPanel/Close\nwait 1\npress PlayButton\nwait 3\n"
                        "tapdiff 0\nwait 0.2\ndump found.json\nquit\n";
    ASSERT_EQ(run.PlayText(again, kDiskAudio, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out}), 0) << run.Out();
    json restart = Dump(run, "restart"), on = Dump(run, "on"), onHeard = Dump(run, "on_heard"), found = Dump(run, "found");
    EXPECT_FALSE(restart["audio"]["musicPlaying"].get<bool>());
    EXPECT_EQ(DumpedPref(restart, "Sound On"), 0);
    EXPECT_TRUE(on["audio"]["musicPlaying"].get<bool>());
    s = testsupport::ReadSamples16(out);
    EXPECT_GT(testsupport::Peak(s, at(on), at(onHeard)), 500) << "the music did not start";
    EXPECT_EQ(found["settings"]["vibrations"].get<int>(), on["settings"]["vibrations"].get<int>() + 1);
}

// The language list opens on the stored language, scrolled to it; a new
// choice re-draws the open scene in that language (Arabic from the right),
// the stored one again only closes the list.
TEST_F(SettingsTest, ChoosingALanguageRedrawsTheOpenScene) {
    struct Case {
        const char* stored;
        const char* choice;
        float scroll;
        const char* play;  // the play button's label afterwards
    };
    const Case cases[] = {{"English", "German", 1.0f, "Spielen"}, {"Czech", "Arabic", 1 - 13 / 23.f, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        HeadlessGame run("settings_language");
        ASSERT_EQ(run.PlayText(Prepare(std::string("pref Language string ") + c.stored)), 0) << run.Out();
        std::string list = "press Top/SettingButton\nwait 1\npress SettingPanel/Content/Language\nwait 1\n";
        std::string script = "wait 2\n" + list + "dump list.json\npress ToggleGroupManager/List/Content/" + c.choice +
                             "\npress ToggleGroupManager/OK\nwait 6\ndump changed.json\n" + list +
                             "press ToggleGroupManager/List/Content/" + c.choice +
                             "\npress ToggleGroupManager/OK\nwait 1\ndump again.json\nquit\n";
        ASSERT_EQ(run.PlayText(script), 0) << run.Out();
        json opened = Dump(run, "list"), changed = Dump(run, "changed"), again = Dump(run, "again");
        EXPECT_EQ(opened["panels"], json::array({"SettingPanel", "ToggleGroupManager"}));
        EXPECT_EQ(opened["settings"]["languageList"]["on"], c.stored);
        EXPECT_NEAR(opened["settings"]["languageList"]["scroll"].get<float>(), c.scroll, 0.01f);

        EXPECT_EQ(changed["prefs"]["Language"]["value"], c.choice);
        EXPECT_TRUE(changed["scene"].get<std::string>().rfind("Start_", 0) == 0) << changed["scene"];
        EXPECT_EQ(changed["panels"], json::array());
        ASSERT_FALSE(changed["settings"]["texts"].empty());
        if (c.play) {
            EXPECT_EQ(TextOf(changed, "Btn_Play"), c.play);
        }
        for (const auto& t : changed["settings"]["texts"]) {
            if (std::string(c.choice) != "Arabic") continue;
            SCOPED_TRACE(t["key"].get<std::string>());
            EXPECT_TRUE(t["rtl"].get<bool>());
            EXPECT_EQ(t["font"], "Avenir Next Bold");
            EXPECT_EQ(t["text"].get<std::string>().find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
        }
        // The same language again: the list closes, the settings stay open.
        EXPECT_EQ(again["prefs"]["Language"]["value"], c.choice);
        EXPECT_EQ(again["panels"], json::array({"SettingPanel"}));
    }
}

// From level 3 to level 4: the rating panel opens at the start of level 4,
// once; three stars close it with their report and no store page; the rate
// button without a star (five) opens the store page through the opener.
TEST_F(SettingsTest, TheRatingPanelAsksOnceAtLevelFour) {
    const std::string toLevel4 = "wait 2\npress PlayButton\nwait 3\ndump level3.json\ntapdiff 0\ntapdiff 1\n"
                                 "tapdiff 2\ntapdiff 3\ntapdiff 4\nwait 3\npress SuccessPanel/Card/Continue\nwait 2\n"
                                 "dump level4.json\n";
    const std::vector<std::string> store = {"--set", "store_url=market://details?id="};
    HeadlessGame run("settings_rate");
    ASSERT_EQ(run.PlayText(Prepare("pref Level int 3")), 0) << run.Out();
    ASSERT_EQ(run.PlayText(toLevel4 + "press RatePanel/Card/Stars/Star3\npress RatePanel/Card/Rate\nwait 1\n"
                                 "dump rated.json\nquit\n",
                      store),
              0)
        << run.Out();
    json level3 = Dump(run, "level3"), level4 = Dump(run, "level4"), rated = Dump(run, "rated");
    EXPECT_EQ(level3["play"]["level"], 3);
    EXPECT_FALSE(Has(level3["panels"], "RatePanel"));
    EXPECT_EQ(level4["play"]["level"], 4);
    EXPECT_EQ(level4["panels"], json::array({"RatePanel"}));
    EXPECT_TRUE(level4["play"]["timerPaused"].get<bool>());
    EXPECT_EQ(rated["panels"], json::array());
    EXPECT_FALSE(rated["play"]["timerPaused"].get<bool>());
    EXPECT_EQ(DumpedPref(rated, "AlreadyRate"), 1);
    EXPECT_EQ(DumpedPref(rated, "RatePanelOpenCount"), 1);
    EXPECT_EQ(Count(run.Events(), "Rate point=3"), 1);
    EXPECT_EQ(run.Log().find("open URL market:"), std::string::npos);

    // Level 4 again after a restart: no second time.
    ASSERT_EQ(run.PlayText("wait 2\npress PlayButton\nwait 3\ndump again.json\nquit\n", store), 0) << run.Out();
    json again = Dump(run, "again");
    EXPECT_EQ(again["play"]["level"], 4);
    EXPECT_EQ(again["panels"], json::array());

    HeadlessGame five("settings_rate5");
    ASSERT_EQ(five.PlayText(Prepare("pref Level int 3")), 0) << five.Out();
    ASSERT_EQ(five.PlayText(toLevel4 + "press RatePanel/Card/Rate\nwait 1\ndump rated.json\nquit\n", store), 0)
        << five.Out();
    EXPECT_EQ(Dump(five, "rated")["panels"], json::array());
    EXPECT_EQ(Count(five.Events(), "Rate point=5"), 1);
    EXPECT_NE(five.Log().find("open URL market://details?id=com.quibbly.spotdifference"), std::string::npos) << five.Log();
}

// The comment banner keeps the first answer; the feedback mail (from the
// banner and from the settings) and the privacy page go to the device's
// opener, which a headless run only logs.
TEST_F(SettingsTest, CommentsMailAndPrivacyPage) {
    HeadlessGame run("settings_mail");
    ASSERT_EQ(run.PlayText(Prepare()), 0) << run.Out();
    std::string script = "wait 2\npress PlayButton\nwait 3\npress CommentBanner\nwait 0.2\ndump banner.json\n"
                         "press CommentBannerPlate/Like\npress CommentBannerPlate/Dislike\nwait 0.2\ndump liked.json\n"
                         "press CommentBannerPlate/Contact\nwait 0.2\npress CommentBanner\nwait 0.2\n"
                         "press Top/SettingButton\nwait 1\npress SettingPanel/Content/Privacy\n"
                         "press SettingPanel/Content/Contact\nwait 0.2\nquit\n";
    ASSERT_EQ(run.PlayText(script, {"--set", "privacy_url=http://127.0.0.1:9/privacy"}), 0) << run.Out();
    json liked = Dump(run, "liked");
    std::string id = liked["play"]["picture"];
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(DumpedPref(liked, "PictureComment_" + id), 1) << "the like was not kept";

    std::string log = run.Log();
    EXPECT_NE(log.find("Like " + id), std::string::npos);
    EXPECT_EQ(log.find("Dislike " + id), std::string::npos);
    EXPECT_NE(log.find("open URL http://127.0.0.1:9/privacy"), std::string::npos);
    const std::string mail = "open URL mailto:support@quibbly.invalid?subject=Quibbly%20Contact&body=";
    size_t first = log.find(mail), second = first == std::string::npos ? first : log.find(mail, first + 1);
    ASSERT_NE(second, std::string::npos) << "two mails expected\n" << log;
    std::string body = log.substr(first + mail.size(), log.find('\n', first) - first - mail.size());
    std::string breaks;
    for (int i = 0; i < 10; ++i) breaks += "%0d%0a";
    EXPECT_EQ(body.rfind(breaks + "Please%20don%27t%20delete%20the%20important%20info%20below%21%0d%0a", 0), 0u) << body;
    for (const char* field : {"System%20Vecsion%3A", "Model%3A", "Screen%3A", "Language%3AEnglish%0d%0a",
                              "Level%3A2%0d%0a", "App%20Version%3A1.0.0%0d%0a"})
        EXPECT_NE(body.find(field), std::string::npos) << field << " in " << body;
    EXPECT_EQ(body.find_first_of(" &?\r"), std::string::npos) << body;
}

// The theme panel marks the current theme; OK without a change only closes
// it, a change reloads the start scene in the other theme through the
// transition, from the start screen and from the play screen.
TEST_F(SettingsTest, TheThemePanelChangesTheTheme) {
    const std::string theme = "press Top/SettingButton\nwait 1\npress SettingPanel/Content/Theme\nwait 1\n";
    HeadlessGame run("settings_theme");
    ASSERT_EQ(run.PlayText(Prepare("pref UITheme int 0")), 0) << run.Out();
    auto before = run.Events();
    std::string script = "wait 2\ndump menu.json\n" + theme + "dump open.json\npress ThemePanel/OK\nwait 1\ndump same.json\n" +
                         "press SettingPanel/Content/Theme\nwait 1\npress ThemePanel/Pager/Right\nwait 1\n"
                         "press ThemePanel/Pages/Content/Flower_Theme/ThemeChoseBtn\n"
                         "dump chosen.json\npress ThemePanel/OK\nwait 6\ndump changed.json\n"
                         "press PlayButton\nwait 3\n" + theme + "dump reopened.json\npress ThemePanel/Pager/Left\nwait 1\n"
                         "press ThemePanel/Pages/Content/Starlight_Theme/ThemeChoseBtn\n"
                         "press ThemePanel/OK\nwait 6\ndump from_game.json\nquit\n";
    ASSERT_EQ(run.PlayText(script), 0) << run.Out();
    json open = Dump(run, "open"), same = Dump(run, "same"), chosen = Dump(run, "chosen"), changed = Dump(run, "changed"),
         fromGame = Dump(run, "from_game");
    EXPECT_EQ(open["scene"], "Start_0");
    EXPECT_EQ(open["panels"], json::array({"SettingPanel", "ThemePanel"}));
    EXPECT_EQ(open["settings"]["themePanel"]["marks"], json::array({true, false}));
    EXPECT_EQ(DumpedPref(open, "HasShowTheme"), 1);
    // The settings button's red dot shows until the theme panel was opened.
    EXPECT_TRUE(Dump(run, "menu")["settings"]["buttonDot"].get<bool>());
    EXPECT_FALSE(same["settings"]["buttonDot"].get<bool>());
    EXPECT_EQ(same["scene"], "Start_0");
    EXPECT_EQ(same["panels"], json::array({"SettingPanel"}));
    EXPECT_EQ(chosen["settings"]["themePanel"]["marks"], json::array({false, true}));
    // The panel opens on the page of the theme in use.
    EXPECT_EQ(open["settings"]["themePanel"]["page"], 1);
    EXPECT_EQ(Dump(run, "reopened")["settings"]["themePanel"]["page"], 2);
    EXPECT_EQ(changed["scene"], "Start_1");
    EXPECT_EQ(changed["panels"], json::array());
    EXPECT_EQ(DumpedPref(changed, "UITheme"), 1);
    EXPECT_EQ(fromGame["scene"], "Start_0");
    EXPECT_EQ(DumpedPref(fromGame, "UITheme"), 0);
    auto events = run.Events();
    for (const char* e : {"BasicInformation Theme=Grass", "BasicInformation Theme=Star"})
        EXPECT_EQ(Count(events, e) - Count(before, e), 1) << e;
}

// The theme panel shows one theme a page: a drag past a seventh of a page
// turns it and a shorter one springs back, the arrows wrap round, a dot
// goes to its page, and the pages come to rest exactly on one.
TEST_F(SettingsTest, TheThemePanelShowsOneThemeAPage) {
    HeadlessGame run("settings_theme_pages");
    ASSERT_EQ(run.PlayText(Prepare("pref UITheme int 0")), 0) << run.Out();
    // Across the pages' middle (design units): a page is 700 wide, a seventh 100.
    std::string script = "wait 2\npress Top/SettingButton\nwait 1\npress SettingPanel/Content/Theme\nwait 1\n"
                         "drag 560 900 500 900 0.3\nwait 1.5\ndump short.json\n"
                         "drag 700 900 400 900 0.3\nwait 1.5\ndump long.json\n"
                         "drag 400 900 700 900 0.3\nwait 1.5\ndump back.json\n"
                         "press ThemePanel/Pager/Left\nwait 1.5\ndump wrapped.json\n"
                         "press ThemePanel/Pager/Dot1\nwait 1.5\ndump dot.json\nquit\n";
    ASSERT_EQ(run.PlayText(script), 0) << run.Out();
    EXPECT_EQ(run.Out().find("press: no node showing"), std::string::npos) << run.Out();
    struct Step {
        const char* dump;
        int page;
        float scroll;
    } steps[] = {{"short", 1, 0}, {"long", 2, 1}, {"back", 1, 0}, {"wrapped", 2, 1}, {"dot", 1, 0}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.dump);
        json p = Dump(run, st.dump)["settings"]["themePanel"];
        EXPECT_EQ(p["page"], st.page);
        EXPECT_FLOAT_EQ(p["scroll"].get<float>(), st.scroll);
        EXPECT_EQ(p["marks"], json::array({true, false}));  // turning a page chooses nothing
    }
}

// The theme prompt is offered once, and only to the "TestUIChange2" group:
// on the start screen its OK reloads the start scene, on the play screen the
// play scene, each in the offered theme.
TEST_F(SettingsTest, TheThemePromptIsOfferedOnceToItsGroup) {
    struct Case {
        const char* name;
        int group;         // -1: not in the experiment
        bool play;         // go to the play screen before the prompt comes
        const char* scene; // after OK
    };
    const Case cases[] = {{"start", 0, false, "Start_1"}, {"game", 1, true, "Game_0"}, {"outside", -1, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame run("settings_prompt");
        std::string prefs = c.group < 0 ? "pref UITheme int 0"
                                        : "pref TestUIChange2 int " + std::to_string(c.group) + "\npref UITheme int " +
                                              std::to_string(c.group);
        ASSERT_EQ(run.PlayText(Prepare(prefs)), 0) << run.Out();
        std::string script = std::string(c.play ? "wait 2\npress PlayButton\nwait 4\n" : "wait 4\n") +
                             "dump prompt.json\npress ThemeChange/OK\nwait 6\ndump after.json\nquit\n";
        ASSERT_EQ(run.PlayText(script), 0) << run.Out();
        json prompt = Dump(run, "prompt"), after = Dump(run, "after");
        if (!c.scene) {
            EXPECT_EQ(prompt["panels"], json::array());
            EXPECT_EQ(after["scene"], "Start_0");
            EXPECT_EQ(DumpedPref(after, "HasShowTheme"), -1);
            continue;
        }
        EXPECT_EQ(prompt["panels"], json::array({"ThemeChange"}));
        EXPECT_EQ(DumpedPref(prompt, "HasShowTheme"), 1);
        EXPECT_EQ(after["scene"], c.scene);
        EXPECT_EQ(DumpedPref(after, "UITheme"), 1 - c.group);
        EXPECT_EQ(Count(run.Events(), std::string("TestUIChange2 ") + (c.group ? "Grass" : "Star") + "_Change=" +
                                         (c.group ? "Star" : "Grass")),
                  1);
        // Once only: the next start shows no prompt.
        ASSERT_EQ(run.PlayText("wait 4\ndump next.json\nquit\n"), 0) << run.Out();
        EXPECT_EQ(Dump(run, "next")["panels"], json::array());
    }
}

}  // namespace
