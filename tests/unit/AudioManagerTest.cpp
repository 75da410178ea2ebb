// The audio component: switches read at every play, the music test's groups,
// one instance across scenes, and missing clips heard as silence.
#include "presentation/AudioManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/Audio.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

namespace fs = std::filesystem;
using presentation::AudioManager;

namespace {

// The audio device is one shared object that outlives each test, so the fixture stops its music
// both before and after every case. Without that, a tune left over from one test could satisfy
// another's check that music is playing.
class AudioManagerTest : public testsupport::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        platform::AudioDevice::Get().StopMusic();
        fs::create_directories(assets / "Audio");
        // Each clip is a four-byte stub, enough for the tests that need the file to exist. openBox
        // is absent from this list, and the missing clip test depends on that.
        for (const char* clip : {"bgm1", "testBgm", "click", "right", "wrong"})
            std::ofstream(assets / "Audio" / (std::string(clip) + ".wav")) << "RIFF";
    }
    void TearDown() override {
        platform::AudioDevice::Get().StopMusic();
        StateTest::TearDown();
    }
    // Puts the component under the scene root of the given engine, so the returned pointer is good
    // only while that engine lives.
    AudioManager* Create(engine::Engine& e) {
        return e.sceneRoot().AddChild("Audio")->AddComponent<AudioManager>();
    }
    int Effects() const { return platform::AudioDevice::Get().effectCount(); }
};

TEST_F(AudioManagerTest, SoundSwitchGatesEffectsAndTheClick) {
    engine::Engine e;
    AudioManager* audio = Create(e);
    state::GameSettings::SetSoundSwitch(false);
    // Nothing in the fixture resets the device's effect count, so the checks compare with a
    // reading taken first instead of with fixed totals.
    int before = Effects();
    audio->PlayClick();
    audio->PlaySound(audio->right, 0.3f);
    EXPECT_EQ(Effects(), before);
    audio->SwitchSound();  // on
    audio->PlayClick();
    EXPECT_EQ(Effects(), before + 1);
    EXPECT_EQ(platform::AudioDevice::Get().lastEffect(), "Audio/click");
    // This 0.3 comes from PlayClick itself. The PlaySound call with the same volume was made while
    // the switch was off and never reached the device.
    EXPECT_FLOAT_EQ(platform::AudioDevice::Get().lastEffectVolume(), 0.3f);
    audio->PlaySound(audio->wrong, 1.f);
    EXPECT_EQ(platform::AudioDevice::Get().lastEffect(), "Audio/wrong");
    audio->SwitchSound();  // off again: the next click is silent
    audio->PlayClick();
    // One click and one wrong sound were heard since the first reading, which gives + 2; the three
    // calls made while the switch was off add nothing.
    EXPECT_EQ(Effects(), before + 2);
}

TEST_F(AudioManagerTest, SwitchingMusicStartsAndStopsIt) {
    // The switch has to be off before the component is created, so that the first SwitchMusic call
    // is the one that starts the music.
    state::GameSettings::SetMusicSwitch(false);
    engine::Engine e;
    AudioManager* audio = Create(e);
    EXPECT_FALSE(audio->nowbgm->isPlaying());
    audio->SwitchMusic();
    EXPECT_TRUE(state::GameSettings::music());
    EXPECT_TRUE(audio->nowbgm->isPlaying());
    audio->SwitchMusic();
    EXPECT_FALSE(state::GameSettings::music());
    EXPECT_FALSE(audio->nowbgm->isPlaying());
}

