// Synthetic SDL events through the event pump's dispatcher, with recording slots in the AppCallbacks record.
#include <SDL/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shell/base/program_options.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/pick_ray.h"
#include "shell/platform/run_loop.h"
#include "shell/platform/video_mode.h"
#include "shell/platform/video_requests.h"

namespace {

// One log for nearly all the recording slots. Tests compare it whole, so a wrong order or an
// unexpected call fails as well as a missing one.
std::vector<std::string> calls;
// What on_key answers; a nonzero value tells the dispatcher that the game has used the key.
int key_result = 0;
int gui_events = 0;
// What pov_open answers: 0 lets the capture start, anything else makes it fail.
int pov_open_result = 0;

// Logs key, character, modifiers and 1 for down or 0 for up. In the modifiers SDL's left Ctrl
// shows as 64 and right Ctrl as 128.
int on_key(int key, char16_t unicode, int modifiers, int down)
{
    calls.push_back("key " + std::to_string(key) + " " + std::to_string(unicode) + " " + std::to_string(modifiers) +
                    " " + std::to_string(down));
    return key_result;
}
// The type is SDL's event number: 5 for a press, 6 for a release.
void on_mouse_button(int type, int button, int x, int y)
{
    calls.push_back("button " + std::to_string(type) + " " + std::to_string(button) + " " + std::to_string(x) + " " +
                    std::to_string(y));
}
// The ray is kept as numbers, apart from the log, so that tests can compare it with a tolerance.
double last_near[3], last_far[3];
void on_click(int shift, int pressed, const double* near_point, const double* far_point, int x, int y)
{
    calls.push_back("click " + std::to_string(shift) + " " + std::to_string(pressed) + " " + std::to_string(x) + " " +
                    std::to_string(y));
    for (int i = 0; i < 3; ++i) {
        last_near[i] = near_point[i];
        last_far[i] = far_point[i];
    }
}
// Counted separately, because the GUI is given events whether or not another slot uses them.
void gui_push(const SDL_Event*) { ++gui_events; }
void mouse_moved(int x, int y) { calls.push_back("motion " + std::to_string(x) + " " + std::to_string(y)); }
void camera_default(int factor, int dx, int dy)
{
    calls.push_back("camera " + std::to_string(factor) + " " + std::to_string(dx) + " " + std::to_string(dy));
}
void echo(const char* text, int type) { calls.push_back("echo " + std::to_string(type) + " " + text); }
int pov_open(const char*) { return pov_open_result; }
void pov_close() { calls.push_back("pov close"); }

// Feeds hand-made events straight to dispatch_event, without SDL's queue. A fresh callback record
// is filled for each test, while the window, the options and the view are global and have to be
// put back by SetUp and TearDown.
struct EventPump : testing::Test {
    // One window for the whole suite: an X server may refuse connections while it resets after its
    // last client left.
    static void SetUpTestSuite()
    {
        // The final 0 keeps a driver already chosen in the environment. SDL reads these variables
        // while it starts, so they come before SDL_Init.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "x11", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        reset_options_to_defaults();
        // Has to follow the reset, which would restore the default, and precede the mode change,
        // which is when the setting can matter.
        option_table[OPT_ANTIALIASING].value = 0;
        set_video_mode(100, 100);
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override
    {
        // If SDL or the video mode failed, the suite setup ended quietly; here each test then
        // fails with SDL's message and its body is skipped.
        ASSERT_NE(SDL_GetVideoSurface(), nullptr) << SDL_GetError();
        reset_options_to_defaults();
        // Kept equal to the viewport height set below, since window rows count from the top and
        // the ray's from the bottom.
        option_table[OPT_HEIGHT].value = 100;
        calls.clear();
        gui_events = 0;
        key_result = 0;
        callbacks.gui_push_input = gui_push;
        callbacks.mouse_drag = mouse_moved;
        callbacks.camera_mouse = camera_default;
        callbacks.echo_message = echo;
        callbacks.pov_anim_open = pov_open;
        callbacks.pov_anim_close = pov_close;
        callbacks.key = on_key;
        callbacks.mouse_button = on_mouse_button;
        callbacks.click = on_click;
        // Identity matrices over a 100 x 100 viewport: the ray is the window position in -1..1.
        for (int i = 0; i < 16; ++i) stored_view.modelview[i] = stored_view.projection[i] = i % 5 == 0 ? 1 : 0;
        stored_view.viewport[0] = stored_view.viewport[1] = 0;
        stored_view.viewport[2] = stored_view.viewport[3] = 100;
        // Left over requests or mouse look from an earlier test would change how the next events
        // are handled.
        pending_size = {};
        mouse_look = 0;
        app_running = 1;
    }
    void TearDown() override
    {
        // The window is shared by the suite, so an input grab left by a test would last into the
        // next one.
        SDL_WM_GrabInput(SDL_GRAB_OFF);
        reset_options_to_defaults();
        pending_size = {};
    }
    void key(Uint8 type, SDLKey sym, int mod, Uint16 unicode = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = static_cast<SDLMod>(mod);
        e.key.keysym.unicode = unicode;
        dispatch_event(e, &callbacks);
    }
    void button(Uint8 type, Uint8 which, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        dispatch_event(e, &callbacks);
    }
    // Takes both the new position and the step from the old one; state is the mask of held
    // buttons, as SDL_BUTTON builds it.
    void motion(int x, int y, int dx, int dy, Uint8 state)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        e.motion.xrel = static_cast<Sint16>(dx);
        e.motion.yrel = static_cast<Sint16>(dy);
        e.motion.state = state;
        dispatch_event(e, &callbacks);
    }
    // The braces make slots that SetUp does not fill null; tests that need more of them add their
    // own.
    AppCallbacks callbacks{};
};

}  // namespace

