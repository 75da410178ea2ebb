// The real binary, headless, with the mixer kept on (headless_audio=1) on SDL's
// disk audio driver: what the game plays lands in a raw file that the test
// reads. The dumps give the mixed length at each point of the script, so a
// stretch of the file can be matched to what happened on screen.
#include <gtest/gtest.h>

#include <fstream>

#include "support/HeadlessGame.h"
#include "support/Xvfb.h"

using nlohmann::json;
using testsupport::HeadlessGame;

namespace {

// A player who won level 1 and stored the given switches; the next run
// starts on the start screen at level 2.
const char* kPrepare = R"(wait 4
key escape
wait 0.6
tapdiff 0
tapdiff 1
tapdiff 2
tapdiff 3
tapdiff 4
wait 3
tap 540 1400
wait 1
pref "Music On" int %MUSIC%
pref "Sound On" int %SOUND%
pref UITheme int %THEME%
%MORE%
quit
)";

// A short look at the first screen.
const char* kLook = R"(wait 4
dump start.json
listen 0.5
dump start_heard.json
quit
)";

// Start screen, then play level 2 to its win. The finds come within a few
// milliseconds of each other; their sound is over 1.2 s later, while the
// win's fanfare starts half a second after the last find and lasts 2 s.
const char* kPlay = R"(wait 2
dump start.json
listen 0.6
dump start_heard.json
press PlayButton
wait 3
tapdiff 0
tapdiff 1
tapdiff 2
tapdiff 3
dump before_win.json
tapdiff 4
listen 2
dump after_win.json
quit
)";

std::string With(std::string text, const std::string& key, const std::string& value) {
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

struct Player {
    bool music = false, sound = false;
    int theme = 0;
    std::string more = {};  // further script lines for the first run
};

std::string Prepare(const Player& p) {
    std::string s = With(kPrepare, "%MUSIC%", p.music ? "1" : "0");
    s = With(s, "%SOUND%", p.sound ? "1" : "0");
    s = With(s, "%THEME%", std::to_string(p.theme));
    return With(s, "%MORE%", p.more);
}

const std::vector<std::string> kHeadlessAudio = {"--set", "headless_audio=1"};

class GameAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HeadlessGame::ContentBuilt()) GTEST_SKIP() << "no built content (run `make content` first)";
    }
    // Runs `script` on the disk driver and reads what it wrote.
    void Listen(HeadlessGame& run, const std::string& script, std::vector<std::string> args = kHeadlessAudio) {
        ASSERT_EQ(run.PlayText(script, args, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (run.dir() / "out.raw").string()}),
                  0)
            << run.Out();
        json start = run.Dump("start");
        ASSERT_FALSE(start.empty()) << run.Out();
        ASSERT_EQ(start["audio"]["driver"], "disk") << run.Out();
        ASSERT_EQ(start["audio"]["bits"], 16);
        ASSERT_FALSE(start["audio"]["float"].get<bool>());
        channels = start["audio"]["channels"].get<int>();
        rate = start["audio"]["rate"].get<int>();
        samples = testsupport::ReadSamples16(run.dir() / "out.raw");
        ASSERT_FALSE(samples.empty());
    }
    // Prepares the player, then plays kPlay.
    void Play(HeadlessGame& run, const Player& p) {
        ASSERT_EQ(run.PlayText(Prepare(p)), 0) << run.Out();
        ASSERT_NO_FATAL_FAILURE(Listen(run, kPlay));
    }
    // Sample index of a dump's point in the output, `seconds` later.
    size_t At(const json& dump, double seconds = 0) const {
        return size_t(dump["audio"]["mixedBytes"].get<double>() / 2 + seconds * rate * channels);
    }
    std::vector<short> samples;
    int channels = 2, rate = 44100;
};

TEST_F(GameAudioTest, MusicPlaysOnTheStartScreenAndCarriesOnIntoTheGame) {
    HeadlessGame run("audio_music");
    ASSERT_NO_FATAL_FAILURE(Play(run, {.music = true, .sound = false}));
    json start = run.Dump("start"), heard = run.Dump("start_heard"), won = run.Dump("after_win");
    EXPECT_TRUE(start["scene"].get<std::string>().rfind("Start_", 0) == 0) << start["scene"];
    EXPECT_EQ(start["audio"]["music"], "Audio/bgm1");
    EXPECT_TRUE(start["audio"]["musicPlaying"].get<bool>());
    EXPECT_GT(testsupport::Peak(samples, At(start), At(heard)), 1000) << "the start screen is silent";
    EXPECT_FALSE(testsupport::LibraryMapped(start, "libSDL2_mixer")) << "mixed through SDL_mixer";
    // One music start for the whole run: the scene change did not restart it.
    EXPECT_TRUE(won["scene"].get<std::string>().rfind("Game_", 0) == 0) << won["scene"];
    EXPECT_TRUE(won["audio"]["musicPlaying"].get<bool>());
    EXPECT_EQ(won["audio"]["musicStarts"], 1);
    EXPECT_EQ(won["audio"]["effects"], 0) << "effects played with the sound off";
}

