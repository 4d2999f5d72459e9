#include "shell/base/sound_play.h"

#include "shell/base/sound_log.h"
#include "shell/base/sound_table.h"

int master_volume = 128;
int sound_on = 0;
int audio_failed = 0;

namespace {

void silent_volume(int, int) {}
void silent_start(int, int, int) {}
int silent_is_playing(int) { return 0; }
// Until the platform opens the audio device and puts its mixer in, nothing sounds.
constexpr MixerOps silent_mixer{silent_volume, silent_start, silent_is_playing};

const MixerOps* current_mixer = nullptr;

const MixerOps& mixer()
{
    return current_mixer != nullptr ? *current_mixer : silent_mixer;
}

}  // namespace

const MixerOps* sound_use_mixer(const MixerOps* ops)
{
    const MixerOps* previous = current_mixer;
    current_mixer = ops;
    return previous;
}

void play_sound(int channel, int sound_id, int force, float factor, int loop, int log)
{
    if (!sound_on) return;
    // A script or a replay file may name any number; only the 48 table ids have a chunk.
    if (sound_id < 0 || sound_id >= kSoundCount) return;
    // SDL_mixer indexes its channel array with the number unchecked below -1.
    if (channel < -1 || channel >= kSoundChannels) return;
    const int volume = static_cast<int>(static_cast<float>(master_volume) * factor);
    if (volume == 0) return;
    const MixerOps& ops = mixer();
    const int loops = loop ? -1 : 0;
    if (force) {
        ops.set_volume(channel, volume);
        ops.start(channel, sound_id, loops);
    } else if (channel == -1 || !ops.is_playing(channel)) {
        ops.set_volume(channel, volume);
        ops.start(channel, sound_id, loops);
    }
    // Logged even when a busy channel skipped it, so that the replay tries again.
    if (log) sound_log_record(sound_current_frame(), channel, sound_id, force, factor);
}

// The logged sounds of a replayed frame; they are not logged again.
void sound_log_play_frame(int frame)
{
    if (frame < 0 || frame >= kSoundLogFrames) return;
    for (const SoundLogSlot& slot : sound_log.slots[frame]) {
        if (slot.used) play_sound(slot.channel, slot.sound_id, slot.force, slot.factor, 0, 0);
    }
}

void play_sound_simple(int channel, int sound_id, int force, int log)
{
    play_sound(channel, sound_id, force, 1.0f, 0, log);
}

void play_sound_simple_v(int channel, int sound_id, int force, int log, int)
{
    play_sound(channel, sound_id, force, 1.0f, 0, log);
}

void sound_set_volume(int volume)
{
    master_volume = volume;
    if (sound_on) mixer().set_volume(-1, volume);
}

int sound_get_volume()
{
    return sound_on ? master_volume : 0;
}

int sound_volume_setting()
{
    return master_volume;
}

void sound_unmute()
{
    if (!audio_failed) sound_on = 1;
}

void sound_mute()
{
    sound_on = 0;
}

void sound_mark_audio_failed()
{
    audio_failed = 1;
    sound_on = 0;
}
