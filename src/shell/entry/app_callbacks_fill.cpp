// The game's side of the run loop: the match's callbacks in the AppCallbacks record, and the links
// from the game flow and the match to the renderer, the sounds, the replays and the settings.
// Sections: the callbacks; settings; chat lines; demo keys (tests); renderer and camera; replays;
// filling the game links, the match, replay and setup hosts, and the shell hooks.
#include "shell/entry/app_callbacks_fill.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "match/game_callbacks.h"
#include "match/game_install.h"
#include "match/game_links.h"
#include "match/keymap.h"
#include "match/match_host.h"
#include "match/match_rules.h"
#include "match/new_match.h"
#include "match/players.h"
#include "match/replay_control.h"
#include "match/replay_file.h"
#include "match/replay_host.h"
#include "match/setup_file.h"
#include "match/setup_settings.h"
#include "match/setup_values.h"
#include "match/turn_commit.h"
#include "match/world_build.h"
#include "shell/app_callbacks.h"
#include "shell/command_line.h"
#include "shell/cursors.h"
#include "shell/event_pump.h"
#include "shell/fps_caption.h"
#include "shell/graphics_hooks.h"
#include "shell/pick_ray.h"
#include "shell/program_options.h"
#include "shell/run_loop.h"
#include "shell/screenshot_take.h"
#include "shell/shell_hooks.h"
#include "shell/sound_log.h"
#include "shell/sound_play.h"
#include "shell/video_mode.h"

// The renderer's scene frame draws the match. Building with ZK_NO_RENDER_SCENE leaves it out: the run
// loop then shows a cleared window and the match still plays, sounds and takes its keys.
#ifndef ZK_NO_RENDER_SCENE
#define ZK_RENDER_SCENE 1
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "render/markers.h"
#include "render/shapes.h"
#include "render/scene_frame.h"
#include "render/scene_host.h"
#include "render/world_look.h"
#else
#include <GL/gl.h>
#endif

