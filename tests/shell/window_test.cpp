// The run loop in a real window (under Xvfb with Mesa's software GL): cleared frames read back,
// video-mode changes that rebuild the graphics, full screen and back, and a clean quit.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shell/base/program_options.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/run_loop.h"
#include "shell/platform/video_mode.h"
#include "shell/platform/video_requests.h"

namespace {

struct Pixel {
    int r, g, b;
};

Pixel read_pixel(int x, int y)
{
    // Starts as black, so a read that fails cannot pass for the expected 255.
    unsigned char rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame is drawn into the back buffer. The front one is what the screen shows, and other
    // windows may cover it.
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// The window's close, read by the events of the next pass.
void push_quit()
{
    // SDL_PushEvent copies the event into the queue, so a local one will do.
    SDL_Event quit;
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// What the callbacks saw, checked after the loop returned.
struct Run {
    int starts = 0;
    int frames = 0;
    int passes = 0;
    int releases = 0;
    int rebuilds = 0;
    int stops = 0;
    // The counters tell how often each callback ran; the log keeps their order across callbacks,
    // which counters cannot show.
    std::vector<std::string> log;
    Pixel red{}, green{}, corner{};
    int width_after_resize = 0, height_after_resize = 0, surface_width = 0;
    int viewport_after_resize[4] = {};
    int fullscreen_width = 0, fullscreen_flag = 0, saved_while_full = 0;
    int width_back = 0, height_back = 0, saved_after = 0;
    // Copies of the counters from pass 3, just after the request, and from pass 4, once the new
    // mode is in place.
    int releases_at_resize = 0, rebuilds_at_resize = 0;
} run;

void release_graphics()
{
    ++run.releases;
    run.log.push_back("release graphics");
}
void rebuild_graphics()
{
    ++run.rebuilds;
    run.log.push_back("rebuild graphics");
}
// -1 means no action is open. gui_pass sets 7 before the resize, so that the rebuild meets an open
// action and has to bring it back.
int open_action = -1;
int current_action()
{
    run.log.push_back("current action");
    return open_action;
}
void back_to_game() { run.log.push_back("back to game"); }
void run_action(int action) { run.log.push_back("run action " + std::to_string(action)); }
void show_hud() { run.log.push_back("show hud"); }
void chat_reset_layout() { run.log.push_back("chat layout"); }
void create_gui() { run.log.push_back("create gui"); }
void delete_gui() { run.log.push_back("delete gui"); }
void load_settings() { run.log.push_back("load settings"); }
void save_settings() { run.log.push_back("save settings"); }
void prepare_client() { run.log.push_back("prepare client"); }

void on_start()
{
    ++run.starts;
    run.log.push_back("start");
}
void on_stop()
{
    ++run.stops;
    run.log.push_back("stop");
}

// The script of the first test: each pass number is a step. A change asked for in one pass is
// carried out before the next pass begins, so its effects are read one case further down. The
// marker strings in the log separate what each step caused. Passes 1, 2 and 8 only count.
void gui_pass()
{
    ++run.passes;
    switch (run.passes) {
    case 3:
        // The middle of the 320x240 window.
        run.red = read_pixel(160, 120);
        request_resize(400, 300);
        open_action = 7;
        run.log.push_back("resize");
        // Still 0 at this point: request_resize only notes the wish, and the graphics are released
        // later, outside this callback.
        run.releases_at_resize = run.releases;
        break;
    case 4:
        run.width_after_resize = option_table[OPT_WIDTH].value;
        run.height_after_resize = option_table[OPT_HEIGHT].value;
        run.surface_width = video_surface != nullptr ? video_surface->w : 0;
        // Queried by itself because glClear ignores the viewport: the pixels would be green even
        // if it had kept the old size.
        glGetIntegerv(GL_VIEWPORT, run.viewport_after_resize);
        run.green = read_pixel(200, 150);
        // The last pixel of a 400x300 window, outside the old 320x240 area.
        run.corner = read_pixel(399, 299);
        run.rebuilds_at_resize = run.rebuilds;
        // With the action closed again, the rebuilds from here on show the HUD instead.
        open_action = -1;
        run.log.push_back("full screen");
        toggle_fullscreen();
        break;
    case 5:
        run.fullscreen_flag = (video_surface->flags & SDL_FULLSCREEN) != 0;
        run.fullscreen_width = option_table[OPT_WIDTH].value;
        run.saved_while_full = saved_window_size.saved;
        // A second reset while full screen (as a restored window gives) keeps the windowed size.
        request_resize(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value);
        run.log.push_back("again");
        break;
    case 6:
        run.log.push_back("window");
        toggle_fullscreen();
        break;
    case 7:
        run.width_back = option_table[OPT_WIDTH].value;
        run.height_back = option_table[OPT_HEIGHT].value;
        // Back in a window the remembered size has been used up, so the flag is expected at 0.
        run.saved_after = saved_window_size.saved;
        push_quit();
        run.log.push_back("quit");
        break;
    default:
        break;
    }
}

void on_frame(int)
{
    // run.passes counts the gui passes begun so far, so the colour changes once pass 3 has asked
    // for the resize.
    ++run.frames;
    // Red before the mode change, green after it.
    if (run.passes < 3) {
        glClearColor(1, 0, 0, 1);
    } else {
        glClearColor(0, 1, 0, 1);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

// Each test opens its own window from the default options and leaves no graphics hooks behind.
class Window : public testing::Test {
protected:
    void SetUp() override
    {
        // An audio or video driver already chosen in the environment is kept. The dummy driver
        // lets the test run without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "x11", 0);
        reset_options_to_defaults();
        clear_graphics_hooks();
    }
    void TearDown() override
    {
        // The hooks are held outside the fixture, so without this the next test's loop would call
        // the ones registered here.
        clear_graphics_hooks();
        reset_options_to_defaults();
    }
};

TEST_F(Window, LoopClearsChangesModeAndQuits)
{
    // Set after SetUp's reset and before run_application, which opens its window from these
    // options.
    option_table[OPT_WIDTH].value = 320;
    option_table[OPT_HEIGHT].value = 240;
    option_table[OPT_FRAMERATE].value = 60;
    option_table[OPT_FIXEDFRAMERATE].value = 0;
    // Registered before the loop starts, so the first building of the graphics also goes through
    // the hook and into the log.
    ASSERT_EQ(register_graphics_hooks("test graphics", release_graphics, rebuild_graphics), 0);
    AppCallbacks callbacks{};
    callbacks.gui_logic_and_draw = gui_pass;
    callbacks.current_action = current_action;
    callbacks.back_to_game = back_to_game;
    callbacks.run_action = run_action;
    callbacks.show_hud = show_hud;
    callbacks.chat_reset_layout = chat_reset_layout;
    callbacks.create_gui_manager = create_gui;
    callbacks.delete_gui_manager = delete_gui;
    callbacks.load_settings = load_settings;
    callbacks.save_settings = save_settings;
    callbacks.prepare_client = prepare_client;
    callbacks.start = on_start;
    callbacks.frame = on_frame;
    callbacks.stop = on_stop;
    // The loop runs while this is set; the quit event brings it back to 0.
    app_running = 1;
    testing::internal::CaptureStderr();
    run_application(&callbacks);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(app_running, 0);
    EXPECT_EQ(run.starts, 1);
    EXPECT_EQ(run.stops, 1);
    // The quit pushed in pass 7 is read by the events of pass 8, which still ends its frame.
    EXPECT_EQ(run.passes, 8);
    EXPECT_EQ(run.frames, 8);  // frame rate 60: once per pass
    EXPECT_EQ(option_table[OPT_CHATCACHE].value, 3);
    EXPECT_EQ(run.red.r, 255);
    EXPECT_EQ(run.red.g, 0);
    EXPECT_EQ(run.red.b, 0);
    EXPECT_EQ(run.width_after_resize, 400);
    EXPECT_EQ(run.height_after_resize, 300);
    EXPECT_EQ(run.surface_width, 400);
    EXPECT_EQ(run.viewport_after_resize[2], 400);
    EXPECT_EQ(run.viewport_after_resize[3], 300);
    EXPECT_EQ(run.green.g, 255);
    EXPECT_EQ(run.green.r, 0);
    EXPECT_EQ(run.corner.g, 255);
    // Built once at start, then released and rebuilt around the mode change, released at the end.
    EXPECT_EQ(run.releases_at_resize, 0);
    EXPECT_EQ(run.rebuilds_at_resize, 2);
    // Start, resize, full screen, the repeated request and the return to a window make five. Four
    // releases come before the mode changes and the fifth at the end, so each build has its
    // release.
    EXPECT_EQ(run.rebuilds, 5);
    EXPECT_EQ(run.releases, 5);
    EXPECT_EQ(run.fullscreen_flag, 1);
    EXPECT_EQ(run.saved_while_full, 1);
    // The screen's mode list decides the exact width, so only the lower bound is fixed: at least
    // the 400 of the window.
    EXPECT_GE(run.fullscreen_width, 400);
    EXPECT_EQ(run.width_back, 400);
    EXPECT_EQ(run.height_back, 300);
    EXPECT_EQ(run.saved_after, 0);
    // The open action is left before the graphics go and is run again once the new gui exists. The
    // chat layout comes last.
    const std::vector<std::string> rebuild_with_action = {
        "current action", "back to game", "release graphics", "rebuild graphics", "delete gui", "create gui",
        "run action 7", "chat layout"};
    const std::vector<std::string> rebuild_to_hud = {
        "current action", "release graphics", "rebuild graphics", "delete gui", "create gui", "show hud",
        "chat layout"};
    // Settings are loaded before anything is built, and the start callback comes only after
    // graphics, gui and client are ready.
    std::vector<std::string> expected = {"load settings", "rebuild graphics", "create gui", "prepare client",
                                         "start", "resize"};
    expected.insert(expected.end(), rebuild_with_action.begin(), rebuild_with_action.end());
    expected.push_back("full screen");
    expected.insert(expected.end(), rebuild_to_hud.begin(), rebuild_to_hud.end());
    expected.push_back("again");
    expected.insert(expected.end(), rebuild_to_hud.begin(), rebuild_to_hud.end());
    expected.push_back("window");
    expected.insert(expected.end(), rebuild_to_hud.begin(), rebuild_to_hud.end());
    // At the end the settings are saved before the stop callback, and the graphics are released
    // before the gui is deleted.
    for (const char* tail : {"quit", "save settings", "stop", "release graphics", "delete gui"}) expected.push_back(tail);
    EXPECT_EQ(run.log, expected);
    // Antialiasing is on by default; a driver without multisampling still gets its window.
    if (err.find("Unable to create OpenGL FSAA screen") != std::string::npos) {
        EXPECT_NE(err.find("Trying without FSAA instead\n"), std::string::npos);
    }
    // The text of the failed multisampling attempt has "FSAA" in the middle, so this search does
    // not match it; only the failure of the plain window does.
    EXPECT_EQ(err.find("Unable to create OpenGL screen"), std::string::npos);
}

namespace {
int passes_at_30 = 0, frames_at_30 = 0;
void count_pass_30()
{
    // Pushed in pass 5 and read in pass 6, which still completes, hence six passes in the test
    // below.
    if (++passes_at_30 == 5) push_quit();
}
void count_frame_30(int) { ++frames_at_30; }
}  // namespace

TEST_F(Window, FrameRate30RunsFrameTwicePerPass)
{
    option_table[OPT_WIDTH].value = 160;
    option_table[OPT_HEIGHT].value = 120;
    option_table[OPT_ANTIALIASING].value = 0;
    // The callbacks not set here are null, and the loop must run without them.
    AppCallbacks callbacks{};
    callbacks.gui_logic_and_draw = count_pass_30;
    callbacks.frame = count_frame_30;
    app_running = 1;
    run_application(&callbacks);
    EXPECT_EQ(passes_at_30, 6);
    // The frame rate is left at its default here: two frames in each of the six passes.
    EXPECT_EQ(frames_at_30, 12);
}
