#pragma once
// The pool of 256 blood drops on the physics world. The world build makes their bodies and geoms
// (match/players.h: get_blood_body, get_blood_geom); this pool keeps what each drop looks like and
// where it is in its life, spawns drops round-robin and draws them. Main thread only.
#include <ode/ode.h>

constexpr int blood_drop_count = 256;

struct BloodBody {
    dGeomID geom;
    dBodyID body;
    int life;        // 50 while the drop exists, 0 when the slot is free
    int colour_id;   // the player's blood colour at spawn, 0 the default colour
    float rgb[3];
    int source;      // the bleeding part
    int player;
    float radius;
    float base_radius;
    int resting;     // 1 once a live drop lies still on the floor: drawn, no longer simulated
};


// Fills the slot records for the bodies of the world just built: base radius, life 0, colours.
void init_blood_pool();
BloodBody* get_blood_drop(int i);  // null outside 0..255

void emit_blood_drop(int player, int source, const double position[3], const double direction[3], double speed,
                     double scale);
void emit_impact_blood_drop(int player, int source, double x, double y, double z, const double direction[3]);
void reset_blood_drops();
void disable_blood_bodies();
void enable_live_blood_bodies();
// Damps the flying drops; a drop that has come to rest on the floor has its body and geom switched off,
// so that a frame's collision spends nothing on drops that are not flying.
void damp_blood_drops();
void blood_drop_hit(int slot, double impact);
double get_blood_amount();
int get_blood_hits();
void reset_blood_amount(double value);
void set_default_blood_colour(const float rgb[3]);
const float* get_default_blood_colour();
void set_blood_colour_id_all(int id);
int blood_spawn_cursor();

// Colour a drop is drawn in (refreshes the slot's rgb from its player's blood colour).
void blood_drop_colour(BloodBody& drop, float out[3]);
// Position a drop is drawn at: the geom's position lowered so the drop touches the bottom of its sphere.
void blood_drop_draw_position(const BloodBody& drop, float out[3]);
// Camera-facing spots for every live drop; needs the GL context.
void draw_blood_drops();

// Match host slots (match/match_host.h): a drop from a bleeding part (speed k, scale amount), an impact
// drop, and a drop touching something with its body's squared speed as the impact.
void host_emit_blood(int player, int part, const double pos[3], const double dir[3], int k, double amount);
void host_impact_blood(int player, int part, const double pos[3], const double dir[3]);
void host_blood_drop_hit(int blood_index, double speed_squared);
