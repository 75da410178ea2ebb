#pragma once
// Sound output: one looping music channel and overlapping one-shot effects,
// through the mixer of platform/Mixer.h. Without an audio device (headless
// runs, CI) every call still succeeds: it is logged and nothing is heard. Clips
// are resource paths under the assets root ("Audio/click" finds
// Audio/click.wav).
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>

#include <nlohmann/json_fwd.hpp>

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace platform {

class AudioDevice {
public:
    static AudioDevice& Get();
    ~AudioDevice();

    // Opens the output device; false (logged) leaves the device silent.
    bool Open();
    // Opens it on another thread, so that a window's start goes on meanwhile:
    // until then the device is silent, and music asked for in the meantime
    // starts once it is open. Open, Close and dumps wait for it.
    void OpenAhead();
    // Takes the device over once opened ahead; the frame loop calls it.
    void Settle(bool wait = false);
    void Close();
    bool silent() const { return !open_; }

    // Starts a music clip (replacing the one playing); false when the clip is missing.
    bool PlayMusic(const std::string& clip, float volume, bool loop = true);
    void StopMusic();
    bool MusicPlaying() const;
    void SetMusicVolume(float volume);
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }
    // Times a music clip was started since the process began.
    int musicStarts() const { return musicStarts_; }

    // Plays a clip once over whatever is playing; false when the clip is missing.
    bool PlayEffect(const std::string& clip, float volume);
    // Effects started since the process began (heard or silent).
    int effectCount() const { return effectCount_; }
    const std::string& lastEffect() const { return lastEffect_; }
    float lastEffectVolume() const { return lastEffectVolume_; }

    // Bytes of mixed output handed to the device since it opened; on SDL's
    // disk driver this is the length of the output file written so far.
    std::uint64_t mixedBytes() const { return mixedBytes_.load(); }
    // The device's state for script dumps: driver, output format, music, effects.
    nlohmann::json Describe() const;

private:
    AudioDevice() = default;
    bool ClipExists(const std::string& clip);
    // The opening itself, on whichever thread: true when the mixer is open.
    bool OpenDevice();
    bool StartMusic();
    // Waits for a failed open's driver shutdown and drops the subsystem.
    void FinishTeardown();
    std::string ClipPath(const std::string& clip);

    bool open_ = false;
    bool subsystem_ = false;
    std::thread teardown_;  // shuts a driver down that had no device
    std::thread opening_;   // OpenAhead's
    std::atomic<bool> opened_ = false;  // set by opening_ when done
    bool openedOk_ = false;
    Mix_Music* current_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, bool> missingReported_;
    std::string music_;
    float musicVolume_ = 1;
    bool musicPlaying_ = false;  // what the silent device pretends
    bool musicLoop_ = true;
    int musicStarts_ = 0;
    int effectCount_ = 0;
    std::string lastEffect_;
    float lastEffectVolume_ = 0;
    std::atomic<std::uint64_t> mixedBytes_ = 0;  // written on the mixer's thread
};

// A music player, as the game's audio component holds one.
class MusicPlayer {
public:
    std::string clip;
    float volume = 1;
    bool loop = true;
    void Play();
    void Stop();
    bool isPlaying() const;
};

// An effects player: overlapping one-shot sounds.
class EffectPlayer {
public:
    float volume = 1;
    void PlayOneShot(const std::string& clip, float volumeScale = 1);
};

}  // namespace platform
