// What the match reaches directly below it: the setup file's volume is the sound volume, and a replay's
// frames play their logged sounds.
#include "../shell/sound_recording_mixer.h"
#include "match/files/setup_values.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/world/players.h"
#include "shell/base/sound_log.h"
#include "shell/base/sound_play.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameInstall, RunWithoutAudioSavesTheVolumeItWasGiven)
{
    RecordingMixerScope mixer;
    reset_match_host();
    sound_mute();
    sound_mark_audio_failed();
    set_setup_value(2, "77");  // the volume line of default.cfg
    sound_unmute();            // the start callback: no sound without a device
    EXPECT_EQ(sound_get_volume(), 0);
    char text[32];
    ASSERT_EQ(get_setup_option_text(2, text, sizeof text), 0);
    EXPECT_STREQ(text, "77");
    audio_failed = 0;
}

TEST(GameInstall, ReplayFramesPlayTheirLoggedSounds)
{
    RecordingMixerScope mixer;
    reset_match_host();
    sound_log_clear();
    sound_log_record(40, 6, 22, 1, 1.0f);
    get_world()->match_frame = 40;
    advance_replay_frame();  // one frame of the playback from the frame snapshots
    EXPECT_EQ(RecordingMixer::calls, (std::vector<std::string>{"volume 6 128", "play 6 22 0"}));
    sound_log_clear();
}
