// The game's side of the run loop: the match's callbacks in the AppCallbacks record. The links from
// the game flow and the match to the renderer, the window, the sounds, the replays and the settings
// are filled by their own files (entry_links.h).
#include "shell/entry/app_callbacks_fill.h"

#include <SDL/SDL.h>

#include "match/flow/game_callbacks.h"
#include "match/flow/game_install.h"
#include "match/flow/replay_control.h"
#include "match/game_links.h"
#include "match/match_host.h"
#include "match/turn/turn_commit.h"
#include "shell/entry/entry_links.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/shell_hooks.h"

namespace {

int key_callback(int key, char16_t unicode, int modifiers, int down)
{
    return on_app_key(key, static_cast<int>(unicode), modifiers, down);
}

void mouse_motion(int x, int y)
{
    on_mouse_motion(SDL_GetMouseState(nullptr, nullptr), x, y);
}

// The world exists already: the top-level objects build the game before the run loop starts.
void prepare()
{
    sound_links_at_prepare();
    prepare_client();
}

void frame_callback(int argument)
{
    push_demo_keys();
    render_before_frame();
    on_app_frame(argument);
}

}  // namespace

void fill_app_callbacks(AppCallbacks& callbacks)
{
    callbacks = AppCallbacks{};
    callbacks.start = on_app_start;
    callbacks.frame = frame_callback;
    callbacks.key = key_callback;
    callbacks.mouse_button = on_app_mouse_button;
    callbacks.click = on_app_click;

    MatchHost* host = match_host();
    fill_render_hosts(host);
    install_replay_host_slots();
    install_game_flow();
    fill_message_hosts(host);
    fill_settings_hooks();

    GameLinks& links = *game_links();
    fill_render_links(links);
    fill_message_links(links);
    fill_replay_links(links);
    fill_window_links(links);

    shell_hooks.prepare_client = prepare;
    shell_hooks.pick_under_ray = pick_under_ray;
    shell_hooks.on_mouse_motion = mouse_motion;
    fill_sound_hooks();
    fill_render_shell_hooks();
    shell_hooks.clear_taskbar_flash = clear_taskbar_flash;

    read_demo_keys();
}
