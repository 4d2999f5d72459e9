#include "shell/base/sound_log.h"

#include "shell/base/base_host.h"

SoundLog sound_log{};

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
        return;
    }
}

void sound_log_clear()
{
    sound_log = SoundLog{};
}
