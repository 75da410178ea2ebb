/*
 * Plays background music through one player and effects through another, following the switches in
 * GameSettings. Creation keeps the first component, lets its node survive scene changes and
 * listens for them, so InitBGM runs at the start and again with each new scene. InitBGM takes clip
 * and volume from the player's test group.
 */
#include "presentation/AudioManager.h"

#include "analytics/TestGroups.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "state/GameSettings.h"

namespace presentation {

void AudioManager::OnCreate() {
    // The first copy lives for the whole run; any later one goes at once.
    if (!ClaimSingle(this, false)) {
        engine::Node::Destroy(node());
        return;
    }
    if (engine::Engine* e = node()->engine()) {
        e->DontDestroyOnLoad(node());
        // A new player's music group is drawn after this component exists;
        // each scene that comes up starts the music the group allows by then.
        sceneChangedId_ = e->activeSceneChanged.AddListener([this](std::string, std::string) { InitBGM(); });
    }
    bgm.loop = true;
    InitBGM();
}

void AudioManager::OnDestroy() {
    // The id stays 0 when no listener was added, as in a duplicate.
    if (engine::Engine* e = node()->engine(); e && sceneChangedId_) e->activeSceneChanged.RemoveListener(sceneChangedId_);
    sceneChangedId_ = 0;
}

void AudioManager::ChooseMusic() {
    // Defaults come first, so a player outside the test, or in a group without a branch below,
    // hears bgm1 at presetVolume.
    bgm.clip = bgm1;
    bgm.volume = presetVolume;
    if (!analytics::TestBGM::hasTest()) return;
    std::string group = analytics::TestBGM::GetType();
    if (group == analytics::TestBGM::OPEN) {
        bgm.volume = 0.3f;
    } else if (group == analytics::TestBGM::CHANGE) {
        bgm.clip = testBgm;
        bgm.volume = 1.0f;
    }
}

void AudioManager::InitBGM() {
    nowbgm = &bgm;
    // Music that is already playing runs on across scenes without a restart.
    if (nowbgm->isPlaying()) return;
    // Clip and volume are set even with music switched off, so SwitchMusic can start the player
    // later.
    ChooseMusic();
    if (state::GameSettings::music()) nowbgm->Play();
}

void AudioManager::SwitchMusic() {
    bool wasOn = state::GameSettings::music();
    state::GameSettings::SetMusicSwitch(!wasOn);
    if (!nowbgm) nowbgm = &bgm;
    if (wasOn) {
        engine::Log("stop bgm");
        nowbgm->Stop();
    } else {
        engine::Log("play bgm");
        nowbgm->Play();
    }
}

void AudioManager::SwitchSound() { state::GameSettings::SetSoundSwitch(!state::GameSettings::sound()); }

void AudioManager::PlaySound(const std::string& clip, float volume) {
    if (state::GameSettings::sound() && !clip.empty()) effectSound.PlayOneShot(clip, volume);
}

void AudioManager::PlayClick() {
    if (state::GameSettings::sound()) effectSound.PlayOneShot(click, 0.3f);
}

void EnsureAudioManager() {
    engine::Engine* e = engine::Engine::current();
    if (!e || AudioManager::single) return;
    e->persistentRoot().AddChild("AudioManager")->AddComponent<AudioManager>();
}

}  // namespace presentation
