/*
 * Holds the built-in fighter as constant tables and answers lookups on it by index or by name. Row
 * order is the contract: a row's position equals its index field and the matching enum value, and
 * array access, the index maps and the body numbers in the hinge rows depend on that one
 * numbering. Index lookups test the range first and return a fallback value, while name lookups
 * walk a table until the end row, whose name is null. No table is written at run time, so the
 * calls need no set-up and no order.
 */
#include "match/world/body_defs.h"
#include <cstdio>
#include <cstring>

namespace {

// The defaults give a white part with zero alt_sides. Rows for hands and feet pass a colour, and
// only the hands go on to pass ax, ay, az, which land in alt_sides.
constexpr BodyDef body_row(int i, const char* name, int shape, float px, float py, float pz, float sx,
                           float sy, float sz, int flag, int ground, float r = 1, float g = 1, float b = 1,
                           float ax = 0, float ay = 0, float az = 0) {
    return BodyDef{i, name, shape, MATERIAL_FLESH, {px, py, pz}, {0, 0, 0}, {sx, sy, sz}, {ax, ay, az},
                   flag, ground, {r, g, b}, {0, 0, 0}, 0.25f, 0, {0, 0, 0}};
}

// Both ranges take the high limit before the low one, so a hinge that turns from -0.6 to 0.4 is
// passed as 0.4f, -0.6f.
constexpr JointDef joint_row(int i, const char* name, float px, float py, float pz, float ax, float ay,
                             float az, int a, int b, float radius, float hi, float lo, float strength,
                             float velocity, float bhi, float blo, int reserved) {
    // The closing -1 is dm_threshold, which leaves the threshold to the match rules. The end row
    // is written out by hand and holds 0 there.
    return JointDef{i, name, {px, py, pz}, {ax, ay, az}, a, b, radius, hi, lo, strength, velocity, bhi, blo,
                    reserved, MATERIAL_FLESH, {1, 1, 1}, 0, 0.25f, -1};
}

constexpr float SKIN[3] = {0.95f, 0.8f, 0.8f};

// Display names for joint_name. They are not the row names that find_joint_by_name compares: joint
// 1 is SPLEX here and chest in BUILTIN_JOINTS, so lower-casing a display name does not in general
// give a name that can be looked up.
const char* const JOINT_NAMES[NUM_JOINTS] = {
    "NECK", "SPLEX", "LUMBAR", "ABS", "R_AXILLA", "R_SHOULDER", "R_ELBOW", "L_AXILLA", "L_SHOULDER",
    "L_ELBOW", "R_WRIST", "L_WRIST", "R_GLUTE", "L_GLUTE", "R_HIP", "L_HIP", "R_KNEE", "L_KNEE",
    "R_ANCHOR", "L_ANCHOR"};
const char* const BODY_NAMES[NUM_BODIES] = {
    "HEAD", "BREAST", "CHEST", "STOMACH", "THORAX", "R_PECS", "R_BICEPS", "R_TRICEPS", "L_PECS",
    "L_BICEPS", "L_TRICEPS", "R_HAND", "L_HAND", "R_BUTT", "L_BUTT", "R_THIGH", "L_THIGH", "L_LEG",
    "R_LEG", "R_FOOT", "L_FOOT"};

// The leg entries cross over because bodies list the left leg first (17, then 18) while joints
// list the right knee first (16, then 17). Joint 16 therefore gives body 18, and joint 17 gives
// body 17.
constexpr int JOINT_TO_BODY[NUM_JOINTS] = {0, 3, 4, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 17, 19, 20};
// Undoes JOINT_TO_BODY except at body 1, the breast, which shares joint 0 with the head. Body 3
// gives joint 1 and joint 1 gives body 3 again, but body 1 gives joint 0, which leads back to body
// 0. Change both tables together.
constexpr int BODY_TO_JOINT[NUM_BODIES] = {0, 0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 16, 18, 19};

// joint -> body its sphere is attached to
constexpr int SPHERE_BODY[NUM_JOINTS] = {
    BODY_HEAD, BODY_BREAST, BODY_CHEST, BODY_STOMACH, BODY_R_PECS, BODY_R_BICEPS, BODY_R_TRICEPS,
    BODY_L_PECS, BODY_L_BICEPS, BODY_L_TRICEPS, BODY_R_HAND, BODY_L_HAND, BODY_R_BUTT, BODY_L_BUTT,
    BODY_R_THIGH, BODY_L_THIGH, BODY_R_THIGH, BODY_L_THIGH, BODY_R_LEG, BODY_L_LEG};

const char* const DEFAULT_NAMES[6] = {"zelk", "uke", "GHOST1", "GHOST2", "RED", "BLUE"};
constexpr int TEAM_COLOURS[4] = {3, 5, 10, 6};

}  // namespace

