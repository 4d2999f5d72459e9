/*
 * Places the camera on each call of auto_camera_with. Keyframe playback takes precedence, then the
 * mode picks a head view, a placement function or the automatic follow. The follow aims at a mean
 * of bodies or at one chest, blends that with the previous aim, may let the smart zoom set the
 * distance, and hands the result to the setters. The previous aim, the zoom speed and the snap
 * flag persist between calls, so a result depends on the calls before it.
 */
#include "render/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

float smart_zoom_distance = 0.0f;
float smart_zoom_speed = 0.0f;
uint8_t camera_snap = 1;

namespace {
double previous_aim[3] = {0.0, 0.0, 0.0};
int32_t aim_initialised = 0;

double distance3(const double a[3], const double b[3])
{
    double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void mean_of(const double (*points)[3], int count, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            out[k] += points[i][k];
    for (int k = 0; k < 3; ++k)
        out[k] /= count;
}

void aim_point(const CameraAimInput& in, double a[3])
{
    // The input arrays have four rows, so the count is held to 0..4. A focus at or beyond it
    // becomes -1, which selects the mean of the stomachs.
    int n = in.num_players < 0 ? 0 : (in.num_players > 4 ? 4 : in.num_players);
    int focus = in.focus_player;
    if (focus >= n)
        focus = -1;
    if (focus < 0) {
        mean_of(in.stomach, n, a);
        return;
    }
    // In a local game, players 0 and 1 within 7 units are framed together: the aim is the mean of
    // all n chests, not the focused one.
    if (in.game_type == 0 && n >= 2 && distance3(in.chest[0], in.chest[1]) <= 7.0) {
        mean_of(in.chest, n, a);
        return;
    }
    for (int k = 0; k < 3; ++k)
        a[k] = in.chest[focus][k];
}
}  // namespace

void camera_reset_smoothing()
{
    previous_aim[0] = previous_aim[1] = previous_aim[2] = 0.0;
    aim_initialised = 0;
    smart_zoom_speed = 0.0f;
    camera_snap = 1;
}

void smart_zoom_step(const CameraAimInput& in)
{
    const int w = camera_settings.width, h = camera_settings.height;
    float v = smart_zoom_speed;
    if (in.screen_known) {
        // X and Y are the farthest extents from the window centre in pixels. The limits scale with
        // the window: at width 960, 280/800 is 336 pixels and 450/800 is 540.
        int X = std::max(std::abs(in.screen_max_x - w / 2), std::abs(in.screen_min_x - w / 2));
        int Y = std::max(std::abs(in.screen_max_y - h / 2), std::abs(in.screen_min_y - h / 2));
        // Between the first and second limits an inward speed is only slowed by 0.005 and an
        // outward speed is kept. Past the higher limits any inward speed is dropped at once.
        if (X > w * 280 / 800) {
            if (v < 0.0f)
                v += 0.005f;
            if (X > w * 450 / 800)
                v = std::max(v, 0.0f) + 0.005f;
            else if (X > w * 380 / 800)
                v = std::max(v, 0.0f) + 0.003f;
        } else if (Y > h * 170 / 600) {
            if (v < 0.0f)
                v += 0.005f;
            if (Y > h * 350 / 600)
                v = std::max(v, 0.0f) + 0.005f;
            else if (Y > h * 250 / 600)
                v = std::max(v, 0.0f) + 0.003f;
        } else if (X < w * 180 / 800 && Y < h * 110 / 600) {
            v -= 0.005f;
        } else {
            v *= 0.6f;
        }
    }
    v = std::max(v, -0.1f);
    smart_zoom_distance += v;
    if (smart_zoom_distance < 0.1f) {
        smart_zoom_distance = 0.1f;
        v = 0.0f;
    }
    // The snap overrides the distance just computed. The division is on integers: size 500 gives 2
    // + 6.5 = 8.5.
    if (camera_snap) {
        camera_snap = 0;
        int size = std::abs(in.dojo_size);
        smart_zoom_distance = size > 100 ? float(size / 200) + 6.5f : 5.0f;
        v = 0.0f;
    }
    smart_zoom_speed = v;
}

void auto_camera_with(const CameraAimInput& in, float smoothing)
{
    if (!camera_settings.smoothcam)
        smoothing = 0.0f;
    if (camera_record_state == 3) {
        float target[3], eye[3];
        if (camera_get_path_frame(in.match_frame, target, eye) == 0) {
            camera_set_target(target);
            camera_set_eye(eye);
        }
        return;
    }
    switch (current_camera_mode) {
    case 1:
    case 2:
        if (in.num_players >= 2) {
            const int own = current_camera_mode - 1;  // the head looked out of; the other one is looked at
            camera_set_target_d(in.head[1 - own]);
            float eye[3] = {float(in.head[own][0]), float(in.head[own][1]), float(in.head[own][2])};
            camera_set_eye(eye);
        }
        return;
    case 3:
        camera_free_placement();
        return;
    case 4:
    case 5:
        camera_orbital_placement();
        return;
    case 6:
        camera_shop_placement();
        return;
    default:
        break;
    }
    if (current_camera_mode != 0)
        return;

    double a[3];
    aim_point(in, a);
    // Smoothing is the weight of the previous aim: with 0.97, an aim of 10 and a previous 0, the
    // new aim is 0.3.
    if (smoothing != 0.0f)
        for (int k = 0; k < 3; ++k)
            a[k] = a[k] - (a[k] - previous_aim[k]) * smoothing;
    for (int k = 0; k < 3; ++k)
        previous_aim[k] = a[k];

    // The first follow pass starts the zoom from the current distance, though a pending snap still
    // replaces it.
    if (!(aim_initialised & 1)) {
        smart_zoom_distance = camera_distance;
        aim_initialised |= 1;
    }
    if (camera_settings.smartcam && in.replay_mode != 0) {
        smart_zoom_step(in);
        camera_set_distance(smart_zoom_distance);
    }
    // The height is held to at least 1.1, while the target below uses the unclamped aim.
    camera_height = float(a[2]);
    if (camera_height < 1.1f)
        camera_height = 1.1f;
    double target[3] = {a[0], a[1], a[2] - 0.5};
    camera_set_target_d(target);
}

void reset_match_camera_with(const CameraAimInput& in, int dojo_size, int yaw)
{
    camera_snap = 1;
    float distance = 4.5f;
    // Only sizes 401 to 690 scale the distance: 500 gives 7.0.
    if (dojo_size > 400 && dojo_size < 691)
        distance = float(dojo_size) * 0.014f;
    camera_set_pose(yaw, 1.0f, distance);
    // Zero smoothing makes the aim jump to the new match instead of sliding from the old one.
    auto_camera_with(in, 0.0f);
}
