#include "platform/Audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <system_error>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StartupTrace.h"
#include "platform/Mixer.h"

namespace platform {

namespace {
// Called only once the device is open, so the library is there.
const MixerApi& Mix() { return *Mixer(); }

int MixVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// Runs on the mixer's thread after every mixed block.
void CountMixed(void* device, Uint8*, int len) {
    static_cast<std::atomic<std::uint64_t>*>(device)->fetch_add(std::uint64_t(std::max(0, len)));
}
}  // namespace

AudioDevice& AudioDevice::Get() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
    if (opening_.joinable()) Settle(true);
    if (open_) return true;
    FinishTeardown();
    open_ = OpenDevice();
    return open_;
}

void AudioDevice::OpenAhead() {
    if (open_ || opening_.joinable()) return;
    FinishTeardown();
    opened_ = false;
    try {
        opening_ = std::thread([this] {
            {
                engine::startup::Beside traced("audio open");
                openedOk_ = OpenDevice();
            }
            opened_ = true;
        });
    } catch (const std::system_error&) {
        Open();
    }
}

void AudioDevice::Settle(bool wait) {
    if (!opening_.joinable() || (!wait && !opened_)) return;
    opening_.join();
    open_ = openedOk_;
    // What was asked of the silent device meanwhile.
    if (open_ && musicPlaying_) StartMusic();
}

// Touches nothing the main thread reads while the device is not open.
bool AudioDevice::OpenDevice() {
    std::string why;
    if (!Mixer(&why)) {
        engine::LogWarning("audio: SDL_mixer cannot be loaded, playing silently: " + why);
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::LogWarning(std::string("audio: no audio device, playing silently: ") + SDL_GetError());
            return false;
        }
        subsystem_ = true;
    }
    if (Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::LogWarning(std::string("audio: cannot open the mixer, playing silently: ") + SDL_GetError());
        // The driver SDL settled on loaded but has no device (ALSA without a
        // sound card). Its hot-plug thread sleeps 100 ms at a time and shutting
        // the driver down waits for it: that wait goes to another thread, so
        // the start goes on. Nothing of SDL's audio is used while it runs; our
        // hold on the subsystem is dropped once it is done.
        if (subsystem_) {
            try {
                teardown_ = std::thread([] { SDL_AudioQuit(); });
            } catch (const std::system_error&) {
                // No thread to be had (the browser build, where no driver waits).
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                subsystem_ = false;
            }
        }
        return false;
    }
    Mix().AllocateChannels(16);
    // The mixer runs already: the blocks before the counter are a few
    // milliseconds of silence.
    SDL_LockAudio();
    mixedBytes_ = 0;
    Mix().SetPostMix(CountMixed, &mixedBytes_);
    SDL_UnlockAudio();
    const char* driver = SDL_GetCurrentAudioDriver();
    engine::Log(std::string("audio: mixer open on ") + (driver ? driver : "?"));
    return true;
}

