// The sound effects: short, soft and bright, mastered a little below full scale.
#include <cmath>

#include "Clips.h"
#include "Instruments.h"

namespace tools::sound {
namespace {

using namespace instruments;
// The one rate for all buffers in these effects; Whoosh also derives its filter coefficient from
// it.
constexpr int kRate = 44100;

// The gain given to the tick only sets its balance against the note, because Normalize fixes the
// overall level at the end.
Buffer Click(Noise& n) {
    Voice v;
    v.partials = {{1, 1.0, 0.035}, {2.01, 0.25, 0.02}};
    v.attack = 0.0008;
    v.release = 0.01;
    v.glide = 7;
    v.glideTime = 0.018;
    Buffer b = Note(v, 1050, 0.06, kRate);
    Buffer tick = NoiseBurst(n, 0.012, 2500, 7000, 0.006, kRate);
    b.Mix(tick, 0, 0.12f);
    FadeIn(b, 0.0015);
    Normalize(b, 0.6f);
    return b;
}

Buffer Right(Noise&) {
    Buffer b(kRate, 0.1);
    b.Mix(Note(Bell(), MidiToHz(88), 0.45, kRate), 0.0, 0.8f);     // E6
    // Seven semitones above the first note, a fifth, and started at 0.075 s while the first still
    // sounds.
    b.Mix(Note(Bell(), MidiToHz(95), 0.6, kRate), 0.075, 0.9f);    // B6
    b.Mix(Note(Celesta(), MidiToHz(100), 0.4, kRate), 0.15, 0.25f);  // E7 sparkle
    Reverb(b, 0.3, 0.55, 0.35, 0.45);
    FadeOut(b, 0.2);
    // Kept last: reverb and fade both change the level, so normalizing earlier would not hold.
    Normalize(b, 0.85f);
    return b;
}

// Two copies about a semitone apart make the sound rough: at 110 Hz the second lies at 116.6 Hz,
// so the fundamentals beat 6.6 times a second.
Buffer Buzz(double hz, double seconds) {
    Voice v;
    // Odd harmonics 1 to 15 weighted 1/k, the start of a square wave's series.
    for (int k = 1; k <= 15; k += 2) v.partials.push_back({double(k), 1.0 / k, 0});
    v.attack = 0.006;
    v.release = 0.04;
    v.glide = 1.0;
    v.glideTime = seconds;
    Buffer b = Note(v, hz, seconds, kRate, 0.6f);
    b.Mix(Note(v, hz * 1.06, seconds, kRate, 0.4f), 0);
    return b;
}

Buffer Wrong(Noise&) {
    Buffer b(kRate, 0.1);
    b.Mix(Buzz(110, 0.13), 0.0);
    // Starts 0.03 s after the nominal end of the first buzz, so the ear hears two separate hits.
    b.Mix(Buzz(98, 0.2), 0.16);
    BiquadLowPass(b, 900, 0.9);
    FadeOut(b, 0.03);
    Normalize(b, 0.45f);  // a dense buzz: kept low so it sits with the other effects
    return b;
}

Buffer Wrong2(Noise& n) {
    Voice v;
    v.partials = {{1, 1.0, 0.35}, {2, 0.25, 0.15}, {3, 0.08, 0.08}};
    v.attack = 0.003;
    v.release = 0.05;
    v.glide = 5;
    v.glideTime = 0.12;
    Buffer b(kRate, 0.1);
    b.Mix(Note(v, 330, 0.14, kRate), 0.0);
    // From 330 to 233 Hz is a fall of about six semitones. The start at 0.13 overlaps the 0.14 s
    // first note slightly, which joins the two.
    b.Mix(Note(v, 233, 0.24, kRate), 0.13);
    b.Mix(NoiseBurst(n, 0.05, 80, 400, 0.03, kRate), 0.0, 0.3f);
    Reverb(b, 0.12, 0.3, 0.5, 0.15);
    FadeOut(b, 0.05);
    Normalize(b, 0.7f);
    return b;
}

Buffer TimeUp(Noise& n) {
    Buffer b(kRate, 0.1);
    const double notes[] = {79, 75, 72, 67};  // G5 Eb5 C5 G4: a sighing fall
    // Notes start at 0, 0.19, 0.38 and 0.57 s. The thump and the bass below use 0.57 directly to
    // land on the last note, so a new spacing means changing them too.
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.8 : 0.2;
        b.Mix(Note(Triangle(), MidiToHz(notes[i]), len, kRate), 0.19 * i, 0.7f);
        b.Mix(Note(Celesta(), MidiToHz(notes[i] + 12), len, kRate), 0.19 * i, 0.12f);
    }
    b.Mix(NoiseBurst(n, 0.25, 40, 220, 0.15, kRate), 0.57, 0.5f);
    b.Mix(Note(Bass(), MidiToHz(43), 0.7, kRate), 0.57, 0.5f);
    Reverb(b, 0.3, 0.6, 0.4, 0.6);
    FadeOut(b, 0.3);
    Normalize(b, 0.6f);
    return b;
}

// A rising brass arpeggio into a held chord, bells sparkling on top.
Buffer Fanfare(Noise& n, const std::vector<double>& run, const std::vector<double>& chord, double hold, double sparkleRoot) {
    Buffer b(kRate, 0.1);
    const double step = 0.11;
    // Notes last 0.16 s but start every 0.11 s, so neighbours overlap by 0.05 s.
    for (size_t i = 0; i < run.size(); ++i) b.Mix(Note(Brass(), MidiToHz(run[i]), 0.16, kRate), step * i, 0.45f);
    // The chord falls on the beat after the run: 0.33 s for the three notes of Pass, 0.55 s for
    // the five of SpecialPass.
    double t = step * run.size();
    b.Mix(Chord(Brass(), chord, hold, kRate, 1.1f), t);
    // The bass sits two octaves under the first chord note, 72 giving 48; the chord must not be
    // empty and should list its root first.
    b.Mix(Note(Bass(), MidiToHz(chord[0] - 24), hold, kRate), t, 0.5f);
    b.Mix(NoiseBurst(n, 0.4, 50, 180, 0.25, kRate), t, 0.45f);   // soft timpani thump
    // Semitone offsets of a major triad over two octaves, so sparkleRoot has to be the root of a
    // major chord to fit.
    const double sparkle[] = {0, 4, 7, 12, 16, 19, 24};
    for (int i = 0; i < 7; ++i)
        b.Mix(Note(Bell(), MidiToHz(sparkleRoot + sparkle[i]), 0.5, kRate), t + 0.05 + 0.045 * i, 0.16f);
    BiquadLowPass(b, 7000, 0.7);
    Reverb(b, 0.28, 0.65, 0.35, 0.7);
    FadeOut(b, 0.35);
    Normalize(b, 0.85f);
    return b;
}

Buffer Pass(Noise& n) { return Fanfare(n, {72, 76, 79}, {72, 76, 79, 84}, 1.0, 84); }
// The run spells C major and lands on F major, hence the sparkle root 89, an F, where Pass uses
// 84, a C.
Buffer SpecialPass(Noise& n) { return Fanfare(n, {67, 72, 76, 79, 84}, {77, 81, 84, 89}, 1.3, 89); }

Buffer GetCoin(Noise&) {
    Buffer b(kRate, 0.1);
    b.Mix(Note(Square(), MidiToHz(83), 0.075, kRate), 0.0, 0.55f);   // B5
    // Enters at 0.07 s, just before the first note's 0.075 s are over, so the step up has no gap.
    b.Mix(Note(Square(), MidiToHz(88), 0.3, kRate), 0.07, 0.6f);     // E6
    b.Mix(Note(Bell(), MidiToHz(100), 0.3, kRate), 0.07, 0.15f);
    BiquadLowPass(b, 6500, 0.7);
    Reverb(b, 0.15, 0.35, 0.4, 0.2);
    FadeOut(b, 0.12);
    Normalize(b, 0.7f);
    return b;
}

Buffer ItemRemind(Noise&) {
    Buffer b(kRate, 0.1);
    b.Mix(Note(Marimba(), MidiToHz(79), 0.3, kRate), 0.0, 0.8f);
    b.Mix(Note(Marimba(), MidiToHz(84), 0.45, kRate), 0.12, 0.9f);
    b.Mix(Note(Celesta(), MidiToHz(91), 0.4, kRate), 0.12, 0.15f);
    Reverb(b, 0.2, 0.45, 0.4, 0.3);
    FadeOut(b, 0.15);
    Normalize(b, 0.7f);
    return b;
}

// Noise swept by a moving low-pass: a whoosh that opens (rise) or closes.
Buffer Whoosh(Noise& n, double seconds, double fromHz, double toHz) {
    Buffer b(kRate, seconds);
    double y1 = 0, y2 = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        double t = double(i) / b.s.size();
        // Moves by equal ratios in equal times, as pitch is heard: from 300 to 5000 Hz the
        // midpoint is about 1225 Hz, not 2650. Both ends must be above zero.
        double hz = fromHz * std::pow(toHz / fromHz, t);
        // Coefficient of a one-pole low-pass, recomputed per sample as the cutoff moves: about
        // 0.042 at 300 Hz and 0.51 at 5000 Hz. Two such stages in a row give a steeper slope than
        // one.
        double a = 1.0 - std::exp(-2 * 3.14159265 * hz / kRate);
        y1 += a * (n.Next() - y1);
        y2 += a * (y1 - y2);
        // Half a sine: silent at the start, loudest in the middle and back to almost nothing at
        // the end, so the noise has no hard edges.
        double env = std::sin(3.14159265 * t);
        b.s[i] = float(y2 * env * 2.5);
    }
    return b;
}

