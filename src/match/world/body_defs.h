#pragma once
// The fighter as plain data: 21 body parts and 20 hinges, the built-in rows, names and index maps.

constexpr int NUM_BODIES = 21;
constexpr int NUM_JOINTS = 20;
constexpr int NUM_PARTS = NUM_BODIES + NUM_JOINTS;  // part numbers 0..20 bodies, 21..40 joint spheres

enum BodyIndex {
    BODY_HEAD, BODY_BREAST, BODY_CHEST, BODY_STOMACH, BODY_GROIN,
    BODY_R_PECS, BODY_R_BICEPS, BODY_R_TRICEPS, BODY_L_PECS, BODY_L_BICEPS, BODY_L_TRICEPS,
    BODY_R_HAND, BODY_L_HAND, BODY_R_BUTT, BODY_L_BUTT, BODY_R_THIGH, BODY_L_THIGH,
    BODY_L_LEG, BODY_R_LEG, BODY_R_FOOT, BODY_L_FOOT
};

enum JointIndex {
    JOINT_NECK, JOINT_CHEST, JOINT_LUMBAR, JOINT_ABS, JOINT_R_PECS, JOINT_R_SHOULDER, JOINT_R_ELBOW,
    JOINT_L_PECS, JOINT_L_SHOULDER, JOINT_L_ELBOW, JOINT_R_WRIST, JOINT_L_WRIST, JOINT_R_GLUTE,
    JOINT_L_GLUTE, JOINT_R_HIP, JOINT_L_HIP, JOINT_R_KNEE, JOINT_L_KNEE, JOINT_R_ANKLE, JOINT_L_ANKLE
};

enum BodyShape { SHAPE_SPHERE = 0, SHAPE_BOX = 1, SHAPE_CAPSULE = 2 };
enum Material { MATERIAL_FLESH = 0, MATERIAL_STEEL = 1 };

// Body flag bits.
constexpr int BODY_FLAG_CRUSH_SOFT = 4;    // crushes the joint of an opponent's part it touches
constexpr int BODY_FLAG_CRUSH_HARD = 2;    // crushes, and cannot be crushed itself
constexpr int BODY_FLAG_NO_GRIP = 16;
constexpr int BODY_FLAG_GROUND_OK = 32;    // may touch the ground without disqualification
constexpr int JOINT_FLAG_GROUND_OK = 32;

struct BodyDef {
    int index;
    const char* name;   // lower case; null in the end row
    int shape;          // BodyShape; -1 in the end row
    int material;
    float pos[3];
    float rot[3];       // radians
    float sides[3];     // sphere: radius in x; box: x y z; capsule: radius x, length y
    float alt_sides[3]; // hand size while gripping
    int flag;
    int ground_contact; // built-in rows only: the geom also collides with the ground
    float colour[3];
    float force[3];
    float density;
    int thrust_frames;
    float thrust[3];
};

struct JointDef {
    int index;
    const char* name;
    float pos[3];
    float axis[3];
    int body_a, body_b;
    float radius;
    float range_hi, range_lo;
    float strength;
    float velocity;
    float broken_range_hi, broken_range_lo;
    int reserved;
    int material;
    float colour[3];
    int flag;
    float density;
    int dm_threshold;   // percent of the base threshold; -1 uses the rules' dismemberthreshold
};

// Built-in tables: NUM_BODIES rows + end row, NUM_JOINTS rows + end row. Never written.
extern const BodyDef BUILTIN_BODIES[NUM_BODIES + 1];
extern const JointDef BUILTIN_JOINTS[NUM_JOINTS + 1];

const char* joint_name(int index);     // "NECK".. ; 20 "JOINTS"; else "NONE"
const char* bodypart_name(int index);  // "HEAD".. ; 21 "BODYPARTS"; else "NONE"
int joint_to_body(int joint);          // -1 when out of range
int body_to_joint(int body);           // -1 with a diagnostic when out of range
int find_body_by_name(const char* lower_name);   // -1 when absent
int find_joint_by_name(const char* lower_name);  // -1 when absent; "l_axilla" is joint 7
int joint_sphere_body(int joint);      // the body a joint's sphere is attached to

// Default names by slot ("zelk", "uke", "GHOST1", "GHOST2", "RED", "BLUE").
const char* default_player_name(int slot);
int team_colour_id(int team);          // palette ids 3, 5, 10, 6
void build_offset(int player, double out[3]);
