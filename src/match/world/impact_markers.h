#pragma once
// The ground-impact markers: one per player (two kept), set where a fighter first touched the ground
// outside the rules and drawn as rings by the renderer.

struct WorldState;

struct ImpactMarker {
    int frame;           // -1 none
    double position[3];
    int colour;          // the player's impact colour, or the team colour when that is 0
    int lifetime;        // frames; 99 when set
};
extern ImpactMarker impact_markers[2];
void set_impact_marker(WorldState* world, int player, int impact_colour);
void set_impact_marker_position(int player, const double position[3]);
void clear_impact_markers();
// The marker as eight numbers (frame, position, colour, lifetime, two unused) for the frame snapshots.
int get_impact_marker_values(int player, float values[8]);
int set_impact_marker_values(int player, const float values[8]);
