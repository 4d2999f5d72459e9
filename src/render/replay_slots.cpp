/*
 * Connects the replay code to the camera and the blood pool by storing functions in the replay
 * host's slots. They point here only once install_render_replay_slots has run; small adapters
 * cover the calls whose arguments or results need converting.
 */
#include "render/replay_slots.h"

#include "match/replay_host.h"
#include "match/world/players.h"
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/camera_world.h"

namespace {

// Replays carry camera keyframes and keep blood drops in their frame snapshots: the replay code
// reaches the renderer's camera and blood pool through these.
int replay_keyframe(int slot, CameraKey* out)
{
    // A slot out of range or unused returns 1 and leaves out untouched.
    if (slot < 0 || slot >= camera_keyframe_count || !camera_keyframes[slot].used) return 1;
    out->frame = camera_keyframes[slot].frame;
    for (int i = 0; i < 3; ++i) {
        out->target[i] = camera_keyframes[slot].target[i];
        out->eye[i] = camera_keyframes[slot].eye[i];
    }
    return 0;
}

void replay_set_keyframe(int frame, const float target[3], const float eye[3])
{
    camera_set_keyframe(frame, target, eye);
}

int blood_life_of(int drop)
{
    // A drop that cannot be found reads as life 0, and setting its life does nothing.
    const BloodBody* b = get_blood_drop(drop);
    return b ? b->life : 0;
}

void set_blood_life_of(int drop, int life)
{
    if (BloodBody* b = get_blood_drop(drop)) b->life = life;
}

}  // namespace

void install_render_replay_slots()
{
    ReplayHost* r = replay_host();
    r->clear_camera_keyframes = camera_clear_keyframes;
    r->set_camera_keyframe = replay_set_keyframe;
    r->get_camera_keyframe = replay_keyframe;
    r->camera_record_state = [] { return static_cast<int>(camera_record_state); };
    r->set_camera_record_state = [](int state) { camera_record_state = state; };
    r->build_camera_path = camera_build_path;
    r->set_camera_mode = [](int mode) { current_camera_mode = mode; };
    r->camera_keyframes_exist = camera_has_keyframes;
    // The world is looked up at each call, not at installation. The angle loses its fraction
    // toward zero: -45.9 becomes -45.
    r->reset_match_camera = [](float angle) { reset_match_camera(get_world(), static_cast<int>(angle)); };
    r->blood_life = blood_life_of;
    r->set_blood_life = set_blood_life_of;
}