TEST_F(EventPump, KeysReachCallbackAndGui)
{
    key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 'a');
    key(SDL_KEYUP, SDLK_a, KMOD_NONE, 'a');
    EXPECT_EQ(calls, (std::vector<std::string>{"key 97 97 0 1", "key 97 97 0 0"}));
    EXPECT_EQ(gui_events, 2);
}

TEST_F(EventPump, CtrlReturnReleaseSwitchesFullScreen)
{
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL);
    key(SDL_KEYUP, SDLK_RETURN, KMOD_LCTRL);
    // The press still reaches the callback; the release does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"key 13 0 64 1"}));
    // The option flips at once, but the new video mode is only requested through pending_size and
    // not yet set.
    EXPECT_EQ(option_table[OPT_FULLSCREEN].value, 1);
    EXPECT_EQ(pending_size.pending, 1);
    EXPECT_EQ(gui_events, 2);  // the GUI sees both, consumed or not
}

TEST_F(EventPump, CtrlF7TogglesCaptureUnlessConsumed)
{
    // First a failed open: the error is echoed and capture stays off. Then right Ctrl starts it
    // and left Ctrl stops it, with no frame written in between.
    pov_open_result = 1;
    key(SDL_KEYDOWN, SDLK_F7, KMOD_LCTRL);
    EXPECT_EQ(pov_capture.active, 0);
    pov_open_result = 0;
    key(SDL_KEYDOWN, SDLK_F7, KMOD_RCTRL);
    EXPECT_EQ(pov_capture.active, 1);
    key(SDL_KEYDOWN, SDLK_F7, KMOD_LCTRL);
    EXPECT_EQ(pov_capture.active, 0);
    key_result = 1;
    key(SDL_KEYDOWN, SDLK_F7, KMOD_LCTRL);  // consumed by the game: no capture
    EXPECT_EQ(pov_capture.active, 0);
    // Each key entry comes before its echo, so the game is asked first and can keep the key from
    // the capture.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "key 288 0 64 1", "echo 4 Unable to open raytrace/animation.pov", "key 288 0 128 1",
                         "echo 4 Saving frames to raytrace/animation.pov. Hit ctrl-F7 to stop.", "key 288 0 64 1",
                         "echo 4 Wrote 0 animation frames", "pov close", "key 288 0 64 1"}));
}

TEST_F(EventPump, LeftPressClicksWithRayThenButtonCallback)
{
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0);
    // The pick comes before the general button slot. Row 0 is the top of the window: counted from
    // the bottom it is 100 - 0 - 1 = 99, and 2 * 99 / 100 - 1 = 0.98.
    EXPECT_EQ(calls, (std::vector<std::string>{"click 0 1 0 0", "button 5 1 0 0"}));
    EXPECT_NEAR(last_near[0], -1.0, 1e-9);
    EXPECT_NEAR(last_near[1], 0.98, 1e-9);
    EXPECT_NEAR(last_near[2], -1.0, 1e-9);
    EXPECT_NEAR(last_far[2], 1.0, 1e-9);
}

TEST_F(EventPump, RightButtonMouseLookEndsOnWheelUpRelease)
{
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
    EXPECT_EQ(mouse_look, 1);
    // During mouse look the camera gets the step 3, -2 rather than the position 20, 20, and
    // neither a hover nor a drag is reported.
    motion(20, 20, 3, -2, SDL_BUTTON(3));
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP, 10, 10);
    EXPECT_EQ(mouse_look, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"button 5 3 10 10", "camera 1 3 -2", "button 6 4 10 10"}));
}

