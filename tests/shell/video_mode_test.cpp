// The pure decisions of the window code: mode choice, render sizes, placement, cursors, key combos.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "shell/platform/cursors.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/video_mode.h"

// expected is an index into widths, or -1 when there is no mode to choose.
struct ModeCase {
    std::vector<int> widths;
    int window_width;
    int expected;
};

static void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.widths.size() << " modes, window " << c.window_width; }

class FullscreenMode : public testing::TestWithParam<ModeCase> {};

TEST_P(FullscreenMode, NarrowestAtLeastAsWide)
{
    std::vector<SDL_Rect> rects;
    for (int w : GetParam().widths) rects.push_back(SDL_Rect{0, 0, static_cast<Uint16>(w), 100});
    std::vector<const SDL_Rect*> list;
    // Pointers are taken only once rects is full, because a growing vector moves its elements.
    for (const SDL_Rect& r : rects) list.push_back(&r);
    // The list ends with a null pointer, as SDL's own does. With no widths it holds nothing else,
    // which is the -1 case.
    list.push_back(nullptr);
    EXPECT_EQ(choose_fullscreen_mode(list.data(), GetParam().window_width), GetParam().expected);
}

// For a window of 960 both 1024 and wider modes fit, and the narrowest of them is at index 2. A
// window of exactly 1024 gets the same mode.
INSTANTIATE_TEST_SUITE_P(Cases, FullscreenMode, testing::Values(
    ModeCase{{1920, 1280, 1024, 800, 640}, 960, 2},
    ModeCase{{1920, 1280, 1024, 800, 640}, 1024, 2},
    ModeCase{{1280, 1024, 800}, 2000, 0},  // every mode narrower: the first listed
    ModeCase{{1280, 1024, 1024, 800}, 900, 1},  // equal widths: the earlier listed (SDL lists widest first)
    ModeCase{{640}, 320, 0},
    ModeCase{{}, 320, -1}));

TEST(FullscreenMode, NullList)
{
    // No list at all gives the same answer as an empty one.
    EXPECT_EQ(choose_fullscreen_mode(nullptr, 100), -1);
}

TEST(RenderSize, PowersOfTwo)
{
    // Pairs of input and result. An exact power stays, and one more goes to the next: 1024 gives
    // 1024, 1025 gives 2048.
    const int cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {960, 1024}, {1024, 1024}, {1025, 2048}, {540, 1024}};
    for (const auto& c : cases) EXPECT_EQ(pow2_at_least(c[0]), c[1]) << c[0];
}

TEST(WindowPosition, NegativeEdgeMovesTo100)
{
    // Each row is x, y, the expected return value and the expected position. One negative edge
    // moves both: (10, -1) ends at (100, 100). Zero is not negative and stays.
    const int cases[][5] = {{-5, 10, 1, 100, 100}, {10, -1, 1, 100, 100}, {0, 0, 0, 0, 0}, {300, 200, 0, 300, 200}};
    for (const auto& c : cases) {
        // No row expects -9, so both outputs must be written even when the position is left alone.
        int x = -9, y = -9;
        EXPECT_EQ(corrected_window_position(c[0], c[1], &x, &y), c[2]);
        EXPECT_EQ(x, c[3]);
        EXPECT_EQ(y, c[4]);
    }
}

