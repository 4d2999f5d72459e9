// The renderer's side of the program: the scene frame draws the match, the camera follows the key map,
// the markers and the pick cursor come from the match.
#include "match/flow/game_callbacks.h"
#include "match/flow/keymap.h"
#include "match/game_links.h"
#include "match/match_host.h"
#include "match/turn/turn_commit.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "render/markers.h"
#include "render/replay_slots.h"
#include "render/scene_frame.h"
#include "render/scene_host.h"
#include "render/shapes.h"
#include "render/world_look.h"
#include "shell/entry/entry_links.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/cursors.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/pick_ray.h"
#include "shell/platform/run_loop.h"
#include "shell/platform/shell_hooks.h"

namespace {

// Puts the renderer behind function pointers that the match and the shell call. Three fill
// functions store renderer functions directly where the signatures fit, and small adapters where a
// type differs or an argument is fixed. Camera commands work on two shared variables, the camera
// mode and the record state, which the recording tick and the mode query read later. A separate
// step before each frame stores the view matrices for picking.
void scene_frame(int width, int height, const AppCallbacks* callbacks)
{
    run_scene_frame(width, height, callbacks->frame, 0);
}

// A nonzero answer from render_options starts the game paused. The flag is set before
// run_application because that call runs the loop; the world must already exist by then.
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

// Replaces the whole bit set instead of merging, so a key missing from this call counts as
// released.
void keys_to_camera(int bits)
{
    camera_key_bits = bits;
}

// The start callback's reset, after the first replay or match began: straight on (yaw 0), as every
// replay start looks; a new match turns the camera to the own fighter's side itself.
void camera_reset()
{
    reset_match_camera(get_world(), 0);
}

// Only playback (3) is dropped. States 1 and 2 survive, so changing the camera does not end an
// armed or running recording.
void end_keyframe_playback()
{
    if (camera_record_state == 3) camera_record_state = 0;
}

// Points the free camera's angles at the target it already has.
void aim_at_target()
{
    const float* t = camera_get_target();
    // Copied first, so the setter never reads through the getter's pointer while it changes the
    // camera.
    const float target[3] = {t[0], t[1], t[2]};
    camera_set_target_aim(target);
}

// Modes set here: 0 default, 1 and 2 the players' views, 3 free, 4 and 5 orbital. An unknown
// command changes nothing.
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
        // Mode 4 goes to 5; 5 and every other mode go to 4, so from mode 0 the first swap gives 4
        // and the second 5.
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
        // The players' views use a wider angle, which is why the default, orbital and free
        // commands set 50 again.
        set_projection_fov(90.0f);
        break;
    case kCameraKeyframePlayback:
        // A toggle: a second command stops playback. Starting it from state 2 also ends recording,
        // since both share one variable, and the path is built from the keyframes stored so far.
        if (camera_record_state == 3) {
            camera_record_state = 0;
        } else {
            camera_record_state = 3;
            current_camera_mode = 0;
            camera_build_path();
        }
        break;
    case kCameraArmKeyframes:
        // Old keyframes go first so the new recording starts empty. State 1 stores nothing by
        // itself; camera_record_tick acts only on 2.
        camera_clear_keyframes();
        camera_record_state = 1;
        break;
    case kCameraClearKeyframes:
        camera_clear_keyframes();
        camera_record_state = 0;
        // The free and orbital modes take their aim again from the present eye and target; modes 0
        // to 2 skip this.
        if (current_camera_mode >= 3 && current_camera_mode <= 5) {
            const float* e = camera_get_eye();
            const float eye[3] = {e[0], e[1], e[2]};
            camera_set_eye_aim(eye);
            aim_at_target();
        }
        break;
    case kCameraStoreKeyframe: {
        const int frame = get_world()->match_frame;
        // The first stored keyframe also gets a twin at frame 0 with the same view. Storing at
        // frame 120 gives keys at 0 and 120; storing next at 200 adds only 200.
        if (!camera_has_keyframes()) camera_set_keyframe(0, camera_get_target(), camera_get_eye());
        camera_set_keyframe(frame, camera_get_target(), camera_get_eye());
        break;
    }
    default: break;
    }
}

void camera_record_tick(int match_frame)
{
    // Samples every tenth frame while recording: frames 20 and 30 are stored, 25 is not.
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

// Hands out pointers into the live marker, not a copy, so the reader sees later changes. A player
// other than 0 or 1 gives 0 and leaves out untouched.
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
}  // namespace

void fill_render_links(GameLinks& l)
{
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
}

void fill_render_hosts(MatchHost* host)
{
    install_scene_host(host);
    marker_sources.impact_marker = impact_marker_of;
    scene_pick_kind = hover;
    // The pointer over an editable joint or hand shows the second cursor.
    scene_set_cursor_kind = set_cursor_kind;
    scene_may_edit_joint = editable;
    install_render_replay_slots();
}

void fill_render_shell_hooks()
{
    // This slot holds the whole start-up, including the run loop, and not just the option parsing.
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
}

// The pick ray needs the view of the 3D pass, not whatever matrices the drawing leaves current.
void render_before_frame()
{
    // An extra step pass keeps the matrices stored earlier.
    if (!is_extra_step_pass()) store_view_matrices();
}
