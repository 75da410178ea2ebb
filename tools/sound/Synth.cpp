/*
 * Renders notes and noise bursts into mono float buffers, shapes them in place with filters, fades
 * and reverb, and writes the result as a WAV file. Note and NoiseBurst create short buffers, and
 * Buffer::Mix adds them into a longer one at a given time. For a loop, FoldTail has to run before
 * ReverbLoop, which takes the buffer's length as the loop length. Level comes last, since WriteWav
 * cuts off whatever exceeds full scale.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tools::sound {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// A negative length gives an empty buffer; otherwise the sample count is rounded, so 0.035 s at
// 22050 Hz (771.75) becomes 772.
Buffer::Buffer(int sampleRate, double seconds) : rate(sampleRate), s(size_t(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f) {}

void Buffer::Mix(const Buffer& src, double t, float g) {
    size_t start = At(t);
    if (s.size() < start + src.s.size()) s.resize(start + src.s.size(), 0.0f);
    for (size_t i = 0; i < src.s.size(); ++i) s[start + i] += g * src.s[i];
}

float Noise::Next() {
    // These shifts would turn a state of 0 into 0 for ever, which is why the constructor replaces
    // a zero seed.
    x_ ^= x_ << 13;
    x_ ^= x_ >> 7;
    x_ ^= x_ << 17;
    return float((x_ >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0);
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Buffer Note(const Voice& v, double hz, double seconds, int rate, float gain) {
    Buffer b(rate, seconds);
    const size_t n = b.s.size();
    // Partials at or above this limit (9922.5 Hz at a rate of 22050) are skipped, as they would
    // alias into false lower tones. The test is repeated for each sample because glide and vibrato
    // move the pitch.
    const double nyquist = rate * 0.45;
    std::vector<double> phase(v.partials.size(), 0.0);
    // The release lies inside `seconds`, so Tune::Play adds v.release to the length it asks for.
    const double relStart = std::max(0.0, seconds - v.release);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double semis = 0;
        // With glide 12 over 0.04 s, a 55 Hz note starts at 110 Hz, is 6 semitones up at 0.02 s
        // and settles at 55.
        if (v.glide != 0 && t < v.glideTime) semis += v.glide * (1.0 - t / v.glideTime);
        if (v.vibratoDepth > 0) semis += v.vibratoDepth * std::sin(2 * kPi * v.vibratoHz * t) * std::min(1.0, t / 0.3);
        double f0 = hz * std::pow(2.0, semis / 12.0);
        double env = 1.0;
        if (t < v.attack) env = t / v.attack;
        if (t > relStart) env *= std::max(0.0, 1.0 - (t - relStart) / std::max(1e-6, v.release));
        double sum = 0;
        for (size_t k = 0; k < v.partials.size(); ++k) {
            const Partial& p = v.partials[k];
            double f = f0 * p.ratio;
            if (f >= nyquist) continue;
            // Adding up phase step by step keeps the wave continuous while f changes; sin(2 * kPi
            // * f * t) would jump.
            phase[k] += 2 * kPi * f / rate;
            if (phase[k] > 2 * kPi) phase[k] -= 2 * kPi;
            double a = p.level;
            double tt = std::max(0.0, t - v.attack - v.hold);
            double decay = p.decay;
            if (v.brightDecay > 0) {
                // A brightDecay of 0.6 limits the first three partials to 0.6, 0.3 and 0.2 s; a
                // shorter decay of their own still wins.
                double d2 = v.brightDecay / (1.0 + k);
                decay = decay > 0 ? std::min(decay, d2) : d2;
            }
            if (decay > 0) a *= std::pow(10.0, -3.0 * tt / decay);
            sum += a * std::sin(phase[k]);
        }
        b.s[i] = float(gain * env * sum);
    }
    return b;
}

Buffer NoiseBurst(Noise& noise, double seconds, double lowHz, double highHz, double decay, int rate) {
    Buffer b(rate, seconds);
    for (size_t i = 0; i < b.s.size(); ++i) {
        double t = double(i) / rate;
        // `decay` must be above 0, or the first sample becomes 0/0. Each sample draws from the
        // shared stream, so changing one burst's length alters the later bursts of the same clip.
        b.s[i] = float(noise.Next() * std::pow(10.0, -3.0 * t / decay));
    }
    HighPass(b, lowHz);
    BiquadLowPass(b, highHz, 0.8);
    return b;
}

void LowPass(Buffer& b, double hz) {
    double a = 1.0 - std::exp(-2 * kPi * hz / b.rate);
    double y = 0;
    for (float& x : b.s) { y += a * (x - y); x = float(y); }
}

void HighPass(Buffer& b, double hz) {
    double a = 1.0 - std::exp(-2 * kPi * hz / b.rate);
    double low = 0;
    for (float& x : b.s) { low += a * (x - low); x = float(x - low); }
}

void BiquadLowPass(Buffer& b, double hz, double q) {
    // Capping the cutoff just below half the rate keeps w under pi, where the filter would
    // degenerate.
    double w = 2 * kPi * std::min(hz, b.rate * 0.49) / b.rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    double b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0;
    double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& x : b.s) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        x = float(y);
    }
}

void FadeOut(Buffer& b, double seconds) {
    size_t n = std::min(b.s.size(), size_t(seconds * b.rate));
    for (size_t i = 0; i < n; ++i) b.s[b.s.size() - 1 - i] *= float(double(i) / n);
}

void FadeIn(Buffer& b, double seconds) {
    size_t n = std::min(b.s.size(), size_t(seconds * b.rate));
    for (size_t i = 0; i < n; ++i) b.s[i] *= float(double(i) / n);
}

namespace {

// Freeverb-style network: parallel damped combs into series allpasses.
class ReverbNet {
public:
    ReverbNet(int rate, double room, double damping) : damp_(damping) {
        static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int alls[] = {556, 441, 341, 225};
        double scale = rate / 44100.0;
        // A room of 0 to 1 gives 0.7 to 0.98. It must stay below 1, or the combs would grow louder
        // with every round.
        feedback_ = 0.7 + 0.28 * room;
        for (int c : combs) comb_.push_back({std::vector<float>(size_t(c * scale) + 1, 0.0f), 0, 0.0f});
        for (int a : alls) all_.push_back({std::vector<float>(size_t(a * scale) + 1, 0.0f), 0, 0.0f});
    }
    float Step(float in) {
        float out = 0;
        in *= 0.015f;
        for (auto& c : comb_) {
            float y = c.buf[c.pos];
            // This low-pass inside the feedback path makes high frequencies die away sooner than
            // low ones.
            c.store = float(y * (1 - damp_) + c.store * damp_);
            c.buf[c.pos] = float(in + c.store * feedback_);
            if (++c.pos >= c.buf.size()) c.pos = 0;
            out += y;
        }
        for (auto& a : all_) {
            float y = a.buf[a.pos];
            float input = out;
            a.buf[a.pos] = input + y * 0.5f;
            out = y - input;
            if (++a.pos >= a.buf.size()) a.pos = 0;
        }
        return out;
    }
private:
    struct Line { std::vector<float> buf; size_t pos; float store; };
    std::vector<Line> comb_, all_;
    double feedback_, damp_;
};

}  // namespace

void Reverb(Buffer& b, double wet, double room, double damping, double tail) {
    b.s.resize(b.s.size() + size_t(tail * b.rate), 0.0f);
    ReverbNet net(b.rate, room, damping);
    for (float& x : b.s) x = float(x * (1 - wet * 0.5) + wet * net.Step(x) * 3.0);
}

void ReverbLoop(Buffer& b, double wet, double room, double damping) {
    // Two passes over the loop: the second sees the first's tail, as a player would.
    ReverbNet net(b.rate, room, damping);
    // The output is dropped on purpose: this pass only fills the delay lines, so the same `net`
    // must serve both passes.
    for (float x : b.s) net.Step(x);
    for (float& x : b.s) x = float(x * (1 - wet * 0.5) + wet * net.Step(x) * 3.0);
}

void FoldTail(Buffer& b, size_t length) {
    if (b.s.size() <= length) { b.s.resize(length, 0.0f); return; }
    // The modulo lets a tail longer than the loop wrap repeatedly: with length 100, sample 250
    // lands on 50. `length` must not be 0 here.
    for (size_t i = length; i < b.s.size(); ++i) b.s[i % length] += b.s[i];
    b.s.resize(length);
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float x : b.s) p = std::max(p, std::fabs(x));
    return p;
}

void Normalize(Buffer& b, float peak) {
    float p = Peak(b);
    // A silent buffer has no level to scale from and would divide by zero.
    if (p <= 0) return;
    float g = peak / p;
    for (float& x : b.s) x *= g;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](std::uint16_t v) { out.put(char(v & 0xFF)); out.put(char(v >> 8)); };
    std::uint32_t bytes = std::uint32_t(b.s.size() * 2);
    // The 36 counts the header bytes after this size field: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(std::uint32_t(b.rate)); u32(std::uint32_t(b.rate * 2)); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    for (float x : b.s) {
        // Clamping comes before the conversion because a value past the 16-bit range would wrap
        // round to the opposite sign.
        double v = std::clamp(double(x), -1.0, 1.0) * 32767.0;
        u16(std::uint16_t(std::int16_t(std::lround(v))));
    }
    return bool(out);
}

}  // namespace tools::sound
