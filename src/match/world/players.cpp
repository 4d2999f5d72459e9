/*
 * Owns the match's shared state: fighter records, world and client state, collision records,
 * stances and physics handles. Other code reaches these fixed arrays through the accessors, which
 * mostly answer an index out of range with null, so callers test the result. Real fighters and
 * their ghosts share one array, with the ghosts starting right after the last real fighter. The
 * rest are small operations on that state, such as names, emotes, pausing and the reset to
 * defaults.
 */
#include <cctype>
#include <cstring>
#include "match/world/physics_handles.h"
#include "match/world/players.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

namespace {

PlayerRecord players[NUM_SLOTS];
int players_created = 0;
WorldState world_state;
// Functions here reach the world state through this pointer, which get_world also hands out.
WorldState* world_ptr = &world_state;
ClientState client_state;
GeomInfo geom_infos[MAX_GEOM_INFOS];
int geom_info_count = 0;
Stance stances[NUM_STANCES];
PhysicsHandles handles;

}  // namespace

PhysicsHandles& physics_handles() { return handles; }
void set_players_created(int n) { players_created = n; }

// Checks against the array size, not the number of fighters created, so a valid slot may hold a
// record without bodies. Test body[0] before using its engine handles.
PlayerRecord* get_player(int i) { return i >= 0 && i < NUM_SLOTS ? &players[i] : nullptr; }
PlayerRecord* get_player_array() { return players; }
PlayerRecord* get_ghost_players() {
    int n = world_ptr->num_players;
    // With two fighters this is slot 2. If the fighters fill the array there is no room for ghosts
    // and the result is null.
    return n >= 0 && n < NUM_SLOTS ? &players[n] : nullptr;
}
WorldState* get_world() { return world_ptr; }
ClientState* get_client_state() { return &client_state; }
int get_players_created() { return players_created; }

// Bounded by the records in use, so an index from before clear_geom_infos gives null until that
// many are appended again.
GeomInfo* get_geom_info(int i) { return i >= 0 && i < geom_info_count ? &geom_infos[i] : nullptr; }
int get_geom_info_count() { return geom_info_count; }

// Hands out the next record, or null with a line on the error stream when the array is full. The
// array never moves, so the pointer stays good until clear_geom_infos wipes it.
GeomInfo* append_geom_info() {
    if (geom_info_count >= MAX_GEOM_INFOS) {
        fprintf(stderr, "append_geom_info all %i collision records in use\n", MAX_GEOM_INFOS);
        return nullptr;
    }
    GeomInfo* info = &geom_infos[geom_info_count];
    memset(info, 0, sizeof *info);
    info->own_index = geom_info_count++;
    // -1 stands for none, because the zero left by memset would name the first player and part.
    info->player = -1;
    info->part = -1;
    return info;
}

void clear_geom_infos() {
    memset(geom_infos, 0, sizeof geom_infos);
    geom_info_count = 0;
}

Stance* get_stance(int i) { return i >= 0 && i < NUM_STANCES ? &stances[i] : nullptr; }

dWorldID get_physics_world() { return handles.world; }
dSpaceID get_player_space() { return handles.space; }
dSpaceID get_ghost_space() { return handles.ghost_space; }
dJointGroupID get_contact_group() { return handles.contact_group; }
dGeomID get_ground_plane(int space) { return space == 0 || space == 1 ? handles.ground[space] : nullptr; }
dGeomID get_pick_ray() { return handles.pick_ray; }
dBodyID get_blood_body(int i) { return i >= 0 && i < NUM_BLOOD_DROPS ? handles.blood_body[i] : nullptr; }
dGeomID get_blood_geom(int i) { return i >= 0 && i < NUM_BLOOD_DROPS ? handles.blood_geom[i] : nullptr; }

// Null also when the world definition has no bodies for this player, so a valid index alone does
// not guarantee a result.
const BodyDef* player_body_def(int player, int body) {
    WorldDef* def = get_world_def();
    if (player < 0 || player >= NUM_SLOTS || body < 0 || body >= NUM_BODIES || !def->body_defs[player])
        return nullptr;
    return &def->body_defs[player][body];
}

const JointDef* player_joint_def(int player, int joint) {
    WorldDef* def = get_world_def();
    if (player < 0 || player >= NUM_SLOTS || joint < 0 || joint >= NUM_JOINTS || !def->joint_defs[player])
        return nullptr;
    return &def->joint_defs[player][joint];
}

float joint_def_radius(int player, int joint) {
    const JointDef* def = player_joint_def(player, joint);
    // 0 means no definition; reset_players relies on it failing the size check.
    return def ? def->radius : 0.0f;
}

