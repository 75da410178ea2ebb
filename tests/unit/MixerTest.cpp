// The desktop build's mixer on SDL's disk audio driver: what it mixes lands in
// a raw file (16-bit stereo at 44.1 kHz) that the tests read back. A post-mix
// counter gives the byte of the output at which a play starts: plays made with
// the device locked start at the next block, which begins there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Mixer.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr std::uint64_t kBlock = 1024 * 4;  // bytes of one callback's output

struct WavSpec {
    int rate = kRate;
    int channels = 1;
    int tag = 1;  // PCM
    int bits = 16;
    long declared = -1;      // the data chunk's length when not that of the samples
    bool extraChunk = false;  // an odd-sized chunk between format and samples
};

void Put16(std::string& s, int v) { s += char(v & 0xff), s += char(v >> 8 & 0xff); }
void Put32(std::string& s, long v) { Put16(s, int(v & 0xffff)), Put16(s, int(v >> 16 & 0xffff)); }

// A WAV file's bytes: `frames` frames of the constant `level` in every channel.
std::string WavBytes(const WavSpec& w, short level, long frames) {
    std::string data;
    for (long i = 0; i < frames * w.channels; ++i) Put16(data, level);
    std::string fmt;
    Put16(fmt, w.tag), Put16(fmt, w.channels), Put32(fmt, w.rate), Put32(fmt, long(w.rate) * w.channels * w.bits / 8);
    Put16(fmt, w.channels * w.bits / 8), Put16(fmt, w.bits);
    std::string body = "WAVEfmt ";
    Put32(body, long(fmt.size()));
    body += fmt;
    if (w.extraChunk) body += std::string("LIST\x03\0\0\0abc\0", 12);
    body += "data";
    Put32(body, w.declared >= 0 ? w.declared : long(data.size()));
    body += data;
    std::string file = "RIFF";
    Put32(file, long(body.size()));
    return file + body;
}

void SDLCALL Count(void* counter, Uint8*, int len) { static_cast<std::atomic<std::uint64_t>*>(counter)->fetch_add(len); }

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quibbly_mixer_" + std::to_string(getpid()));
        fs::create_directories(dir);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        mix = platform::Mixer();
        ASSERT_NE(mix, nullptr);
        ASSERT_EQ(mix->OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << SDL_GetError();
        mix->AllocateChannels(16);
        mix->SetPostMix(Count, &mixed);
    }
    void TearDown() override {
        if (mix) {
            mix->HaltChannel(-1);
            for (Mix_Chunk* c : chunks) mix->FreeChunk(c);
            if (music) mix->FreeMusic(music);
            mix->CloseAudio();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove_all(dir);
    }

    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // A mono effect at the device's rate, kept until the test ends.
    Mix_Chunk* Effect(short level, double seconds) {
        fs::path p = Write("effect.wav", WavBytes({}, level, long(seconds * kRate)));
        Mix_Chunk* c = mix->LoadWAV_RW(SDL_RWFromFile(p.c_str(), "rb"), 1);
        EXPECT_NE(c, nullptr) << SDL_GetError();
        if (c) chunks.push_back(c);
        return c;
    }
    // Runs `change` with the device locked; the output byte its effect starts at.
    std::uint64_t Locked(const std::function<void()>& change) {
        SDL_LockAudio();
        change();
        std::uint64_t at = mixed;
        SDL_UnlockAudio();
        if (!firstSound) firstSound = at;
        return at;
    }
    static bool WaitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) SDL_Delay(5);
        return done();
    }
    // What the device wrote, by output byte, once byte `at` and two blocks
    // after it are in its file (the driver writes through a buffer, after
    // mixing). Blocks it wrote while still paused, before the first mix,
    // are silence the mixed count does not hold: found by where the test's
    // first sound begins, and cut.
    std::vector<short> HeardPast(std::uint64_t at) {
        const fs::path out = dir / "out.raw";
        EXPECT_TRUE(WaitUntil([&] {
            std::error_code ec;
            return fs::file_size(out, ec) >= at + 4 * kBlock && !ec;
        })) << "the device stopped";
        std::vector<short> heard = testsupport::ReadSamples16(out);
        auto onset = std::find_if(heard.begin(), heard.end(), [](short v) { return v != 0; });
        if (firstSound && onset != heard.end()) {
            std::int64_t lead = std::int64_t(onset - heard.begin()) * 2 - std::int64_t(*firstSound);
            std::int64_t blocks = (lead + std::int64_t(kBlock) / 2) / std::int64_t(kBlock);
            if (blocks > 0) heard.erase(heard.begin(), heard.begin() + blocks * std::int64_t(kBlock) / 2);
        }
        return heard;
    }
    // How many samples of [from, to) bytes are `level` (within `slack`).
    static size_t CountLevel(const std::vector<short>& s, std::uint64_t from, std::uint64_t to, int level, int slack = 0) {
        size_t n = 0;
        for (size_t i = from / 2; i < to / 2 && i < s.size(); ++i) n += std::abs(s[i] - level) <= slack;
        return n;
    }

    fs::path dir;
    const platform::MixerApi* mix = nullptr;
    std::atomic<std::uint64_t> mixed = 0;
    std::optional<std::uint64_t> firstSound;  // output byte of the test's first sound
    std::vector<Mix_Chunk*> chunks;
    Mix_Music* music = nullptr;
};