Buffer OpenBox(Noise& n) {
    Buffer b(kRate, 0.1);
    b.Mix(Whoosh(n, 0.35, 300, 5000), 0.0, 0.6f);
    b.Mix(NoiseBurst(n, 0.08, 100, 900, 0.05, kRate), 0.32, 0.4f);
    const double arp[] = {84, 88, 91, 96, 100};
    // The bells start at 0.34 s, as the 0.35 s whoosh runs out, and the last at 0.58 s.
    for (int i = 0; i < 5; ++i) b.Mix(Note(Bell(), MidiToHz(arp[i]), 0.6, kRate), 0.34 + 0.06 * i, 0.35f);
    b.Mix(Chord(Pad(), {72, 76, 79}, 0.9, kRate, 0.5f), 0.3);
    Reverb(b, 0.3, 0.6, 0.35, 0.5);
    FadeOut(b, 0.3);
    Normalize(b, 0.8f);
    return b;
}

Buffer Hint(Noise&) {
    Buffer b(kRate, 0.1);
    // Each note is softer than the one before, from 0.5 down to 0.5 - 0.035 * 7 = 0.255. The
    // closing bell at 0.32 s takes what would be the ninth slot of 0.04 s.
    const double scale[] = {84, 86, 88, 91, 93, 96, 98, 100};  // C major pentatonic, rising
    for (int i = 0; i < 8; ++i)
        b.Mix(Note(Celesta(), MidiToHz(scale[i]), 0.5, kRate), 0.04 * i, float(0.5 - 0.035 * i));
    b.Mix(Note(Bell(), MidiToHz(103), 0.6, kRate), 0.32, 0.15f);
    Reverb(b, 0.4, 0.7, 0.3, 0.6);
    FadeOut(b, 0.3);
    Normalize(b, 0.75f);
    return b;
}

