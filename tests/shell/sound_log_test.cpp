/*
 * Checks that sounds noted per frame can be played again from the log. Sounds enter it either
 * through play_sound, which asks the host callback for the current frame, or directly through
 * sound_log_record; sound_log_play_frame then sends them to the recording mixer, whose call list
 * is compared. The log and the host are global, so tests clear the log and reset the host around
 * their own use.
 */
#include "shell/base/base_host.h"
#include "shell/base/sound_log.h"
#include "shell/base/sound_play.h"
#include "sound_recording_mixer.h"

#include <gtest/gtest.h>

namespace {

// Frame number handed out by the callback below; a test sets it before it plays.
int log_frame = 0;
int current_log_frame()
{
    return log_frame;
}

}  // namespace

TEST(SoundLog, ReplaysTheFirstTwoSoundsOfAFrame)
{
    RecordingMixerScope scope;
    sound_log_clear();
    base_host()->sound_log_frame = current_log_frame;
    log_frame = 12;
    play_sound(0, 11, 0, 0.5f, 0, 1);
    play_sound(6, 22, 1, 1.0f, 0, 1);
    play_sound(4, 8, 0, 1.0f, 0, 1);  // third in the frame: dropped from the log
    reset_base_host();
    // Drops the calls made by the live sounds, so that what is compared comes from the replay
    // alone. The factor 0.5 returns as volume 64, half of 128.
    RecordingMixer::calls.clear();
    sound_log_play_frame(12);
    EXPECT_EQ(RecordingMixer::calls,
              (std::vector<std::string>{"volume 0 64", "play 0 11 0", "volume 6 128", "play 6 22 0"}));
}

TEST(SoundLog, ReplayDoesNotLogAgain)
{
    RecordingMixerScope scope;
    sound_log_clear();
    sound_log_record(3, 1, 2, 0, 1.0f);
    base_host()->sound_log_frame = current_log_frame;
    // The callback reports frame 4 while frame 3 is replayed. A replay that logged itself would
    // show up in the first slot of frame 4 or the second slot of frame 3.
    log_frame = 4;
    sound_log_play_frame(3);
    reset_base_host();
    EXPECT_EQ(sound_log.slots[4][0].used, 0);
    EXPECT_EQ(sound_log.slots[3][1].used, 0);
}

TEST(SoundLog, FramesOutsideTheLogAreIgnored)
{
    RecordingMixerScope scope;
    sound_log_clear();
    sound_log_record(kSoundLogFrames, 1, 2, 1, 1.0f);
    sound_log_record(-1, 1, 2, 1, 1.0f);
    // The last valid frame; kSoundLogFrames itself and negative numbers are refused for both
    // recording and replaying. Its one sound makes two mixer calls, a volume and a play.
    sound_log_record(kSoundLogFrames - 1, 1, 2, 1, 1.0f);
    sound_log_play_frame(kSoundLogFrames);
    sound_log_play_frame(-5);
    EXPECT_TRUE(RecordingMixer::calls.empty());
    sound_log_play_frame(kSoundLogFrames - 1);
    EXPECT_EQ(RecordingMixer::calls.size(), 2u);
}

TEST(SoundLog, ClearEmptiesEverySlot)
{
    RecordingMixerScope scope;
    sound_log_record(0, 1, 2, 1, 1.0f);
    sound_log_record(100, 1, 2, 1, 1.0f);
    sound_log_record(kSoundLogFrames - 1, 1, 2, 1, 1.0f);
    sound_log_clear();
    sound_log_play_frame(0);
    sound_log_play_frame(100);
    sound_log_play_frame(kSoundLogFrames - 1);
    EXPECT_TRUE(RecordingMixer::calls.empty());
    sound_log_record(5, 1, 2, 1, 1.0f);   // a clear after a clear still finds what came between
    sound_log_clear();
    sound_log_clear();
    sound_log_play_frame(5);
    EXPECT_TRUE(RecordingMixer::calls.empty());
}
