// The desktop build mixes its sound itself over SDL's audio device instead of
// loading SDL_mixer: Debian's build of that library links a dozen codec
// libraries (MIDI, MP3, Ogg, FLAC, Opus, ...), 2.2 MB resident in a window
// run, and the game ships PCM WAV only. The functions follow SDL_mixer's as
// the audio device uses them; the browser build links SDL_mixer.
#include "platform/Mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Where a WAV file's samples are and how they are laid out.
struct Wav {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    Sint64 start = 0;  // of the samples in the file
    Uint32 bytes = 0;  // whole frames only
    int frame = 0;     // bytes a frame
};

}  // namespace

struct _Mix_Music {
    SDL_RWops* file = nullptr;
    Wav wav;
    SDL_AudioStream* stream = nullptr;  // the file's samples in the device's format
    Uint32 fed = 0;                     // bytes of this play's samples in the stream
    int plays = 0;                      // left, this one included; -1 for ever
    bool flushed = false;               // the last play is in the stream
};

namespace platform {
namespace {

struct Channel {
    Mix_Chunk* chunk = nullptr;  // null when free
    Uint32 at = 0;
    int loops = 0;         // plays left after this one; -1 for ever
    Uint64 until = 0;      // SDL_GetTicks64 at which it stops; 0 for none
    int volume = MIX_MAX_VOLUME;
};

// Changed with the device locked (once open); the callback reads it.
struct State {
    int opens = 0;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec output{};  // the device's format, as opened
    std::vector<Channel> channels;
    Mix_Music* music = nullptr;  // playing
    int musicVolume = MIX_MAX_VOLUME;
    void (*postMix)(void*, Uint8*, int) = nullptr;
    void* postMixArg = nullptr;
    std::vector<Uint8> scratch;  // the music's block, sized at open
} state;

class Locked {
public:
    Locked() : device_(state.device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Locked() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_AudioDeviceID device_;
};

bool Fail(const char* why) {
    SDL_SetError("%s", why);
    return false;
}

Uint16 Le16(const Uint8* p) { return Uint16(p[0] | p[1] << 8); }
Uint32 Le32(const Uint8* p) { return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24; }

// Reads a WAV file's header up to its samples, leaving the file there. False,
// with the reason as SDL's error, for another format, an encoding other than
// PCM, a file cut short or one without sound.
bool ReadWav(SDL_RWops* src, Wav& w) {
    Uint8 head[12];
    if (SDL_RWread(src, head, 1, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return Fail("not a WAV file (only WAV sound is played)");
    Sint64 size = SDL_RWsize(src);
    bool format = false;
    for (;;) {
        Uint8 chunk[8];
        if (SDL_RWread(src, chunk, 1, 8) != 8) return Fail("truncated WAV file: no sound data");
        Uint32 length = Le32(chunk + 4);
        Sint64 at = SDL_RWtell(src);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            Uint8 f[40] = {};
            size_t want = std::min<Uint32>(length, sizeof f);
            if (length < 16 || SDL_RWread(src, f, 1, want) != want) return Fail("truncated WAV file: bad format chunk");
            int tag = Le16(f);
            if (tag == 0xFFFE && length >= 26) tag = Le16(f + 24);  // extensible: the sub-format's tag
            int bits = Le16(f + 14);
            w.channels = Le16(f + 2);
            w.rate = int(std::min<Uint32>(Le32(f + 4), 1 << 20));
            w.frame = w.channels * bits / 8;
            w.format = tag == 1 && bits == 8    ? AUDIO_U8
                       : tag == 1 && bits == 16 ? AUDIO_S16LSB
                       : tag == 1 && bits == 32 ? AUDIO_S32LSB
                       : tag == 3 && bits == 32 ? AUDIO_F32LSB
                                                : 0;
            if (!w.format) {
                SDL_SetError("WAV encoding %d with %d-bit samples is not played (PCM of 8, 16 or 32 bits only)", tag,
                             bits);
                return false;
            }
            if (w.channels < 1 || w.channels > 8 || w.rate < 1 || Le16(f + 12) != w.frame)
                return Fail("bad WAV format chunk");
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return Fail("bad WAV file: sound data before its format");
            if (size >= 0 && at + length > size) return Fail("truncated WAV file: sound data cut short");
            w.start = at;
            w.bytes = length - length % w.frame;
            return w.bytes > 0 || Fail("WAV file without sound");
        }
        if (SDL_RWseek(src, at + length + (length & 1), RW_SEEK_SET) < 0) return Fail("truncated WAV file");
    }
}

// The effect's samples whole, in the device's format.
Mix_Chunk* ConvertWav(SDL_RWops* src, const Wav& w) {
    const SDL_AudioSpec& to = state.output;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, w.format, Uint8(w.channels), w.rate, to.format, to.channels, to.freq) < 0)
        return nullptr;
    cvt.len = int(w.bytes);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(size_t(w.bytes) * size_t(cvt.len_mult)));
    if (!cvt.buf) {
        SDL_OutOfMemory();
        return nullptr;
    }
    if (SDL_RWread(src, cvt.buf, 1, w.bytes) != w.bytes) {
        SDL_free(cvt.buf);
        Fail("truncated WAV file: sound data cut short");
        return nullptr;
    }
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    return new Mix_Chunk{1, cvt.buf, Uint32(cvt.needed ? cvt.len_cvt : cvt.len), MIX_MAX_VOLUME};
}

// The next block of the music's file into its stream; at the end of the
// samples the next play starts, or after the last one the stream is flushed.
// SDL's stream (2.26) loses output when one put resamples much more than a
// thousand frames: the file goes in by 256 frames.
void Feed(Mix_Music& m) {
    constexpr Uint32 kFrames = 256;
    Uint8 block[kFrames * 32];  // 8 channels of 32 bits
    Uint32 want = std::min<Uint32>(kFrames * Uint32(m.wav.frame), m.wav.bytes - m.fed);
    if (want > 0) {
        size_t got = SDL_RWread(m.file, block, 1, want);
        got -= got % m.wav.frame;
        if (got > 0) {
            SDL_AudioStreamPut(m.stream, block, int(got));
            m.fed += Uint32(got);
            return;
        }
        m.plays = 1;  // the file can no longer be read: this play is the last
    }
    if (m.plays < 0 || --m.plays > 0) {
        SDL_RWseek(m.file, m.wav.start, RW_SEEK_SET);
        m.fed = 0;
    } else {
        SDL_AudioStreamFlush(m.stream);
        m.flushed = true;
    }
}

void MixMusic(Uint8* out, int len) {
    Mix_Music* m = state.music;
    while (m && len > 0) {
        int part = std::min(len, int(state.scratch.size()));
        while (!m->flushed && SDL_AudioStreamAvailable(m->stream) < part) Feed(*m);
        int got = SDL_AudioStreamGet(m->stream, state.scratch.data(), part);
        if (got <= 0) {
            state.music = nullptr;  // played to its end
            return;
        }
        if (state.musicVolume > 0)
            SDL_MixAudioFormat(out, state.scratch.data(), state.output.format, Uint32(got), state.musicVolume);
        out += got;
        len -= got;
    }
}

void MixChannels(Uint8* out, int len) {
    Uint64 now = SDL_GetTicks64();
    for (Channel& c : state.channels) {
        if (c.chunk && c.until && now >= c.until) c.chunk = nullptr;
        int volume = c.chunk ? c.volume * c.chunk->volume / MIX_MAX_VOLUME : 0;
        for (int done = 0; c.chunk && done < len;) {
            Uint32 n = std::min(Uint32(len - done), c.chunk->alen - c.at);
            if (volume > 0) SDL_MixAudioFormat(out + done, c.chunk->abuf + c.at, state.output.format, n, volume);
            c.at += n;
            done += int(n);
            if (c.at < c.chunk->alen) continue;
            if (c.loops == 0) {
                c.chunk = nullptr;
            } else {
                if (c.loops > 0) --c.loops;
                c.at = 0;
            }
        }
    }
}

// On SDL's audio thread, which holds the device's lock meanwhile.
void SDLCALL Mix(void*, Uint8* out, int len) {
    std::memset(out, state.output.silence, size_t(len));
    MixMusic(out, len);
    MixChannels(out, len);
    if (state.postMix) state.postMix(state.postMixArg, out, len);
}

int OpenAudio(int rate, Uint16 format, int channels, int samples) {
    if (state.opens > 0) {
        ++state.opens;
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = format;
    want.channels = Uint8(channels);
    want.samples = Uint16(samples);
    want.callback = Mix;
    // Device 1, in exactly the format asked for (SDL converts to the
    // hardware's): SDL_LockAudio, which the audio device holds around a play
    // and its channel's volume, locks this device.
    if (SDL_OpenAudio(&want, nullptr) != 0) return -1;
    state.output = want;
    state.output.silence = format == AUDIO_U8 ? 0x80 : 0;
    state.output.size = Uint32(SDL_AUDIO_BITSIZE(format) / 8 * channels * samples);
    state.scratch.assign(state.output.size, 0);
    state.channels.assign(MIX_CHANNELS, {});
    state.music = nullptr;
    state.device = 1;
    state.opens = 1;
    SDL_PauseAudioDevice(state.device, 0);
    return 0;
}

void CloseAudio() {
    if (state.opens == 0 || --state.opens > 0) return;
    SDL_CloseAudioDevice(state.device);  // its thread has ended on return
    state.device = 0;
    state.channels.clear();
    state.music = nullptr;
    state.postMix = nullptr;
    state.scratch = {};
}

int QuerySpec(int* rate, Uint16* format, int* channels) {
    if (state.opens == 0) return 0;
    if (rate) *rate = state.output.freq;
    if (format) *format = state.output.format;
    if (channels) *channels = state.output.channels;
    return state.opens;
}

int AllocateChannels(int count) {
    if (count < 0 || !state.device) return int(state.channels.size());
    Locked lock;
    state.channels.resize(size_t(count));
    return count;
}

void SetPostMix(void (*mix)(void*, Uint8*, int), void* arg) {
    Locked lock;
    state.postMix = mix;
    state.postMixArg = arg;
}

Mix_Chunk* LoadWAV_RW(SDL_RWops* src, int freesrc) {
    if (!src) return nullptr;  // SDL said why it could not be opened
    Mix_Chunk* chunk = nullptr;
    Wav w;
    if (!state.device) SDL_SetError("Audio device hasn't been opened");
    else if (ReadWav(src, w)) chunk = ConvertWav(src, w);
    if (freesrc) SDL_RWclose(src);
    return chunk;
}

void FreeChunk(Mix_Chunk* chunk) {
    if (!chunk) return;
    {
        Locked lock;
        for (Channel& c : state.channels)
            if (c.chunk == chunk) c.chunk = nullptr;
    }
    if (chunk->allocated) SDL_free(chunk->abuf);
    delete chunk;
}

int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    if (!chunk || chunk->alen == 0) {
        SDL_SetError("Tried to play an empty chunk");
        return -1;
    }
    Locked lock;
    auto& all = state.channels;
    if (channel == -1) {
        auto free = std::find_if(all.begin(), all.end(), [](const Channel& c) { return !c.chunk; });
        if (free == all.end()) {
            SDL_SetError("No free channels available");
            return -1;
        }
        channel = int(free - all.begin());
    } else if (channel < 0 || channel >= int(all.size())) {
        SDL_SetError("Invalid channel %d", channel);
        return -1;
    }
    Channel& c = all[size_t(channel)];
    c.chunk = chunk;
    c.at = 0;
    c.loops = loops;
    c.until = ticks > 0 ? SDL_GetTicks64() + Uint64(ticks) : 0;
    return channel;
}

int HaltChannel(int channel) {
    Locked lock;
    for (size_t i = 0; i < state.channels.size(); ++i)
        if (channel == -1 || int(i) == channel) state.channels[i].chunk = nullptr;
    return 0;
}

int Volume(int channel, int volume) {
    Locked lock;
    auto& all = state.channels;
    if (channel == -1) {
        if (all.empty()) return 0;
        int sum = 0;
        for (size_t i = 0; i < all.size(); ++i) sum += Volume(int(i), volume);
        return sum / int(all.size());
    }
    if (channel < 0 || channel >= int(all.size())) return 0;
    int before = all[size_t(channel)].volume;
    if (volume >= 0) all[size_t(channel)].volume = std::min(volume, MIX_MAX_VOLUME);
    return before;
}

void FreeMusic(Mix_Music* music) {
    if (!music) return;
    {
        Locked lock;
        if (state.music == music) state.music = nullptr;
    }
    if (music->stream) SDL_FreeAudioStream(music->stream);
    if (music->file) SDL_RWclose(music->file);
    delete music;
}

// The file stays open and is read a block at a time as the music plays.
Mix_Music* LoadMUS(const char* path) {
    if (!state.device) {
        SDL_SetError("Audio device hasn't been opened");
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) return nullptr;
    auto* music = new Mix_Music;
    music->file = file;
    const SDL_AudioSpec& to = state.output;
    if (!ReadWav(file, music->wav) ||
        !(music->stream = SDL_NewAudioStream(music->wav.format, Uint8(music->wav.channels), music->wav.rate, to.format,
                                             to.channels, to.freq))) {
        FreeMusic(music);
        return nullptr;
    }
    return music;
}

int PlayMusic(Mix_Music* music, int loops) {
    if (!music) {
        SDL_SetError("music parameter was NULL");
        return -1;
    }
    if (!state.device) {
        SDL_SetError("Audio device hasn't been opened");
        return -1;
    }
    Locked lock;
    SDL_RWseek(music->file, music->wav.start, RW_SEEK_SET);
    SDL_AudioStreamClear(music->stream);
    music->fed = 0;
    music->plays = loops < 0 ? -1 : std::max(loops, 1);
    music->flushed = false;
    state.music = music;
    return 0;
}

int HaltMusic() {
    Locked lock;
    state.music = nullptr;
    return 0;
}

int PlayingMusic() {
    Locked lock;
    return state.music != nullptr;
}

int VolumeMusic(int volume) {
    Locked lock;
    int before = state.musicVolume;
    if (volume >= 0) state.musicVolume = std::min(volume, MIX_MAX_VOLUME);
    return before;
}

}  // namespace

const MixerApi* Mixer(std::string*) {
    static const MixerApi api{
        .OpenAudio = OpenAudio,
        .CloseAudio = CloseAudio,
        .QuerySpec = QuerySpec,
        .AllocateChannels = AllocateChannels,
        .SetPostMix = SetPostMix,
        .LoadWAV_RW = LoadWAV_RW,
        .FreeChunk = FreeChunk,
        .PlayChannelTimed = PlayChannelTimed,
        .HaltChannel = HaltChannel,
        .Volume = Volume,
        .LoadMUS = LoadMUS,
        .FreeMusic = FreeMusic,
        .PlayMusic = PlayMusic,
        .HaltMusic = HaltMusic,
        .PlayingMusic = PlayingMusic,
        .VolumeMusic = VolumeMusic,
    };
    return &api;
}

}  // namespace platform
