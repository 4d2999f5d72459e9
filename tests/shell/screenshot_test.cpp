/*
 * Checks the screenshot writers and the command that uses them, without a window. A computed
 * picture is fed in through a replaceable frame reader, and the files written are compared byte
 * for byte with BMP and PPM images built here by separate code. Tests of the whole command also
 * swap in callbacks that record messages and scene paths, and run inside a scratch game folder
 * because the output paths are relative. The picture's size and the read count are shared globals,
 * reset whenever a fake source is set up.
 */
#include "in_folder.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/screenshot_take.h"
#include "shell/platform/screenshot_write.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A known picture: pixel (x, y), y counted from the bottom as the frame buffer does.
int source_width = 3;
int source_height = 2;
// Lets a test prove that a request was refused before any pixels were fetched.
int source_reads = 0;

// Each axis and channel has its own factor, so swapped rows, columns or colours change the bytes.
// Pixel (2, 1) has blue 14 + 31 + 202 = 247; larger sums wrap, as 261 becomes 5.
unsigned char channel(int x, int y, int c)
{
    return static_cast<unsigned char>((x * 7 + y * 31 + c * 101) & 0xFF);
}

int fake_size(int* w, int* h)
{
    *w = source_width;
    *h = source_height;
    return 0;
}

// Fills the buffer bottom row first, in red-green-blue order with no gap between rows; the caller
// must provide w * h * 3 bytes.
int fake_read(int w, int h, unsigned char* pixels)
{
    ++source_reads;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) *pixels++ = channel(x, y, c);
    return 0;
}

constexpr FrameReader fake_reader{fake_size, fake_read};

// Puts the fake reader in place for the life of the object and restores the former one afterwards,
// even when a failed ASSERT leaves the test early. The size is set before the reader is installed.
struct FakeSource {
    const FrameReader* previous;
    FakeSource(int w, int h)
    {
        source_width = w;
        source_height = h;
        source_reads = 0;
        previous = screenshot_use_reader(&fake_reader);
    }
    // The built-in GL reader is put back by passing null; any other reader is put back by its own
    // pointer.
    ~FakeSource() { screenshot_use_reader(previous == screenshot_gl_reader() ? nullptr : previous); }
};

std::vector<unsigned char> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends the low bytes of v, least significant first, as BMP stores its numbers: 54 in four bytes
// is 54, 0, 0, 0.
void put(std::vector<unsigned char>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A Windows BMP of the fake picture: 24-bit, rows bottom-up in blue-green-red order, padded to 4 bytes.
std::vector<unsigned char> expected_bmp(int w, int h)
{
    // Rounds the row up to a multiple of four: 3 pixels are 9 bytes and become 12, 1,366 pixels
    // are 4,098 and become 4,100.
    const std::uint32_t pitch = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    std::vector<unsigned char> out = {'B', 'M'};
    // The pixels start after 14 bytes of file header and 40 of picture header, hence 54. The 3 by
    // 2 picture gives 54 + 12 * 2 = 78 bytes in all.
    put(out, 54 + pitch * h, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, w, 4);
    put(out, h, 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, pitch * h, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 2; c >= 0; --c) out.push_back(channel(x, y, c));
        // Fills the row up to the pitch with zeros: three bytes at width 3, two at 1,366, one at
        // 1.
        for (std::uint32_t pad = w * 3; pad < pitch; ++pad) out.push_back(0);
    }
    return out;
}

// PPM begins with the top row, so the rows run backwards from h - 1, and they follow each other
// without padding.
std::vector<unsigned char> expected_ppm(int w, int h)
{
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::vector<unsigned char> out(header.begin(), header.end());
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) out.push_back(channel(x, y, c));
    return out;
}

fs::path output_dir()
{
    const fs::path dir = fs::path(ZK_TEST_OUTPUT_DIR) / "screenshot";
    fs::create_directories(dir);
    return dir;
}

}  // namespace

struct PictureSize {
    int width;
    int height;
};

class ScreenshotFiles : public ::testing::TestWithParam<PictureSize> {};

TEST_P(ScreenshotFiles, BmpIsUprightAndExact)
{
    const auto [w, h] = GetParam();
    FakeSource source(w, h);
    const fs::path path = output_dir() / ("shot_" + std::to_string(w) + ".bmp");
    // Removed first, so a good file from an earlier run cannot hide a write that did nothing.
    fs::remove(path);
    ASSERT_EQ(save_frame_image(path.c_str(), 0), 0);
    EXPECT_EQ(read_file(path), expected_bmp(w, h));
}

