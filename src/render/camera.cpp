/*
 * Holds the single scene camera in globals and derives its eye, target and angles from one
 * another. Setters store a point, distance or pose, and some move the eye or recompute the angles
 * at once; the placement functions rebuild the view from the stored values. Yaw is measured in two
 * ways: the circle round the target and camera_reset_default count from +x, while aiming and the
 * free, orbital and shop placements count from +y. A yaw made by one group therefore points
 * elsewhere in the other.
 */
#include "render/camera.h"

#include <cmath>

Camera scene_camera = {};
float camera_distance = 4.0f;
float camera_height = 2.1f;
float field_of_view = 50.0f;
int32_t current_camera_mode = 0;
int32_t camera_record_state = 0;
int32_t camera_key_bits = 0;
CameraSettings camera_settings;

namespace {
constexpr double deg = 3.14159265358979323846 / 180.0;

void unit3(float v[3])
{
    double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (len > 0.0) {
        v[0] = float(v[0] / len);
        v[1] = float(v[1] / len);
        v[2] = float(v[2] / len);
    }
}

// The view direction (eye to target) and the level right vector at a right angle to it.
void aim_direction_and_right(Camera& c)
{
    // The direction is not scaled to length 1; it keeps the distance from eye to target.
    for (int i = 0; i < 3; ++i)
        c.direction[i] = c.target[i] - c.eye[i];
    // Looking along +y gives (1, 0, 0). A vertical view has no level part, so the vector stays
    // zero.
    c.right[0] = c.direction[1];
    c.right[1] = -c.direction[0];
    c.right[2] = 0.0f;
    unit3(c.right);
}

// Yaw and pitch of the eye-to-target vector. atan2 in place of a plain ratio so that d.y = 0 works;
// a zero vector keeps the previous angles so that eye equal to target never makes a NaN camera.
void aim_from_vector(const float d[3])
{
    double len = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
    // Written as a negation so that a NaN length is turned away as well as zero.
    if (!(len > 0.0) || !std::isfinite(len))
        return;
    // With x as the first argument the angle runs from +y towards +x: (1, 0) gives 90, and (-1, 0)
    // gives -90, which becomes 270.
    double yaw = std::atan2(double(d[0]), double(d[1])) / deg;
    if (yaw < 0.0)
        yaw += 360.0;
    double s = double(d[2]) / len;
    // Rounding can push the ratio just past 1, where asin would return NaN.
    s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    scene_camera.yaw = float(yaw);
    scene_camera.pitch = float(std::asin(s) / deg);
}
// The eye on the level circle of radius d round the target at the camera's yaw; its height is untouched.
void circle_eye_round_target(float d)
{
    double yaw = scene_camera.yaw * deg;
    scene_camera.eye[0] = float(scene_camera.target[0] + d * std::cos(yaw));
    scene_camera.eye[1] = float(scene_camera.target[1] + d * std::sin(yaw));
}
}  // namespace

// Corrects by one turn at most, so the input should lie within -360 to 720: 370 becomes 10 and -10
// becomes 350. Exactly 360 is left as it is.
float camera_wrap_yaw(float yaw)
{
    if (yaw > 360.0f)
        yaw -= 360.0f;
    else if (yaw < 0.0f)
        yaw += 360.0f;
    return yaw;
}

// Stopping at 80 degrees keeps the view off the vertical, where the right vector would vanish.
float camera_clamp_pitch(float pitch)
{
    return pitch > 80.0f ? 80.0f : (pitch < -80.0f ? -80.0f : pitch);
}

int camera_mode() { return current_camera_mode; }
float* camera_get_eye() { return scene_camera.eye; }
float* camera_get_target() { return scene_camera.target; }

void camera_set_eye(const float p[3])
{
    for (int i = 0; i < 3; ++i)
        scene_camera.eye[i] = p[i];
    // Remembered as the base height, so a later camera_update_eye does not drop the eye back to
    // the old one.
    camera_height = p[2];
}

void camera_update_eye()
{
    circle_eye_round_target(camera_distance);
    // The eye's height comes from the base and the offset alone; raising the target does not raise
    // the eye.
    scene_camera.eye[2] = camera_height + scene_camera.height_offset;
}

// Carries the eye along with the target. camera_set_target_aim instead leaves the eye in place and
// turns the view.
void camera_set_target(const float p[3])
{
    for (int i = 0; i < 3; ++i)
        scene_camera.target[i] = p[i];
    camera_update_eye();
}

void camera_set_target_d(const double p[3])
{
    float f[3] = {float(p[0]), float(p[1]), float(p[2])};
    camera_set_target(f);
}

void camera_set_distance(float d)
{
    camera_distance = d;
    circle_eye_round_target(d);
}

// Stores the values only; the eye moves at the next camera_update_eye or placement call.
void camera_set_pose(int yaw, float height_offset, float distance)
{
    scene_camera.yaw = float(yaw);
    scene_camera.height_offset = height_offset;
    camera_distance = distance;
}