// Right and left parts mirror each other about x = 1: the right hand sits at -0.35 and the left at
// 2.35, both 1.35 away. Height is z, from the feet at 0.1 to the head at 2.65. The end row must
// stay last, since its null name is what stops find_body_by_name.
const BodyDef BUILTIN_BODIES[NUM_BODIES + 1] = {
    body_row(0, "head", SHAPE_SPHERE, 1.0f, 0.85f, 2.65f, 0.2f, 0, 0, 0, 1),
    body_row(1, "breast", SHAPE_BOX, 1.0f, 0.9f, 2.2f, 0.2f, 0.1f, 0.3f, 0, 0),
    body_row(2, "chest", SHAPE_BOX, 1.0f, 0.9f, 1.95f, 0.5f, 0.15f, 0.2f, 0, 0),
    body_row(3, "stomach", SHAPE_BOX, 1.0f, 0.95f, 1.75f, 0.35f, 0.15f, 0.2f, 0, 0),
    body_row(4, "groin", SHAPE_BOX, 1.0f, 1.0f, 1.55f, 0.2f, 0.15f, 0.2f, 0, 0),
    body_row(5, "r_pecs", SHAPE_BOX, 0.75f, 0.9f, 2.15f, 0.2f, 0.15f, 0.2f, 0, 0),
    body_row(6, "r_biceps", SHAPE_BOX, 0.45f, 0.9f, 2.3f, 0.4f, 0.2f, 0.2f, 0, 0),
    body_row(7, "r_triceps", SHAPE_BOX, 0.05f, 0.9f, 2.3f, 0.4f, 0.1f, 0.1f, 0, 0),
    body_row(8, "l_pecs", SHAPE_BOX, 1.25f, 0.9f, 2.15f, 0.2f, 0.15f, 0.2f, 0, 0),
    body_row(9, "l_biceps", SHAPE_BOX, 1.55f, 0.9f, 2.3f, 0.4f, 0.2f, 0.2f, 0, 0),
    body_row(10, "l_triceps", SHAPE_BOX, 1.95f, 0.9f, 2.3f, 0.4f, 0.1f, 0.1f, 0, 0),
    body_row(11, "r_hand", SHAPE_BOX, -0.35f, 0.85f, 2.3f, 0.22f, 0.22f, 0.22f, 1, 1, SKIN[0], SKIN[1], SKIN[2],
             0.3f, 0.1f, 0.15f),
    body_row(12, "l_hand", SHAPE_BOX, 2.35f, 0.85f, 2.3f, 0.22f, 0.22f, 0.22f, 1, 1, SKIN[0], SKIN[1], SKIN[2],
             0.3f, 0.1f, 0.15f),
    body_row(13, "r_butt", SHAPE_BOX, 0.8f, 1.0f, 1.45f, 0.1f, 0.1f, 0.1f, 0, 0),
    body_row(14, "l_butt", SHAPE_BOX, 1.2f, 1.0f, 1.45f, 0.1f, 0.1f, 0.1f, 0, 0),
    body_row(15, "r_thigh", SHAPE_CAPSULE, 0.8f, 1.0f, 1.1f, 0.12f, 0.3f, 0.0f, 0, 0),
    body_row(16, "l_thigh", SHAPE_CAPSULE, 1.2f, 1.0f, 1.1f, 0.12f, 0.3f, 0.2f, 0, 0),
    body_row(17, "l_leg", SHAPE_CAPSULE, 1.2f, 1.0f, 0.5f, 0.13f, 0.3f, 0.0f, 0, 0),
    body_row(18, "r_leg", SHAPE_CAPSULE, 0.8f, 1.0f, 0.5f, 0.13f, 0.3f, 0.0f, 0, 0),
    body_row(19, "r_foot", SHAPE_BOX, 0.8f, 0.9f, 0.1f, 0.2f, 0.5f, 0.08f, 0, 1, SKIN[0], SKIN[1], SKIN[2]),
    body_row(20, "l_foot", SHAPE_BOX, 1.2f, 0.9f, 0.1f, 0.2f, 0.5f, 0.08f, 0, 1, SKIN[0], SKIN[1], SKIN[2]),
    BodyDef{21, nullptr, -1, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, {1, 1, 1}, {0, 0, 0}, 0.25f, 0,
            {0, 0, 0}},
};

