// A window asked for with its top-left corner off the screen ends at (100, 100).
#include <gtest/gtest.h>  // before X11, whose None and Bool macros break it

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdlib>

#include "shell/base/program_options.h"
#include "shell/platform/video_mode.h"

// Translates the window's own (0, 0) into root window coordinates, which gives its place on the
// screen. False means the answer could not be had and x and y are not to be used.
static bool window_origin(int* x, int* y)
{
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL's X11 connection may be in use elsewhere, so Xlib calls on it belong between the lock
    // and unlock functions.
    info.info.x11.lock_func();
    Window child;
    const bool ok = XTranslateCoordinates(info.info.x11.display, info.info.x11.wmwindow,
                                          DefaultRootWindow(info.info.x11.display), 0, 0, x, y, &child);
    info.info.x11.unlock_func();
    return ok;
}

TEST(WindowPosition, OffScreenWindowMovesTo100)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // Replaces any value already set, while the driver above is kept if one was chosen. Both must
    // be in place before SDL opens the window.
    setenv("SDL_VIDEO_WINDOW_POS", "-40,-30", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    reset_options_to_defaults();
    option_table[OPT_ANTIALIASING].value = 0;
    set_video_mode(120, 90);
    int x = -1, y = -1;
    // Up to 50 looks 10 ms apart, about half a second.
    for (int i = 0; i < 50; ++i) {  // the move reaches the server asynchronously
        SDL_PumpEvents();
        if (window_origin(&x, &y) && x == 100 && y == 100) break;
        SDL_Delay(10);
    }
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(option_table[OPT_WIDTH].value, 120);
    EXPECT_EQ(option_table[OPT_HEIGHT].value, 90);
    unsetenv("SDL_VIDEO_WINDOW_POS");
    SDL_Quit();
    reset_options_to_defaults();
}
