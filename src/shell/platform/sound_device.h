#pragma once

// The audio device: 22,050 Hz, signed 16-bit little-endian, 2 channels, 4,096-sample buffer.
// A failure prints "Unable to open audio: %s" and marks the audio failed for the run; returns 1.
int sound_open_device();
// Frees the chunks and closes the device (nothing to close when it never opened).
void sound_close_device();
// Whether the mixer still plays on the channel (-1: any channel).
int sound_is_playing(int channel);

struct MixerOps;
// SDL_mixer's row of play_sound's mixer; put in place once the audio device is open.
const MixerOps* sound_sdl_mixer();
// Loads the 48 chunks from "data/sounds/" (skipped when the audio failed); frees them again.
void sound_load_all();
void sound_free_all();
int sound_is_loaded(int sound_id);