TEST(Cursors, PicturesToBits)
{
    for (int kind = 0; kind < 2; ++kind) {
        // 32 rows of 32 pixels at one bit each: four bytes a row, 128 in all.
        std::uint8_t data[128], mask[128];
        int hx = -1, hy = -1;
        ASSERT_EQ(cursor_bits(cursor_pictures[kind], data, mask, &hx, &hy), 0);
        EXPECT_EQ(hx, 0);
        EXPECT_EQ(hy, 0);
        // Row 0, column 0: black for cursor 0, white for cursor 1; column 1 transparent.
        EXPECT_EQ(mask[0] & 0xC0, 0x80);
        // Where the mask bit is set, a data bit of 1 draws black and 0 draws white. The highest
        // bit of a byte is the leftmost pixel.
        EXPECT_EQ(data[0] & 0x80, kind == 0 ? 0x80 : 0);
        // Row 4 of cursor 0 is "XX.XX": the middle one is white (mask only).
        const int row4 = 4 * 4;
        if (kind == 0) {
            // "XX.XX" is 11011 in the top bits, 0xD8; the mask covers all five pixels, 11111,
            // which is 0xF8.
            EXPECT_EQ(data[row4], 0xD8);
            EXPECT_EQ(mask[row4], 0xF8);
        } else {
            EXPECT_EQ(data[row4], 0x70);  // ".XXX."
            EXPECT_EQ(mask[row4], 0xF8);
        }
        // Rows 19 to 31 are blank.
        for (int i = 19 * 4; i < 128; ++i) EXPECT_EQ(mask[i], 0) << i;
    }
    // A copy of the first picture's rows, so that single rows can be replaced. The entry after the
    // picture rows holds the hot spot.
    const char* bad[kCursorRows];
    for (int i = 0; i < kCursorSize; ++i) bad[i] = cursor_pictures[0][i];
    bad[kCursorSize] = "no hot spot";
    std::uint8_t data[128], mask[128];
    int hx, hy;
    EXPECT_EQ(cursor_bits(bad, data, mask, &hx, &hy), 1);
    // A row of the wrong length on top of the unreadable hot spot: the answer is still 1.
    bad[3] = "short";
    EXPECT_EQ(cursor_bits(bad, data, mask, &hx, &hy), 1);
}

TEST(FullscreenKey, ExactModifierSets)
{
    EXPECT_EQ(is_fullscreen_key_release(SDLK_RETURN, KMOD_LCTRL), 1);
    EXPECT_EQ(is_fullscreen_key_release(SDLK_RETURN, KMOD_RCTRL), 1);
    // Num Lock makes no difference to Return, but the keypad's Enter counts only while it is on.
    // An added Shift rules the combination out.
    EXPECT_EQ(is_fullscreen_key_release(SDLK_RETURN, KMOD_LCTRL | KMOD_NUM), 1);
    EXPECT_EQ(is_fullscreen_key_release(SDLK_KP_ENTER, KMOD_LCTRL | KMOD_NUM), 1);
    EXPECT_EQ(is_fullscreen_key_release(SDLK_KP_ENTER, KMOD_LCTRL), 0);
    EXPECT_EQ(is_fullscreen_key_release(SDLK_RETURN, KMOD_LCTRL | KMOD_LSHIFT), 0);
    EXPECT_EQ(is_fullscreen_key_release(SDLK_RETURN, KMOD_NONE), 0);
    EXPECT_EQ(is_fullscreen_key_release(SDLK_a, KMOD_LCTRL), 0);
}

#include "shell/base/program_options.h"
#include "shell/platform/app_callbacks.h"

namespace {
// Plays the renderer's own flag, which the shell reaches only through the two callbacks below.
int path_flag = 0;
int read_path_flag() { return path_flag; }
void write_path_flag(int on) { path_flag = on; }
}  // namespace

TEST(OptionFlips, ShadersFlipTheRendererFlagToo)
{
    reset_options_to_defaults();
    EXPECT_EQ(is_shader_path_active(), 0);  // no renderer: never active
    toggle_shaders();
    EXPECT_EQ(option_table[OPT_SHADERS].value, 1);
    AppCallbacks renderer{};
    renderer.shader_path_active = read_path_flag;
    renderer.set_shader_path_active = write_path_flag;
    // Named, so that it lives to the end of the test; renderer is declared before it and therefore
    // outlives it.
    const AppCallbacksInUse in_use(&renderer);
    // The option and the renderer's flag are each flipped, not copied from one to the other. The
    // option goes from 1 to 0 while the flag goes from 0 to 1, and the next call turns both round
    // again.
    toggle_shaders();
    EXPECT_EQ(option_table[OPT_SHADERS].value, 0);
    EXPECT_EQ(is_shader_path_active(), 1);
    toggle_shaders();
    EXPECT_EQ(is_shader_path_active(), 0);
    toggle_noreload();
    EXPECT_EQ(option_table[OPT_NORELOAD].value, 0);
    toggle_fluid();
    toggle_reflection();
    toggle_softshadow();
    toggle_ambientocclusion();
    toggle_bumpmapping();
    // One toggle from the defaults leaves each of these at 0, so they start switched on.
    for (int row : {OPT_FLUID, OPT_REFLECTION, OPT_SOFTSHADOW, OPT_AMBIENTOCCLUSION, OPT_BUMPMAPPING})
        EXPECT_EQ(option_table[row].value, 0);
    // The option table is shared by the whole process, so later tests need the defaults back.
    reset_options_to_defaults();
}
