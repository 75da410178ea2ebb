#pragma once
// The functions of SDL_mixer the audio device calls. The desktop build fills
// the table with a WAV mixer of its own over SDL's audio (desktop/Mixer.cpp),
// whose types come from SDL_mixer's header; the browser build links SDL_mixer
// and calls it directly.
#include <SDL2/SDL_mixer.h>

#include <string>

namespace platform {

struct MixerApi {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_SetPostMix) SetPostMix;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
};

// The mixer's functions; null when they cannot be had, with the reason in
// `why` (when given).
const MixerApi* Mixer(std::string* why = nullptr);

}  // namespace platform
