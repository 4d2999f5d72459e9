#pragma once
// Markers in the 3D scene: the dojo outline, the disqualification and ground-impact rings, the floor
// texture, the orbital camera's target cross, shouts and the camera keyframe and path dots.

#include "render/host.h"

struct MatchRules;
struct WorldState;


void draw_dojo_ring(const MatchRules* rules);
void draw_impact_rings(WorldState* world);
void draw_floor_texture();
void draw_target_cross();
void draw_shouts();
void draw_keyframe_markers(WorldState* world);

// Ring of the ground-impact countdown c: radii (100 - c) * 0.3 .. 0.4 and alpha (c / 100)^3.
void impact_ring_shape(int countdown, float* inner, float* outer, float* alpha);
