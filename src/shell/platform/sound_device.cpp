// Opening and closing the audio device for the run loop.
#include "shell/platform/sound_device.h"

#include "shell/base/sound_play.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdio>

int sound_open_device()
{
    // Audio that is already initialised is left as it is, so only the device remains to be opened.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        std::fprintf(stderr, "Unable to open audio: %s\n", SDL_GetError());
        sound_mark_audio_failed();
        return 1;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) != 0) {
        std::fprintf(stderr, "Unable to open audio: %s\n", Mix_GetError());
        sound_mark_audio_failed();
        return 1;
    }
    // Reached only with an open device, so play_sound gets no SDL_mixer row after a failure.
    sound_use_mixer(sound_sdl_mixer());
    return 0;
}

void sound_close_device()
{
    // Freed while the mixer is open, so chunks still playing are stopped first.
    sound_free_all();
    if (!audio_failed) Mix_CloseAudio();
}

int sound_is_playing(int channel)
{
    return sound_sdl_mixer()->is_playing(channel);
}
