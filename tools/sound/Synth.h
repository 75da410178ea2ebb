#pragma once
// A small offline synthesiser for the game's sound effects and music: mono float
// buffers, a few voices built by additive synthesis, envelopes, filters and a
// plate-like reverb, written out as 16-bit PCM WAV.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools::sound {

struct Buffer {
    int rate = 44100;
    std::vector<float> s;

    Buffer() = default;
    Buffer(int sampleRate, double seconds);
    double Seconds() const { return double(s.size()) / rate; }
    size_t At(double t) const { return t <= 0 ? 0 : size_t(t * rate + 0.5); }
    // Mixes `src` (same rate) in from time `t` with gain `g`; grows when needed.
    void Mix(const Buffer& src, double t, float g = 1.0f);
};

// Deterministic noise (xorshift), one stream per clip.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : x_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    float Next();  // uniform in [-1, 1)
private:
    std::uint64_t x_;
};

double MidiToHz(double note);

// One partial of an additive voice: frequency ratio, level and decay time
// (seconds to fall by 60 dB; 0 keeps it at the voice envelope).
struct Partial { double ratio, level, decay; };

struct Voice {
    std::vector<Partial> partials;
    double attack = 0.005;    // linear rise, seconds
    double hold = 0.0;        // full level after the attack
    double release = 0.1;     // fade at the end of the note
    double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
    double glide = 0;         // semitones added at the start, gliding to 0
    double glideTime = 0.05;
    double brightDecay = 0;   // >0: upper partials fade faster (seconds per partial index)
};

// Renders one note of `voice` at `hz` lasting `seconds` (release included).
Buffer Note(const Voice& voice, double hz, double seconds, int rate, float gain = 1.0f);
// Band-passed noise burst with an exponential decay.
Buffer NoiseBurst(Noise& n, double seconds, double lowHz, double highHz, double decay, int rate);

// Filters run in place.
void LowPass(Buffer& b, double hz);                 // one pole
void HighPass(Buffer& b, double hz);                // one pole
void BiquadLowPass(Buffer& b, double hz, double q);
void FadeOut(Buffer& b, double seconds);
void FadeIn(Buffer& b, double seconds);
// Adds a reverb tail (wet mix 0..1); the buffer grows by `tail` seconds.
void Reverb(Buffer& b, double wet, double roomSize, double damping, double tail);
// Reverb for a loop: the output is the steady state of the looped input, same length.
void ReverbLoop(Buffer& b, double wet, double roomSize, double damping);
// Folds everything past `length` samples back onto the start, for seamless loops.
void FoldTail(Buffer& b, size_t length);
// Scales to the given peak (linear, e.g. 0.89 for -1 dB).
void Normalize(Buffer& b, float peak);
float Peak(const Buffer& b);

// 16-bit PCM mono WAV; samples are clamped to [-1, 1].
bool WriteWav(const std::filesystem::path& path, const Buffer& b);

}  // namespace tools::sound
