// The scripts' answers: the match's event, key, mouse and pick hooks and its script runs, the renderer's
// drawing and camera hooks, the chat's console hook and the console's script commands, the script
// texture slots around every video-mode change, and the console line runner the script host is given.
#include "gui/console/console_dispatch.h"
#include "gui/gui_host.h"
#include "match/host.h"
#include "render/host.h"
#include "script/script_host.h"
#include "script/texture_slots.h"
#include "shell/entry/slots.h"
#include "shell/platform/graphics_hooks.h"

namespace {

// Every hook caller goes through the program's host; before it is made (and after it is gone)
// nothing fires and every answer is 0.
ScriptHost* host() { return get_script_host(); }

struct EventHook {
    int event;  // HookEvent
    void (*fire)(ScriptHost& host, int argument);
};

constexpr EventHook kEventHooks[] = {
    {HOOK_NEW_GAME, [](ScriptHost& h, int) { h.call_hook_new_game(); }},
    {HOOK_NEW_MP_GAME, [](ScriptHost& h, int) { h.call_hook_new_mp_game(); }},
    {HOOK_ENTER_FRAME, [](ScriptHost& h, int) { h.call_hook_enter_frame(); }},
    {HOOK_END_GAME, [](ScriptHost& h, int result) { h.call_hook_end_game(result); }},
    {HOOK_LEAVE_GAME, [](ScriptHost& h, int) { h.call_hook_leave_game(); }},
    {HOOK_ENTER_FREEZE, [](ScriptHost& h, int) { h.call_hook_enter_freeze(); }},
    {HOOK_EXIT_FREEZE, [](ScriptHost& h, int) { h.call_hook_exit_freeze(); }},
    {HOOK_PLAY, [](ScriptHost& h, int) { h.call_hook_play(); }},
};

int event_hook(int event, int a, int)
{
    ScriptHost* h = host();
    if (h == nullptr) return 0;
    for (const EventHook& row : kEventHooks) {
        if (row.event == event) {
            row.fire(*h, a);
            break;
        }
    }
    return 0;
}

int key_hook(int down, int key)
{
    ScriptHost* h = host();
    return h ? h->call_hook_key(key, down) : 0;
}

// kind 0 press, 1 release, 2 pointer move.
int mouse_hook(int kind, int button, int x, int y)
{
    ScriptHost* h = host();
    if (h == nullptr) return 0;
    if (kind == 2) return h->call_hook_mouse_move(x, y);
    return h->call_hook_mouse_button(button, kind == 0 ? 1 : 0, x, y);
}

// kind 0 a fighter, 1 a body part, 2 a joint.
int select_hook(int kind, int player, int index)
{
    ScriptHost* h = host();
    if (h == nullptr) return 0;
    if (kind == 0) h->call_hook_player_select(player);
    else if (kind == 1) h->call_hook_body_select(player, index);
    else if (kind == 2) h->call_hook_joint_select(player, index);
    return 0;
}

int player_pickable(int player)
{
    ScriptHost* h = host();
    return h ? h->player_pickable(player) : 1;
}

int run_script(const char* name)
{
    ScriptHost* h = host();
    return h && name ? h->run_script(name) : 1;
}

void draw3d()
{
    if (ScriptHost* h = host()) h->call_hook_draw3d();
}

void draw2d()
{
    if (ScriptHost* h = host()) h->call_hook_draw2d();
}

int script_camera()
{
    ScriptHost* h = host();
    return h ? h->call_hook_camera() : 0;
}

int console_hook(const char* text, int type)
{
    ScriptHost* h = host();
    return h ? h->call_hook_console(text, type) : 0;
}

// /loadscript: the match being replaced hears leave_game first.
int load_script(const char* command, int restricted)
{
    ScriptHost* h = host();
    if (h == nullptr || command == nullptr) return 1;
    h->call_hook_leave_game();
    return h->run_script(command, restricted != 0);
}

void remove_hooks(const char* name)
{
    if (ScriptHost* h = host()) h->call_remove_hooks(name);
}

// The script textures live in the GL context: released before a video-mode change, loaded again after.
void free_script_textures()
{
    if (TextureSlots* slots = get_script_textures()) slots->free_all();
}

void reload_script_textures()
{
    if (TextureSlots* slots = get_script_textures()) slots->reload_all();
}

// ANNOUNCE from a game server: the scripts' announce_callback, run protected (a missing or failing function
// is reported and the line is done).
void announce(int value, const char* text)
{
    if (ScriptHost* h = host()) h->call_announce_callback(value, text);
}

}  // namespace

int run_script_console_line(const char* utf8_line, ScriptCmdOrigin origin)
{
    const ConsoleOrigin console_origin = origin == ScriptCmdOrigin::server ? ConsoleOrigin::server : ConsoleOrigin::script;
    return run_console_command_utf8(utf8_line, console_origin);
}

void fill_script_slots(const Hosts& hosts)
{
    MatchHost& m = *hosts.match;
    m.call_hook = event_hook;
    m.key_hook = key_hook;
    m.mouse_hook = mouse_hook;
    m.select_hook = select_hook;
    m.player_pickable = player_pickable;
    m.run_script = run_script;
    m.announce_callback = announce;

    RenderHost& r = *hosts.render;
    r.draw3d = draw3d;
    r.draw2d = draw2d;
    r.script_camera = script_camera;

    GuiHost& g = *gui_host();
    g.console_hook = console_hook;
    g.load_script = load_script;
    g.remove_hooks = remove_hooks;
}

void register_script_graphics()
{
    register_graphics_hooks("script textures", free_script_textures, reload_script_textures);
}
