/*
 * Turns held keys and mouse motion into changes of the shared scene camera and its distance. Key
 * handlers set rates from the held bits, apply them and then decay them, so motion glides to a
 * stop after release; mouse handlers apply their movement at once and leave the rates alone. The
 * two dispatchers at the end pick the handler from the current mode, and modes 1 and 2 have none.
 * Limits are applied after each change of distance or height, so later placement works from values
 * in range.
 */
#include "render/camera.h"

#include <cmath>

namespace {
constexpr double deg = 3.14159265358979323846 / 180.0;

// One pair of opposite keys: both held stops, one held sets its value, none keeps the old rate.
void key_pair(int32_t bits, int32_t a, float va, int32_t b, float vb, float& rate)
{
    // A mask may hold several bits, and one held bit is enough; the shop keys rely on this to give
    // two keys the same effect.
    bool ha = (bits & a) != 0, hb = (bits & b) != 0;
    if (ha && hb)
        rate = 0.0f;
    else if (ha)
        rate = va;
    else if (hb)
        rate = vb;
}

float decay(float base, float power) { return float(std::pow(double(base), double(power))); }

// A framerate setting of 30 counts each pass as two steps; every other setting counts as one.
float steps() { return camera_settings.framerate == 30 ? 2.0f : 1.0f; }

void smartcam_off()
{
    // Both copies are cleared, because the next settings sync reloads this value from the program
    // option and would switch it back on.
    camera_settings.smartcam = 0;
    if (camera_settings.store_smartcam)
        camera_settings.store_smartcam(0);
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The free and orbital modes turn by the held rates over s steps.
void turn(Camera& c, float s)
{
    c.yaw = camera_wrap_yaw(c.yaw + s * c.yaw_rate * 1.5f);
    c.pitch = camera_clamp_pitch(c.pitch + s * c.pitch_rate * 1.5f);
}

// Moves eye and target together, so the view keeps its direction.
void shift(Camera& c, const float m[3])
{
    for (int i = 0; i < 3; ++i) {
        c.eye[i] += m[i];
        c.target[i] += m[i];
    }
}
}  // namespace

void camera_keys_default(int32_t bits)
{
    Camera& c = scene_camera;
    // Only zoom and height keys take over from the smart zoom; turning leaves it on.
    if (bits & (camera_key_forward | camera_key_back | camera_key_shift_forward | camera_key_shift_back))
        smartcam_off();
    key_pair(bits, camera_key_forward, -1.0f, camera_key_back, 1.0f, c.move_rate);
    key_pair(bits, camera_key_shift_forward, 1.0f, camera_key_shift_back, -1.0f, c.pitch_rate);
    key_pair(bits, camera_key_left, -2.0f, camera_key_right, 2.0f, c.yaw_rate);
    // Runs after the plain pair on the same rate, so a held shift key overrides a plain left or
    // right.
    key_pair(bits, camera_key_shift_left, -1.0f, camera_key_shift_right, 1.0f, c.yaw_rate);
    // One step is 16 ms, so a 32 ms frame moves twice as far and decays twice.
    float p = float(camera_settings.frame_ms) / 16.0f;
    c.yaw = camera_wrap_yaw(c.yaw + p * c.yaw_rate * 1.5f);
    // Forward has a negative rate and so shortens the distance, by 0.2 in the first step.
    camera_distance += p * c.move_rate * 0.2f;
    c.height_offset += p * c.pitch_rate * 0.1f;
    c.yaw_rate *= decay(0.8f, p);
    c.pitch_rate *= decay(0.7f, p);
    c.move_rate *= decay(0.7f, p);
    c.height_offset = clampf(c.height_offset, -1.0f, 2.5f);
    if (camera_distance < 0.3f)
        camera_distance = 0.3f;
    camera_update_eye();
}

void camera_keys_free(int32_t bits)
{
    Camera& c = scene_camera;
    key_pair(bits, camera_key_forward, 1.0f, camera_key_back, -1.0f, c.move_rate);
    key_pair(bits, camera_key_left, -1.0f, camera_key_right, 1.0f, c.strafe_rate);
    key_pair(bits, camera_key_q, -1.0f, camera_key_e, 1.0f, c.lift_rate);
    key_pair(bits, camera_key_shift_forward, 1.0f, camera_key_shift_back, -1.0f, c.pitch_rate);
    key_pair(bits, camera_key_shift_left, -1.0f, camera_key_shift_right, 1.0f, c.yaw_rate);
    key_pair(bits, camera_key_shift_q, -1.0f, camera_key_shift_e, 1.0f, c.lift_rate);
    float s = steps();
    turn(c, s);
    // Placement comes after the turn and before the move, which reads the direction, right and up
    // vectors.
    camera_free_placement();
    float m[3];
    for (int i = 0; i < 3; ++i)
        m[i] = (c.direction[i] * c.move_rate + c.right[i] * c.strafe_rate + c.up[i] * c.lift_rate) * s * 0.1f;
    shift(c, m);
    c.move_rate *= decay(0.8f, s);
    c.strafe_rate *= decay(0.8f, s);
    c.lift_rate *= decay(0.8f, s);
    c.yaw_rate *= decay(0.7f, s);
    c.pitch_rate *= decay(0.6f, s);
}

void camera_keys_orbital(int32_t bits)
{
    Camera& c = scene_camera;
    key_pair(bits, camera_key_forward, 1.0f, camera_key_back, -1.0f, c.move_rate);
    key_pair(bits, camera_key_left, 1.0f, camera_key_right, -1.0f, c.strafe_rate);
    key_pair(bits, camera_key_q, 1.0f, camera_key_e, -1.0f, c.lift_rate);
    key_pair(bits, camera_key_shift_forward, -1.0f, camera_key_shift_back, 1.0f, c.pitch_rate);
    key_pair(bits, camera_key_shift_left, 2.0f, camera_key_shift_right, -2.0f, c.yaw_rate);
    bool nearer = (bits & camera_key_shift_q) != 0, farther = (bits & camera_key_shift_e) != 0;
    // With both keys held neither applies, and the distance stays as it is.
    if (nearer != farther)
        camera_distance += nearer ? -0.1f : 0.1f;
    camera_distance = clampf(camera_distance, 0.5f, 15.0f);
    float s = steps();
    turn(c, s);
    double y = c.yaw * deg;
    // Rotates the key motion by the yaw so that it follows the view: at yaw 0 forward moves along
    // +y, at yaw 90 along +x.
    float mx = float(c.move_rate * std::sin(y) - c.strafe_rate * std::cos(y));
    float my = float(c.move_rate * std::cos(y) + c.strafe_rate * std::sin(y));
    float m[3] = {mx * s * 0.025f, my * s * 0.025f, c.lift_rate * s * 0.025f};
    shift(c, m);
    // An eye near the ground is lifted to 0.31 and the pitch is solved again to match. With the
    // target at height 1.31 and distance 2, the sine is 0.5 and the pitch 30 degrees.
    if (c.eye[2] < 0.3f) {
        c.eye[2] = 0.31f;
        double r = (double(c.target[2]) - 0.31) / camera_distance;
        // Rounding or a high target can push the ratio past 1, where asin would return NaN.
        r = r > 1.0 ? 1.0 : (r < -1.0 ? -1.0 : r);
        c.pitch = float(std::asin(r) / deg);
    }
    if (c.target[2] < 0.3f)
        c.target[2] = 0.3f;
    c.move_rate *= decay(0.7f, s);
    c.strafe_rate *= decay(0.7f, s);
    c.lift_rate *= decay(0.7f, s);
    c.yaw_rate *= decay(0.7f, s);
    c.pitch_rate *= decay(0.6f, s);
}

void camera_keys_shop(int32_t bits)
{
    Camera& c = scene_camera;
    key_pair(bits, camera_key_shift_q | camera_key_forward, -0.5f, camera_key_shift_e | camera_key_back, 0.5f,
             c.move_rate);
    key_pair(bits, camera_key_shift_left | camera_key_left, 2.0f, camera_key_shift_right | camera_key_right, -2.0f,
             c.yaw_rate);
    key_pair(bits, camera_key_shift_forward | camera_key_q, 0.5f, camera_key_shift_back | camera_key_e, -0.5f,
             c.lift_rate);
    // Slows the zoom within the last unit before the limits 2 and 15: at distance 2.4 moving in,
    // the factor is 0.4 and a step at full rate is 0.04 instead of 0.1.
    float e = 1.0f;
    if (c.move_rate < 0.0f && camera_distance - 2.0f < 1.0f)
        e = camera_distance - 2.0f;
    else if (c.move_rate > 0.0f && 15.0f - camera_distance < 1.0f)
        e = 15.0f - camera_distance;
    // The same easing for the height, whose limits depend on camera_height: at 1.1 they are -0.8
    // and 0.6.
    float g = 1.0f;
    if (c.lift_rate < 0.0f)
        g = std::fmin(1.0f, c.height_offset - (0.3f - camera_height));
    else if (c.lift_rate > 0.0f && camera_height - 0.5f - c.height_offset < 1.0f)
        g = camera_height - 0.5f - c.height_offset;
    float s = steps();
    c.yaw = camera_wrap_yaw(c.yaw + s * c.yaw_rate * 1.5f);
    camera_distance += s * c.move_rate * e * 0.2f;
    c.height_offset += s * c.lift_rate * g * 0.1f;
    c.yaw_rate *= decay(0.7f, s);
    c.move_rate *= decay(0.7f, s);
    c.lift_rate *= decay(0.7f, s);
    // The clamp is still needed after the easing, since another mode can leave a distance outside
    // this range; the default mode allows 0.3.
    camera_distance = clampf(camera_distance, 2.0f, 15.0f);
    c.height_offset = clampf(c.height_offset, 0.3f - camera_height, camera_height - 0.5f);
}

void camera_mouse_default(int type, int dx, int dy)
{
    Camera& c = scene_camera;
    // Turns for every type, at 0.2 degrees per unit: 50 units give 10 degrees. The type only
    // decides what dy does.
    c.yaw = camera_wrap_yaw(c.yaw + 0.2f * dx);
    if (type == 1) {
        camera_distance += 0.01f * dy;
        if (camera_distance < 0.3f)
            camera_distance = 0.3f;
    } else if (type == 2) {
        c.height_offset = clampf(c.height_offset - 0.01f * dy, -1.0f, 2.5f);
    }
    // Even a pure turn with the mouse ends the smart zoom, unlike the turn keys.
    smartcam_off();
    camera_update_eye();
}

void camera_mouse_free(int dx, int dy)
{
    Camera& c = scene_camera;
    c.yaw = camera_wrap_yaw(c.yaw + 0.2f * dx);
    // Only the angles change here; the next free placement puts them to use. A positive dy lowers
    // the pitch.
    c.pitch = camera_clamp_pitch(c.pitch - 0.2f * dy);
}

void camera_mouse_orbital(int type, int dx, int dy)
{
    Camera& c = scene_camera;
    c.yaw = camera_wrap_yaw(c.yaw + 0.2f * dx);
    // A hundred units of dy change the distance by 1, within the same limits as the orbital keys.
    if (type == 1)
        camera_distance = clampf(camera_distance + 0.01f * dy, 0.5f, 15.0f);
    else if (type == 2)
        c.pitch = camera_clamp_pitch(c.pitch - 0.2f * dy);
}

void camera_mouse_shop(int type, int dx, int dy)
{
    Camera& c = scene_camera;
    c.yaw = camera_wrap_yaw(c.yaw + 0.2f * dx);
    if (type == 1) {
        // Eases near the limits as the shop keys do: at distance 2.5, a dy of -10 moves 0.05
        // instead of 0.1.
        float e = 1.0f;
        if (dy < 0)
            e = std::fmin(1.0f, camera_distance - 2.0f);
        else if (dy > 0 && 15.0f - camera_distance < 1.0f)
            e = 15.0f - camera_distance;
        camera_distance = clampf(camera_distance + 0.01f * e * dy, 2.0f, 15.0f);
    } else if (type == 2) {
        // A positive dy lowers the height, so it is eased against the lower limit and a negative
        // one against the upper.
        float k = 1.0f;
        if (dy > 0)
            k = std::fmin(1.0f, c.height_offset - (0.3f - camera_height));
        if (dy < 0 && camera_height - 0.5f - c.height_offset < 1.0f)
            k = camera_height - 0.5f - c.height_offset;
        c.height_offset = clampf(c.height_offset - 0.005f * dy * k, 0.3f - camera_height, camera_height - 0.5f);
    }
}

void camera_keys_for_mode(int32_t bits)
{
    if (camera_record_state == 3 && bits != 0)
        camera_record_state = 0;
    // The handler runs with no keys held too, which lets the rates decay after release.
    switch (current_camera_mode) {
    case 0: camera_keys_default(bits); break;
    case 3: camera_keys_free(bits); break;
    case 4:
    case 5: camera_keys_orbital(bits); break;
    case 6: camera_keys_shop(bits); break;
    default: break;
    }
}

void camera_mouse_for_mode(int type, int dx, int dy)
{
    // Mouse motion leaves the record state alone, so it does not end playback as a held key does.
    switch (current_camera_mode) {
    case 0: camera_mouse_default(type, dx, dy); break;
    case 3: camera_mouse_free(dx, dy); break;
    case 4:
    case 5: camera_mouse_orbital(type, dx, dy); break;
    case 6: camera_mouse_shop(type, dx, dy); break;
    default: break;
    }
}
