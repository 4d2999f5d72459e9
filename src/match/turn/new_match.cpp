/*
 * Brings the match to a starting state, from program start to a rewind within a match. init_game
 * starts the physics and builds the default world, and has to come first. new_match takes a set of
 * rules, clears what the old match left, rebuilds the world only when needed, and then places the
 * players and sets up turn state, camera and names. reset_game goes back to frame 0 in the
 * existing world, and set_frame only moves the frame counters. loaded_mod and rebuild_pending
 * carry over between starts and decide whether a mod is loaded again.
 */
#include "match/turn/new_match.h"
#include <cstring>
#include <initializer_list>
#include <ctime>
#include <strings.h>
#include "match/files/mod_files.h"
#include "match/host.h"
#include "match/turn/bout_list.h"
#include "match/turn/frame_texts.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/history_store.h"
#include "match/turn/received_history.h"
#include "match/turn/selection.h"
#include "match/turn/server_game_info.h"
#include "match/turn/snapshot_store.h"
#include "match/world/contacts.h"
#include "match/world/env_objects.h"
#include "match/world/impact_markers.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/motion.h"
#include "match/world/physics.h"
#include "match/world/physics_handles.h"
#include "match/world/players.h"
#include "match/world/received_turn.h"
#include "match/world/scaled_body.h"
#include "match/world/world_build.h"
#include "shell/base/program_options.h"
#include "shell/base/sound_log.h"
#include "shell/base/text_helpers.h"

namespace {

// The mod name of the last rebuild. A start with keep set stores a single space instead, so that
// the next rebuild sees a different name and loads its mod afresh.
char loaded_mod[256] = "";
// Set when a mod failed to load, so that the next start rebuilds even with equal rules; a
// successful load or init_game clears it.
int rebuild_pending = 0;
int build_count = 0;
RpgStats rpg_stats[MAX_PLAYERS];

// Every start and reset: the sound log, the impact markers and the ghost's stored frames begin anew, and the
// ghost preview returns to the first row of its modes.
void match_start_extras() {
    sound_log_clear();
    clear_impact_markers();
    clear_ghost_store();
    WorldState* w = get_world();
    w->ghost_row = 0;
    w->ghost_flags = ghost_modes[0].flags;
    w->ghost_length = ghost_row_length(0);
    match_host()->reset_trails();
}

int build(const WorldDef& def) {
    // Counted before the build, so a build that fails counts too.
    ++build_count;
    return build_world(def);
}

void clear_emotes() {
    for (int i = 0; i < NUM_SLOTS; ++i) {
        PlayerRecord* p = get_player(i);
        p->emote_text[0] = 0;
        p->emote_shown = 0;
    }
}

// A player's ghost sits num_players slots behind him, so num_players must be set before this runs.
// With 2 players, the ghost of player 1 is slot 3.
void set_teams(const MatchRules* rules) {
    WorldState* w = get_world();
    for (int i = 0; i < w->num_players && i < MAX_PLAYERS; ++i) {
        get_player(i)->team = rules->team[i];
        if (PlayerRecord* ghost = get_player(w->num_players + i)) ghost->team = rules->team[i];
    }
}

}  // namespace

RpgStats* get_rpg_stats(int player) { return player >= 0 && player < MAX_PLAYERS ? &rpg_stats[player] : nullptr; }
const char* get_loaded_mod() { return loaded_mod; }
int get_rebuild_pending() { return rebuild_pending; }
int get_world_build_count() { return build_count; }

// Tells whether a name means the built-in world and no mod is to be loaded. Null, an empty name
// and "0" count as classic, and the four names match in any case, so "Classic.ZKM" does too.
bool is_classic_mod_name(const char* name) {
    if (!name || !*name || strcmp(name, "0") == 0) return true;
    for (const char* classic : {"classic", "default", "classic.zkm", "default.zkm"})
        if (strcasecmp(name, classic) == 0) return true;
    return false;
}

// The world is made from the mod, or put back as built when it was built from the same mod's world.
int load_mod_world(const char* name) {
    // A failed load still leaves a playable world: the default one is built and the mod rules are
    // renamed to classic. The result 1 lets new_match report it and set rebuild_pending.
    if (load_mod(name) != 0) {
        n_strncpyz(get_mod_rules()->mod, "classic", sizeof get_mod_rules()->mod);
        build(*get_default_world_def());
        return 1;
    }
    build(*bind_mod_players());
    return 0;
}

