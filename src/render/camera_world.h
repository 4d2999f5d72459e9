#pragma once
// The camera over the running match: gathers the fighters' positions for the automatic camera, keeps
// the camera settings in step with the program options, and sets the perspective projection.
// Needs the GL context for the projection and the smart zoom's window positions.

struct WorldState;

// Copies framerate, smoothcam, smartcam, the window size and the match's frame time into the camera.
void camera_sync_settings(const WorldState* world);
void auto_camera(WorldState* world, float smoothing);
void reset_match_camera(WorldState* world, int yaw);
void camera_start_shop_view(float angle);
void set_projection_fov(float fov);

// What the key handler and the event pump call once per frame and per mouse motion.
void camera_frame_keys(const WorldState* world);
void camera_frame_mouse(int type, int dx, int dy);
