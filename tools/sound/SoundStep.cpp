// Build step "sounds": synthesises every clip into assets/Audio/<name>.wav.
#include <cstdio>

#include "Clips.h"
#include "Registry.h"

namespace tools::sound {
namespace {

// FNV-1a: a name hash that is the same on every platform, unlike std::hash.
std::uint64_t NameHash(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) { h ^= c; h *= 1099511628211ull; }
    return h;
}

int BuildSounds(const BuildContext& ctx) {
    auto dir = ctx.assets() / "Audio";
    std::filesystem::create_directories(dir);
    auto clips = EffectClips();
    for (auto& m : MusicClips()) clips.push_back(m);
    for (auto& c : clips) {
        // Each clip has its own noise stream, so one clip's change leaves the others alone.
        Noise noise(ctx.seed * 0x9E3779B97F4A7C15ull ^ NameHash(c.name));
        Buffer b = c.make(noise);
        if (!c.loop) {
            // Take out DC and sub-audio rumble, keeping the clip's peak level.
            float peak = Peak(b);
            HighPass(b, 25);
            Normalize(b, peak);
        }
        if (!WriteWav(dir / (c.name + ".wav"), b)) {
            std::fprintf(stderr, "sounds: cannot write %s\n", (dir / (c.name + ".wav")).c_str());
            return 1;
        }
    }
    return 0;
}

RegisterStep soundsStep("sounds", 60, BuildSounds);

}  // namespace
}  // namespace tools::sound