TEST_F(MixerTest, EffectsAddUpClippedAtTheirChannelsVolumes) {
    struct Case {
        const char* name;
        short a;
        int volumeA;
        short b;
        int volumeB;
        int heard;
    };
    const Case cases[] = {{"sum", 1000, 128, 2000, 128, 3000},
                          {"clipped high", 20000, 128, 20000, 128, 32767},
                          {"clipped low", -20000, 128, -20000, 128, -32768},
                          {"half volume", 8000, 64, 2000, 128, 6000},
                          {"muted", 8000, 0, 1000, 128, 1000}};
    const double seconds = 0.05;
    const std::uint64_t bytes = std::uint64_t(seconds * kRate) * 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mix_Chunk* a = Effect(c.a, seconds);
        Mix_Chunk* b = Effect(c.b, seconds);
        ASSERT_TRUE(a && b);
        std::uint64_t start = Locked([&] {
            mix->Volume(mix->PlayChannelTimed(-1, a, 0, -1), c.volumeA);
            mix->Volume(mix->PlayChannelTimed(-1, b, 0, -1), c.volumeB);
        });
        std::vector<short> heard = HeardPast(start + bytes);
        // SDL's conversion to stereo rounds the last frame.
        EXPECT_EQ(CountLevel(heard, start, start + bytes, c.heard, 2), bytes / 2);
        EXPECT_EQ(CountLevel(heard, start + bytes, start + bytes + kBlock, 0), kBlock / 2) << "not over when it ends";
        mix->Volume(-1, MIX_MAX_VOLUME);
    }
}

TEST_F(MixerTest, PlaysTakeTheFirstFreeChannel) {
    Mix_Chunk* c = Effect(100, 2);
    ASSERT_TRUE(c);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(mix->PlayChannelTimed(-1, c, 0, -1), i);
    EXPECT_EQ(mix->PlayChannelTimed(-1, c, 0, -1), -1);
    EXPECT_STREQ(SDL_GetError(), "No free channels available");
    mix->HaltChannel(5);
    EXPECT_EQ(mix->PlayChannelTimed(-1, c, 0, -1), 5);
    EXPECT_EQ(mix->PlayChannelTimed(-1, nullptr, 0, -1), -1);
}

TEST_F(MixerTest, AStoppedEffectGoesSilentAtOnce) {
    const char* ways[] = {"halt its channel", "halt every channel", "free its sound"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Mix_Chunk* c = Effect(5000, 1);
        ASSERT_TRUE(c);
        int channel = -1;
        std::uint64_t start = Locked([&] { channel = mix->PlayChannelTimed(-1, c, 0, -1); });
        ASSERT_GE(channel, 0);
        ASSERT_TRUE(WaitUntil([&] { return mixed >= start + 3 * kBlock; }));
        std::uint64_t stop = Locked([&] {
            if (way == ways[0]) mix->HaltChannel(channel);
            else if (way == ways[1]) mix->HaltChannel(-1);
            else mix->FreeChunk(c), chunks.pop_back();
        });
        std::vector<short> heard = HeardPast(stop + 2 * kBlock);
        EXPECT_EQ(CountLevel(heard, start, stop, 5000), (stop - start) / 2);
        EXPECT_EQ(CountLevel(heard, stop, stop + 2 * kBlock, 0), kBlock);
    }
}