void AudioDevice::Close() {
    if (opening_.joinable()) {
        opening_.join();
        open_ = openedOk_;
    }
    if (open_) {
        Mix().SetPostMix(nullptr, nullptr);
        Mix().HaltChannel(-1);
        Mix().HaltMusic();
        if (current_) Mix().FreeMusic(current_);
        for (auto& [k, c] : chunks_)
            if (c) Mix().FreeChunk(c);
        Mix().CloseAudio();
    }
    current_ = nullptr;
    chunks_.clear();
    open_ = false;
    musicPlaying_ = false;
    FinishTeardown();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioDevice::FinishTeardown() {
    if (!teardown_.joinable()) return;
    teardown_.join();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

std::string AudioDevice::ClipPath(const std::string& clip) {
    auto path = engine::Resources::Get().Find(clip);
    return path ? path->string() : std::string();
}

bool AudioDevice::ClipExists(const std::string& clip) {
    if (!clip.empty() && !ClipPath(clip).empty()) return true;
    if (!missingReported_[clip]) {
        missingReported_[clip] = true;
        engine::LogWarning("audio: sound not found: " + clip);
    }
    return false;
}

bool AudioDevice::PlayMusic(const std::string& clip, float volume, bool loop) {
    if (!ClipExists(clip)) return false;
    Settle();
    music_ = clip;
    musicVolume_ = volume;
    musicLoop_ = loop;
    ++musicStarts_;
    if (!open_) {
        engine::Log("audio (silent): music " + clip + " at " + std::to_string(volume));
        musicPlaying_ = true;
        return true;
    }
    return StartMusic();
}

bool AudioDevice::StartMusic() {
    const std::string& clip = music_;
    Mix().HaltMusic();
    if (current_) Mix().FreeMusic(current_);
    current_ = Mix().LoadMUS(ClipPath(clip).c_str());
    if (!current_) {
        engine::LogWarning("audio: cannot load music " + clip + ": " + SDL_GetError());
        return false;
    }
    Mix().VolumeMusic(MixVolume(musicVolume_));
    if (Mix().PlayMusic(current_, musicLoop_ ? -1 : 1) != 0) {
        engine::LogWarning("audio: cannot play music " + clip + ": " + SDL_GetError());
        return false;
    }
    musicPlaying_ = true;
    return true;
}

void AudioDevice::StopMusic() {
    Settle();
    if (!open_) {
        if (musicPlaying_) engine::Log("audio (silent): music stopped");
    } else {
        Mix().HaltMusic();
    }
    musicPlaying_ = false;
}

bool AudioDevice::MusicPlaying() const { return open_ ? Mix().PlayingMusic() != 0 : musicPlaying_; }

void AudioDevice::SetMusicVolume(float volume) {
    Settle();
    musicVolume_ = volume;
    if (open_) Mix().VolumeMusic(MixVolume(volume));
}

bool AudioDevice::PlayEffect(const std::string& clip, float volume) {
    if (!ClipExists(clip)) return false;
    Settle();
    ++effectCount_;
    lastEffect_ = clip;
    lastEffectVolume_ = volume;
    if (!open_) {
        engine::Log("audio (silent): effect " + clip + " at " + std::to_string(volume));
        return true;
    }
    Mix_Chunk*& chunk = chunks_[clip];
    if (!chunk) chunk = Mix().LoadWAV_RW(SDL_RWFromFile(ClipPath(clip).c_str(), "rb"), 1);
    if (!chunk) {
        engine::LogWarning("audio: cannot load sound " + clip + ": " + SDL_GetError());
        return false;
    }
    // The channel's volume, set before the mixer can run it, so overlapping
    // plays of one clip keep their own volumes.
    SDL_LockAudio();
    int channel = Mix().PlayChannelTimed(-1, chunk, 0, -1);
    if (channel >= 0) Mix().Volume(channel, MixVolume(volume));
    SDL_UnlockAudio();
    if (channel < 0) engine::Log("audio: no free channel for " + clip);
    return true;
}

nlohmann::json AudioDevice::Describe() const {
    nlohmann::json j;
    j["open"] = open_;
    const char* driver = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    j["driver"] = driver ? driver : "";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (open_ && Mix().QuerySpec(&rate, &format, &channels)) {
        j["rate"] = rate;
        j["channels"] = channels;
        j["bits"] = SDL_AUDIO_BITSIZE(format);
        j["float"] = SDL_AUDIO_ISFLOAT(format) != 0;
        j["bigEndian"] = SDL_AUDIO_ISBIGENDIAN(format) != 0;
    }
    j["mixedBytes"] = mixedBytes();
    j["music"] = music_;
    j["musicPlaying"] = MusicPlaying();
    j["musicVolume"] = musicVolume_;
    j["musicStarts"] = musicStarts_;
    j["effects"] = effectCount_;
    j["lastEffect"] = lastEffect_;
    return j;
}

void MusicPlayer::Play() { AudioDevice::Get().PlayMusic(clip, volume, loop); }

void MusicPlayer::Stop() {
    auto& d = AudioDevice::Get();
    if (d.music() == clip) d.StopMusic();
}

bool MusicPlayer::isPlaying() const {
    auto& d = AudioDevice::Get();
    return d.music() == clip && d.MusicPlaying();
}

void EffectPlayer::PlayOneShot(const std::string& clip, float volumeScale) {
    AudioDevice::Get().PlayEffect(clip, volume * volumeScale);
}

}  // namespace platform
