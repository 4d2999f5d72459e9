// The SDL_mixer side of sound playback: the loaded chunks and the mixer calls behind play_sound.
#include "shell/platform/sound_device.h"

#include "shell/base/sound_play.h"
#include "shell/base/sound_table.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdio>

namespace {

// Indexed by sound id; null marks a sound that is not loaded, and the functions below rely on
// that.
Mix_Chunk* chunks[kSoundCount] = {};

void sdl_set_volume(int channel, int volume)
{
    Mix_Volume(channel, volume);
}

void sdl_start(int channel, int sound_id, int loops)
{
    // An empty chunk (the file did not load) plays nothing.
    if (sound_id < 0 || sound_id >= kSoundCount || chunks[sound_id] == nullptr) return;
    // The loop count is of repeats, so 0 plays once and -1 goes on without end; the last -1 sets
    // no time limit.
    Mix_PlayChannelTimed(channel, chunks[sound_id], loops, -1);
}

int sdl_is_playing(int channel)
{
    return Mix_Playing(channel);
}

constexpr MixerOps sdl_mixer_ops{sdl_set_volume, sdl_start, sdl_is_playing};

}  // namespace

const MixerOps* sound_sdl_mixer()
{
    return &sdl_mixer_ops;
}

void sound_load_all()
{
    if (audio_failed) return;
    for (int id = 0; id < kSoundCount; ++id) {
        char path[128];
        std::snprintf(path, sizeof path, "data/sounds/%s", sound_file_names[id]);
        // Releasing the old chunk first lets a second load replace the sounds without leaking
        // them.
        if (chunks[id] != nullptr) Mix_FreeChunk(chunks[id]);
        chunks[id] = nullptr;
        SDL_RWops* file = SDL_RWFromFile(path, "rb");
        // The 1 makes the loader close the file, whether or not it succeeds. A missing file leaves
        // the slot null and the loop goes on.
        if (file != nullptr) chunks[id] = Mix_LoadWAV_RW(file, 1);
        if (chunks[id] == nullptr) std::fprintf(stderr, "LoadWAV: %s %s\n", path, Mix_GetError());
    }
}

void sound_free_all()
{
    // Taken by reference so that the slot itself becomes null, which makes a second call harmless.
    for (Mix_Chunk*& chunk : chunks) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
}

int sound_is_loaded(int sound_id)
{
    return sound_id >= 0 && sound_id < kSoundCount && chunks[sound_id] != nullptr;
}
