#include "platform/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace platform {

namespace {
int MixVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// SDL_mixer is loaded on another thread while the window opens, not with the
// program: its decoders bring some thirty libraries that would otherwise all
// load before main.
#define QUIBBLY_MIXER_FUNCTIONS(X)                                                                        \
    X(Mix_OpenAudio) X(Mix_AllocateChannels) X(Mix_SetPostMix) X(Mix_HaltChannel) X(Mix_HaltMusic)     \
    X(Mix_FreeMusic) X(Mix_FreeChunk) X(Mix_CloseAudio) X(Mix_LoadMUS) X(Mix_VolumeMusic) X(Mix_PlayMusic) \
    X(Mix_PlayingMusic) X(Mix_LoadWAV_RW) X(Mix_PlayChannelTimed) X(Mix_Volume) X(Mix_QuerySpec)

struct Mixer {
#define QUIBBLY_MIXER_FIELD(f) decltype(&::f) f = nullptr;
    QUIBBLY_MIXER_FUNCTIONS(QUIBBLY_MIXER_FIELD)
#undef QUIBBLY_MIXER_FIELD
    std::string error;  // why it could not be loaded
};

Mixer LoadMixer() {
    Mixer m;
    void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!lib) {
        m.error = SDL_GetError();
        return m;
    }
    bool all = true;
#define QUIBBLY_MIXER_LOAD(f) all = all && (m.f = reinterpret_cast<decltype(m.f)>(SDL_LoadFunction(lib, #f)));
    QUIBBLY_MIXER_FUNCTIONS(QUIBBLY_MIXER_LOAD)
#undef QUIBBLY_MIXER_LOAD
    if (!all) {
        m = Mixer{};
        m.error = SDL_GetError();
    }
    // Kept loaded for the rest of the run.
    return m;
}

// Never destroyed: the device, a static too, may close after this file's
// statics are gone.
std::shared_future<Mixer>& MixerLoad() {
    struct Load {
        std::mutex mutex;
        std::shared_future<Mixer> result;
    };
    static Load* load = new Load;
    std::lock_guard lock(load->mutex);
    if (!load->result.valid()) load->result = std::async(std::launch::async, LoadMixer).share();
    return load->result;
}

// The loaded library; set by a successful open, used only while open.
const Mixer* mix = nullptr;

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

void AudioDevice::Preload() { MixerLoad(); }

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
    const Mixer& m = MixerLoad().get();
    if (!m.Mix_OpenAudio) {
        engine::LogWarning("audio: cannot load SDL_mixer, playing silently: " + m.error);
        if (subsystem_) teardown_ = std::thread([] { SDL_AudioQuit(); });
        return false;
    }
    mix = &m;
    if (mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::LogWarning(std::string("audio: cannot open the mixer, playing silently: ") + Mix_GetError());
        // The driver SDL settled on loaded but has no device (ALSA without a
        // sound card). Its hot-plug thread sleeps 100 ms at a time and shutting
        // the driver down waits for it: that wait goes to another thread, so
        // the start goes on. Nothing of SDL's audio is used while it runs; our
        // hold on the subsystem is dropped once it is done.
        if (subsystem_) teardown_ = std::thread([] { SDL_AudioQuit(); });
        return false;
    }
    mix->Mix_AllocateChannels(16);
    // The mixer runs already: the blocks before the counter are a few
    // milliseconds of silence.
    SDL_LockAudio();
    mixedBytes_ = 0;
    mix->Mix_SetPostMix(CountMixed, &mixedBytes_);
    SDL_UnlockAudio();
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    engine::Log(std::string("audio: mixer open on ") + (driver ? driver : "?"));
    return true;
}

void AudioDevice::Close() {
    if (open_) {
        mix->Mix_SetPostMix(nullptr, nullptr);
        mix->Mix_HaltChannel(-1);
        mix->Mix_HaltMusic();
        if (current_) mix->Mix_FreeMusic(current_);
        for (auto& [k, c] : chunks_)
            if (c) mix->Mix_FreeChunk(c);
        mix->Mix_CloseAudio();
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
    mix->Mix_HaltMusic();
    if (current_) mix->Mix_FreeMusic(current_);
    current_ = mix->Mix_LoadMUS(ClipPath(clip).c_str());
    if (!current_) {
        engine::LogWarning("audio: cannot load music " + clip + ": " + Mix_GetError());
        return false;
    }
    mix->Mix_VolumeMusic(MixVolume(volume));
    if (mix->Mix_PlayMusic(current_, loop ? -1 : 1) != 0) {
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
        mix->Mix_HaltMusic();
    }
    musicPlaying_ = false;
}

bool AudioDevice::MusicPlaying() const { return open_ ? mix->Mix_PlayingMusic() != 0 : musicPlaying_; }

void AudioDevice::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) mix->Mix_VolumeMusic(MixVolume(volume));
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
    if (!chunk) chunk = mix->Mix_LoadWAV_RW(SDL_RWFromFile(ClipPath(clip).c_str(), "rb"), 1);
    if (!chunk) {
        engine::LogWarning("audio: cannot load sound " + clip + ": " + Mix_GetError());
        return false;
    }
    // The channel's volume, set before the mixer can run it, so overlapping
    // plays of one clip keep their own volumes.
    SDL_LockAudio();
    int channel = mix->Mix_PlayChannelTimed(-1, chunk, 0, -1);
    if (channel >= 0) mix->Mix_Volume(channel, MixVolume(volume));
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
    if (open_ && mix->Mix_QuerySpec(&rate, &format, &channels)) {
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
