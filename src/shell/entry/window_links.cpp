// The window as the game flow sees it: the taskbar flash, mouse look, key focus, the caption, and the
// game view's keyboard and back step while there are no menus.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include "match/game_links.h"
#include "shell/entry/entry_links.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/fps_caption.h"
#include "shell/platform/run_loop.h"

namespace {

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

}  // namespace

void fill_window_links(GameLinks& l)
{
    l.set_mouse_look = set_mouse_look;
    l.window_has_key_focus = app_has_input_focus;
    l.flash_window = flash_window;
    l.set_caption_version = set_caption_version;
    l.release_keyboard_to_game = game_view_on;
    // The menus are not part of the program yet: their back step from the game view ends the program.
    l.action_back = request_quit;
}
