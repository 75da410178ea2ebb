#pragma once
// The one audio component of the app: background music and every sound
// effect, obeying the music and sound switches. It lives across scenes.
#include <string>

#include "engine/Node.h"
#include "platform/Audio.h"

namespace presentation {

class AudioManager : public engine::Behaviour, public engine::Single<AudioManager> {
public:
    platform::MusicPlayer bgm;          // the music player
    platform::EffectPlayer effectSound; // overlapping one-shot effects

    // Clips (resource paths under the assets root).
    std::string bgm1 = "Audio/bgm1";
    std::string bgm2 = "Audio/bgm2";
    std::string testBgm = "Audio/testBgm";
    std::string click = "Audio/click";
    std::string getcoin = "Audio/getcoin";
    std::string right = "Audio/right";
    std::string wrong = "Audio/wrong";
    std::string wrong2 = "Audio/wrong2";
    std::string timeup = "Audio/timeup";
    std::string pass = "Audio/pass";
    std::string Specialpass = "Audio/Specialpass";
    std::string leaves_close = "Audio/leaves_close";
    std::string leaves_open = "Audio/leaves_open";
    std::string itemremind = "Audio/itemremind";
    std::string openBox = "Audio/openBox";
    std::string hint = "Audio/hint";
    std::string show = "Audio/show";

    platform::MusicPlayer* nowbgm = nullptr;
    // The background music's own volume, used outside the music test's groups.
    float presetVolume = 0.6f;

    void OnCreate() override;
    void OnDestroy() override;

    void PlaySound(const std::string& clip, float volume = 1);
    void PlayClick();
    void SwitchMusic();
    void SwitchSound();
    void InitBGM();

private:
    // The music test's clip and volume for the player's group.
    void ChooseMusic();
    int sceneChangedId_ = 0;
};

// Creates the app's audio component on the persistent root unless one exists.
void EnsureAudioManager();

}  // namespace presentation