// Left and right hinges share the same limits. Mirroring in x reverses a turn about y or z but not
// one about x, so left hinges on those two axes swap body_a and body_b: the right elbow joins 7 to
// 6, the left 9 to 10. Hips, knees and ankles turn about x and keep the same order on both sides.
// Swapping a pair without negating its limits would bend the limb the wrong way.
const JointDef BUILTIN_JOINTS[NUM_JOINTS + 1] = {
    joint_row(0, "neck", 1.0f, 0.9f, 2.5f, 1, 0, 0, 1, 0, 0.11f, 0.5f, -0.5f, 1.0f, 50, 2.4f, -1.0f, 0),
    joint_row(1, "chest", 1.0f, 0.9f, 2.05f, 0, 0, 1, 1, 2, 0.18f, 1.0f, -1.0f, 4.0f, 20, 1.3f, -1.3f, 1),
    joint_row(2, "lumbar", 1.0f, 0.95f, 1.85f, 0, 1, 0, 2, 3, 0.16f, 0.5f, -0.5f, 3.0f, 5, 1.8f, -1.8f, 1),
    joint_row(3, "abs", 1.0f, 1.0f, 1.65f, 1, 0, 0, 4, 3, 0.14f, 0.4f, -0.6f, 3.0f, 5, 1.8f, -0.8f, 0),
    joint_row(4, "r_pecs", 0.85f, 0.85f, 2.2f, 0, 0, 1, 5, 1, 0.18f, 1.5f, -0.7f, 3.0f, 15, 1.5f, -1.3f, 0),
    joint_row(5, "r_shoulder", 0.65f, 0.9f, 2.3f, 0, 1, 0, 6, 5, 0.18f, 1.2f, -1.2f, 4.0f, 20, 1.5f, -1.3f, 0),
    joint_row(6, "r_elbow", 0.25f, 0.9f, 2.3f, 0, 0, 1, 7, 6, 0.16f, 2.3f, 0.05f, 2.0f, 40, 2.3f, -1.5f, 1),
    joint_row(7, "l_pecs", 1.15f, 0.85f, 2.2f, 0, 0, 1, 1, 8, 0.18f, 1.5f, -0.7f, 3.0f, 15, 1.5f, -1.3f, 0),
    joint_row(8, "l_shoulder", 1.35f, 0.9f, 2.3f, 0, 1, 0, 8, 9, 0.18f, 1.2f, -1.2f, 4.0f, 20, 1.5f, -1.3f, 0),
    joint_row(9, "l_elbow", 1.75f, 0.9f, 2.3f, 0, 0, 1, 9, 10, 0.16f, 2.3f, 0.05f, 2.0f, 40, 2.3f, -1.5f, 1),
    joint_row(10, "r_wrist", -0.2f, 0.9f, 2.3f, 0, 0, 1, 11, 7, 0.11f, 2.0f, -0.3f, 2.0f, 60, 2.0f, -2.0f, 0),
    joint_row(11, "l_wrist", 2.2f, 0.9f, 2.3f, 0, 0, 1, 10, 12, 0.11f, 2.0f, -0.3f, 2.0f, 60, 2.0f, -2.0f, 0),
    joint_row(12, "r_glute", 0.9f, 1.1f, 1.51f, 0, 1, 0, 13, 4, 0.16f, 1.2f, -0.2f, 4.0f, 10, 1.9f, -0.2f, 1),
    joint_row(13, "l_glute", 1.1f, 1.1f, 1.51f, 0, 1, 0, 4, 14, 0.16f, 1.2f, -0.2f, 4.0f, 10, 1.9f, -0.2f, 1),
    joint_row(14, "r_hip", 0.79f, 1.0f, 1.4f, 1, 0, 0, 15, 13, 0.16f, 1.0f, -1.8f, 2.0f, 12, 1.8f, -1.8f, 0),
    joint_row(15, "l_hip", 1.21f, 1.0f, 1.4f, 1, 0, 0, 16, 14, 0.16f, 1.0f, -1.8f, 2.0f, 12, 1.8f, -1.8f, 0),
    joint_row(16, "r_knee", 0.8f, 1.0f, 0.8f, 1, 0, 0, 18, 15, 0.14f, 2.3f, 0.0f, 4.0f, 40, 2.3f, -1.8f, 1),
    joint_row(17, "l_knee", 1.2f, 1.0f, 0.8f, 1, 0, 0, 17, 16, 0.14f, 2.3f, 0.0f, 4.0f, 40, 2.3f, -1.8f, 1),
    joint_row(18, "r_ankle", 0.8f, 1.05f, 0.25f, 1, 0, 0, 19, 18, 0.11f, 1.1f, -0.3f, 1.0f, 8, 2.5f, -0.7f, 0),
    joint_row(19, "l_ankle", 1.2f, 1.05f, 0.25f, 1, 0, 0, 20, 17, 0.11f, 1.1f, -0.3f, 1.0f, 8, 2.5f, -0.7f, 0),
    JointDef{20, nullptr, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {1, 1, 1}, 0, 0.25f, 0},
};

