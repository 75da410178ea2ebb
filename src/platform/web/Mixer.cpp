/*
 * Hands out SDL_mixer's functions as one static table of pointers bound at link time, so the error
 * string stays untouched and the result is never null.
 */
#include "platform/Mixer.h"

namespace platform {

const MixerApi* Mixer(std::string*) {
    static const MixerApi api{&Mix_OpenAudio,    &Mix_CloseAudio,   &Mix_QuerySpec,   &Mix_AllocateChannels,
                              &Mix_SetPostMix,   &Mix_LoadWAV_RW,   &Mix_FreeChunk,   &Mix_PlayChannelTimed,
                              &Mix_HaltChannel,  &Mix_Volume,       &Mix_LoadMUS,     &Mix_FreeMusic,
                              &Mix_PlayMusic,    &Mix_HaltMusic,    &Mix_PlayingMusic, &Mix_VolumeMusic};
    return &api;
}

}  // namespace platform