// The music follows the music test's group in both themes: the test clip at
// full volume for "CHANGE", the normal one at 0.3 for "OPEN". A new player's
// group is drawn after the audio component is made (the game's test mode
// puts every new player in the test); the game scene plays what it chose.
TEST_F(GameAudioTest, TheMusicTestChoosesTheMusicInBothThemes) {
    struct Case {
        const char* name;
        int theme, group;  // group -1: a new player in test mode
    };
    const Case cases[] = {{"change_starlight", 0, 2}, {"open_flower", 1, 1}, {"new_player", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame run(std::string("audio_") + c.name);
        std::vector<std::string> args = kHeadlessAudio;
        if (c.group >= 0) {
            ASSERT_EQ(run.PlayText(Prepare({.music = true, .theme = c.theme, .more = "pref TestDefaultMusic int " + std::to_string(c.group)})),
                      0)
                << run.Out();
        } else {
            // This seed draws a group that plays music ("CHANGE").
            for (const char* a : {"--test-mode", "--seed", "5"}) args.push_back(a);
        }
        ASSERT_NO_FATAL_FAILURE(Listen(run, kLook, args));
        json start = run.Dump("start"), heard = run.Dump("start_heard");
        int group = testsupport::DumpedPref(start, "TestDefaultMusic");
        ASSERT_GE(group, 0);
        if (c.group >= 0) {
            EXPECT_EQ(group, c.group);
            EXPECT_EQ(start["scene"], "Start_" + std::to_string(c.theme));
        } else {
            ASSERT_GT(group, 0) << "the seed drew the silent group; pick another";
            EXPECT_TRUE(start["scene"].get<std::string>().rfind("Game_", 0) == 0) << start["scene"];
        }
        EXPECT_TRUE(start["audio"]["musicPlaying"].get<bool>());
        EXPECT_EQ(start["audio"]["music"], group == 2 ? "Audio/testBgm" : "Audio/bgm1");
        EXPECT_FLOAT_EQ(start["audio"]["musicVolume"].get<float>(), group == 2 ? 1.0f : 0.3f);
        EXPECT_GT(testsupport::Peak(samples, At(start), At(heard)), 500) << "no music";
    }
}

TEST_F(GameAudioTest, AWinIsHeardWithTheSoundOn) {
    HeadlessGame run("audio_win");
    ASSERT_NO_FATAL_FAILURE(Play(run, {.music = false, .sound = true, .theme = 1}));
    json start = run.Dump("start"), before = run.Dump("before_win"), won = run.Dump("after_win");
    EXPECT_FALSE(start["audio"]["musicPlaying"].get<bool>());
    EXPECT_EQ(testsupport::DumpedPref(won, "Level"), 3);
    EXPECT_EQ(won["audio"]["lastEffect"], "Audio/pass");
    EXPECT_GT(testsupport::Peak(samples, At(before, 1.25), At(won)), 1000) << "the win is silent";
}

TEST_F(GameAudioTest, BothSwitchesOffAreSilence) {
    HeadlessGame run("audio_off");
    ASSERT_NO_FATAL_FAILURE(Play(run, {.music = false, .sound = false}));
    json won = run.Dump("after_win");
    EXPECT_EQ(testsupport::DumpedPref(won, "Level"), 3);
    EXPECT_GT(won["audio"]["mixedBytes"].get<double>(), 2.0 * rate);  // the device ran for seconds
    EXPECT_EQ(testsupport::Peak(samples, 0, samples.size()), 0);
}

// The game as a player starts it, in a window (under Xvfb), plays its music
// through the mixer: on the disk driver the file holds it.
TEST_F(GameAudioTest, TheGameInAWindowPlaysItsMusic) {
    if (testsupport::XvfbDisplay::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.Start());
    xvfb.UseForSdl();
    HeadlessGame run("audio_window");
    ASSERT_EQ(run.PlayText(Prepare({.music = true, .sound = true})), 0) << run.Out();
    std::filesystem::path out = run.dir() / "window.raw";
    // The loading screen on the script's clock, then a second of the start
    // screen at the wall clock's pace: on the real clock alone, a loaded
    // machine could end the run before the start screen's music began.
    std::ofstream(run.dir() / "window.txt") << "wait 4\nlisten 1\ndump window.json\nquit\n";
    ASSERT_EQ(run.PlayWindowed({"--script", (run.dir() / "window.txt").string()},
                               {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out.string()}),
              0)
        << run.Out();
    EXPECT_NE(run.Out().find("audio: mixer open on disk"), std::string::npos) << run.Out();
    std::vector<short> heard = testsupport::ReadSamples16(out);
    EXPECT_GT(heard.size(), size_t(rate * channels / 2)) << "less than half a second written";
    EXPECT_GT(testsupport::Peak(heard, 0, heard.size()), 1000) << "the window run is silent\n" << run.Out();
    EXPECT_FALSE(testsupport::LibraryMapped(run.Dump("window"), "libSDL2_mixer")) << run.Out();
}

}  // namespace
