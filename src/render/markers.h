#pragma once
// Markers in the 3D scene: the dojo outline, the disqualification and ground-impact rings, the floor
// texture, the orbital camera's target cross, shouts and the camera keyframe and path dots.

struct MatchRules;
struct WorldState;

// A player's ground-impact marker as the match glue keeps it (frame -1: none; lifetime counts down
// once per drawn frame from 99 or 100).
struct ImpactMarkerRef {
    int* frame;
    double* position;
    int* colour;
    int* lifetime;
};
// A shout placed in the scene (time 0: never used).
struct ShoutView {
    const float* pos;
    const float* dir;
    const char* text;
    int time;
};
struct MarkerSources {
    int (*impact_marker)(int player, ImpactMarkerRef* out);  // 1 when the player has a marker record;
                                                             // the match glue's markers by default
    int (*shout)(int i, ShoutView* out);                     // i 0..3; 1 when the entry exists
};
extern MarkerSources marker_sources;

void draw_dojo_ring(const MatchRules* rules);
void draw_impact_rings(WorldState* world);
void draw_floor_texture();
void draw_target_cross();
void draw_shouts();
void draw_keyframe_markers(WorldState* world);

// Ring of the ground-impact countdown c: radii (100 - c) * 0.3 .. 0.4 and alpha (c / 100)^3.
void impact_ring_shape(int countdown, float* inner, float* outer, float* alpha);
