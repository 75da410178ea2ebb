// The music: short loops whose last beat leads back into the first, rendered so
// that note tails and reverb wrap around the loop point.
#include <cmath>

#include "Clips.h"
#include "Instruments.h"

namespace tools::sound {
namespace {

using namespace instruments;
constexpr int kMusicRate = 22050;  // calm, soft music needs no more; keeps the files small

struct Tune {
    double bpm;
    double beats;  // loop length
    Buffer dry;
    explicit Tune(double bpmIn, double beatsIn) : bpm(bpmIn), beats(beatsIn), dry(kMusicRate, 0) {}
    double Sec(double beat) const { return beat * 60.0 / bpm; }
    void Play(const Voice& v, double beat, double midi, double durBeats, float gain) {
        dry.Mix(Note(v, MidiToHz(midi), Sec(durBeats) + v.release, kMusicRate, gain), Sec(beat));
    }
    void Hit(Buffer b, double beat, float gain) { dry.Mix(b, Sec(beat), gain); }
    Buffer Finish(double reverbWet, double room, float peak) {
        Buffer b = dry;
        HighPass(b, 25);  // no DC or sub-rumble; done before folding so the loop stays whole
        FoldTail(b, b.At(Sec(beats)));
        ReverbLoop(b, reverbWet, room, 0.4);
        Normalize(b, peak);
        return b;
    }
};

struct Bar { double root; std::vector<double> chord; };

// Calm main theme in F major, 80 bpm, 8 bars: electric-piano arpeggios over a
// soft pad and bass, a celesta melody on top.
Buffer CalmTheme(Noise& n) {
    const std::vector<Bar> bars = {
        {41, {53, 57, 60, 64}},  // Fmaj7
        {45, {55, 57, 60, 64}},  // Am7
        {46, {53, 57, 58, 62}},  // Bbmaj7
        {48, {55, 57, 60, 64}},  // C6
        {50, {53, 57, 60, 62}},  // Dm7
        {45, {55, 57, 60, 64}},  // Am7
        {43, {53, 58, 62, 65}},  // Gm7
        {48, {53, 58, 62, 67}},  // C9sus
    };
    struct M { double beat, note, dur; };
    const std::vector<M> melody = {
        {0, 81, 1.5}, {1.5, 79, 0.5}, {2, 77, 1}, {3, 76, 1},
        {4, 76, 1}, {5, 79, 1}, {6, 81, 1.5}, {7.5, 79, 0.5},
        {8, 77, 1.5}, {9.5, 74, 0.5}, {10, 77, 1}, {11, 81, 1},
        {12, 79, 2}, {14, 76, 1}, {15, 72, 1},
        {16, 74, 1}, {17, 77, 1}, {18, 81, 1}, {19, 84, 1},
        {20, 84, 1}, {21, 81, 1}, {22, 76, 2},
        {24, 77, 1}, {25, 74, 0.5}, {25.5, 77, 0.5}, {26, 79, 1}, {27, 82, 1},
        {28, 79, 1.5}, {29.5, 77, 0.5}, {30, 76, 1}, {31, 79, 1},
    };
    Tune t(80, 32);
    const int arp[] = {0, 1, 2, 3, 1, 2, 3, 2};
    for (size_t b = 0; b < bars.size(); ++b) {
        double at = 4.0 * b;
        for (double note : bars[b].chord) t.Play(Pad(), at, note, 4, 0.05f);
        for (int e = 0; e < 8; ++e) t.Play(EPiano(), at + 0.5 * e, bars[b].chord[arp[e]] + 12, 0.9, e % 2 ? 0.09f : 0.12f);
        t.Play(Bass(), at, bars[b].root, 2, 0.34f);
        t.Play(Bass(), at + 2, bars[b].root + 7, 1.5, 0.24f);
        for (int e = 1; e < 8; e += 2) t.Hit(NoiseBurst(n, 0.05, 5000, 10000, 0.03, kMusicRate), at + 0.5 * e, 0.02f);
    }
    for (auto& m : melody) t.Play(Celesta(), m.beat, m.note, m.dur, 0.22f);
    return t.Finish(0.32, 0.7, 0.72f);
}

// The test tune: brighter and bouncier, G major at 116 bpm, pizzicato bass,
// marimba off-beats, a light kick and a bell melody.
Buffer PlayfulTheme(Noise& n) {
    const std::vector<Bar> bars = {
        {43, {59, 62, 67}},  // G
        {40, {59, 64, 67}},  // Em
        {36, {60, 64, 67}},  // C
        {38, {57, 62, 66}},  // D
        {43, {59, 62, 67}},  // G
        {40, {59, 64, 67}},  // Em
        {45, {60, 64, 69}},  // Am
        {38, {57, 60, 62, 66}},  // D7
    };
    struct M { double beat, note, dur; };
    const std::vector<M> melody = {
        {0, 74, 0.5}, {0.5, 76, 0.5}, {1, 79, 1}, {2.5, 76, 0.5}, {3, 74, 1},
        {4, 71, 0.5}, {4.5, 74, 0.5}, {5, 76, 1}, {6, 79, 0.5}, {6.5, 76, 0.5}, {7, 74, 1},
        {8, 72, 0.5}, {8.5, 74, 0.5}, {9, 76, 0.5}, {9.5, 79, 0.5}, {10, 81, 1}, {11, 79, 1},
        {12, 78, 1.5}, {13.5, 76, 0.5}, {14, 74, 2},
        {16, 74, 0.5}, {16.5, 76, 0.5}, {17, 79, 1}, {18.5, 83, 0.5}, {19, 81, 1},
        {20, 79, 0.5}, {20.5, 76, 0.5}, {21, 74, 1}, {22, 71, 1}, {23, 74, 1},
        {24, 72, 0.5}, {24.5, 76, 0.5}, {25, 81, 1}, {26, 79, 0.5}, {26.5, 76, 0.5}, {27, 72, 1},
        {28, 74, 1}, {29, 78, 1}, {30, 81, 1}, {31, 78, 1},
    };
    Tune t(116, 32);
    for (size_t b = 0; b < bars.size(); ++b) {
        double at = 4.0 * b;
        for (int beat = 0; beat < 4; ++beat) {
            double bass = bars[b].root + (beat % 2 ? 7 : 0) + (beat == 3 ? 5 : 0);
            t.Play(Pluck(), at + beat, bass, 0.6, 0.4f);
            t.Hit(Chord(Marimba(), bars[b].chord, 0.3, kMusicRate, 1.0f), at + beat + 0.5, 0.2f);
            Buffer kick = Note(Voice{{{1, 1.0, 0.12}}, 0.001, 0, 0.02, 0, 0, 12, 0.04, 0}, 55, 0.14, kMusicRate);
            if (beat % 2 == 0) t.Hit(kick, at + beat, 0.3f);
            else t.Hit(NoiseBurst(n, 0.08, 1500, 7000, 0.05, kMusicRate), at + beat, 0.08f);
        }
    }
    for (auto& m : melody) t.Play(Bell(), m.beat, m.note, m.dur, 0.2f);
    return t.Finish(0.2, 0.5, 0.75f);
}

// A music-box waltz in D major, 3/4 at 84 bpm (the second background tune).
Buffer MusicBoxWaltz(Noise&) {
    const std::vector<Bar> bars = {
        {50, {62, 66, 69}}, {55, {62, 67, 71}}, {57, {61, 64, 69}}, {50, {62, 66, 69}},
        {47, {62, 66, 71}}, {55, {62, 67, 71}}, {57, {61, 64, 67}}, {57, {61, 64, 69}},
    };
    const double melody[][3] = {
        {0, 78, 2}, {2, 81, 1}, {3, 79, 2}, {5, 76, 1}, {6, 76, 2}, {8, 73, 1}, {9, 74, 3},
        {12, 78, 1}, {13, 79, 1}, {14, 81, 1}, {15, 83, 2}, {17, 79, 1}, {18, 76, 2}, {20, 73, 1}, {21, 76, 3},
    };
    Tune t(84, 24);
    for (size_t b = 0; b < bars.size(); ++b) {
        double at = 3.0 * b;
        t.Play(Bass(), at, bars[b].root, 1, 0.3f);
        t.Hit(Chord(Celesta(), bars[b].chord, 0.5, kMusicRate, 0.45f), at + 1, 0.5f);
        t.Hit(Chord(Celesta(), bars[b].chord, 0.5, kMusicRate, 0.45f), at + 2, 0.4f);
    }
    for (auto& m : melody) t.Play(Bell(), m[0], m[1], m[2], 0.22f);
    return t.Finish(0.35, 0.7, 0.7f);
}

}  // namespace

std::vector<Clip> MusicClips() {
    return {
        {"bgm1", true, CalmTheme},
        {"bgm2", true, MusicBoxWaltz},
        {"testBgm", true, PlayfulTheme},
    };
}

}  // namespace tools::sound