int get_replay_index() { return world_ptr->replay_index; }

bool is_game_running() {
    return client_state.replay_mode == 0 && !world_ptr->game_paused && world_ptr->ghost_mode == 0 &&
           !world_ptr->game_over;
}

void pause_game() { world_ptr->game_paused = 1; }
void unpause_game() { world_ptr->game_paused = 0; }

// Makes a folder name from a player name: lower case, at most 31 characters, without the first
// bracketed tag. "[Clan]Bob" gives "bob". A bracket that is never closed is copied like other
// characters.
void make_custom_folder(const char* name, char out[32]) {
    char buf[32];
    size_t n = 0;
    const char* open = strchr(name, '[');
    const char* close = open ? strchr(open, ']') : nullptr;
    for (const char* p = name; *p && n < sizeof buf - 1; ++p) {
        if (open && close && p >= open && p <= close) continue;
        // tolower is undefined for negative values, which a plain char can have for non-ASCII
        // bytes, hence the cast.
        buf[n++] = (char)tolower((unsigned char)*p);
    }
    buf[n] = 0;
    // The folder becomes a path later: only a bare name is kept, anything else gives no folder.
    std::string safe = safe_bare_name(buf, 31);
    // A name the cleaning had to alter is dropped whole, not used in its altered form, so two
    // different names do not end up sharing a folder that way.
    if (safe != buf || strcmp(buf, "..") == 0) safe.clear();
    n_strncpyz(out, safe.c_str(), 32);
}

// Returns 1 for a bad slot or a null name, and also when the name is already set, in which case
// the folder is left as it is.
int set_player_name(int i, const char* name) {
    PlayerRecord* p = get_player(i);
    if (!p || !name) return 1;
    if (strncmp(p->name, name, sizeof p->name - 1) == 0 && strlen(name) < sizeof p->name) return 1;
    n_strncpyz(p->name, name, sizeof p->name);
    // Built from the stored name, so a name cut to fit gets the folder of its cut form.
    make_custom_folder(p->name, p->custom_folder);
    return 0;
}

int rename_player(int i, const char* name) { return set_player_name(i, name); }

void set_default_player_names() {
    // Starts at 1: slot 0 keeps the name it has.
    for (int i = 1; i < NUM_SLOTS; ++i) set_player_name(i, default_player_name(i));
}

int set_player_emote(int i, const char* text, int seconds) {
    PlayerRecord* p = get_player(i);
    if (!p || !text) return 1;
    n_strncpyz(p->emote_text, text, sizeof p->emote_text);
    p->emote_duration = seconds * 1000;
    // The duration is in thousandths of a second, counted on frame_tick: 5 seconds set at tick
    // 20000 expire at 25000.
    p->emote_expiry = client_state.frame_tick + p->emote_duration;
    p->emote_frame = world_ptr->match_frame;
    p->emote_colour = p->team_colour;
    p->emote_shown = 1;
    return 0;
}

int set_player_focus_body(int i, int body) {
    if (i < 0 || i >= players_created || body < 0 || body > NUM_BODIES) return 1;
    players[i].focus_body = body;
    players[i].hover_body = body;
    return 0;
}

void set_fight_name(const char* text) { n_strncpyz(client_state.fight_name, text ? text : "", 256); }
void set_replay_author(const char* text) { n_strncpyz(client_state.author, text ? text : "", 256); }

int bouts_ready() { return client_state.num_bouts >= world_ptr->num_players; }
void set_my_client_id(int id) { client_state.my_client_id = id; }
int get_my_client_id() { return client_state.my_client_id; }

// Zeroes the whole world state, then sets the fields whose default is not 0. The client state is
// reset only in the fields named here, so names, texts and the tick survive. Afterwards
// is_game_running stays false until the game is unpaused and replay_mode is back at 0.
void reset_world_state() {
    memset(world_ptr, 0, sizeof *world_ptr);
    world_ptr->num_players = 2;
    world_ptr->game_paused = 1;
    world_ptr->ghost_length = 100;
    world_ptr->ended_frame = -1;
    world_ptr->winner_announce = -1;
    for (int i = 0; i < 2; ++i) world_ptr->winner_flags[i] = world_ptr->dq_flags[i] = -1;
    client_state.my_player = -1;
    client_state.replay_mode = 2;
    client_state.my_client_id = -1;
    client_state.result_count = 1;
    client_state.autosave_enabled = 0;
    client_state.selected_player = client_state.selected_joint = client_state.selected_body = -1;
}
