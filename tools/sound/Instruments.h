#pragma once
// The voices the clips are played on.
#include "Synth.h"

namespace tools::sound::instruments {

Voice Bell();        // bright, glassy chime
Voice Celesta();     // softer bell for melodies
Voice Marimba();     // woody, quick decay
Voice EPiano();      // warm electric piano for chords
Voice Pad();         // slow swell, held chords
Voice Brass();       // fanfare lead
Voice Pluck();       // pizzicato-like
Voice Bass();        // round low notes
Voice Square();      // soft square, game-like
Voice Triangle();    // mellow, hollow

// A chord of `notes` (MIDI) on one voice, each note `seconds` long.
Buffer Chord(const Voice& v, const std::vector<double>& notes, double seconds, int rate, float gain);

}  // namespace tools::sound::instruments
