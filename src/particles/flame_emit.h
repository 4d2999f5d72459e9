#pragma once
// One frame of a flame slot: the source state and the actions of the flame's fixed order, run at once on
// the slot's particle context. The fighter's bodies come in as plain poses so that this needs neither the
// physics world nor GL; the renderer gathers them from the world every frame.
#include "particles/flame_params.h"
#include "particles/papi_engine.h"

// The collision shape a body emits from: a sphere gives a shell, a box an axis-aligned box, anything else
// its centre point.
enum FlameShape : int { FLAME_SHAPE_POINT = 0, FLAME_SHAPE_SPHERE = 1, FLAME_SHAPE_BOX = 2 };

struct FlameBody {
    float pos[3];
    float rot[12];  // row-major 3 x 4, as the physics library hands it
    int shape;      // FlameShape
    float radius;   // sphere
    float lengths[3];  // box side lengths
};

struct FlameFighter {
    FlameBody bodies[FLAME_BODY_COUNT];
};

// Drawn anew for each player once a frame, shared by its five slots: three values in [-1, 1].
struct FlameJitter {
    float x, y, z;
};
FlameJitter draw_flame_jitter();

// base when spread is 0, else base + spread * jitter x, held to [lo, hi].
float jitter_scalar(const FlameJitter& jitter, float base, float spread, float lo, float hi);
// (x, y, z) when spread is 0, else each part plus spread times the jitter of its own axis, held to [lo, hi].
PAPI::pVec jitter_vec3(const FlameJitter& jitter, float x, float y, float z, float spread, float lo, float hi);

// The domain a body emits from, emission scale applied.
std::unique_ptr<PAPI::pDomain> flame_emission_domain(const FlameBody& body, float emit_scale);

// One frame of a slot on its context. A slot whose age limit or emission amount is 0 does nothing (its
// particles are neither moved nor aged), and so does one whose numbers the emitter cannot run
// (check_flame_for_emitter); a particle library error is reported on stderr and ends the frame's steps.
// 1 when the slot emitted this frame, else 0.
int emit_flame(PAPI::ParticleEngine& engine, const FlameSettings& settings, const FlameFighter& fighter,
               const FlameJitter& jitter);
