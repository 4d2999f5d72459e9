#include "shell/base/sound_log.h"

#include "shell/base/base_host.h"

SoundLog sound_log{};

namespace {

// Frames at and above this one hold nothing since the last clear: a clear stops here, so that every match
// start does not wipe all 2048 frames.
int frames_used = 0;

}  // namespace

int sound_current_frame()
{
    return base_host()->sound_log_frame();
}

void sound_log_record(int frame, int channel, int sound_id, int force, float factor)
{
    if (frame < 0 || frame >= kSoundLogFrames) return;
    for (SoundLogSlot& slot : sound_log.slots[frame]) {
        if (slot.used) continue;
        slot = SoundLogSlot{1, channel, sound_id, factor, force};
        if (frame + 1 > frames_used) frames_used = frame + 1;
        return;
    }
}

void sound_log_clear()
{
    for (int frame = 0; frame < frames_used; ++frame)
        for (SoundLogSlot& slot : sound_log.slots[frame]) slot = SoundLogSlot{};
    frames_used = 0;
}