// Works the players' stats into the world definition before it is built. Strength and speed are
// percentages of the joint's value, endurance replaces dm_threshold outright, and a stat of 0 or
// less changes nothing. The definition is changed in place, so it must be freshly bound: a
// strength of 150 gives 1.5 times the value, and applied twice 2.25 times.
int apply_rpg_stats(WorldDef* def) {
    if (!def) return 1;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        const RpgStats& s = rpg_stats[i];
        BodyDef* bodies = def->body_defs[i];
        JointDef* joints = def->joint_defs[i];
        if (!bodies || !joints) continue;
        // The body is rescaled only when all three sizes are set. This comes before the loop, so
        // the percentages act on the joints as the scaling leaves them.
        if (s.x > 0 && s.y > 0 && s.z > 0)
            build_scaled_body_template(bodies, joints, s.x / 100.0f, s.y / 100.0f, s.z / 100.0f);
        for (int j = 0; j < NUM_JOINTS; ++j) {
            if (s.strength > 0) joints[j].strength *= s.strength / 100.0f;
            if (s.speed > 0) joints[j].velocity *= s.speed / 100.0f;
            if (s.endurance > 0) joints[j].dm_threshold = s.endurance;
        }
    }
    return 0;
}

// Returns 1 only for null rules. A nonzero keep leaves history, camera and names for a replay
// start, and flag 0 lets a local start overwrite the local rules. The caller's rules may be
// changed, for example when a mod cannot be loaded.
int new_match(int game_type, int keep, MatchRules* rules, int flag) {
    if (!rules) return 1;
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    MatchHost* host = match_host();
    bool server = game_type == 1;

    // 1-3: per-match resets.
    c->game_type = game_type;
    w->match_frame = 0;
    clear_frame_snapshots();
    clear_frame_texts();
    match_start_extras();
    end_ghost_preview();
    // A count outside 1 to MAX_PLAYERS becomes 2. It is settled before set_teams, which finds the
    // ghosts through it.
    w->num_players = rules->num_players >= 1 && rules->num_players <= MAX_PLAYERS ? rules->num_players : 2;
    w->winners_wanted = rules->winners_wanted;
    w->num_teams = rules->num_teams;
    set_teams(rules);
    for (int i = 0; i < 2; ++i) w->winner_flags[i] = w->dq_flags[i] = -1;
    w->team_order[0] = 0;
    w->team_order[1] = 1;
    // The side with the lower team number comes first: teams 2 and 1 for players 0 and 1 give the
    // order 1, 0.
    if (w->num_teams > 1 && rules->team[1] < rules->team[0]) {
        w->team_order[0] = 1;
        w->team_order[1] = 0;
    }
    // Grip and contact joints are tied to the present bodies, so they go before a rebuild can
    // replace those.
    destroy_all_grip_joints();
    if (get_contact_group()) dJointGroupEmpty(get_contact_group());
    host->reset_blood();
    w->game_over = 0;
    w->ended_frame = -1;
    w->server_flags = 0;
    w->turnframes_index = 0;
    w->winner_announce = -1;
    w->over_frame = 0;
    w->end_time = 0;
    c->turn_state = 0;
    if (c->replay_mode == 0) c->banner_shown = 0;
    w->awaited_frame = 0;
    clear_server_result();
    clear_received_turn();
    clear_received_history();
    clear_announced_breaks();
    if (option_table[OPT_BENCHMARK].value) w->start_time = (int)time(nullptr);

    // 4: rebuild only when something about the world changed.
    bool changed = !rules_equal(*rules, *get_match_rules());
    // Server matches and RPG rules rebuild on every start. A local start with unchanged rules
    // normally skips this block and only puts the existing players back in place.
    bool rebuild = changed || rebuild_pending || rules->rpg || server || !world_exists();
    if (rebuild) {
        char names[MAX_PLAYERS][32];
        // Set aside here and restored after the build, so that the players keep their names
        // whatever the new world brings.
        for (int i = 0; i < MAX_PLAYERS; ++i) n_strncpyz(names[i], get_player(i)->name, 32);
        MatchRules* match_rules = get_match_rules();
        *match_rules = *rules;
        *get_mod_rules() = *rules;
        if (!is_classic_mod_name(rules->mod)) {
            // A local start with the mod already loaded keeps the built world and only takes over
            // the new rules.
            if (strcmp(rules->mod, loaded_mod) != 0 || server || !world_exists()) {
                char mod[256];
                // load_mod_world can write to the mod rules, so a copy keeps the requested name
                // intact for the message even if the caller passed that very record.
                n_strncpyz(mod, rules->mod, sizeof mod);
                if (load_mod_world(mod) != 0) {
                    if (changed) {
                        char text[300];
                        snprintf(text, sizeof text, "Unable to load mod %s", mod);
                        host->echo_message(text, HOST_MSG_INGAME);
                    }
                    rebuild_pending = 1;
                    if (!server) n_strncpyz(rules->mod, "classic", sizeof rules->mod);
                } else {
                    rebuild_pending = 0;
                }
                // A local start plays by the rules the mod brought along. A server match keeps the
                // server's values, except for gravity and dqflag where their locks below hand them
                // back to the mod.
                if (!server && flag == 0) {
                    *match_rules = *get_mod_rules();
                    *get_local_rules() = *get_mod_rules();
                }
                int* locks = c->rule_locks;
                if (locks[20]) memcpy(match_rules->gravity, get_mod_rules()->gravity, sizeof match_rules->gravity);
                if (locks[8]) match_rules->dqflag = get_mod_rules()->dqflag;
            }
        } else {
            // A server's own values are what the server plays by: only a local start falls back
            // to the defaults when it leaves a mod.
            if (strcmp(rules->mod, loaded_mod) != 0 && !server) apply_default_rules(0, match_rules);
            if (rules->rpg) {
                for (int i = 0; i < MAX_PLAYERS; ++i) set_player_name(i, names[i]);
                reset_mod_reader();
                // Counts the players whose RPG file could be read; with none, the world gets the
                // default look. The stats are worked in after binding and before the build, as the
                // build takes its bodies and joints from this definition.
                int read = 0;
                for (int i = 0; i < w->num_players; ++i)
                    if (read_rpg_file(i, get_player(i)->custom_folder) == 0) ++read;
                WorldDef* def = bind_mod_players();
                if (read == 0) set_default_world_look(def);
                apply_rpg_stats(def);
                build(*def);
                for (int i = 0; i < w->num_players; ++i) memcpy(get_player(i)->rpg, &rpg_stats[i], sizeof rpg_stats[i]);
            } else {
                build(*get_default_world_def());
            }
            *rules = *match_rules;
            // The caller's rules have just received the values really in force, including any
            // defaults applied above; a local start with flag 0 remembers them as its own.
            if (!server && flag == 0) *get_local_rules() = *match_rules;
        }
        // 6: remember what the world was built from.
        n_strncpyz(loaded_mod, keep ? " " : rules->mod, sizeof loaded_mod);
        for (int i = 0; i < MAX_PLAYERS; ++i) set_player_name(i, names[i]);
        // 7: team colours.
        if (rules->num_teams > 1) {
            for (int i = 0; i < w->num_players; ++i) {
                int team = rules->team[i];
                PlayerRecord* p = get_player(i);
                PlayerRecord* ghost = get_player(w->num_players + i);
                p->team = team;
                p->team_colour = team_colour_id(team);
                if (ghost) {
                    ghost->team = team;
                    ghost->team_colour = team_colour_id(team);
                }
            }
        }
    }

    // 8: every start.
    reset_env_objects();
    w->turn_frame = 0;
    if (server) find_own_player();
    host->clear_centre_message();
    clear_emotes();
    c->selected_player = -1;
    w->game_paused = 1;
    place_players();
    reset_players();
    clear_impacts();
    for (int i = 0; i < w->num_players; ++i) {
        relax_player(i);
        enable_player(i);
        // No turn of the old match carries over: nothing committed, done or ready.
        PlayerRecord* p = get_player(i);
        p->ready = p->turn_committed = p->turn_done = 0;
    }
    apply_world_forces();

    // 9-11.
    if (!keep) {
        reset_history();
        set_replay_author("");
        set_fight_name("");
        // The own fighter is seen from its side: 45 degrees for player 0 (and spectators), -45 for player 1.
        host->reset_match_camera(c->my_player == 1 ? -45 : 45);
        // A new match is no replay: keyframes a replay was watched with no longer hold the camera.
        if (host->camera_record_state() == 3) host->set_camera_record_state(0);
    }
    end_ghost_preview();
    w->ghost_mode = 0;
    // A local match begins paused in ghost mode, where step_game_frame neither counts nor records
    // frames. For a server match, ghost mode stays off here.
    if (!server) w->ghost_mode = 1;
    // The reaction time is scaled by 1000 to ticks: 20 at a frame_tick of 5000 gives a timeout at
    // 25000.
    c->turn_timeout = get_match_rules()->reactiontime * 1000 + c->frame_tick;

    // 12-14.
    if (!keep) {
        if (server) {
            // An id of 0 marks an empty place in the bout list. Until all places are filled, the
            // empty ones show default names and neither the banner nor the ghost preview starts.
            bool all_present = true;
            for (int i = 0; i < w->num_players; ++i)
                if (get_bout_list()[i].id == 0) all_present = false;
            bool replaying = c->replay_mode != 0;
            for (int i = 0; i < w->num_players && !replaying; ++i) {
                const BoutEntry& e = get_bout_list()[i];
                if (all_present || e.id != 0) {
                    set_player_name(i, e.name);
                    get_player(i)->client_id = e.id;
                    // Someone with 19 or more games is no beginner any more (the room list does the same).
                    if (all_present && e.id == c->my_client_id && option_table[OPT_BEGINNER].value &&
                        e.raw.games >= 19)
                        option_table[OPT_BEGINNER].value = 0;
                } else {
                    set_player_name(i, default_player_name(i));
                }
            }
            if (all_present) show_vs_banner();
            clear_server_game_info();
            if (c->my_player >= 0) {
                pick_player(c->my_player);
                // In a batch match, state 1 makes step_game_frame take the received history at the
                // awaited frame, while state 2, given to those without a fighter, makes it store
                // entries of its own.
                if (get_match_rules()->batch) c->turn_state = 1;
            } else if (get_match_rules()->batch) {
                c->turn_state = 2;
            }
            if (all_present) start_ghost_preview(1);
        } else {
            pick_player(0);
        }
    }
    host->apply_received_customs(server ? CUSTOMS_START_SERVER : keep ? CUSTOMS_START_REPLAY : CUSTOMS_START_LOCAL);
    // The locks have done their work in the rebuild above and hold for this start only; a replay
    // keeps them.
    if (c->replay_mode == 0) memset(c->rule_locks, 0, sizeof c->rule_locks);
    return 0;
}

