#pragma once
// Starting, restarting and first building of a match.
#include "match/world/match_rules.h"
#include "match/world/world_def.h"

struct RpgStats {
    int speed, endurance, strength, x, y, z;
};

int new_match(int game_type, int keep, MatchRules* rules, int flag);
int reset_game(int keep_positions);
int set_frame(int frame);
int load_mod_world(const char* name);
int init_game();
int apply_rpg_stats(WorldDef* def);
bool is_classic_mod_name(const char* name);
RpgStats* get_rpg_stats(int player);
const char* get_loaded_mod();
int get_rebuild_pending();
// Counts world builds, so callers and tests can tell whether a start rebuilt the world.
int get_world_build_count();
