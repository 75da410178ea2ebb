#include "platform/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <system_error>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace platform {

namespace {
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
    if (open_) return true;
    FinishTeardown();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::LogWarning(std::string("audio: no audio device, playing silently: ") + SDL_GetError());
            return false;
        }
        subsystem_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::LogWarning(std::string("audio: cannot open the mixer, playing silently: ") + Mix_GetError());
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
    Mix_AllocateChannels(16);
    // The mixer runs already: the blocks before the counter are a few
    // milliseconds of silence.
    SDL_LockAudio();
    mixedBytes_ = 0;
    Mix_SetPostMix(CountMixed, &mixedBytes_);
    SDL_UnlockAudio();
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    engine::Log(std::string("audio: mixer open on ") + (driver ? driver : "?"));
    return true;
}

void AudioDevice::Close() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (current_) Mix_FreeMusic(current_);
        for (auto& [k, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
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
    music_ = clip;
    musicVolume_ = volume;
    ++musicStarts_;
    if (!open_) {
        engine::Log("audio (silent): music " + clip + " at " + std::to_string(volume));
        musicPlaying_ = true;
        return true;
    }
    Mix_HaltMusic();
    if (current_) Mix_FreeMusic(current_);
    current_ = Mix_LoadMUS(ClipPath(clip).c_str());
    if (!current_) {
        engine::LogWarning("audio: cannot load music " + clip + ": " + Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(current_, loop ? -1 : 1) != 0) {
        engine::LogWarning("audio: cannot play music " + clip + ": " + Mix_GetError());
        return false;
    }
    musicPlaying_ = true;
    return true;
}

void AudioDevice::StopMusic() {
    if (!open_) {
        if (musicPlaying_) engine::Log("audio (silent): music stopped");
    } else {
        Mix_HaltMusic();
    }
    musicPlaying_ = false;
}

bool AudioDevice::MusicPlaying() const { return open_ ? Mix_PlayingMusic() != 0 : musicPlaying_; }

void AudioDevice::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(MixVolume(volume));
}

bool AudioDevice::PlayEffect(const std::string& clip, float volume) {
    if (!ClipExists(clip)) return false;
    ++effectCount_;
    lastEffect_ = clip;
    lastEffectVolume_ = volume;
    if (!open_) {
        engine::Log("audio (silent): effect " + clip + " at " + std::to_string(volume));
        return true;
    }
    Mix_Chunk*& chunk = chunks_[clip];
    if (!chunk) chunk = Mix_LoadWAV(ClipPath(clip).c_str());
    if (!chunk) {
        engine::LogWarning("audio: cannot load sound " + clip + ": " + Mix_GetError());
        return false;
    }
    // The channel's volume, set before the mixer can run it, so overlapping
    // plays of one clip keep their own volumes.
    SDL_LockAudio();
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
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
    if (open_ && Mix_QuerySpec(&rate, &format, &channels)) {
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
