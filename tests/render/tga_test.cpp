/*
 * Tests a TGA reader with files assembled byte by byte and with files made by the matching
 * encoder. A test joins a header with a tail of pixel bytes, hands the result to the decode
 * helper, and checks the image, the reported size and depth, and the text printed on stderr. Two
 * tables drive the accepted and the refused files; separate tests cover run-length packets,
 * truncation, round trips, blending over white and reading from disk. A returned image belongs to
 * the caller, so the tests delete it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "render/tga.h"
#include "render/tga_write.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the 18-byte TGA header and leaves the fields it does not take, such as the origins and
// the descriptor byte, at zero. The map arguments default to a file without a palette, and the
// caller appends whatever image ID, palette and pixel bytes the header promises.
Bytes header(int type, int width, int height, int depth, int map_type = 0, int map_length = 0, int map_bits = 0,
             int id_length = 0)
{
    Bytes h(18, 0);
    h[0] = static_cast<uint8_t>(id_length);
    h[1] = static_cast<uint8_t>(map_type);
    h[2] = static_cast<uint8_t>(type);
    // Two-byte fields are little-endian. A width of 256 is stored as 0 then 1, and 32768 as 0 then
    // 128, so sizes above 255 depend on both halves.
    h[5] = static_cast<uint8_t>(map_length & 0xFF);
    h[6] = static_cast<uint8_t>(map_length >> 8);
    h[7] = static_cast<uint8_t>(map_bits);
    h[12] = static_cast<uint8_t>(width & 0xFF);
    h[13] = static_cast<uint8_t>(width >> 8);
    h[14] = static_cast<uint8_t>(height & 0xFF);
    h[15] = static_cast<uint8_t>(height >> 8);
    h[16] = static_cast<uint8_t>(depth);
    return h;
}

// Takes the left side by value so that a chain such as header + palette + pixels grows one
// temporary and leaves kPalette untouched.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What one call of the reader left behind. The image is a raw owning pointer, null when the file
// was refused.
struct Decoded {
    TgaImage* image;
    long width, height;
    int depth;
    std::string stderr_text;
};

Decoded decode(const Bytes& bytes)
{
    // Value-initialised, so a size or depth that the reader does not write reads as 0 and not as
    // garbage; the tests of refused files compare against that.
    Decoded d{};
    // The capture must be closed by GetCapturedStderr before another one starts, because
    // GoogleTest allows one stderr capturer at a time.
    testing::internal::CaptureStderr();
    d.image = read_tga_memory(bytes.data(), bytes.size(), &d.width, &d.height, &d.depth);
    d.stderr_text = testing::internal::GetCapturedStderr();
    return d;
}

// Good images: each type and depth, with the first pixel they must decode to.
struct GoodCase {
    const char* name;
    Bytes file;
    // Bytes per pixel after decoding, which can differ from the file's depth: a colour-mapped file
    // has 8-bit indices but decodes to 3 components.
    int components;
    int format;
    Bytes first_pixel;
};

// Entry 0 decodes to RGB 30, 20, 10 and entry 1 to 60, 50, 40, so a wrong index and a missed
// channel swap both show in the first pixel.
const Bytes kPalette = {10, 20, 30, 40, 50, 60};  // two BGR entries
std::vector<GoodCase> good_cases()
{
    // Colour pixels are stored blue first, so 1, 2, 3 must come out as 3, 2, 1. In the 16-bit row
    // the bytes 0x1F, 0x7C form 0x7C1F, and each 5-bit channel is shifted up by three: 31 becomes
    // 248. In the run-length rows a set top bit means repeat and the low seven bits hold the count
    // less one, so 0x83 repeats one pixel four times.
    return {
        {"raw 24-bit", header(2, 1, 1, 24) + Bytes{1, 2, 3}, 3, TGA_RGB, {3, 2, 1}},
        {"raw 32-bit", header(2, 1, 1, 32) + Bytes{1, 2, 3, 4}, 4, TGA_RGBA, {3, 2, 1, 4}},
        // 0x7C1F: red 31, green 0, blue 31
        {"raw 16-bit", header(2, 1, 1, 16) + Bytes{0x1F, 0x7C}, 3, TGA_RGB, {248, 0, 248}},
        {"grey 8-bit", header(3, 1, 1, 8) + Bytes{77}, 1, TGA_LUMINANCE, {77}},
        {"grey 16-bit", header(3, 1, 1, 16) + Bytes{77, 88}, 2, TGA_LUMINANCE_ALPHA, {77, 88}},
        {"colour-mapped", header(1, 2, 2, 8, 1, 2, 24) + kPalette + Bytes{1, 0, 0, 1}, 3, TGA_RGB, {60, 50, 40}},
        {"run-length mapped", header(9, 2, 2, 8, 1, 2, 24) + kPalette + Bytes{0x83, 0}, 3, TGA_RGB, {30, 20, 10}},
        {"run-length 24-bit", header(10, 2, 2, 24) + Bytes{0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}, 3, TGA_RGB,
         {3, 2, 1}},
        {"run-length grey", header(11, 2, 2, 8) + Bytes{0x83, 9}, 1, TGA_LUMINANCE, {9}},
        // A run of 128 pixels in a 2 x 2 image is cut at the last pixel.
        {"run past the end", header(10, 2, 2, 32) + Bytes{0xFF, 1, 2, 3, 4}, 4, TGA_RGBA, {3, 2, 1, 4}},
        // Found by the fuzz target: a colour map of length 0 on a true-colour image.
        {"empty colour map", header(2, 1, 1, 24, 1, 0, 24) + Bytes{1, 2, 3}, 3, TGA_RGB, {3, 2, 1}},
        {"image ID skipped", header(3, 1, 1, 8, 0, 0, 0, 3) + Bytes{'a', 'b', 'c', 42}, 1, TGA_LUMINANCE, {42}},
    };
}

TEST(TgaReader, DecodesEveryTypeAndDepth)
{
    for (const GoodCase& c : good_cases()) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.file);
        // Fatal on purpose, since the checks below dereference the image; a null one ends the test
        // here, with the reader's message in the output.
        ASSERT_NE(d.image, nullptr) << d.stderr_text;
        EXPECT_EQ(d.stderr_text, "");
        EXPECT_EQ(d.image->components, c.components);
        EXPECT_EQ(d.image->format, c.format);
        EXPECT_EQ(d.image->pixels.size(),
                  static_cast<std::size_t>(d.image->width * d.image->height * c.components));
        EXPECT_EQ(Bytes(d.image->pixels.begin(), d.image->pixels.begin() + c.components), c.first_pixel);
        // Byte 16 of the header is the depth per stored pixel, so a mapped file reports 8 although
        // its image has 3 components.
        EXPECT_EQ(d.depth, c.file[16]);
        delete d.image;
    }
}

TEST(TgaReader, TypeZeroHasNoPixelsAndAllocatesNone)
{
    // The header promises 4096 x 4096 pixels of 4 bytes, 64 MiB, yet nothing follows it. Type 0
    // must therefore be accepted on the header alone, with an empty pixel array.
    Decoded d = decode(header(0, 4096, 4096, 32));
    ASSERT_NE(d.image, nullptr);
    EXPECT_TRUE(d.image->pixels.empty());
    EXPECT_EQ(d.depth, 32);
    delete d.image;
}

TEST(TgaReader, RunLengthPacketsFillEveryPixel)
{
    // 0x81 repeats the pixel 1, 2, 3 twice, then 0x01 introduces two literal pixels, 4, 5, 6 and
    // 7, 8, 9. Together they fill the 2 x 2 image exactly, and each pixel has its red and blue
    // swapped.
    Decoded d = decode(header(10, 2, 2, 24) + Bytes{0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
    ASSERT_NE(d.image, nullptr);
    EXPECT_EQ(d.image->pixels, (Bytes{3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
    delete d.image;
}

// Refused files: the message each must print and that nothing is returned.
struct BadCase {
    const char* name;
    Bytes file;
    // Compared as the whole of stderr, newline included, so a second message would fail the case
    // too.
    const char* message;
};

std::vector<BadCase> bad_cases()
{
    // Each row is built to fail for one reason. 32768 is a power of two, so the huge square gets
    // past the shape rule and meets the size limit. The 16-bit palette carries its full 4 bytes
    // and an index, leaving the entry width as the sole objection. Index 2 is the first one
    // outside a palette of 2 entries.
    return {
        {"not square", header(2, 256, 128, 24), "texture is not power of two 256 128\n"},
        {"not a power of two", header(2, 3, 3, 24), "texture is not power of two 3 3\n"},
        {"zero size", header(2, 0, 0, 24), "texture is not power of two 0 0\n"},
        {"unknown type", header(5, 2, 2, 24), "error: unknown TGA image type 5!\n"},
        {"huge square", header(2, 32768, 32768, 32), "read_tga: (memory) is larger than 4096 pixels\n"},
        {"short header", Bytes{0, 0, 2}, "read_tga: (memory) has no complete header\n"},
        {"cut raw pixels", header(2, 2, 2, 24) + Bytes{1, 2, 3}, "read_tga: (memory) is cut short in its pixels\n"},
        {"cut run-length", header(10, 2, 2, 24) + Bytes{0x81, 1, 2, 3}, "read_tga: (memory) is cut short in its pixels\n"},
        {"cut repeat pixel", header(10, 2, 2, 32) + Bytes{0x83, 1}, "read_tga: (memory) is cut short in its pixels\n"},
        {"cut palette", header(1, 1, 1, 8, 1, 4, 24) + Bytes{1, 2}, "read_tga: (memory) is cut short in its palette\n"},
        {"cut image ID", header(2, 1, 1, 24, 0, 0, 0, 200) + Bytes{1}, "read_tga: (memory) is cut short in its image ID\n"},
        {"index beyond palette", header(1, 1, 1, 8, 1, 2, 24) + kPalette + Bytes{2},
         "read_tga: colour index 2 beyond the palette of 2 entries in (memory)\n"},
        {"mapped without palette", header(1, 1, 1, 8) + Bytes{0}, "read_tga: colour-mapped (memory) has no palette\n"},
        {"run-length index beyond", header(9, 2, 2, 8, 1, 2, 24) + kPalette + Bytes{0x83, 255},
         "read_tga: colour index 255 beyond the palette of 2 entries in (memory)\n"},
        {"16-bit palette", header(1, 1, 1, 8, 1, 2, 16) + Bytes{1, 2, 3, 4, 0},
         "read_tga: palette entries of 16 bits in (memory) are not supported\n"},
        {"8-bit true colour", header(2, 1, 1, 8) + Bytes{1},
         "read_tga: pixel depth 8 of image type 2 in (memory) is not supported\n"},
    };
}

TEST(TgaReader, RefusesBadFilesWithOneLine)
{
    for (const BadCase& c : bad_cases()) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.file);
        EXPECT_EQ(d.image, nullptr);
        EXPECT_EQ(d.stderr_text, c.message);
        EXPECT_EQ(d.depth, 0);
        // Deleting null does nothing; this matters when the null check above has failed and an
        // image did come back.
        delete d.image;
    }
}

TEST(TgaReader, ReportsTheRefusedSize)
{
    // The size is filled in even though the file is refused, which lets a caller say which
    // dimensions were wrong.
    Decoded d = decode(header(2, 256, 128, 24));
    EXPECT_EQ(d.width, 256);
    EXPECT_EQ(d.height, 128);
}

TEST(TgaReader, EveryTruncationOfAGoodFileIsRefusedCleanly)
{
    std::vector<uint8_t> pixels(8 * 8 * 4);
    // Neighbouring pixels always differ here: bytes four apart differ by 5 or 6. The run-length
    // variant therefore gets data without repeated pixels.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 / 5);
    for (bool rle : {false, true}) {
        Bytes file = tga_encode(8, 8, 4, pixels.data(), rle);
        // Runs from the empty file to one byte short of the whole. This can hold because the
        // encoder ends with its last pixel; a trailing footer could be cut without the reader
        // minding.
        for (std::size_t cut = 0; cut < file.size(); ++cut) {
            Decoded d = decode(Bytes(file.begin(), file.begin() + static_cast<long>(cut)));
            EXPECT_EQ(d.image, nullptr) << "cut at " << cut;
            delete d.image;
        }
    }
}

TEST(TgaReader, EncoderRoundTripsEachLayout)
{
    for (int components : {1, 2, 3, 4}) {
        for (bool rle : {false, true}) {
            std::vector<uint8_t> pixels(16 * 16 * static_cast<std::size_t>(components));
            // Each value lasts 37 bytes, which gives runs to pack, and 37 is no multiple of 2, 3
            // or 4, so steps also fall inside pixels. With 4 components pixel 9 is 0, 13, 13, 13.
            for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 37) * 13);
            Decoded d = decode(tga_encode(16, 16, components, pixels.data(), rle));
            ASSERT_NE(d.image, nullptr) << components << " " << rle;
            EXPECT_EQ(d.image->pixels, pixels) << components << " " << rle;
            delete d.image;
        }
    }
}

TEST(TgaReader, WhiteUnderAlphaCompositesOverWhite)
{
    // 64 x 64 run-length 32-bit: the first half (255, 0, 0, 0), the rest (255, 0, 0, 255).
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (std::size_t i = 0; i < 64 * 64; ++i) {
        pixels[i * 4] = 255;
        // Green and blue stay at the vector's zero. Pixel 2048 is exactly halfway through the
        // 4096, so the two ends of the image show the two alpha extremes.
        pixels[i * 4 + 3] = i < 2048 ? 0 : 255;
    }
    Decoded d = decode(tga_encode(64, 64, 4, pixels.data(), true));
    ASSERT_NE(d.image, nullptr);
    EXPECT_EQ(d.image->components, 4);
    tga_white_under_alpha(*d.image);
    // Fully transparent red turns into white and opaque red stays red, both with 254 as the top
    // value and alpha forced to 255. The exact 254 is part of what is pinned here.
    EXPECT_EQ(Bytes(d.image->pixels.begin(), d.image->pixels.begin() + 4), (Bytes{254, 254, 254, 255}));
    EXPECT_EQ(Bytes(d.image->pixels.end() - 4, d.image->pixels.end()), (Bytes{254, 0, 0, 255}));
    delete d.image;
}

TEST(TgaReader, ReadsFilesAndIgnoresMissingOnesSilently)
{
    const std::string path = std::string(ZK_TEST_OUTPUT_DIR) + "/tga_reader_file.tga";
    // A file left by an earlier run would otherwise let the read succeed even if the write below
    // had produced nothing.
    std::remove(path.c_str());
    std::vector<uint8_t> pixels(4 * 4 * 3, 99);
    std::filesystem::create_directories(ZK_TEST_OUTPUT_DIR);
    ASSERT_EQ(tga_write_file(path.c_str(), 4, 4, 3, pixels.data(), false), 0);
    long w = 0, h = 0;
    int depth = 0;
    TgaImage* image = read_tga(path.c_str(), &w, &h, &depth);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(image->pixels, pixels);
    delete image;

    // A missing file gives null without a message, unlike a damaged one, so callers can probe for
    // optional textures.
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_tga((path + ".missing").c_str(), &w, &h, &depth), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
