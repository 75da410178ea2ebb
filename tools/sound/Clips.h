#pragma once
// The game's audio clips, by the names the audio manager uses.
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace tools::sound {

struct Clip {
    std::string name;                  // file is Audio/<name>.wav
    bool loop;                         // music: the end joins the start seamlessly
    std::function<Buffer(Noise&)> make;
};

std::vector<Clip> EffectClips();
std::vector<Clip> MusicClips();

}  // namespace tools::sound
