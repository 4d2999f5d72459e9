#include "render/camera.h"

#include <cmath>
#include <cstdio>
#include <cstring>

CameraKeyframe camera_keyframes[camera_keyframe_count] = {};
CameraPathFrame camera_path[camera_path_length] = {};

namespace {
// Value at t of the cubic through (0, c0), (1, c1), (2, c2), (3, c3), with t = k / span in 0..1.
float lagrange4(float c0, float c1, float c2, float c3, double t)
{
    double a = 3.0 * c1 - 11.0 / 6.0 * c0 - 1.5 * c2 + c3 / 3.0;
    double b = c0 - 2.5 * c1 + 2.0 * c2 - 0.5 * c3;
    double c = 0.5 * c1 - c0 / 6.0 - 0.5 * c2 + c3 / 6.0;
    return float(c0 + t * a + t * t * b + t * t * t * c);
}

void key_values(const CameraKeyframe& k, float v[6])
{
    for (int i = 0; i < 3; ++i) {
        v[i] = k.target[i];
        v[3 + i] = k.eye[i];
    }
}

constexpr const char* record_state_texts[] = {
    "free-cam disabled",
    "recording will start next rewind",
    "recording camera movements",
    "playing camera movements",
};
}  // namespace

int camera_set_keyframe(int frame, const float target[3], const float eye[3])
{
    // A key from a replay line that is not a number would blank the picture for the whole path.
    bool finite = true;
    for (int i = 0; i < 3; ++i)
        finite = finite && std::isfinite(target[i]) && std::isfinite(eye[i]);
    if (static_cast<unsigned>(frame) > 2048u || !finite) {
        std::fprintf(stderr, "invalid keyframe %i\n", frame);
        return 1;
    }
    for (CameraKeyframe& k : camera_keyframes) {
        if (k.used && k.frame != frame)
            continue;
        k.used = 1;
        k.frame = frame;
        std::memcpy(k.target, target, sizeof k.target);
        std::memcpy(k.eye, eye, sizeof k.eye);
        return 0;
    }
    return 0;  // a full table drops the key without a message
}

int camera_get_path_frame(int frame, float target_out[3], float eye_out[3])
{
    if (frame < 0 || frame >= camera_path_length || !camera_path[frame].set)
        return 1;
    std::memcpy(target_out, camera_path[frame].target, sizeof camera_path[frame].target);
    std::memcpy(eye_out, camera_path[frame].eye, sizeof camera_path[frame].eye);
    return 0;
}

void camera_clear_keyframes()
{
    std::memset(camera_keyframes, 0, sizeof camera_keyframes);
    std::memset(camera_path, 0, sizeof camera_path);
}

int camera_has_keyframes() { return camera_keyframes[0].used; }

void camera_build_path()
{
    int n = 0;
    while (n < camera_keyframe_count && camera_keyframes[n].used)
        ++n;
    // Insertion sort: stable, so equal frames keep their order.
    for (int i = 1; i < n; ++i) {
        CameraKeyframe k = camera_keyframes[i];
        int j = i - 1;
        while (j >= 0 && camera_keyframes[j].frame > k.frame) {
            camera_keyframes[j + 1] = camera_keyframes[j];
            --j;
        }
        camera_keyframes[j + 1] = k;
    }
    std::memset(camera_path, 0, sizeof camera_path);
    // The last key spans one frame and so writes its own frame: a single key gives one set frame,
    // and with keys at 0 and 100 frame 100 holds the last key.
    for (int j = 0; j < n; ++j) {
        const CameraKeyframe& kj = camera_keyframes[j];
        int span = j + 1 < n ? camera_keyframes[j + 1].frame - kj.frame : 1;
        const CameraKeyframe* c[4];
        for (int q = 0; q < 4; ++q) {
            int idx = j + q < n ? j + q : n - 1;
            c[q] = &camera_keyframes[idx];
        }
        float v[4][6];
        for (int q = 0; q < 4; ++q)
            key_values(*c[q], v[q]);
        for (int k = 0; k < span; ++k) {
            int f = kj.frame + k;
            if (f >= camera_path_length)
                break;
            double t = double(k) / span;
            CameraPathFrame& out = camera_path[f];
            float r[6];
            for (int i = 0; i < 6; ++i)
                r[i] = lagrange4(v[0][i], v[1][i], v[2][i], v[3][i], t);
            for (int i = 0; i < 3; ++i) {
                out.target[i] = r[i];
                out.eye[i] = r[3 + i];
            }
            out.set = 1;
        }
    }
}

const char* camera_record_state_text()
{
    int s = camera_record_state;
    if (s < 0 || s > 3)
        return "";
    return record_state_texts[s];
}
