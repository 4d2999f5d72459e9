#pragma once
// Ending the local player's input phase, pausing, and the small pieces of match glue around them:
// the turn alert, the frame time and the ground-impact markers.

struct WorldState;

void hit_button_step(int whole);  // whole 1: the Shift variant
void ready_or_new_game();
void toggle_pause(int frames);
void set_space_lockout(int time_ms);

void alert_turn();
void end_turn_alert();
void reflash_taskbar();
void clear_taskbar_flash();
extern int taskbar_reflash;  // set by the turn alert, cleared when the own turn starts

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

// The next turn length of the rules' cycle without moving the cycle on.
int peek_turnframes_value();