// Starts the same match over without touching rules, world or stored history; replay_index 0 makes
// a replay begin at its first entry. A nonzero keep_positions leaves out resetting and placing the
// players.
int reset_game(int keep_positions) {
    WorldState* w = get_world();
    MatchHost* host = match_host();
    if (option_table[OPT_BENCHMARK].value) w->start_time = (int)time(nullptr);
    w->match_frame = 0;
    w->replay_index = 0;
    w->game_over = 0;
    get_client_state()->turn_state = 0;
    for (int i = 0; i < get_players_created(); ++i) {
        // Both counters go to zero together: play_break_sounds plays whenever they differ, so
        // clearing just one would sound breaks that never happened.
        get_player(i)->break_count = 0;
        get_player(i)->sound_counter = 0;
    }
    if (!keep_positions) reset_players();
    destroy_all_grip_joints();
    clear_impacts();
    host->reset_blood();
    reset_env_objects();
    clear_emotes();
    if (!keep_positions) place_players();
    for (int i = 0; i < w->num_players; ++i) relax_player(i);
    for (int i = 0; i < 2; ++i) w->winner_flags[i] = w->dq_flags[i] = -1;
    apply_world_forces();
    match_start_extras();
    return 0;
}

// Moves the counters only, without bringing back the bodies of that frame, unless received history
// is waiting for it. A negative frame returns 1 and changes nothing; frame 300 gives a
// replay_index of 255.
int set_frame(int frame) {
    WorldState* w = get_world();
    if (frame < 0) return 1;
    w->match_frame = frame;
    // The history holds 256 entries: a frame number is never an index beyond them.
    w->replay_index = frame < 256 ? frame : 255;
    if (frame == received_history_frame()) {
        // Existing grips are let go first, so that none from the old position remains when the
        // received state is applied.
        destroy_all_grip_joints();
        apply_received_history();
    }
    return 0;
}

// Returns 1 when the physics cannot be started, otherwise the result of the build. Physics that
// already runs is kept, so it can be called again.
int init_game() {
    if (!physics_started() && physics_start() != 0) return 1;
    reset_default_world_def();
    reset_world_state();
    for (int i = 0; i < NUM_SLOTS; ++i) {
        get_player(i)->dq_start_frame = 0;
        get_player(i)->dq_frames = 0;
    }
    // With no name remembered, the next start with a mod is sure to load it.
    loaded_mod[0] = 0;
    rebuild_pending = 0;
    return build(*get_default_world_def());
}
