#pragma once

// Sound playback: one function plays every effect with the master volume and a per-call factor,
// optionally writing it into the sound log so that a replay sounds the same.

// What play_sound needs of the mixer. None is in place until the platform opens the audio device and puts
// SDL_mixer's row in (sound_sdl_mixer, shell/platform/sound_device.h); tests put a recorder here.
struct MixerOps {
    void (*set_volume)(int channel, int volume);         // channel -1: every channel
    void (*start)(int channel, int sound_id, int loops); // loops -1: endlessly
    int (*is_playing)(int channel);
};

// The mixer's channels (SDL_mixer's default count; nothing allocates more). Channel -1 is any free one.
inline constexpr int kSoundChannels = 8;

extern int master_volume;  // 0..128, the mixer's range
extern int sound_on;       // 1 while sounds play
extern int audio_failed;   // the audio device could not be opened: sound stays off for the run

// Replaces the mixer (null: none, nothing sounds). Returns the previous one (null when none was in place).
const MixerOps* sound_use_mixer(const MixerOps* ops);

void play_sound(int channel, int sound_id, int force, float factor, int loop, int log);
// Plays the sounds the log holds for a frame (a replay sounds as the match did); they are not logged again.
void sound_log_play_frame(int frame);
void play_sound_simple(int channel, int sound_id, int force, int log);
void play_sound_simple_v(int channel, int sound_id, int force, int log, int unused);

void sound_set_volume(int volume);
int sound_get_volume();      // 0 while sound is off
int sound_volume_setting();  // the master volume itself, what the setup file keeps across runs
void sound_unmute();
void sound_mute();

// The audio device could not be opened (run loop start-up): sound off for the rest of the run.
void sound_mark_audio_failed();

