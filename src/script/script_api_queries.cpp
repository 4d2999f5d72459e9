// Script functions that read the match, the rules and the room's members, and the role-play values.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include <iterator>
#include "match/turn/bout_list.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "online/web/download_queue.h"
#include "render/fighter_draw_looks.h"
#include "script/script_api.h"
#include "script/script_lua.h"
#include "script/script_match_args.h"

namespace {

// Used for a bad bout index as well as for a bad player, so changing the text changes both errors.
constexpr char kPlayerRange[] = "player index out of range";

// One key of the world state table and the function that reads its value. The readers capture
// nothing, so they convert to plain function pointers and the whole table can be constexpr.
struct WorldField {
    const char* key;
    int (*read)(const WorldState& w, const ClientState& c, const MatchRules& r);
};

// The first flag is tested first and decides alone when it is 0: flags {0, 1} give 0, {1, 1} give
// 1 and {1, 0} give -1.
int winner_of(const WorldState& w)
{
    if (w.winner_flags[0] == 0) return 0;
    if (w.winner_flags[1] == 1) return 1;
    return -1;
}

// The names here are the keys scripts see, so renaming one breaks scripts that read it. A new row
// needs no other change, because script_get_world_state takes both the table size and its loop
// from this array.
constexpr WorldField kWorldFields[] = {
    {"game_type", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.game_type; }},
    {"game_paused", [](const WorldState& w, const ClientState&, const MatchRules&) { return w.game_paused; }},
    {"replay_mode", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.replay_mode; }},
    {"match_frame", [](const WorldState& w, const ClientState&, const MatchRules&) { return w.match_frame; }},
    {"turn_frame", [](const WorldState& w, const ClientState&, const MatchRules&) { return w.turn_frame; }},
    {"turn_timeout", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.turn_timeout; }},
    {"turn_timelimit", [](const WorldState&, const ClientState&, const MatchRules& r) { return r.reactiontime; }},
    {"game_frame", [](const WorldState&, const ClientState&, const MatchRules& r) { return r.matchframes; }},
    {"frame_tick", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.frame_tick; }},
    {"num_players", [](const WorldState& w, const ClientState&, const MatchRules&) { return w.num_players; }},
    {"num_bouts", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.num_bouts; }},
    {"selected_player", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.selected_player; }},
    {"selected_joint", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.selected_joint; }},
    {"selected_body", [](const WorldState&, const ClientState& c, const MatchRules&) { return c.selected_body; }},
    {"winner", [](const WorldState& w, const ClientState&, const MatchRules&) { return winner_of(w); }},
};

// Limits the stored count to 0..MAX_BOUTS, so the loop in script_get_bouts and the index check in
// script_get_bout_info stay within that range even when the client state holds a negative or
// larger number.
int bout_count()
{
    int n = get_client_state()->num_bouts;
    return n < 0 ? 0 : n > MAX_BOUTS ? MAX_BOUTS : n;
}

// The textures a fighter's looks loaded (a ghost copy shows its owner's).
int loaded_texture_count(int player)
{
    // The remainder maps a copy's index back to its owner: MAX_PLAYERS + 1 becomes 1. Without it
    // the index would run past the players that have textures of their own.
    int owner = player % MAX_PLAYERS;
    const PlayerTextures& t = player_textures[owner];
    int count = 0;
    // Each comparison adds 0 or 1, so empty texture slots are passed over and the three loops
    // share one running total.
    for (const Texture* tex : t.head_frames) count += tex != nullptr;
    for (const Texture* tex : t.body) count += tex != nullptr;
    for (const Texture* tex : t.joint) count += tex != nullptr;
    return count;
}

}  // namespace

// Fills a new table by running each row's reader on the same three records. Every value goes out
// as an integer, so a script must test game_paused against 0, since 0 is true in Lua.
int script_get_world_state(lua_State* state)
{
    const WorldState& w = *get_world();
    const ClientState& c = *get_client_state();
    const MatchRules& r = *get_match_rules();
    lua_createtable(state, 0, int(std::size(kWorldFields)));
    for (const WorldField& field : kWorldFields) lua_set_int_field(state, field.key, field.read(w, c, r));
    return 1;
}

int script_get_game_rules(lua_State* state)
{
    if (lua_gettop(state) > 0) script_error(state, "Usage: rules = get_game_rules()\n");
    int game_type = get_client_state()->game_type;
    lua_newtable(state);
    // The rule list has no stored length; a row with a negative id ends it and is not read as a
    // rule.
    for (const RuleOption* row = RULE_OPTIONS; row->id >= 0; ++row) {
        const char* value = get_rule_option(game_type, row->id, get_match_rules());
        // A rule with no value becomes empty text, so atoi never receives a null pointer. A number
        // rule then reads as 0 and any other rule as "".
        if (!value) value = "";
        if (row->kind == RULE_KIND_NUMBER) lua_set_int_field(state, row->name, atoi(value));
        else lua_set_string_field(state, row->name, value);
    }
    return 1;
}

