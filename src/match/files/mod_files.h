#pragma once
// Mod files (".zkm"): world, body, joint, environment-object and game-rule statements, one a line.
#include "match/world/world_def.h"

enum ModContext {
    MOD_NONE = 0, MOD_BODY = 1, MOD_JOINT = 2, MOD_WORLD = 3, MOD_BLOOD = 4, MOD_HOLD = 5, MOD_HOLD_ACTIVE = 6,
    MOD_RELAX = 7, MOD_RELAX_ACTIVE = 8, MOD_ENV_OBJECT = 9, MOD_ENV_JOINT = 10, MOD_GAMERULE = 11
};

struct ModReader {
    int set;        // 0 or 1
    int shared;     // 1: both players use set 0
    int body;       // -1 none
    int joint;
    int context;
    int env_object; // -1 none
    int env_joint;
    char message[256];
    int version;
    int line_number;
    int reported_line;   // the last line whose message already named it
};

ModReader* get_mod_reader();
WorldDef* get_mod_world_def();
BodyDef* get_mod_body_set(int set);     // 22 rows with the end row; null out of range
JointDef* get_mod_joint_set(int set);

int load_mod(const char* name);
int read_rpg_file(int player, const char* folder);
int parse_mod_cmd(const char* line);
void reset_mod_reader();
WorldDef* bind_mod_players();
void set_default_world_look(WorldDef* def);
int export_world(const WorldDef* def, const char* path);
// Where role-play files live ("custom"); tests point it elsewhere.
void set_custom_root(const char* folder);