TEST_F(AudioManagerTest, TheMusicTestPicksClipAndVolume) {
    struct Case {
        int group;  // -1: not in the test
        const char* clip;
        float volume;
    };
    // A group the test does not know, such as 5, plays the same clip at the same volume as no
    // group at all: bgm1 at 0.6.
    const Case cases[] = {{-1, "Audio/bgm1", 0.6f}, {0, "Audio/bgm1", 0.6f}, {1, "Audio/bgm1", 0.3f},
                          {2, "Audio/testBgm", 1.0f}, {5, "Audio/bgm1", 0.6f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.group);
        // The key is deleted here, not set to -1, so this case covers a player with nothing
        // stored.
        if (c.group < 0) state::MPlayerPrefs::DeleteKey("TestDefaultMusic");
        else state::MPlayerPrefs::SetInt("TestDefaultMusic", c.group);
        state::GameSettings::SetMusicSwitch(true);
        // The device is silenced and a new engine built for each case, so music from the case
        // before cannot pass for this one's.
        platform::AudioDevice::Get().StopMusic();
        engine::Engine e;
        AudioManager* audio = Create(e);
        EXPECT_EQ(audio->bgm.clip, c.clip);
        EXPECT_FLOAT_EQ(audio->bgm.volume, c.volume);
        EXPECT_TRUE(audio->bgm.isPlaying());
        EXPECT_FLOAT_EQ(platform::AudioDevice::Get().musicVolume(), c.volume);
    }
}

// A new player's music group is drawn after the audio component exists (it
// is made with the loader); the next scene plays what the group chose.
TEST_F(AudioManagerTest, AGroupDrawnLaterTakesEffectWithTheNextScene) {
    state::MPlayerPrefs::DeleteKey("TestDefaultMusic");
    state::GameSettings::SetMusicSwitch(false);
    engine::Engine e;
    // The scene builder is empty, so the new scene brings no audio component and whatever plays
    // comes from the one on the persistent root.
    e.RegisterScene("Next", [](engine::Node&) {});
    AudioManager* audio = e.persistentRoot().AddChild("Audio")->AddComponent<AudioManager>();
    EXPECT_FALSE(audio->bgm.isPlaying());
    state::MPlayerPrefs::SetInt("TestDefaultMusic", 2);  // "CHANGE", which switches the music on
    state::GameSettings::SetMusicSwitch(true);
    e.LoadScene("Next");
    // The scene becomes active some frames after the request. The limit of ten steps makes a load
    // that never finishes fail the checks below instead of hanging the run.
    for (int i = 0; i < 10 && e.activeSceneName() != "Next"; ++i) e.Step();
    EXPECT_EQ(audio->bgm.clip, "Audio/testBgm");
    EXPECT_TRUE(audio->bgm.isPlaying());
    EXPECT_FLOAT_EQ(platform::AudioDevice::Get().musicVolume(), 1.0f);
}

TEST_F(AudioManagerTest, ASecondCopyGoesAndTheFirstSurvivesSceneChanges) {
    engine::Engine e;
    e.RegisterScene("A", [](engine::Node& root) { root.AddChild("Audio")->AddComponent<AudioManager>(); });
    e.RegisterScene("B", [](engine::Node& root) { root.AddChild("Audio")->AddComponent<AudioManager>(); });
    e.LoadScene("A");
    for (int i = 0; i < 10 && e.activeSceneName() != "A"; ++i) e.Step();
    e.Step();
    AudioManager* first = AudioManager::single;
    ASSERT_NE(first, nullptr);
    e.LoadScene("B");
    for (int i = 0; i < 10 && e.activeSceneName() != "B"; ++i) e.Step();
    e.Step();
    EXPECT_EQ(AudioManager::single, first);
    // Both trees are searched, since a surplus copy could sit under the persistent root or in the
    // scene.
    std::vector<AudioManager*> all;
    e.persistentRoot().GetComponentsInChildren<AudioManager>(all);
    e.sceneRoot().GetComponentsInChildren<AudioManager>(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(AudioManagerTest, AMissingClipIsSilenceWithAWarning) {
    std::vector<std::string> warnings;
    int hook = engine::AddLogHook([&](engine::LogType t, const std::string& m) {
        if (t == engine::LogType::Warning) warnings.push_back(m);
    });
    state::GameSettings::SetSoundSwitch(true);
    engine::Engine e;
    AudioManager* audio = Create(e);
    int before = Effects();
    audio->PlaySound(audio->openBox, 1.f);  // no file for it
    EXPECT_EQ(Effects(), before);
    // The hook writes to a local vector, so it is removed before the assertion below, which can
    // leave the test early.
    engine::RemoveLogHook(hook);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("Audio/openBox"), std::string::npos);
}

}  // namespace
