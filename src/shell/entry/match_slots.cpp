// The match's answers to the platform: the game's callbacks in the AppCallbacks record, the settings read
// before the window opens and written after the loop, the client preparation, the hover pick, and the
// frame the sound log files its sounds under.
#include <SDL/SDL.h>

#include "match/files/setup_file.h"
#include "match/files/setup_settings.h"
#include "match/flow/game_callbacks.h"
#include "match/turn/turn_commit.h"
#include "match/world/players.h"
#include "render/scene_frame.h"
#include "script/script_actions.h"
#include "shell/base/base_host.h"
#include "shell/base/sound_play.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/pick_ray.h"
#include "shell/platform/video_mode.h"

namespace {

int key_callback(int key, char16_t unicode, int modifiers, int down)
{
    return on_app_key(key, static_cast<int>(unicode), modifiers, down);
}

void frame_callback(int argument)
{
    push_demo_keys();
    // Screens scripts asked for are entered here, outside every hook, widget action and drawing pass.
    run_requested_script_actions();
    // The pick ray needs the view of the 3D pass, not whatever matrices the drawing leaves current.
    if (!is_extra_step_pass()) store_view_matrices();
    on_app_frame(argument);
    report_match_end();
}

void mouse_drag(int x, int y)
{
    on_mouse_motion(SDL_GetMouseState(nullptr, nullptr), x, y);
}

// "default.cfg" is read into the key table once (until the top-level objects make the setup object
// themselves), then applied.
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

// The world exists already: the top-level objects build the game before the run loop starts. The run loop
// opened (or failed to open) the audio device before this: a failed device keeps the volume setting as it was.
void prepare()
{
    if (audio_open_failed) sound_mark_audio_failed();
    prepare_client();
}

int match_frame_now()
{
    return get_world()->match_frame;
}

}  // namespace

void fill_match_slots(const Hosts& hosts)
{
    AppCallbacks& a = *hosts.app;
    a.start = on_app_start;
    a.frame = frame_callback;
    a.key = key_callback;
    a.mouse_button = on_app_mouse_button;
    a.click = on_app_click;
    a.load_settings = settings_at_start;
    a.save_settings = settings_at_exit;
    a.prepare_client = prepare;
    a.hover_pick = pick_under_ray;
    a.mouse_drag = mouse_drag;
    a.clear_taskbar_flash = clear_taskbar_flash;
    // Replays sound as the match did: every logged sound is filed under the match frame.
    hosts.base->sound_log_frame = match_frame_now;
}