// Constant tracks come out at the device's rate and layout for as long as
// they last, at the music's volume, and then the music is over.
TEST_F(MixerTest, MusicPlayedOnceEndsAtItsLengthAtTheDevicesRate) {
    struct Case {
        const char* name;
        WavSpec wav;
        double seconds;
        int plays, volume, heard;
    };
    const Case cases[] = {{"22.05 kHz mono", {.rate = 22050}, 0.2, 1, 128, 10000},
                          {"44.1 kHz stereo at half volume", {.channels = 2}, 0.2, 1, 64, 5000},
                          {"11.025 kHz with a chunk before its samples, twice", {.rate = 11025, .extraChunk = true},
                           0.1, 2, 128, 10000},
                          {"48 kHz", {.rate = 48000}, 0.2, 1, 128, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = Write("music.wav", WavBytes(c.wav, 10000, long(c.seconds * c.wav.rate)));
        if (music) mix->FreeMusic(music);
        music = mix->LoadMUS(p.c_str());
        ASSERT_NE(music, nullptr) << SDL_GetError();
        mix->VolumeMusic(c.volume);
        std::uint64_t start = Locked([&] { ASSERT_EQ(mix->PlayMusic(music, c.plays), 0); });
        EXPECT_EQ(mix->PlayingMusic(), 1);
        ASSERT_TRUE(WaitUntil([&] { return mix->PlayingMusic() == 0; })) << "the music does not end";
        std::uint64_t over = mixed;
        std::vector<short> heard = HeardPast(over);
        const double want = c.plays * c.seconds * kRate * 2;  // samples
        double got = double(CountLevel(heard, start, over + kBlock, c.heard, c.heard / 20));
        EXPECT_NEAR(got, want, want * 0.02);
        EXPECT_EQ(CountLevel(heard, over, over + 2 * kBlock, 0), kBlock);
    }
}

TEST_F(MixerTest, LoopedMusicPlaysOnWithoutGapsUntilHalted) {
    fs::path p = Write("loop.wav", WavBytes({.rate = 22050}, 8000, 2205));  // 0.1 s
    music = mix->LoadMUS(p.c_str());
    ASSERT_NE(music, nullptr) << SDL_GetError();
    std::uint64_t start = Locked([&] { ASSERT_EQ(mix->PlayMusic(music, -1), 0); });
    const std::uint64_t second = kRate * 4;
    ASSERT_TRUE(WaitUntil([&] { return mixed >= start + second / 2; }));
    EXPECT_EQ(mix->PlayingMusic(), 1);
    std::uint64_t stop = Locked([&] { mix->HaltMusic(); });
    EXPECT_EQ(mix->PlayingMusic(), 0);
    std::vector<short> heard = HeardPast(stop + kBlock);
    // Past the stream's first ramp, five plays and more without a dip.
    std::uint64_t from = start + second / 20;
    EXPECT_EQ(CountLevel(heard, from, stop, 8000, 400), (stop - from) / 2);
    EXPECT_EQ(CountLevel(heard, stop, stop + kBlock, 0), kBlock / 2);
}

// What is written into the file's second half after the load is what plays:
// the track is read as it plays, not held converted.
TEST_F(MixerTest, MusicIsReadFromItsFileAsItPlays) {
    const long frames = 8820;  // 0.2 s
    std::string bytes = WavBytes({}, 10000, frames);
    fs::path p = Write("music.wav", bytes);
    music = mix->LoadMUS(p.c_str());
    ASSERT_NE(music, nullptr) << SDL_GetError();
    {
        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
        std::string later = WavBytes({}, 2000, frames);
        f.seekp(long(bytes.size()) - frames);
        f.write(later.data() + later.size() - frames, frames);
    }
    std::uint64_t start = Locked([&] { ASSERT_EQ(mix->PlayMusic(music, 1), 0); });
    ASSERT_TRUE(WaitUntil([&] { return mix->PlayingMusic() == 0; }));
    std::vector<short> heard = HeardPast(mixed);
    const std::uint64_t half = frames / 2 * 4;  // bytes
    EXPECT_EQ(CountLevel(heard, start, start + half, 10000, 2), half / 2);
    EXPECT_EQ(CountLevel(heard, start + half, start + 2 * half, 2000, 2), half / 2);
}

TEST_F(MixerTest, OtherFilesAreRefusedWithTheReason) {
    const std::string good = WavBytes({}, 100, 4410);
    struct Case {
        const char* name;
        std::string bytes;  // none: no file
        const char* error;
    };
    const Case cases[] = {
        {"Ogg", "OggS" + std::string(200, '\0'), "not a WAV file"},
        {"text", "hello", "not a WAV file"},
        {"cut in its header", good.substr(0, 30), "truncated WAV file"},
        {"samples cut short", WavBytes({.declared = 88200}, 100, 4410), "truncated WAV file"},
        {"ADPCM", WavBytes({.tag = 2, .bits = 4}, 100, 100), "WAV encoding 2 with 4-bit samples is not played"},
        {"24-bit", WavBytes({.bits = 24}, 100, 100), "with 24-bit samples is not played"},
        {"no samples", WavBytes({}, 100, 0), "WAV file without sound"},
        {"missing", "", "Couldn't open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = dir / "bad.wav";
        fs::remove(p);
        if (!c.bytes.empty()) Write("bad.wav", c.bytes);
        SDL_ClearError();
        EXPECT_EQ(mix->LoadWAV_RW(SDL_RWFromFile(p.c_str(), "rb"), 1), nullptr);
        EXPECT_NE(std::string(SDL_GetError()).find(c.error), std::string::npos) << SDL_GetError();
        SDL_ClearError();
        EXPECT_EQ(mix->LoadMUS(p.c_str()), nullptr);
        EXPECT_NE(std::string(SDL_GetError()).find(c.error), std::string::npos) << SDL_GetError();
    }
}

}  // namespace
