#pragma once
// A moment of the match as a POV-Ray scene description: plain records of the camera, the blood drops,
// both fighters' joints and bodies, the environment objects and the impact rings, and the writer that
// turns them into macro calls. The macros (Camera, Blood, Joint, Body, BodyCapsule, BodySphere, EnvBox,
// EnvCapsule, EnvSphere, Impact) and the materials live in the user's "glossy.inc", which every scene
// file includes; the program writes no geometry of its own.
#include <string>
#include <vector>

#include "match/world/body_defs.h"

constexpr int kPovBloodDrops = 256;

struct PovBlood {
    double position[3];
    double radius;
    double velocity[3];
    double angular_velocity[3];
    float colour[3];
};

struct PovJoint {
    double position[3];
    double radius;
    double velocity[3];  // of the body the joint sphere is attached to
    double angular_velocity[3];
    float colour[3];
    const char* name;  // "NECK" ..
};

// shape: SHAPE_BOX (sides: three lengths), SHAPE_CAPSULE (radius, length), SHAPE_SPHERE (radius).
struct PovBody {
    int shape;
    float colour[3];
    double sides[3];
    double rotation[9];  // row by row
    double position[3];
    double velocity[3];
    double angular_velocity[3];
    const char* name;  // "HEAD" ..
};

struct PovFighter {
    int joint_count = 0;
    PovJoint joints[NUM_JOINTS];
    int body_count = 0;
    PovBody bodies[NUM_BODIES];
};

struct PovEnvObject {
    int slot;  // 0..15
    int shape;
    float colour[3];
    float alpha;
    double sides[3];
    double rotation[9];
    double position[3];
};

struct PovImpact {
    double x, y;
    int time;  // 1..100, counting down
    float colour[3];
};

struct PovScene {
    double eye[3];
    double target[3];
    PovBlood blood[kPovBloodDrops];
    std::vector<PovFighter> fighters;
    std::vector<PovEnvObject> env_objects;
    std::vector<PovImpact> impacts;
};

// The scene's lines, appended to out: the camera, the blob of every blood drop, the joints and bodies
// of each fighter, the objects and the rings.
void pov_scene_text(const PovScene& scene, std::string& out);

// The include line every scene file begins with.
inline constexpr const char* kPovInclude = "#include \"glossy.inc\"\n";
