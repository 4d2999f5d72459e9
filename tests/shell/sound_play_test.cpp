/*
 * Checks which mixer calls play_sound makes and how mute, master volume and a failed audio start
 * act together. Each test holds a RecordingMixerScope, which swaps in the recording mixer and
 * starts from sound on and volume 128, then restores the state for the next test. The results are
 * read from the recorded call texts, from the sound log or from the volume getters.
 */
#include "shell/base/base_host.h"
#include "shell/base/sound_log.h"
#include "shell/base/sound_play.h"
#include "sound_recording_mixer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

struct PlayCase {
    const char* name;
    int sound_on;
    int master;
    // Bit c set means that channel c counts as playing.
    unsigned busy;
    int channel;
    int force;
    float factor;
    int loop;
    // Mixer calls in the order they must happen, the volume before the start; empty when nothing
    // may reach the mixer.
    std::vector<std::string> expected;
};

// GoogleTest finds this by its name and prints the case name on a failure instead of the raw bytes
// of the struct.
void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlaySound : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlaySound, DrivesTheMixer)
{
    const PlayCase& c = GetParam();
    RecordingMixerScope scope;
    sound_on = c.sound_on;
    master_volume = c.master;
    RecordingMixer::busy_channels = c.busy;
    play_sound(c.channel, 5, c.force, c.factor, c.loop, 0);
    EXPECT_EQ(RecordingMixer::calls, c.expected);
}

// The volume is master times factor, cut to a whole number: 128 * 0.3 = 38.4 gives 38, and 128 *
// 0.004 = 0.512 gives 0, which plays nothing even when forced. Channel -1 leaves the choice to the
// mixer, so it plays although the eight low bits are busy, and its volume call covers all
// channels. A loop flag of 1 becomes a loop count of -1, endless in SDL_mixer.
INSTANTIATE_TEST_SUITE_P(Cases, PlaySound, ::testing::Values(
    PlayCase{"FreeChannel", 1, 128, 0, 3, 0, 1.0f, 0, {"volume 3 128", "play 3 5 0"}},
    PlayCase{"FactorScales", 1, 100, 0, 2, 0, 0.5f, 0, {"volume 2 50", "play 2 5 0"}},
    PlayCase{"FactorTruncatesToZero", 1, 128, 0, 2, 1, 0.004f, 0, {}},
    PlayCase{"MasterZero", 1, 0, 0, 2, 1, 1.0f, 0, {}},
    PlayCase{"SoundOff", 0, 128, 0, 2, 1, 1.0f, 0, {}},
    PlayCase{"BusyChannelSkipped", 1, 128, 1u << 4, 4, 0, 1.0f, 0, {}},
    PlayCase{"BusyChannelForced", 1, 128, 1u << 4, 4, 1, 1.0f, 0, {"volume 4 128", "play 4 5 0"}},
    PlayCase{"AnyChannelSetsAllVolumes", 1, 128, 0xFFu, -1, 0, 0.3f, 0, {"volume -1 38", "play -1 5 0"}},
    PlayCase{"LoopPlaysEndlessly", 1, 128, 0, 1, 1, 1.0f, 1, {"volume 1 128", "play 1 5 -1"}}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST(PlaySound, UnknownSoundIdOrChannelPlaysNothing)
{
    RecordingMixerScope scope;
    sound_log_clear();
    play_sound(1, -1, 1, 1.0f, 0, 1);
    play_sound(1, 48, 1, 1.0f, 0, 1);
    // -1 is a valid channel, so -2 is the first one refused below the range. The refused calls ask
    // for logging too, and the log has to stay empty.
    play_sound(-2, 5, 1, 1.0f, 0, 1);
    play_sound(kSoundChannels, 5, 0, 1.0f, 0, 1);
    EXPECT_TRUE(RecordingMixer::calls.empty());
    EXPECT_EQ(sound_log.slots[0][0].used, 0);
    play_sound(kSoundChannels - 1, 5, 1, 1.0f, 0, 0);
    EXPECT_EQ(RecordingMixer::calls, (std::vector<std::string>{"volume 7 128", "play 7 5 0"}));
}

TEST(PlaySound, BusyChannelStillLogs)
{
    RecordingMixerScope scope;
    sound_log_clear();
    // Static, because a lambda without captures can use it and still convert to a plain function
    // pointer.
    static int frame = 7;
    base_host()->sound_log_frame = [] { return frame; };
    RecordingMixer::busy_channels = 1u << 2;
    play_sound(2, 13, 0, 0.5f, 0, 1);
    reset_base_host();
    EXPECT_TRUE(RecordingMixer::calls.empty());
    const SoundLogSlot& slot = sound_log.slots[7][0];
    EXPECT_EQ(slot.used, 1);
    EXPECT_EQ(slot.channel, 2);
    EXPECT_EQ(slot.sound_id, 13);
    EXPECT_EQ(slot.force, 0);
    EXPECT_FLOAT_EQ(slot.factor, 0.5f);
}

TEST(SoundVolume, MuteKeepsTheMasterVolume)
{
    RecordingMixerScope scope;
    sound_set_volume(90);
    EXPECT_EQ(RecordingMixer::calls, std::vector<std::string>{"volume -1 90"});
    sound_mute();
    EXPECT_EQ(sound_get_volume(), 0);
    sound_set_volume(70);  // while muted only the master volume changes
    // Still the one call from the volume 90: neither muting nor a change while muted reaches the
    // mixer.
    EXPECT_EQ(RecordingMixer::calls.size(), 1u);
    sound_unmute();
    EXPECT_EQ(sound_get_volume(), 70);
}

TEST(SoundVolume, RunWithoutAudioKeepsTheSavedVolume)
{
    RecordingMixerScope scope;
    sound_mute();
    // From here on sound_unmute leaves sound_on at 0. The scope's destructor clears the failure
    // mark, so later tests can switch sound on again.
    sound_mark_audio_failed();
    sound_set_volume(77);  // what the setup file restored
    sound_unmute();        // the start callback cannot switch sound on
    EXPECT_EQ(sound_on, 0);
    EXPECT_EQ(sound_get_volume(), 0);
    // What the setup file writes back at exit is the restored value, not the silent 0.
    EXPECT_EQ(sound_volume_setting(), 77);
    play_sound(1, 3, 1, 1.0f, 0, 0);
    EXPECT_TRUE(RecordingMixer::calls.empty());
}
