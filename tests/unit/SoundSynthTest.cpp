// The synthesised clips: every clip the audio manager names is built as a clean
// 16-bit PCM WAV that neither clips nor clicks, the music loops without a seam,
// and the same seed gives the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kEffects[] = {"click", "getcoin", "right", "wrong", "wrong2", "timeup", "pass", "Specialpass",
                          "leaves_close", "leaves_open", "itemremind", "openBox", "hint", "show"};
const char* kMusic[] = {"bgm1", "bgm2", "testBgm"};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Wav {
    bool ok = false;
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int> samples;
    double Seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

std::uint32_t U32(const std::string& b, size_t at) {
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, size_t at) { return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8); }

// Reads a RIFF WAV, walking its chunks rather than assuming a fixed header.
Wav Parse(const std::string& b) {
    Wav w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    size_t at = 12;
    bool fmt = false;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        size_t len = U32(b, at + 4);
        if (at + 8 + len > b.size()) return w;
        if (id == "fmt ") {
            w.format = U16(b, at + 8);
            w.channels = U16(b, at + 10);
            w.rate = int(U32(b, at + 12));
            w.bits = U16(b, at + 22);
            fmt = true;
        } else if (id == "data" && fmt && w.bits == 16) {
            for (size_t i = 0; i + 1 < len; i += 2) w.samples.push_back(std::int16_t(U16(b, at + 8 + i)));
            w.ok = true;
        }
        at += 8 + len + (len & 1);
    }
    return w;
}

class SoundSynth : public ::testing::Test {
protected:
    static fs::path Build(const std::string& name, int seed) {
        fs::path out = fs::temp_directory_path() / ("quibbly-sounds-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(out);
        std::string cmd = "\"";
        cmd += QUIBBLY_BINARY_DIR;
        cmd += "/tools/quibbly-content\" build --only sounds --seed ";
        cmd += std::to_string(seed);
        cmd += " --out \"";
        cmd += out.string();
        cmd += "\" --settings \"";
        cmd += QUIBBLY_SOURCE_DIR;
        cmd += "/config/settings.json\" 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out / "assets" / "Audio";
    }
    static void SetUpTestSuite() { dir_ = new fs::path(Build("a", 1)); }
    static void TearDownTestSuite() {
        fs::remove_all(dir_->parent_path().parent_path());
        delete dir_;
    }
    static Wav Clip(const std::string& name) { return Parse(Read(*dir_ / (name + ".wav"))); }
    static fs::path* dir_;
};
fs::path* SoundSynth::dir_ = nullptr;

int Peak(const Wav& w) {
    int p = 0;
    for (int s : w.samples) p = std::max(p, std::abs(s));
    return p;
}

TEST_F(SoundSynth, EveryClipIsAnAudiblePcmWavWithHeadroom) {
    std::vector<std::string> names(std::begin(kEffects), std::end(kEffects));
    names.insert(names.end(), std::begin(kMusic), std::end(kMusic));
    for (auto& n : names) {
        Wav w = Clip(n);
        ASSERT_TRUE(w.ok) << n;
        EXPECT_EQ(w.format, 1) << n;
        EXPECT_EQ(w.channels, 1) << n;
        EXPECT_TRUE(w.rate == 44100 || w.rate == 22050) << n << " " << w.rate;
        int peak = Peak(w);
        EXPECT_GT(peak, 32767 / 3) << n << " is nearly silent";
        EXPECT_LT(peak, 32500) << n << " reaches full scale (clipping)";
    }
}

// Effects start and end at rest, so a one-shot never clicks on or off.
TEST_F(SoundSynth, EffectsAreShortAndStartAndEndQuietly) {
    for (const char* n : kEffects) {
        Wav w = Clip(n);
        ASSERT_TRUE(w.ok) << n;
        EXPECT_GT(w.Seconds(), 0.03) << n;
        EXPECT_LT(w.Seconds(), 3.5) << n;
        EXPECT_LT(std::abs(w.samples.front()), 600) << n;
        EXPECT_LT(std::abs(w.samples.back()), 100) << n;
    }
}

// A looping tune's last sample leads into its first as smoothly as the
// neighbouring samples on either side of the join.
TEST_F(SoundSynth, MusicLoopsWithoutASeam) {
    for (const char* n : kMusic) {
        Wav w = Clip(n);
        ASSERT_TRUE(w.ok) << n;
        EXPECT_GT(w.Seconds(), 15) << n;
        EXPECT_LT(w.Seconds(), 32) << n;
        // The steps just before the end and just after the start set the bar: a
        // click at the join would be a jump larger than any of them.
        int local = 0;
        const size_t len = w.samples.size(), win = 300;
        for (size_t i = 1; i < win; ++i)
            local = std::max({local, std::abs(w.samples[i] - w.samples[i - 1]), std::abs(w.samples[len - i] - w.samples[len - i - 1])});
        int seam = std::abs(w.samples.front() - w.samples.back());
        EXPECT_LE(seam, local) << n << ": jump at the loop point " << seam << " vs neighbouring steps up to " << local;
        // And the loop is not silent at the join: music plays straight through it.
        int around = 0;
        for (size_t i = 0; i < 2205; ++i) around = std::max({around, std::abs(w.samples[i]), std::abs(w.samples[w.samples.size() - 1 - i])});
        EXPECT_GT(around, 1000) << n;
    }
}

TEST_F(SoundSynth, SameSeedSameBytes) {
    fs::path again = Build("b", 1);
    for (auto& e : fs::directory_iterator(*dir_)) EXPECT_EQ(Read(e.path()), Read(again / e.path().filename())) << e.path().filename();
    fs::remove_all(again.parent_path().parent_path());
}

}  // namespace