TEST_P(ScreenshotFiles, PpmIsTopRowFirstAndExact)
{
    const auto [w, h] = GetParam();
    FakeSource source(w, h);
    const fs::path path = output_dir() / ("shot_" + std::to_string(w) + ".ppm");
    fs::remove(path);
    ASSERT_EQ(save_frame_image(path.c_str(), 1), 0);
    EXPECT_EQ(read_file(path), expected_ppm(w, h));
}

// 1,366 wide: rows of 4,098 bytes, packed in the read and padded only inside the BMP.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotFiles,
                         ::testing::Values(PictureSize{3, 2}, PictureSize{1366, 3}, PictureSize{1, 1}));

TEST(Screenshot, PpmHeaderHasThreeLines)
{
    FakeSource source(960, 540);
    const fs::path path = output_dir() / "header.ppm";
    ASSERT_EQ(write_ppm(path.c_str()), 0);
    const std::vector<unsigned char> bytes = read_file(path);
    // The three lines take 3 + 8 + 4 = 15 bytes; the pixels follow at once, another 1,555,200.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "P6\n960 540\n255\n");
    EXPECT_EQ(bytes.size(), 15u + 960u * 540u * 3u);
}

TEST(Screenshot, UnknownKindWritesNothing)
{
    FakeSource source(3, 2);
    const fs::path path = output_dir() / "kind2.bmp";
    fs::remove(path);
    // Only kinds 0 and 1 name a format. Others must be refused before the frame is read or the
    // file created.
    EXPECT_EQ(save_frame_image(path.c_str(), 2), -1);
    EXPECT_EQ(save_frame_image(path.c_str(), -1), -1);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(source_reads, 0);
}

struct BadSize {
    int width;
    int height;
};

class ScreenshotBadSize : public ::testing::TestWithParam<BadSize> {};

TEST_P(ScreenshotBadSize, IsRefusedBeforeReading)
{
    FakeSource source(GetParam().width, GetParam().height);
    const fs::path path = output_dir() / "bad.ppm";
    fs::remove(path);
    testing::internal::CaptureStderr();
    // The two entry points report failure differently: write_ppm gives 1, save_frame_image gives
    // -1.
    EXPECT_EQ(write_ppm(path.c_str()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("write_ppm: bad picture size"), std::string::npos);
    EXPECT_EQ(save_frame_image(path.c_str(), 0), -1);
    EXPECT_EQ(source_reads, 0);
    EXPECT_FALSE(fs::exists(path));
}

// Covers zero, negative sides and the first side over the limit. The last case would need
// 30,000,000,000 bytes, more than 32 bits can count.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotBadSize,
                         ::testing::Values(BadSize{0, 10}, BadSize{-4, 10}, BadSize{10, -1},
                                           BadSize{kScreenshotMaxSide + 1, 10}, BadSize{100000, 100000}));

TEST(Screenshot, PpmToAnUnwritablePathSaysWhy)
{
    FakeSource source(3, 2);
    // A regular file used as a folder makes the open fail with ENOTDIR for every user, whereas
    // missing permissions would not stop root.
    const fs::path blocked = output_dir() / "a_file_not_a_folder";
    fs::remove_all(blocked);
    std::ofstream(blocked) << "x";
    const std::string ppm = (blocked / "x.ppm").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_ppm(ppm.c_str()), 1);
    // Position 0 means the message must be the first thing written, with nothing before it.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("cannot open " + ppm + " for writing: Not a directory\n"), 0u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_bmp_sized((blocked / "x.bmp").string().c_str(), 3, 2), -1);
    testing::internal::GetCapturedStderr();
}

namespace {

std::vector<std::string> echoed;
// Keeps the message type in front of the text, so one string comparison checks both.
void record_echo(const char* text, int type)
{
    echoed.push_back(std::to_string(type) + " " + text);
}
std::vector<std::string> scenes;
// Creates the file for real, so it reports failure when the scene's folder does not exist.
int record_scene(const char* path)
{
    scenes.push_back(path);
    std::ofstream out(path);
    return out.good() ? 0 : 1;
}

}  // namespace

