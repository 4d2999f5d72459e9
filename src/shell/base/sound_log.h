#pragma once

// The per-frame sound log: what play_sound played in each match frame, replayed with the replay
// (sound_log_play_frame, sound_play.h).

inline constexpr int kSoundLogFrames = 2048;
inline constexpr int kSoundLogSlots = 2;

struct SoundLogSlot {
    int used;
    int channel;
    int sound_id;
    float factor;
    int force;
};

struct SoundLog {
    SoundLogSlot slots[kSoundLogFrames][kSoundLogSlots];
};

extern SoundLog sound_log;

// The frame logged sounds are filed under: the running match's frame (base_host's sound_log_frame).
int sound_current_frame();

void sound_log_record(int frame, int channel, int sound_id, int force, float factor);
void sound_log_clear();
