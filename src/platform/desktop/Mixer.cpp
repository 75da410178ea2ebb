#include "platform/Mixer.h"

#include "engine/desktop/SharedLibrary.h"

namespace platform {
namespace {

MixerApi api{};

bool Load(std::string& why) {
    engine::desktop::SharedLibrary lib;
    MixerApi& a = api;
    bool ok = lib.Open("libSDL2_mixer-2.0.so.0") && lib.Bind(a.OpenAudio, "Mix_OpenAudio") &&
              lib.Bind(a.CloseAudio, "Mix_CloseAudio") && lib.Bind(a.QuerySpec, "Mix_QuerySpec") &&
              lib.Bind(a.AllocateChannels, "Mix_AllocateChannels") && lib.Bind(a.SetPostMix, "Mix_SetPostMix") &&
              lib.Bind(a.LoadWAV_RW, "Mix_LoadWAV_RW") && lib.Bind(a.FreeChunk, "Mix_FreeChunk") &&
              lib.Bind(a.PlayChannelTimed, "Mix_PlayChannelTimed") && lib.Bind(a.HaltChannel, "Mix_HaltChannel") &&
              lib.Bind(a.Volume, "Mix_Volume") && lib.Bind(a.LoadMUS, "Mix_LoadMUS") &&
              lib.Bind(a.FreeMusic, "Mix_FreeMusic") && lib.Bind(a.PlayMusic, "Mix_PlayMusic") &&
              lib.Bind(a.HaltMusic, "Mix_HaltMusic") && lib.Bind(a.PlayingMusic, "Mix_PlayingMusic") &&
              lib.Bind(a.VolumeMusic, "Mix_VolumeMusic");
    if (!ok) why = lib.error();
    return ok;
}

// Built before main, so it outlives a load still running at exit.
engine::desktop::LibraryLoad loading("load SDL_mixer", Load);

}  // namespace

const MixerApi* Mixer(std::string* why) { return loading.Ready(why) ? &api : nullptr; }

}  // namespace platform
