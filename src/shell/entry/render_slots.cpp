// The renderer's answers: to the match (blood drops, the camera and its keyframes, drawing), to the
// platform (the scene frame, the world look, the camera under the mouse and the held keys, the GLSL path
// flag) and to the ground floor (the chat panel's redraw mark).
#include "match/host.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/camera_commands.h"
#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "render/scene_chat.h"
#include "render/scene_frame.h"
#include "render/shapes.h"
#include "render/world_look.h"
#include "shell/base/base_host.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/run_loop.h"

namespace {

// Fills the renderer's slots in three host records: the match's, the platform's and the ground
// floor's. Thin adapters stand in where a slot reads or sets a plain variable or needs a fixed
// argument; other slots take the renderer's function itself. Calls through these slots share the
// camera mode, record state, key bits and chat mark. Graphics registration and the start of the
// loop are separate calls.
float blood_amount() { return static_cast<float>(get_blood_amount()); }

void blood_amount_reset() { reset_blood_amount(0); }

// A drop that does not exist reads as 0, the same answer as a drop whose life is 0.
int blood_life_of(int drop)
{
    const BloodBody* b = get_blood_drop(drop);
    return b ? b->life : 0;
}

// Setting the life of a drop that does not exist is silently ignored.
void set_blood_life_of(int drop, int life)
{
    if (BloodBody* b = get_blood_drop(drop)) b->life = life;
}

void keys_to_camera(int bits) { camera_key_bits = bits; }

// Releases every held camera key at once.
void clear_camera_keys() { camera_key_bits = 0; }

void match_camera_at(int angle) { reset_match_camera(get_world(), angle); }

int mode_now() { return current_camera_mode; }

// Changes the mode variable alone; projection, aim and record state stay as they were.
void set_mode(int mode) { current_camera_mode = mode; }

int record_state() { return camera_record_state; }

void set_record_state(int state) { camera_record_state = state; }

// Target comes before eye, both as three floats; swapping them would compile without complaint.
void keyframe_at(int frame, const float target[3], const float eye[3]) { camera_set_keyframe(frame, target, eye); }

void draw_match_frame() { draw_frame(get_match_rules(), nullptr); }

int path_active() { return shader_path_active ? 1 : 0; }

void scene_frame(int width, int height, void (*frame)(int)) { run_scene_frame(width, height, frame, 0); }

// Only leaves a mark and draws nothing, so several changes before a redraw cost no more than one.
void mark_chat_dirty() { chat_dirty = 1; }

}  // namespace

void fill_render_slots(const Hosts& hosts)
{
    // The host records are written in place through their pointers, so match, app and base must
    // all be set before this runs.
    MatchHost& m = *hosts.match;
    m.emit_blood = host_emit_blood;
    m.impact_blood = host_impact_blood;
    m.blood_drop_hit = host_blood_drop_hit;
    m.slow_blood_drops = damp_blood_drops;
    m.reset_blood = reset_blood_drops;
    m.get_blood_amount = blood_amount;
    m.reset_blood_amount = blood_amount_reset;
    m.enable_live_blood_drops = enable_live_blood_bodies;
    m.blood_life = blood_life_of;
    m.set_blood_life = set_blood_life_of;
    m.camera_keys = keys_to_camera;
    m.camera_command = camera_command;
    m.camera_state_text = camera_record_state_text;
    m.camera_record_tick = camera_record_tick;
    m.reset_match_camera = match_camera_at;
    m.camera_mode = mode_now;
    m.set_camera_mode = set_mode;
    m.camera_record_state = record_state;
    m.set_camera_record_state = set_record_state;
    m.clear_camera_keyframes = camera_clear_keyframes;
    m.set_camera_keyframe = keyframe_at;
    m.get_camera_keyframe = camera_keyframe_of;
    m.camera_keyframes_exist = camera_has_keyframes;
    m.build_camera_path = camera_build_path;
    m.draw_frame = draw_match_frame;
    m.draw_mode_screen = draw_mode_screen;
    m.shader_path_active = path_active;

    AppCallbacks& a = *hosts.app;
    a.scene_frame = scene_frame;
    a.init_world_look = init_world_look;
    a.camera_mouse = camera_mouse_for_mode;
    a.camera_key_tick = camera_key_tick;
    a.clear_camera_keys = clear_camera_keys;
    a.shader_path_active = path_active;

    hosts.base->chatcache_changed = mark_chat_dirty;
}

void register_render_graphics()
{
    // The release function comes first and the rebuild second, as a video-mode change needs them.
    register_graphics_hooks("render", free_render_graphics, init_render_graphics);
}

void run_renderer(int argc, char** argv, const AppCallbacks* callbacks)
{
    // The pause must be set before the loop starts; after run_application it would come too late.
    // The world is used unchecked, so it has to exist already.
    if (render_options(argc, argv)) get_world()->game_paused = 1;
    run_application(callbacks);
}
