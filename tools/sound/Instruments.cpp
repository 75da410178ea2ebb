/*
 * Supplies the tone colours from which clips are built. Every function but Chord returns a fresh
 * Voice by value, so a caller may alter its copy freely. Pitch and length are not part of these
 * recipes; they arrive when Note plays one, as Chord does for several notes at once.
 */
#include "Instruments.h"

namespace tools::sound::instruments {

Voice Bell() {
    Voice v;
    v.partials = {{1, 1.0, 1.4}, {2, 0.45, 0.9}, {3, 0.22, 0.6}, {4.17, 0.12, 0.35}, {5.43, 0.07, 0.22}, {6.8, 0.04, 0.15}};
    v.attack = 0.002;
    v.release = 0.08;
    return v;
}

Voice Celesta() {
    Voice v;
    v.partials = {{1, 1.0, 1.6}, {2, 0.25, 0.7}, {3, 0.08, 0.4}, {4, 0.05, 0.25}};
    v.attack = 0.004;
    v.release = 0.15;
    return v;
}

Voice Marimba() {
    Voice v;
    v.partials = {{1, 1.0, 0.7}, {3.9, 0.25, 0.12}, {9.2, 0.06, 0.04}};
    v.attack = 0.002;
    v.release = 0.05;
    return v;
}

Voice EPiano() {
    Voice v;
    v.partials = {{1, 1.0, 2.8}, {2, 0.32, 1.1}, {3, 0.1, 0.6}, {4, 0.06, 0.35}, {7.02, 0.025, 0.12}};
    v.attack = 0.004;
    v.release = 0.25;
    return v;
}

Voice Pad() {
    Voice v;
    // The pair 1 and 1.004 beats slowly, about once a second at middle C, which keeps the held
    // sound moving.
    v.partials = {{1, 0.7, 0}, {1.004, 0.5, 0}, {2, 0.25, 0}, {2.997, 0.12, 0}, {4, 0.05, 0}};
    v.attack = 0.7;
    v.release = 0.9;
    v.vibratoHz = 4.5;
    v.vibratoDepth = 0.04;
    return v;
}

Voice Brass() {
    Voice v;
    for (int k = 1; k <= 12; ++k) v.partials.push_back({double(k), 1.0 / k, 0});
    v.brightDecay = 2.5;
    v.attack = 0.025;
    v.release = 0.12;
    v.vibratoHz = 5.5;
    v.vibratoDepth = 0.08;
    return v;
}

Voice Pluck() {
    Voice v;
    // The weights fall from 1 at k = 1 to 1 / 2.8, about 0.36, at k = 2.
    for (int k = 1; k <= 8; ++k) v.partials.push_back({double(k), 1.0 / (k * k * 0.6 + 0.4), 0.5 / k});
    v.attack = 0.002;
    v.release = 0.05;
    return v;
}

Voice Bass() {
    Voice v;
    v.partials = {{1, 1.0, 1.8}, {2, 0.35, 0.8}, {3, 0.12, 0.4}};
    v.attack = 0.008;
    v.release = 0.12;
    return v;
}

Voice Square() {
    Voice v;
    for (int k = 1; k <= 9; k += 2) v.partials.push_back({double(k), 1.0 / k, 0});
    v.brightDecay = 1.2;
    v.attack = 0.003;
    v.release = 0.04;
    return v;
}

Voice Triangle() {
    Voice v;
    for (int k = 1; k <= 9; k += 2) v.partials.push_back({double(k), 1.0 / (k * k), 0});
    v.attack = 0.01;
    v.release = 0.1;
    v.vibratoHz = 5;
    v.vibratoDepth = 0.06;
    return v;
}

// The gain is shared among the notes, so 1.1 over four gives 0.275 each and larger chords do not
// get louder. An empty list yields the untouched buffer, with no division made.
Buffer Chord(const Voice& v, const std::vector<double>& notes, double seconds, int rate, float gain) {
    Buffer out(rate, seconds);
    for (double n : notes) out.Mix(Note(v, MidiToHz(n), seconds, rate, gain / float(notes.size())), 0);
    return out;
}

}  // namespace tools::sound::instruments
