/*
 * Turns camera commands into changes of mode, field of view and record state, and runs the
 * keyframe and held-key ticks. Choosing a view ends playback, because the automatic camera follows
 * the path before it looks at the mode. The keyframes live in the shared table, and the path made
 * from them is rebuilt when playback starts.
 */
#include "render/camera_commands.h"

#include "match/host.h"
#include "match/world/players.h"
#include "render/camera.h"
#include "render/camera_world.h"

namespace {

void end_keyframe_playback()
{
    if (camera_record_state == 3) camera_record_state = 0;
}

// Points the free camera's angles at the target it already has.
void aim_at_target()
{
    const float* t = camera_get_target();
    // The point is copied first, so the setter gets steady values even if it writes to the camera.
    const float target[3] = {t[0], t[1], t[2]};
    camera_set_target_aim(target);
}

}  // namespace

void camera_command(int command)
{
    switch (command) {
    case kCameraDefault:
        camera_reset_default();
        current_camera_mode = 0;
        end_keyframe_playback();
        set_projection_fov(50.0f);
        // Runs after playback has ended; in state 3 it would place the camera from the path
        // instead.
        auto_camera(get_world(), 0.97f);
        break;
    case kCameraOrbitalSwap:
        // Mode 4 goes to 5, and every other mode, 5 included, goes to 4.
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
            // Storing a key changes only the table, so the path has to be rebuilt here to contain
            // the latest keys.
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
        // The first key is also stored at frame 0, so that the path covers the start: storing at
        // 120 gives keys at 0 and 120.
        if (!camera_has_keyframes()) camera_set_keyframe(0, camera_get_target(), camera_get_eye());
        camera_set_keyframe(frame, camera_get_target(), camera_get_eye());
        break;
    }
    default: break;
    }
}

void camera_record_tick(int match_frame)
{
    // Frames 0 to 2040 in tens need 205 of the 256 slots; a frame recorded again overwrites its
    // key.
    if (camera_record_state == 2 && match_frame % 10 == 0) {
        camera_set_keyframe(match_frame, camera_get_target(), camera_get_eye());
    }
}

int camera_key_tick()
{
    // Without this return, a pass with no keys would still run the mode's handler and move the
    // camera off the path.
    if (camera_record_state == 3 && camera_key_bits == 0) return 0;
    camera_keys_for_mode(camera_key_bits);
    return camera_key_bits;
}

int camera_keyframe_of(int slot, CameraKey* out)
{
    if (slot < 0 || slot >= camera_keyframe_count || !camera_keyframes[slot].used) return 1;
    out->frame = camera_keyframes[slot].frame;
    for (int i = 0; i < 3; ++i) {
        out->target[i] = camera_keyframes[slot].target[i];
        out->eye[i] = camera_keyframes[slot].eye[i];
    }
    return 0;
}