void camera_set_target_aim(const float p[3])
{
    for (int i = 0; i < 3; ++i)
        scene_camera.target[i] = p[i];
    float d[3] = {p[0] - scene_camera.eye[0], p[1] - scene_camera.eye[1], p[2] - scene_camera.eye[2]};
    aim_from_vector(d);
}

void camera_set_eye_aim(const float p[3])
{
    for (int i = 0; i < 3; ++i)
        scene_camera.eye[i] = p[i];
    float d[3] = {scene_camera.target[0] - p[0], scene_camera.target[1] - p[1], scene_camera.target[2] - p[2]};
    aim_from_vector(d);
}

// The point at distance s from the eye along the view, behind it for negative s. With eye and
// target equal, it is the eye itself.
void camera_point_ahead(float out[3], float s)
{
    float d[3] = {scene_camera.target[0] - scene_camera.eye[0], scene_camera.target[1] - scene_camera.eye[1],
                  scene_camera.target[2] - scene_camera.eye[2]};
    unit3(d);
    for (int i = 0; i < 3; ++i)
        out[i] = scene_camera.eye[i] + s * d[i];
}

float* camera_right_vector(float out[3])
{
    // Also refreshes the camera's stored direction and right vector.
    aim_direction_and_right(scene_camera);
    for (int i = 0; i < 3; ++i)
        out[i] = scene_camera.right[i];
    return out;
}

void camera_reset_default()
{
    double dx = double(scene_camera.eye[0]) - scene_camera.target[0];
    double dy = double(scene_camera.eye[1]) - scene_camera.target[1];
    // atan2 keeps the quadrant rule (+180 for dx < 0, +360 for dy < 0) and survives dx = 0.
    if (dx != 0.0 || dy != 0.0) {
        double a = std::atan2(dy, dx) / deg;
        if (a < 0.0)
            a += 360.0;
        scene_camera.yaw = float(a);
    }
    camera_height = 1.69f;
    scene_camera.height_offset = 0.0f;
    circle_eye_round_target(camera_distance);
    scene_camera.eye[2] = 1.69f;
}

void camera_free_placement()
{
    Camera& c = scene_camera;
    // Raised before the target is derived from it, so the floor limit shifts the view without
    // tilting it.
    if (c.eye[2] < 0.3f)
        c.eye[2] = 0.3f;
    double p = c.pitch * deg, y = c.yaw * deg;
    // The target is put one unit ahead; yaw 0 and pitch 0 look along +y.
    c.target[0] = float(c.eye[0] + std::cos(p) * std::sin(y));
    c.target[1] = float(c.eye[1] + std::cos(p) * std::cos(y));
    c.target[2] = float(c.eye[2] + std::sin(p));
    aim_direction_and_right(c);
    c.up[0] = c.direction[1] * c.right[2] - c.direction[2] * c.right[1];
    c.up[1] = c.direction[2] * c.right[0] - c.direction[0] * c.right[2];
    c.up[2] = c.direction[0] * c.right[1] - c.direction[1] * c.right[0];
    unit3(c.up);
}

void camera_orbital_placement()
{
    Camera& c = scene_camera;
    double p = c.pitch * deg, y = c.yaw * deg;
    // Steps back from the target along the view direction. At distance 4 and pitch -30 the eye
    // lies 2 above the target and about 3.46 behind it.
    c.eye[0] = float(c.target[0] - camera_distance * std::cos(p) * std::sin(y));
    c.eye[1] = float(c.target[1] - camera_distance * std::cos(p) * std::cos(y));
    c.eye[2] = float(c.target[2] - camera_distance * std::sin(p));
}

void camera_shop_placement()
{
    Camera& c = scene_camera;
    double d = camera_distance, p = c.pitch * deg, y = c.yaw * deg, y90 = (c.yaw + 90.0) * deg;
    c.eye[0] = float(c.shop_centre[0] + d * std::cos(p) * std::sin(y));
    c.eye[1] = float(c.shop_centre[1] + d * std::cos(p) * std::cos(y));
    c.eye[2] = camera_height + c.height_offset;
    // Shifts the target sideways from the centre in proportion to the distance, so at pitch 0 the
    // centre keeps the same angle off the view axis at any zoom.
    c.target[0] = float(c.shop_centre[0] + c.shop_side * d * std::sin(y90));
    c.target[1] = float(c.shop_centre[1] + c.shop_side * d * std::cos(y90));
    // Equal heights keep the view level; pitch only shortens the eye's level distance from the
    // centre.
    c.target[2] = c.eye[2];
}

void camera_start_shop_view_at(const float chest[3], float angle)
{
    for (int i = 0; i < 3; ++i)
        scene_camera.shop_centre[i] = chest[i];
    // The tangent turns the angle into a sideways shift per unit of distance: 45 degrees at
    // distance 5 moves the target 5 to the side.
    scene_camera.shop_side = float(std::tan(angle * deg));
    scene_camera.height_offset = 0.0f;
    scene_camera.yaw = 150.0f;
    camera_distance = 5.0f;
    camera_shop_placement();
}
