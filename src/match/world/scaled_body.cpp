/*
 * Copies the built-in body and joint rows and stretches their positions and sizes by three
 * factors. Joints come first, then bodies with a rule per part. Arm joints and arm bodies move
 * about the same shoulder x, read from the untouched built-in table, so they stay together.
 */
#include "match/world/scaled_body.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Arms stand out sideways: their x grows with the height factor about the shoulder.
float about_shoulder(float x, float shoulder, float sz) { return shoulder + sz * ((x - 1) - shoulder) + 1; }
}  // namespace

void build_scaled_body_template(BodyDef* bodies, JointDef* joints, float sx, float sy, float sz) {
    memcpy(bodies, BUILTIN_BODIES, sizeof(BodyDef) * NUM_BODIES);
    memcpy(joints, BUILTIN_JOINTS, sizeof(JointDef) * NUM_JOINTS);
    // Measured from x = 1, as about_shoulder expects. With shoulder -0.3 and sz 1.2, an elbow at x
    // 0.4 goes to -0.3 + 1.2 * (-0.6 + 0.3) + 1 = 0.34.
    const float rx = BUILTIN_JOINTS[JOINT_R_SHOULDER].pos[0] - 1;
    const float lx = BUILTIN_JOINTS[JOINT_L_SHOULDER].pos[0] - 1;
    for (int j = 0; j < NUM_JOINTS; ++j) {
        float* p = joints[j].pos;
        // Even with factors of 1 the result is moved from the built-in row: by -1 in y and at
        // least -0.05 in z.
        p[1] = sy * (p[1] - 1);
        if (j == JOINT_NECK) p[2] = sz * (p[2] - 0.1f) - 0.05f;
        else p[2] = sz * p[2] - 0.05f;
        if (j == JOINT_R_ELBOW || j == JOINT_R_WRIST) p[0] = about_shoulder(p[0], rx, sz);
        if (j == JOINT_L_ELBOW || j == JOINT_L_WRIST) p[0] = about_shoulder(p[0], lx, sz);
        joints[j].radius *= std::sqrt(sx);
    }
    for (int b = 0; b < NUM_BODIES; ++b) {
        float* p = bodies[b].pos;
        float* s = bodies[b].sides;
        p[1] = sy * (p[1] - 1);
        float scale[3] = {sx, sy, sz};
        switch (b) {
        case BODY_HEAD:
            p[2] = sz * (p[2] - 0.08f) - 0.05f;
            scale[0] = scale[1] = scale[2] = 1;
            break;
        case BODY_R_BICEPS: case BODY_R_TRICEPS:
            p[0] = about_shoulder(p[0], rx, sz);
            p[2] = sz * p[2] - 0.05f;
            // The arm lies along x, so its length there follows the height factor.
            scale[0] = sz, scale[1] = sy, scale[2] = sx;
            break;
        case BODY_L_BICEPS: case BODY_L_TRICEPS:
            p[0] = about_shoulder(p[0], lx, sz);
            p[2] = sz * p[2] - 0.05f;
            scale[0] = sz, scale[1] = sy, scale[2] = sx;
            break;
        case BODY_R_HAND:
            p[0] = about_shoulder(p[0], rx, sz) + 0.05f;
            p[2] = sz * p[2] - 0.05f;
            scale[0] = 1, scale[1] = sy, scale[2] = sx;
            break;
        case BODY_L_HAND:
            p[0] = about_shoulder(p[0], lx, sz) - 0.05f;
            p[2] = sz * p[2] - 0.05f;
            scale[0] = 1, scale[1] = sy, scale[2] = sx;
            break;
        case BODY_R_FOOT: case BODY_L_FOOT:
            p[2] = p[2] - 0.05f;
            scale[0] = sx, scale[1] = sy, scale[2] = sx;
            break;
        default:
            p[2] = sz * p[2] - 0.05f;
            break;
        }
        if (bodies[b].shape == SHAPE_CAPSULE) {
            float r = s[0], len = s[1];
            float r2 = sx * r;
            s[0] = r2;
            // The whole capsule, caps included, follows sz: radius 0.1, length 0.3, sx 1.5 and sz
            // 1.2 give 0.6 - 0.3 = 0.3. A wide, low scaling could reach 0 or less, hence the
            // floor.
            s[1] = std::max(sz * (2 * r + len) - 2 * r2, 0.01f);
            s[2] *= scale[2];
        } else {
            for (int k = 0; k < 3; ++k) s[k] *= scale[k];
        }
    }
}
