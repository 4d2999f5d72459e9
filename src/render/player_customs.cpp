/*
 * Moves customisation records between three places: the received records filled line by line, the
 * players' own records, and the item files in their folders. receive_customs_line fills the first,
 * and apply_received_customs copies them into the players at a match start and then clears them.
 * load_player_customs reads the folder and hands over to load_player_looks, which loads textures,
 * trails and flame from the record as it stands. The record must therefore be final before the
 * looks are loaded.
 */
#include "render/player_customs.h"

#include <string>

#include "match/world/players.h"
#include "particles/customs_file.h"
#include "particles/customs_keywords.h"
#include "render/customs_textures.h"
#include "render/flames.h"
#include "render/trails.h"

namespace {

// Players with a received record and a texture set of their own.
bool customised_player(int n)
{
    const WorldState* w = get_world();
    return n >= 0 && n < CUSTOMS_PLAYERS && n < MAX_PLAYERS && w != nullptr && n < w->num_players && get_player(n) != nullptr;
}

// Ghost records follow those of the players: in a match of two, player 0's ghost is record 2 and
// player 1's is record 3.
PlayerRecord* ghost_of(int n)
{
    const WorldState* w = get_world();
    return w != nullptr ? get_player(w->num_players + n) : nullptr;
}

void ghost_takes_colours(int n, bool with_timer)
{
    PlayerRecord* ghost = ghost_of(n);
    const PlayerRecord* p = get_player(n);
    // With no players in the world the ghost index equals n, so both pointers name the same record
    // and there is nothing to copy.
    if (ghost == nullptr || p == nullptr || ghost == p) return;
    ghost->customs.ghost_colour = p->customs.ghost_colour;
    if (with_timer) ghost->customs.timer_colour = p->customs.timer_colour;
}

void players_of_match(void (*each)(int))
{
    // The callback is a plain function pointer, so the lambdas passed here cannot capture and look
    // up what they need from the index.
    for (int i = 0; i < MAX_PLAYERS; ++i)
        if (customised_player(i)) each(i);
}

}  // namespace

void clear_all_customs()
{
    clear_received_customs();
    for (int i = 0; i < CUSTOMS_PLAYERS; ++i)
        if (PlayerRecord* p = get_player(i)) p->customs = CustomsRecord{};
}

void receive_customs_line(const char* keyword, int player, const char* args)
{
    CustomsRecord* record = customs_record(player);
    if (record != nullptr && keyword != nullptr && args != nullptr) parse_customs_arguments(keyword, args, *record);
}

int save_player_items(int n)
{
    const PlayerRecord* p = n >= 0 && n < MAX_PLAYERS ? get_player(n) : nullptr;
    // Returns 1, the failure value, for an index out of range or a player without a record.
    return p != nullptr ? save_customs_folder(p->custom_folder, p->customs) : 1;
}

void load_player_looks(int n)
{
    PlayerRecord* p = get_player(n);
    if (p == nullptr || n < 0 || n >= MAX_PLAYERS) return;
    ghost_takes_colours(n, false);
    load_player_slot_textures(n, p->customs, p->custom_folder);
    load_player_trails(n);
    load_flame_texture(n);
}

void load_player_customs(int n)
{
    PlayerRecord* p = get_player(n);
    if (p == nullptr || n < 0 || n >= MAX_PLAYERS) return;
    load_customs_folder(p->custom_folder, p->customs);
    load_player_looks(n);
}

void set_player_nick_and_load(int n, const char* name)
{
    PlayerRecord* p = n >= 0 && n < MAX_PLAYERS ? get_player(n) : nullptr;
    if (p == nullptr || name == nullptr) return;
    p->team_colour = customs_default_colour(n);
    // The name has to be set before the load, which reads the custom_folder that goes with it.
    set_player_name(n, name);
    load_player_customs(n);
}

void reload_all_player_customs()
{
    players_of_match([](int i) {
        // A team match keeps the team colours its start gave: a video change must not undo them.
        PlayerRecord* p = get_player(i);
        const int colour = p->team_colour;
        // A copy, because the call below sets the name of the same record this text comes from.
        const std::string name = p->name;
        set_player_nick_and_load(i, name.c_str());
        if (get_world()->num_teams > 1) p->team_colour = colour;
    });
}

void refresh_player_textures()
{
    const ClientState* c = get_client_state();
    // Without a client state this takes the full reload, as it does for a game type other than 1.
    if (c == nullptr || c->game_type != 1) {
        reload_all_player_customs();
        return;
    }
    // The trails and flame textures were rebuilt with the graphics too, so they load again with the rest.
    players_of_match([](int i) {
        PlayerRecord* p = get_player(i);
        load_player_slot_textures(i, p->customs, p->custom_folder);
        load_player_trails(i);
        load_flame_texture(i);
    });
}

void apply_received_customs(int start)
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        if (!customised_player(i)) continue;
        PlayerRecord* p = get_player(i);
        const CustomsRecord* received = customs_record(i);
        const bool arrived = received != nullptr && received->active != 0;
        if (start == CUSTOMS_START_SERVER && arrived) {
            // The record is copied before the save because save_player_items writes the player's
            // own record, not the received one.
            p->customs = *received;
            if (save_player_items(i) == 0) load_player_customs(i);
            else load_player_looks(i);
        } else if (start == CUSTOMS_START_REPLAY && arrived) {
            p->customs = *received;
            load_player_looks(i);
        } else {
            // Also taken on a local start when a received record has arrived; that record is then
            // ignored and cleared below.
            load_player_customs(i);
        }
        // The loads above pass on only the ghost colour, so this call is what brings the timer
        // colour across.
        ghost_takes_colours(i, true);
    }
    // Cleared only after the loop has read every record, so the next match start does not apply
    // them again.
    clear_received_customs();
}

int blood_colour_of_player(int player)
{
    const PlayerRecord* p = get_player(player);
    return p != nullptr ? p->customs.blood_colour : 0;
}
