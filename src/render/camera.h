#pragma once
// The single scene camera: its record, the globals beside it, the setters, the automatic fight camera,
// the key and mouse controls and the recorded keyframes with the path built from them.
// Angles are degrees; world z is up. Main thread only.

#include <cstdint>

struct WorldState;

struct Camera {
    float right[3];
    float yaw;
    float pitch;
    float eye[3];
    float direction[3];
    float up[3];
    float target[3];
    float yaw_rate;
    float move_rate;
    float pitch_rate;
    float lift_rate;
    float strafe_rate;
    float height_offset;
    float shop_side;
    float shop_centre[3];
};

struct CameraKeyframe {
    int32_t used;
    int32_t frame;
    int32_t reserved;
    float target[3];
    float eye[3];
};

struct CameraPathFrame {
    int32_t set;
    float target[3];
    float eye[3];
};

constexpr int camera_keyframe_count = 256;
constexpr int camera_path_length = 2048;

extern Camera scene_camera;
extern float camera_distance;
extern float camera_height;
extern float field_of_view;
extern int32_t current_camera_mode;
extern int32_t camera_record_state;
extern CameraKeyframe camera_keyframes[camera_keyframe_count];
extern CameraPathFrame camera_path[camera_path_length];
extern float smart_zoom_distance;
extern float smart_zoom_speed;
extern uint8_t camera_snap;
extern int32_t camera_key_bits;

// Held-key bits written by the game's key handler.
enum CameraKeyBit : int32_t {
    camera_key_forward = 1, camera_key_back = 2, camera_key_left = 4, camera_key_right = 8,
    camera_key_q = 16, camera_key_e = 32,
    camera_key_shift_forward = 64, camera_key_shift_back = 128, camera_key_shift_left = 256,
    camera_key_shift_right = 512, camera_key_shift_q = 1024, camera_key_shift_e = 2048,
};

// What the camera reads from the program options and the window; the scene code keeps it current
// (camera_world.cpp) and tests set it directly. `smartcam` is written back by the controls.
struct CameraSettings {
    int framerate = 60;
    int smoothcam = 1;
    int smartcam = 0;
    int width = 960;
    int height = 540;
    int frame_ms = 16;
    void (*store_smartcam)(int value) = nullptr;  // writes the program option when set
};
extern CameraSettings camera_settings;

// --- accessors and setters (camera.cpp)
int camera_mode();
float* camera_get_eye();
float* camera_get_target();
void camera_set_eye(const float p[3]);
void camera_set_target(const float p[3]);
void camera_set_target_d(const double p[3]);
void camera_update_eye();
void camera_set_distance(float d);
void camera_set_pose(int yaw, float height_offset, float distance);
void camera_set_target_aim(const float p[3]);
void camera_set_eye_aim(const float p[3]);
void camera_point_ahead(float out[3], float s);
float* camera_right_vector(float out[3]);
void camera_reset_default();
void camera_start_shop_view_at(const float chest[3], float angle);
void camera_free_placement();
void camera_shop_placement();
void camera_orbital_placement();
float camera_wrap_yaw(float yaw);
float camera_clamp_pitch(float pitch);

// --- automatic camera (camera_auto.cpp)
// Everything of the match that the automatic camera looks at, gathered by camera_world.cpp.
struct CameraAimInput {
    int num_players = 2;
    int focus_player = -1;          // -1: none
    int game_type = 0;              // 0 local, 1 server
    int replay_mode = 0;
    int match_frame = 0;
    int dojo_size = 0;
    double head[4][3] = {};         // body 0
    double chest[4][3] = {};        // body 2
    double stomach[4][3] = {};      // body 3
    // Smart zoom: extents of every body centre on the window, when `screen_known` is set.
    int screen_known = 0;
    int screen_min_x = 0, screen_max_x = 0, screen_min_y = 0, screen_max_y = 0;
};
void auto_camera_with(const CameraAimInput& in, float smoothing);
void smart_zoom_step(const CameraAimInput& in);
void reset_match_camera_with(const CameraAimInput& in, int dojo_size, int yaw);
// Forgets the previous aim and the zoom speed and arms the zoom snap (a fresh start for tests; a new
// match goes through reset_match_camera, which keeps the aim and re-snaps).
void camera_reset_smoothing();

// --- key and mouse controls (camera_controls.cpp)
void camera_keys_default(int32_t bits);
void camera_keys_free(int32_t bits);
void camera_keys_orbital(int32_t bits);
void camera_keys_shop(int32_t bits);
void camera_mouse_default(int type, int dx, int dy);
void camera_mouse_free(int dx, int dy);
void camera_mouse_orbital(int type, int dx, int dy);
void camera_mouse_shop(int type, int dx, int dy);
// Runs the key control of the current mode; a held key ends keyframe playback (state 3 -> 0).
void camera_keys_for_mode(int32_t bits);
// Runs the mouse control of the current mode.
void camera_mouse_for_mode(int type, int dx, int dy);

// --- keyframes (camera_path.cpp)
int camera_set_keyframe(int frame, const float target[3], const float eye[3]);
int camera_get_path_frame(int frame, float target_out[3], float eye_out[3]);
void camera_clear_keyframes();
int camera_has_keyframes();
void camera_build_path();
const char* camera_record_state_text();
