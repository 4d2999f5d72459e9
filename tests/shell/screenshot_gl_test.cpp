// The screenshot read back from a real GL frame buffer (Mesa under Xvfb): four coloured quadrants
// drawn with scissored clears come out upright and unskewed in the BMP and the PPM.
#include "shell/platform/screenshot_write.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 67 wide: 201 bytes a row, so any row padding in the read-back would skew the picture.
constexpr int kWidth = 67;
constexpr int kHeight = 40;

struct Rgb {
    int r, g, b;
};

// Quadrant colours as seen on screen (top-left, top-right, bottom-left, bottom-right).
constexpr Rgb kTopLeft{255, 0, 0}, kTopRight{0, 255, 0}, kBottomLeft{0, 0, 255}, kBottomRight{255, 255, 0};

void clear_rect(int x, int y, int w, int h, Rgb c)
{
    glScissor(x, y, w, h);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgb expected_at(int x, int y_from_top)
{
    const bool left = x < kWidth / 2;
    const bool top = y_from_top < kHeight / 2;
    return top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
}

}  // namespace

TEST(ScreenshotGl, WindowPictureIsUpright)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A display server started just before the tests may need a moment to accept clients.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 20) SDL_Delay(200);
    ASSERT_LT(tries, 20) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Surface* screen = SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    clear_rect(0, kHeight / 2, kWidth / 2, kHeight - kHeight / 2, kTopLeft);
    clear_rect(kWidth / 2, kHeight / 2, kWidth - kWidth / 2, kHeight - kHeight / 2, kTopRight);
    clear_rect(0, 0, kWidth / 2, kHeight / 2, kBottomLeft);
    clear_rect(kWidth / 2, 0, kWidth - kWidth / 2, kHeight / 2, kBottomRight);
    glDisable(GL_SCISSOR_TEST);
    glFinish();

    const fs::path dir = fs::path(ZK_TEST_OUTPUT_DIR) / "screenshot";
    fs::create_directories(dir);
    const fs::path bmp = dir / "gl_window.bmp";
    const fs::path ppm = dir / "gl_window.ppm";
    ASSERT_EQ(save_frame_image(bmp.c_str(), 0), 0);
    ASSERT_EQ(save_frame_image(ppm.c_str(), 1), 0);

    SDL_Surface* loaded = SDL_LoadBMP(bmp.c_str());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->w, kWidth);
    ASSERT_EQ(loaded->h, kHeight);
    ASSERT_EQ(loaded->format->BytesPerPixel, 3);
    std::ifstream in(ppm, std::ios::binary);
    std::vector<unsigned char> ppm_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = "P6\n67 40\n255\n";
    ASSERT_EQ(ppm_bytes.size(), header.size() + kWidth * kHeight * 3u);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb want = expected_at(x, y);
            const unsigned char* bp = static_cast<unsigned char*>(loaded->pixels) + y * loaded->pitch + x * 3;
            Uint8 r, g, b;
            SDL_GetRGB(bp[0] | (bp[1] << 8) | (bp[2] << 16), loaded->format, &r, &g, &b);
            const unsigned char* pp = ppm_bytes.data() + header.size() + (y * kWidth + x) * 3;
            if (r != want.r || g != want.g || b != want.b) ++wrong;
            if (pp[0] != want.r || pp[1] != want.g || pp[2] != want.b) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(loaded);
    // No SDL_Quit: unloading the GL driver would hide its own leftovers from the leak suppressions.
}
