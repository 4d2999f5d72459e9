// The sounds as the run loop sees them: the 48 sounds loaded and freed with the window, and a failed
// audio device noted before the match starts (so its volume setting is kept as it was).
#include "shell/base/sound_play.h"
#include "shell/entry/entry_links.h"
#include "shell/platform/shell_hooks.h"
#include "shell/platform/sound_device.h"
#include "shell/platform/video_mode.h"

void fill_sound_hooks()
{
    shell_hooks.load_sounds = sound_load_all;
    shell_hooks.free_sounds = sound_free_all;
}

void sound_links_at_prepare()
{
    // The run loop opened (or failed to open) the audio device before this.
    if (audio_open_failed) sound_mark_audio_failed();
}