const char* joint_name(int index) {
    if (index >= 0 && index < NUM_JOINTS) return JOINT_NAMES[index];
    return index == NUM_JOINTS ? "JOINTS" : "NONE";
}

const char* bodypart_name(int index) {
    if (index >= 0 && index < NUM_BODIES) return BODY_NAMES[index];
    return index == NUM_BODIES ? "BODYPARTS" : "NONE";
}

int joint_to_body(int joint) { return joint >= 0 && joint < NUM_JOINTS ? JOINT_TO_BODY[joint] : -1; }

int body_to_joint(int body) {
    if (body >= 0 && body < NUM_BODIES) return BODY_TO_JOINT[body];
    fprintf(stderr, "selected_body missing joint for body nr %i\n", body);
    return -1;
}

// Differs from joint_to_body: the right knee, joint 16, has its sphere on the right thigh, body
// 15, while joint_to_body gives the right leg, body 18. The result is one of the two bodies the
// hinge connects.
int joint_sphere_body(int joint) { return joint >= 0 && joint < NUM_JOINTS ? SPHERE_BODY[joint] : -1; }

// The match is exact and case-sensitive, so callers lower-case the name first. A null name counts
// as absent.
int find_body_by_name(const char* lower_name) {
    if (!lower_name) return -1;
    for (const BodyDef* row = BUILTIN_BODIES; row->name; ++row)
        if (strcmp(row->name, lower_name) == 0) return row->index;
    return -1;
}

int find_joint_by_name(const char* lower_name) {
    if (!lower_name) return -1;
    // No row carries this name, so without the alias the walk below would end at -1.
    if (strcmp(lower_name, "l_axilla") == 0) return JOINT_L_PECS;
    for (const JointDef* row = BUILTIN_JOINTS; row->name; ++row)
        if (strcmp(row->name, lower_name) == 0) return row->index;
    return -1;
}

// Slots outside 0..5 give an empty string, never null.
const char* default_player_name(int slot) { return slot >= 0 && slot < 6 ? DEFAULT_NAMES[slot] : ""; }

// A team outside 0..3 takes the first team's colour, 3, so the result is a usable palette id for
// every input.
int team_colour_id(int team) { return TEAM_COLOURS[team >= 0 && team < 4 ? team : 0]; }

// Writes all three components whatever the player number. Player 1 is shifted by -1.0 in y, player
// 0 by -0.05 in z, and other numbers get zeros.
void build_offset(int player, double out[3]) {
    out[0] = 0;
    out[1] = player == 1 ? -1.0 : 0.0;
    out[2] = player == 0 ? -0.05 : 0.0;
}