// The member names are copied under the download mutex (the download thread shares the room's list), then
// pushed with no lock held.
int script_get_bouts(lua_State* state)
{
    // Filled under the lock and read after it. The Lua calls further down can raise a memory error
    // and leave the function, so they wait until the lock's scope has ended.
    std::vector<std::string> names;
    {
        std::lock_guard<Mutex> hold(download_mutex);
        int n = bout_count();
        for (int i = 0; i < n; ++i) {
            const char* name = get_bout_entry(i)->name;
            // strnlen stops at the size of the field, so a name that fills it without a closing
            // NUL is still copied whole and nothing beyond it is read.
            names.emplace_back(name, strnlen(name, sizeof get_bout_entry(i)->name));
        }
    }
    lua_createtable(state, int(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        lua_pushlstring(state, names[i].data(), names[i].size());
        // lua_rawseti pops the name and stores it in the table just below it. Lua lists start at
        // 1, so bout 0 lands in entry 1.
        lua_rawseti(state, -2, int(i) + 1);
    }
    return 1;
}

int script_get_bout_info(lua_State* state)
{
    script_need_args(state, 1, "Usage: get_bout_info(integer bout_index)\n");
    int index = script_int_arg(state, 1);
    // The index counts from 0, unlike the list from script_get_bouts: the name in that list's
    // entry 1 belongs to index 0 here. With no bouts every index is refused.
    if (index < 0 || index >= bout_count()) script_error(state, kPlayerRange);
    const BoutEntry* bout = get_bout_entry(index);
    lua_createtable(state, 0, 2);
    lua_set_string_field(state, "nick", bout->name);
    lua_set_int_field(state, "games_played", bout->raw.games);
    return 1;
}

// Pushes nothing, so a script that assigns the result gets nil.
int script_get_customs(lua_State*) { return 0; }

int script_get_player_info(lua_State* state)
{
    script_need_args(state, 1, "Usage: get_player_info(integer player_index)\n");
    PlayerRecord* p = script_player_record_arg(state, 1, kPlayerRange);
    lua_createtable(state, 0, 4);
    lua_set_string_field(state, "name", p->name);
    lua_set_number_field(state, "injury", p->injury);
    lua_set_number_field(state, "score", p->score);
    // Subtracting the start of the player array turns the record pointer back into the player's
    // index, which the texture count needs.
    lua_set_int_field(state, "num_textures", loaded_texture_count(int(p - get_player_array())));
    return 1;
}

// The role-play values in the record's order: speed, endurance, strength, x, y, z.
int script_get_rpg_info(lua_State* state)
{
    script_need_args(state, 1, "Usage: get_rpg_info(integer player)\n");
    const PlayerRecord* p = script_player_record_arg(state, 1, kPlayerRange);
    lua_createtable(state, 0, 6);
    // The values are picked by their RPG_ index, so the order of these lines does not have to
    // match the record's layout.
    lua_set_int_field(state, "x", p->rpg[RPG_X]);
    lua_set_int_field(state, "y", p->rpg[RPG_Y]);
    lua_set_int_field(state, "z", p->rpg[RPG_Z]);
    lua_set_int_field(state, "speed", p->rpg[RPG_SPEED]);
    lua_set_int_field(state, "endurance", p->rpg[RPG_ENDURANCE]);
    lua_set_int_field(state, "strength", p->rpg[RPG_STRENGTH]);
    return 1;
}

int script_set_rpg(lua_State* state)
{
    script_need_args(state, 4, "Usage: set_rpg(player, strength, speed, endurance, x, y, z)\n");
    PlayerRecord* p = script_player_record_arg(state, 1, kPlayerRange);
    int strength = script_int_arg(state, 2), speed = script_int_arg(state, 3), endurance = script_int_arg(state, 4);
    int x = script_int_arg(state, 5), y = script_int_arg(state, 6), z = script_int_arg(state, 7);
    // The arguments come as strength, speed, endurance, while the record holds speed, endurance,
    // strength; storing by name keeps the two orders from being mixed up. Writing starts after all
    // the reads, so an error raised during them leaves the record as it was.
    p->rpg[RPG_SPEED] = speed;
    p->rpg[RPG_ENDURANCE] = endurance;
    p->rpg[RPG_STRENGTH] = strength;
    p->rpg[RPG_X] = x;
    p->rpg[RPG_Y] = y;
    p->rpg[RPG_Z] = z;
    return 0;
}
