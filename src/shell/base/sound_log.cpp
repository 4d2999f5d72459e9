#include "shell/base/sound_log.h"

#include "shell/base/base_host.h"
#include "shell/base/sound_play.h"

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

void sound_log_play_frame(int frame)
{
    if (frame < 0 || frame >= kSoundLogFrames) return;
    for (const SoundLogSlot& slot : sound_log.slots[frame]) {
        if (slot.used) play_sound(slot.channel, slot.sound_id, slot.force, slot.factor, 0, 0);
    }
}

void sound_log_clear()
{
    sound_log = SoundLog{};
}
