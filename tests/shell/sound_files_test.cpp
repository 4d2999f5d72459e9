// The generated sound effects: every file of the table exists, is a 16-bit PCM wave and is not silent.
#include "shell/base/sound_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads a little-endian number by starting at its highest byte: 10 02 gives 2, then 2 * 256 + 16 =
// 528. The caller must make sure that at + bytes stays within b.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

}  // namespace

TEST(SoundFiles, EveryTableEntryIsAnAudibleWave)
{
    for (int id = 0; id < kSoundCount; ++id) {
        SCOPED_TRACE(sound_file_names[id]);
        std::ifstream in(std::string(ZK_GAME_DIR) + "/data/sounds/" + sound_file_names[id], std::ios::binary);
        ASSERT_TRUE(in.good());
        std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Stops the test on a short file, because the reads below use fixed offsets up to byte 43.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(le(b, 20, 2), 1u);      // PCM
        EXPECT_EQ(le(b, 34, 2), 16u);     // bits per sample
        const std::uint32_t data = le(b, 40, 4);
        // The offsets hold for a plain header of 44 bytes with the samples right behind it.
        // Requiring the data length plus 44 to equal the file size rules out further chunks after
        // the samples.
        ASSERT_EQ(data + 44, b.size());
        EXPECT_GT(data, 1000u);
        int loudest = 0;
        for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
            // The cast to 16 bits brings the sign back: FF FF is read as 65535 and becomes -1,
            // loudness 1.
            loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(le(b, i, 2)))));
        }
        EXPECT_GT(loudest, 8000);
    }
}

TEST(SoundFiles, NamesAreUniqueAndLowerCase)
{
    for (int i = 0; i < kSoundCount; ++i) {
        for (const char* p = sound_file_names[i]; *p; ++p) EXPECT_FALSE(*p >= 'A' && *p <= 'Z') << sound_file_names[i];
        // Starting at i + 1 compares each pair once and no name with itself.
        for (int j = i + 1; j < kSoundCount; ++j) EXPECT_STRNE(sound_file_names[i], sound_file_names[j]);
    }
}