Buffer Show(Noise& n) {
    Buffer b(kRate, 0.1);
    b.Mix(Whoosh(n, 0.2, 1500, 9000), 0.0, 0.25f);
    b.Mix(Chord(Bell(), {84, 88, 91}, 0.8, kRate, 0.9f), 0.06);
    const double gl[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) b.Mix(Note(Marimba(), MidiToHz(gl[i]), 0.3, kRate), 0.03 * i, 0.3f);
    Reverb(b, 0.3, 0.6, 0.35, 0.45);
    FadeOut(b, 0.25);
    Normalize(b, 0.8f);
    return b;
}

// Leaves: a few bursts of airy noise, rising when they open, falling when they close.
Buffer Leaves(Noise& n, bool open) {
    Buffer b(kRate, 0.55);
    for (int i = 0; i < 6; ++i) {
        double t = 0.06 * i + 0.01 * (n.Next() + 1);
        // Opening climbs from 1800 to 4300 and closing runs the same six values backwards.
        double band = open ? 1800 + 500 * i : 4300 - 500 * i;
        b.Mix(NoiseBurst(n, 0.14, band, band * 2.2, 0.08, kRate), t, float(0.5 + 0.2 * n.Next()));
    }
    FadeOut(b, 0.1);
    Normalize(b, 0.55f);
    return b;
}

Buffer LeavesOpen(Noise& n) { return Leaves(n, true); }
Buffer LeavesClose(Noise& n) { return Leaves(n, false); }

}  // namespace

// The names become file names, so their uneven capitals matter. Nothing is rendered here; each
// entry only holds the function that makes the clip.
std::vector<Clip> EffectClips() {
    return {
        {"click", false, Click},           {"getcoin", false, GetCoin},
        {"right", false, Right},           {"wrong", false, Wrong},
        {"wrong2", false, Wrong2},         {"timeup", false, TimeUp},
        {"pass", false, Pass},             {"Specialpass", false, SpecialPass},
        {"leaves_close", false, LeavesClose}, {"leaves_open", false, LeavesOpen},
        {"itemremind", false, ItemRemind}, {"openBox", false, OpenBox},
        {"hint", false, Hint},             {"show", false, Show},
    };
}

}  // namespace tools::sound
