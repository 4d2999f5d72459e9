// Real playback through SDL_mixer with SDL's disk audio driver, which writes the mixed output to a file.
#include "in_folder.h"
#include "shell/base/sound_play.h"
#include "shell/base/sound_table.h"
#include "shell/platform/sound_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Plays one real sound from start to end and then measures the written output. Loading, playing,
// closing and reading must stay in this order, since each step needs the result of the one before.
TEST(SoundDevice, PlaysAGeneratedSoundThroughTheMixer)
{
    const fs::path out_dir = fs::path(ZK_TEST_OUTPUT_DIR) / "sound";
    fs::create_directories(out_dir);
    const fs::path raw = out_dir / "disk_audio.raw";
    // Output left from an earlier run would let the size and loudness checks pass without any new
    // sound.
    fs::remove(raw);
    // SDL picks its audio driver from the environment when audio is opened, so these variables
    // have to be set before sound_open_device. The short delay lets the disk driver write faster
    // than real time.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);

    ASSERT_EQ(sound_open_device(), 0);
    {
        InFolder in_game(ZK_GAME_DIR);
        EXPECT_TRUE(in_game.ok);
        sound_load_all();
    }
    for (int id = 0; id < kSoundCount; ++id) EXPECT_TRUE(sound_is_loaded(id)) << sound_file_names[id];
    sound_unmute();
    play_sound(7, kSoundFightAlert, 1, 1.0f, 0, 0);
    EXPECT_TRUE(sound_is_playing(7));
    // Polls at most 400 times 10 ms, about four seconds, so a sound that never ends fails the test
    // instead of hanging it.
    for (int i = 0; i < 400 && sound_is_playing(7); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sound_is_playing(7)) << "the alert never finished";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sound_mute();
    sound_close_device();

    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 22050u);  // at least a quarter second of stereo 16-bit output
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Joins two bytes, low one first: FF 7F gives 32767 and 00 80 gives -32768. Without the
        // unsigned casts a negative char would spread its sign over the high byte.
        const std::int16_t s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(loudest, 4000) << "the mixed output is silent";
}

TEST(SoundDevice, MissingOrBrokenFilesLeaveEmptyChunks)
{
    // Replaces the disk driver that the test above may have set in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(sound_open_device(), 0);
    const fs::path folder = fs::path(ZK_TEST_OUTPUT_DIR) / "sound_missing";
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "sounds");
    // pain2.wav exists but holds no wave, while pain1.wav is absent, so both ways of failing are
    // covered. The temporary stream closes at the end of the statement, before anything is loaded.
    std::ofstream(folder / "data" / "sounds" / "pain2.wav") << "RIFF junk that is not a wave";
    testing::internal::CaptureStderr();
    {
        InFolder in_folder(folder);
        EXPECT_TRUE(in_folder.ok);
        sound_load_all();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("LoadWAV: data/sounds/pain1.wav "), std::string::npos) << errors;
    EXPECT_NE(errors.find("LoadWAV: data/sounds/pain2.wav "), std::string::npos) << errors;
    EXPECT_FALSE(sound_is_loaded(0));
    EXPECT_FALSE(sound_is_loaded(1));
    sound_unmute();
    play_sound(1, 1, 1, 1.0f, 0, 0);  // an empty chunk plays nothing
    EXPECT_FALSE(sound_is_playing(1));
    sound_mute();
    sound_close_device();
}