TEST_F(EventPump, MotionHoversOrGoesToScripts)
{
    // With no button held the motion becomes a click call with pressed 0, a hover. With the left
    // button held the position goes to the drag slot instead. Column 50 gives 2 * 50 / 100 - 1 =
    // 0.
    motion(50, 49, 1, 1, 0);
    motion(60, 61, 1, 1, SDL_BUTTON(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"click 0 0 50 49", "motion 60 61"}));
    EXPECT_NEAR(last_near[0], 0.0, 1e-9);
}

TEST_F(EventPump, QuitClearsRunning)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    dispatch_event(e, &callbacks);
    // SetUp set the flag to 1; quitting just clears it, and the GUI still sees the event.
    EXPECT_EQ(app_running, 0);
    EXPECT_EQ(gui_events, 1);
}

namespace {
int held_keys = 0;  // the camera's held keys, as its slots see them
void clear_held_keys() { held_keys = 0; }
// Stands in for the camera's tick: its answer is nonzero while keys are held, which is what
// update_camera_and_hover needs to decide on a hover pick.
int key_tick()
{
    if (held_keys != 0) calls.push_back("keys " + std::to_string(held_keys));
    return held_keys;
}
}  // namespace

TEST_F(EventPump, GameViewSwitchesClearCameraKeys)
{
    callbacks.clear_camera_keys = clear_held_keys;
    // The game view functions take no callback record, so this object makes the test's record the
    // current one for as long as it lives.
    const AppCallbacksInUse in_use(&callbacks);
    game_view_active = 1;
    held_keys = 5;
    game_view_off();
    EXPECT_EQ(game_view_active, 0);
    EXPECT_EQ(held_keys, 0);
    // A new value, so that a second clearing would show. Switching off when already off leaves the
    // 3 alone.
    held_keys = 3;
    game_view_off();  // already off: nothing
    EXPECT_EQ(held_keys, 3);
    game_view_on();
    EXPECT_EQ(game_view_active, 1);
    EXPECT_EQ(held_keys, 0);
}

namespace {
// Kept apart from on_click so that the log tells a hover after camera movement from one caused by
// the mouse.
void pick(int shift, int pressed, const double*, const double*, int, int)
{
    calls.push_back("pick " + std::to_string(shift) + " " + std::to_string(pressed));
}
int rebuilds = 0;
void count_rebuild() { ++rebuilds; }
}  // namespace

TEST_F(EventPump, CameraKeysAndHoverAfterEvents)
{
    callbacks.camera_key_tick = key_tick;
    callbacks.hover_pick = pick;
    const AppCallbacksInUse in_use(&callbacks);
    game_view_active = 1;
    // No key held (or keyframe playback with none, which the camera's tick keeps still): no hover pick.
    held_keys = 0;
    update_camera_and_hover();
    EXPECT_TRUE(calls.empty());
    // A held key moves the camera and keeps the hover under the mouse.
    held_keys = 4;
    update_camera_and_hover();
    // The camera moves first, so the pick is made from its new place.
    EXPECT_EQ(calls, (std::vector<std::string>{"keys 4", "pick 0 0"}));
    calls.clear();
    // A menu has the keyboard: the camera still moves, no hover pick.
    game_view_active = 0;
    update_camera_and_hover();
    EXPECT_EQ(calls, (std::vector<std::string>{"keys 4"}));
    game_view_active = 1;
    // SetUp does not reset this global, so the test leaves it at zero itself.
    held_keys = 0;
}

TEST_F(EventPump, RestoredWindowRebuildsOnlyWithNoreloadOff)
{
    // Hooks are global: cleared here so that just the counting one runs, and again at the end so
    // that it does not outlive the test.
    clear_graphics_hooks();
    ASSERT_EQ(register_graphics_hooks("count", nullptr, count_rebuild), 0);
    rebuilds = 0;
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 1;
    e.active.state = SDL_APPACTIVE;
    dispatch_event(e, &callbacks);  // noreload 1 by default
    EXPECT_EQ(rebuilds, 0);
    option_table[OPT_NORELOAD].value = 0;
    dispatch_event(e, &callbacks);
    EXPECT_EQ(rebuilds, 1);
    // Losing the window must not rebuild, so the count stays at the 1 reached when it came back.
    e.active.gain = 0;
    dispatch_event(e, &callbacks);
    EXPECT_EQ(rebuilds, 1);
    clear_graphics_hooks();
}
