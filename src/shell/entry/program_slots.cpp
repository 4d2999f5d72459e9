// The program's answers to the match: the clock, the window (focus, the taskbar flash, mouse look, the
// caption), screenshots and the video toggles of the setup. All of it lives in the shell's platform layer.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstring>

#include "match/host.h"
#include "shell/entry/slots.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/fps_caption.h"
#include "shell/platform/run_loop.h"
#include "shell/platform/screenshot_take.h"
#include "shell/platform/video_mode.h"

namespace {

int clock_ms()
{
    return static_cast<int>(SDL_GetTicks());
}

// The taskbar flash: the window manager's urgency hint on the game window. libX11 is looked up when
// first needed, so the program does not link it and runs on without it.
void flash_window()
{
    using GetHints = XWMHints* (*)(Display*, Window);
    using AllocHints = XWMHints* (*)();
    using SetHints = int (*)(Display*, Window, XWMHints*);
    using Free = int (*)(void*);
    using Flush = int (*)(Display*);
    static void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
    auto get_hints = reinterpret_cast<GetHints>(dlsym(x11, "XGetWMHints"));
    auto alloc_hints = reinterpret_cast<AllocHints>(dlsym(x11, "XAllocWMHints"));
    auto set_hints = reinterpret_cast<SetHints>(dlsym(x11, "XSetWMHints"));
    auto free_x = reinterpret_cast<Free>(dlsym(x11, "XFree"));
    auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
    if (get_hints == nullptr || alloc_hints == nullptr || set_hints == nullptr || free_x == nullptr) return;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.wmwindow;
    info.info.x11.lock_func();
    XWMHints* hints = get_hints(display, window);
    if (hints == nullptr) hints = alloc_hints();
    if (hints != nullptr) {
        hints->flags |= XUrgencyHint;
        set_hints(display, window, hints);
        free_x(hints);
        if (flush != nullptr) flush(display);
    }
    info.info.x11.unlock_func();
}

void set_mouse_look(int on)
{
    mouse_look = on;
    if (on) grab_input(); else release_input();
}

void screenshot()
{
    take_screenshot();
}

// The setup's video rows: the option's toggle of the platform, by the option's name.
struct VideoToggle {
    const char* option;
    void (*toggle)();
};
constexpr VideoToggle video_toggles[] = {
    {"shaders", toggle_shaders},     {"fluid", toggle_fluid},
    {"reflection", toggle_reflection}, {"softshadow", toggle_softshadow},
    {"ambientocclusion", toggle_ambientocclusion}, {"bumpmapping", toggle_bumpmapping},
    {"noreload", toggle_noreload},
};

void toggle_video_option(const char* option)
{
    for (const VideoToggle& row : video_toggles) {
        if (std::strcmp(row.option, option) != 0) continue;
        row.toggle();
        return;
    }
}

}  // namespace

void fill_program_slots(const Hosts& hosts)
{
    MatchHost& m = *hosts.match;
    m.clock_ms = clock_ms;
    m.window_has_mouse_focus = app_has_mouse_focus;
    m.window_has_key_focus = app_has_input_focus;
    m.flash_window = flash_window;
    m.set_mouse_look = set_mouse_look;
    m.take_screenshot = screenshot;
    m.set_caption_version = set_caption_version;
    m.release_keyboard_to_game = game_view_on;
    m.toggle_video_option = toggle_video_option;
}
