/*
 * Declares the collision pass and its follow-up: collide_callback collects impact records, the
 * physics step fills in their forces, and process_impacts spends and clears them.
 */
#pragma once
// Contacts between geoms: surfaces, grips, crush marks, impact records, and the damage they deal.
#include <ode/ode.h>

constexpr int MAX_IMPACTS = 16;
constexpr int MAX_CONTACTS = 8;
constexpr int NUM_COLLISION_COUNTERS = 10;

struct ImpactRecord {
    // Written by the physics step through a pointer held by the contact joint, so it is zero until
    // that step.
    dJointFeedback feedback;
    int part_a, part_b;
    int player_a, player_b;
    double direction[3];
    double position[3];
    double relative_speed;
    // Meaningful only when one player number is -1.
    unsigned char other_kind;
};

enum CollisionCounter {
    COUNT_PAIRS = 0, COUNT_JOINED, COUNT_ONE_PLAYER, COUNT_TWO_PLAYERS, COUNT_WITH_CONTACTS,
    COUNT_TWO_OWNERS, COUNT_CONTACTS, COUNT_IMPACTS
};

ImpactRecord* get_impact(int i);
int get_impact_count();
void clear_impacts();
int* get_collision_counters();
void clear_collision_counters();

void collide_callback(void* data, dGeomID g1, dGeomID g2);
void add_ground_speed(int player, int body);
float part_weight(int part);
float apply_impact_damage(int player, int other_player, int part, int ground_contact, double impact,
                          double relative_speed, const double position[3]);
void process_impacts();