TEST(TakeScreenshot, WritesBothFilesAndSaysSo)
{
    FakeSource source(4, 4);
    const fs::path game = output_dir() / "game_ok";
    fs::remove_all(game);
    fs::create_directories(game / "screenshots");
    fs::create_directories(game / "raytrace");
    InFolder in(game);
    ASSERT_TRUE(in.ok);
    echoed.clear();
    scenes.clear();
    AppCallbacks host{};
    host.echo_message = record_echo;
    host.write_scene = record_scene;
    char stamp[32];
    screenshot_stamp(stamp, sizeof stamp);
    {
        // The object points at host, so host is declared outside the block and outlives it.
        const AppCallbacksInUse in_use(&host);
        ASSERT_EQ(take_screenshot(), 0);
    }
    ASSERT_EQ(echoed.size(), 1u);
    // The second may tick between the two stamps; take the stamp from the line itself.
    const std::string& line = echoed[0];
    ASSERT_EQ(line.rfind("4 Wrote screenshots/screenshot-", 0), 0u) << line;
    // The stamp is the 11 characters after the fixed beginning; the picture and the scene must
    // both carry this same stamp.
    const std::string got = line.substr(std::strlen("4 Wrote screenshots/screenshot-"), 11);
    EXPECT_EQ(got.substr(0, 2), std::string(stamp, 2));  // day of the month
    EXPECT_EQ(line, "4 Wrote screenshots/screenshot-" + got + ".bmp raytrace/screenshot-" + got + ".pov");
    EXPECT_TRUE(fs::exists("screenshots/screenshot-" + got + ".bmp"));
    EXPECT_EQ(scenes, std::vector<std::string>{"raytrace/screenshot-" + got + ".pov"});
}

TEST(TakeScreenshot, MissingFoldersAreMadeAndAFailureSaysWhy)
{
    FakeSource source(4, 4);
    const fs::path game = output_dir() / "game_no_folders";
    fs::remove_all(game);
    fs::create_directories(game);
    InFolder in(game);
    ASSERT_TRUE(in.ok);
    echoed.clear();
    AppCallbacks host{};
    host.echo_message = record_echo;
    host.write_scene = record_scene;
    {
        const AppCallbacksInUse in_use(&host);
        EXPECT_EQ(take_screenshot(), 0);
    }
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].rfind("4 Wrote screenshots/screenshot-", 0), 0u) << echoed[0];
    // Checked through a relative path, so the folder was made inside the scratch game folder.
    EXPECT_TRUE(fs::is_directory("screenshots"));

    // A file where the folder should be: not written, and the message says why.
    fs::remove_all("screenshots");
    // A regular file now holds the folder's name, so the folder cannot be made and the picture
    // cannot be opened.
    std::ofstream("screenshots") << "in the way";
    echoed.clear();
    {
        const AppCallbacksInUse in_use(&host);
        EXPECT_EQ(take_screenshot(), 1);
    }
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].rfind("4 Unable to write screenshots/screenshot-", 0), 0u) << echoed[0];
    EXPECT_NE(echoed[0].find("(Not a directory)"), std::string::npos) << echoed[0];
    EXPECT_EQ(echoed[0].find("Wrote"), std::string::npos);
}

TEST(Screenshot, ScriptNamesStayInTheScreenshotsFolder)
{
    FakeSource source(3, 2);
    const fs::path game = output_dir() / "game_script";
    fs::remove_all(game);
    fs::create_directories(game / "screenshots");
    InFolder in(game);
    ASSERT_TRUE(in.ok);
    // The name is cut down to "default.cfg" and placed under screenshots. The second argument
    // picks the format, so this file holds a PPM despite its ending.
    EXPECT_EQ(save_script_screenshot("../default.cfg", 1), 0);
    EXPECT_FALSE(fs::exists("default.cfg"));
    EXPECT_TRUE(fs::exists("screenshots/default.cfg"));
    EXPECT_EQ(save_script_screenshot("shot.bmp", 0), 0);
    EXPECT_EQ(read_file("screenshots/shot.bmp"), expected_bmp(3, 2));
    testing::internal::CaptureStderr();
    // Nothing is left of "../.." once dots and slashes are gone, so it is refused just like a null
    // name.
    EXPECT_EQ(save_script_screenshot("../..", 1), -1);
    EXPECT_EQ(save_script_screenshot(nullptr, 1), -1);
    testing::internal::GetCapturedStderr();
}