namespace {

// --- the callbacks

int key_callback(int key, char16_t unicode, int modifiers, int down)
{
    return on_app_key(key, static_cast<int>(unicode), modifiers, down);
}

void mouse_motion(int x, int y)
{
    on_mouse_motion(SDL_GetMouseState(nullptr, nullptr), x, y);
}

void prepare()
{
    // The run loop opened (or failed to open) the audio device before this.
    if (audio_open_failed) sound_mark_audio_failed();
    // The simulation's one-time start: history store, default definitions, the default world.
    if (!world_exists()) init_game();
    prepare_client();
}

// The settings: "default.cfg" read into the key table once (until the top-level objects make the setup
// object themselves), then applied; written back when the loop ends.
void settings_at_start()
{
    if (setup_config == nullptr) {
        static SetupConfig config("default.cfg");
    }
    load_settings();
}

void settings_at_exit()
{
    save_settings_on_exit();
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

// --- chat lines: the chat panel is not part of the program yet, so they go to the standard output

void print_line(const char* text, int)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void print_echo(int type, const char* text)
{
    print_line(text, type);
}

// ZK_DEMO_KEYS="frame:key,...": key taps pushed into the event queue at those frame callbacks, so a
// test can play the real program (keys: space, f8, b, g, c, x, z, p, escape; "quit" closes the window).
struct DemoKey {
    int frame;
    int key;  // -1: quit
};
constexpr int kMaxDemoKeys = 256;
DemoKey demo_keys[kMaxDemoKeys];
int demo_key_count = 0;
int demo_next = 0;
int demo_frame = 0;

struct DemoKeyName {
    const char* name;
    int key;
};
constexpr DemoKeyName demo_key_names[] = {
    {"space", SDLK_SPACE}, {"f8", SDLK_F8}, {"b", SDLK_b}, {"g", SDLK_g}, {"c", SDLK_c},
    {"x", SDLK_x},         {"z", SDLK_z},   {"p", SDLK_p}, {"escape", SDLK_ESCAPE}, {"quit", -1},
};

void read_demo_keys()
{
    const char* text = std::getenv("ZK_DEMO_KEYS");
    if (text == nullptr) return;
    while (*text != '\0' && demo_key_count < kMaxDemoKeys) {
        int frame = 0;
        char name[16] = "";
        int used = 0;
        if (std::sscanf(text, "%9d:%15[a-z0-9]%n", &frame, name, &used) != 2) {
            std::fprintf(stderr, "read_demo_keys: cannot read \"%s\"\n", text);
            return;
        }
        text += used;
        for (const DemoKeyName& row : demo_key_names) {
            if (std::strcmp(row.name, name) == 0) demo_keys[demo_key_count++] = DemoKey{frame, row.key};
        }
        if (*text == ',') ++text;
    }
}

void push_demo_keys()
{
    ++demo_frame;
    while (demo_next < demo_key_count && demo_keys[demo_next].frame <= demo_frame) {
        const int key = demo_keys[demo_next++].key;
        SDL_Event event{};
        if (key < 0) {
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            continue;
        }
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = static_cast<SDLKey>(key);
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
    }
}

// The pick ray needs the view of the 3D pass, not whatever matrices the drawing leaves current.
void frame_callback(int argument)
{
    if (demo_key_count > 0) push_demo_keys();
#ifdef ZK_RENDER_SCENE
    if (!is_extra_step_pass()) store_view_matrices();
#endif
    on_app_frame(argument);
}

#ifdef ZK_RENDER_SCENE
// --- renderer

void scene_frame(int width, int height, const AppCallbacks* callbacks)
{
    run_scene_frame(width, height, callbacks->frame, 0);
}

void render_start(int argc, char** argv, int, int, const AppCallbacks* callbacks)
{
    if (render_options(argc, argv)) get_world()->game_paused = 1;
    run_application(callbacks);
}

void draw_match_frame()
{
    draw_frame(get_match_rules(), nullptr);
}

float blood_amount()
{
    return static_cast<float>(get_blood_amount());
}

void blood_amount_reset()
{
    reset_blood_amount(0);
}

void keys_to_camera(int bits)
{
    camera_key_bits = bits;
}

void camera_reset()
{
    reset_match_camera(get_world(), 45);
}

void end_keyframe_playback()
{
    if (camera_record_state == 3) camera_record_state = 0;
}

// Points the free camera's angles at the target it already has.
void aim_at_target()
{
    const float* t = camera_get_target();
    const float target[3] = {t[0], t[1], t[2]};
    camera_set_target_aim(target);
}

void camera_command(int command)
{
    switch (command) {
    case kCameraDefault:
        camera_reset_default();
        current_camera_mode = 0;
        end_keyframe_playback();
        set_projection_fov(50.0f);
        auto_camera(get_world(), 0.97f);
        break;
    case kCameraOrbitalSwap:
        current_camera_mode = current_camera_mode == 4 ? 5 : 4;
        end_keyframe_playback();
        break;
    case kCameraOrbital:
        aim_at_target();
        set_projection_fov(50.0f);
        current_camera_mode = 4;
        end_keyframe_playback();
        break;
    case kCameraFree:
        aim_at_target();
        current_camera_mode = 3;
        end_keyframe_playback();
        set_projection_fov(50.0f);
        break;
    case kCameraPlayer0:
    case kCameraPlayer1:
        current_camera_mode = command == kCameraPlayer0 ? 1 : 2;
        end_keyframe_playback();
        set_projection_fov(90.0f);
        break;
    case kCameraKeyframePlayback:
        if (camera_record_state == 3) {
            camera_record_state = 0;
        } else {
            camera_record_state = 3;
            current_camera_mode = 0;
            camera_build_path();
        }
        break;
    case kCameraArmKeyframes:
        camera_clear_keyframes();
        camera_record_state = 1;
        break;
    case kCameraClearKeyframes:
        camera_clear_keyframes();
        camera_record_state = 0;
        if (current_camera_mode >= 3 && current_camera_mode <= 5) {
            const float* e = camera_get_eye();
            const float eye[3] = {e[0], e[1], e[2]};
            camera_set_eye_aim(eye);
            aim_at_target();
        }
        break;
    case kCameraStoreKeyframe: {
        const int frame = get_world()->match_frame;
        if (!camera_has_keyframes()) camera_set_keyframe(0, camera_get_target(), camera_get_eye());
        camera_set_keyframe(frame, camera_get_target(), camera_get_eye());
        break;
    }
    default: break;
    }
}

void camera_record_tick(int match_frame)
{
    if (camera_record_state == 2 && match_frame % 10 == 0) {
        camera_set_keyframe(match_frame, camera_get_target(), camera_get_eye());
    }
}

int current_mode()
{
    return current_camera_mode;
}

int hover()
{
    return hover_kind;
}

int impact_marker_of(int player, ImpactMarkerRef* out)
{
    if (player < 0 || player >= 2) return 0;
    ImpactMarker& m = impact_markers[player];
    *out = ImpactMarkerRef{&m.frame, m.position, &m.colour, &m.lifetime};
    return 1;
}

int editable()
{
    return may_edit_joint(false, false) ? 1 : 0;
}
#else
void clear_window()
{
    glClearColor(0.15f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
#endif


// --- replays

const char* replay_named_on_command_line()
{
    return replay_argument[0] != '\0' ? replay_argument : nullptr;
}

int list_replays()
{
    return static_cast<int>(refresh_replay_list().size());
}

int clock_ms()
{
    return static_cast<int>(SDL_GetTicks());
}

void screenshot()
{
    take_screenshot();
}

int option_value(const char* name)
{
    int value = 0;
    return get_option_by_name(name, &value) == 0 ? value : 0;
}

void set_option_value(const char* name, int value)
{
    set_option_by_name(name, value);
}

void fill_links()
{
    GameLinks& l = *game_links();
#ifdef ZK_RENDER_SCENE
    l.get_blood_amount = blood_amount;
    l.reset_blood_amount = blood_amount_reset;
    l.enable_live_blood_drops = enable_live_blood_bodies;
    l.camera_keys = keys_to_camera;
    l.camera_command = camera_command;
    l.camera_state_text = camera_record_state_text;
    l.camera_record_tick = camera_record_tick;
    l.reset_match_camera = camera_reset;
    l.clear_camera_keyframes = camera_clear_keyframes;
    l.camera_mode = current_mode;
    l.draw_frame = draw_match_frame;
    l.draw_mode_screen = draw_mode_screen;
#else
    l.draw_frame = clear_window;
#endif
    l.take_screenshot = screenshot;
    l.start_replay_playback = start_replay_playback;
    l.advance_replay_frame = advance_replay_frame;
    l.restart_replay = restart_replay;
    l.next_replay = next_replay;
    l.previous_replay = previous_replay;
    l.take_over_replay = take_over_replay;
    l.load_replay_at = load_replay_at;
    l.read_replay_file = read_replay_file;
    l.replay_argument = replay_named_on_command_line;
    l.list_replay_folder = list_replays;
    l.set_mouse_look = [](int on) {
        mouse_look = on;
        if (on) grab_input(); else release_input();
    };
    l.window_has_key_focus = app_has_input_focus;
    l.flash_window = flash_window;
    l.release_keyboard_to_game = game_view_on;
    l.set_caption_version = set_caption_version;
    // The menus are not part of the program yet: their back step from the game view ends the program.
    l.action_back = request_quit;
}

void fill_hosts()
{
    MatchHost* host = match_host();
#ifdef ZK_RENDER_SCENE
    install_scene_host(host);
    marker_sources.impact_marker = impact_marker_of;
    scene_pick_kind = hover;
    // The pointer over an editable joint or hand shows the second cursor.
    scene_set_cursor_kind = set_cursor_kind;
    scene_may_edit_joint = editable;
#endif
    install_replay_host_slots();
    install_game_flow();
    host->echo_message = print_line;
    host->clock_ms = clock_ms;
    setup_host.get_option = option_value;
    setup_host.set_option = set_option_value;
    screenshot_set_echo(print_echo);
}

void fill_shell_hooks()
{
    shell_hooks.load_settings = settings_at_start;
    shell_hooks.save_settings_on_exit = settings_at_exit;
    shell_hooks.prepare_client = prepare;
    shell_hooks.pick_under_ray = pick_under_ray;
    shell_hooks.on_mouse_motion = mouse_motion;
    if (shell_hooks.echo_message == nullptr) shell_hooks.echo_message = print_line;
    shell_hooks.load_sounds = sound_load_all;
    shell_hooks.free_sounds = sound_free_all;
#ifdef ZK_RENDER_SCENE
    shell_hooks.render_options = render_start;
    shell_hooks.run_scene_frame = scene_frame;
    shell_hooks.init_world_look = init_world_look;
    shell_hooks.camera_mode = current_mode;
    shell_hooks.camera_keys_default = camera_keys_default;
    shell_hooks.camera_keys_free = camera_keys_free;
    shell_hooks.camera_keys_orbital = camera_keys_orbital;
    shell_hooks.camera_keys_shop = camera_keys_shop;
    shell_hooks.camera_mouse_default = camera_mouse_default;
    shell_hooks.camera_mouse_free = camera_mouse_free;
    shell_hooks.camera_mouse_orbital = camera_mouse_orbital;
    shell_hooks.camera_mouse_shop = camera_mouse_shop;
    shell_hooks.camera_record_state = [] { return static_cast<int>(camera_record_state); };
    shell_hooks.set_camera_record_state = [](int state) { camera_record_state = state; };
    shell_hooks.shader_path_active = [] { return shader_path_active ? 1 : 0; };
    register_graphics_hooks("render", free_render_graphics, init_render_graphics);
#endif
    shell_hooks.clear_taskbar_flash = clear_taskbar_flash;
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
    callbacks.stop = nullptr;
    fill_hosts();
    fill_links();
    fill_shell_hooks();
    read_demo_keys();
}
