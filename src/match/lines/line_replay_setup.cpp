// Replay lines that set the match up: rules, teams, engage positions, names, texts, role-play values, looks
// and camera keyframes; and the reader state around one file.
#include <cstdio>
#include <cstring>
#include <string>

#include "match/host.h"
#include "match/lines/line_numbers.h"
#include "match/lines/line_replay_handlers.h"
#include "match/lines/line_text.h"
#include "match/turn/history_store.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_def.h"
#include "particles/customs_record.h"
#include "shell/base/text_helpers.h"

namespace {

MatchRules staged_rules;
bool staged_exists = false;
int reader_slot = 0;
int reader_frame = 0;
int file_version = 0;
GrabRecord grab_records[kHistoryPlayers][kGrabRecords];

MatchRules* staged()
{
    if (!staged_exists) {
        std::memset(&staged_rules, 0, sizeof staged_rules);
        staged_exists = true;
    }
    return &staged_rules;
}

void discard_staged() { staged_exists = false; }

bool real_player(int i) { return i >= 0 && i < kHistoryPlayers; }

int clamp_range(int v, int hi) { return v >= 0 && v <= hi ? v : 0; }

}  // namespace

void replay_reader_begin()
{
    clear_history(0);
    match_host()->clear_all_customs();
    match_host()->clear_camera_keyframes();
    std::memset(grab_records, 0, sizeof grab_records);
    reader_slot = 0;
    reader_frame = 0;
    discard_staged();
}

void replay_reader_end()
{
    get_world()->history_index = reader_slot + 1;
    // The match start clears the announce value to -1, which playback reads as "nothing recorded"; a replay
    // that was read holds its entries, so it has something to play.
    if (get_world()->winner_announce == -1) get_world()->winner_announce = 0;
    discard_staged();
    // Looks that came after the NEWGAME line still belong to this replay, not to the next match's start.
    for (int i = 0; i < CUSTOMS_PLAYERS; ++i)
        if (customs_record(i)->active != 0) {
            match_host()->apply_received_customs(CUSTOMS_START_REPLAY);
            break;
        }
}

int replay_reader_slot() { return reader_slot; }
int& replay_reader_frame() { return reader_frame; }
void replay_reader_set_slot(int slot) { reader_slot = slot < 0 ? 0 : (slot >= kHistorySize ? kHistorySize - 1 : slot); }
MatchRules* replay_staged_rules() { return staged_exists ? &staged_rules : nullptr; }
MatchRules* line_staged_rules() { return staged(); }
void discard_line_staged_rules() { discard_staged(); }
int replay_file_version() { return file_version; }

GrabRecord* get_grab_record(int player, int index)
{
    if (!real_player(player) || index < 0 || index >= kGrabRecords) return nullptr;
    return &grab_records[player][index];
}

void replay_newgame(int, int, const char* args, std::size_t)
{
    MatchRules* rules = staged();
    parse_newgame_line(args, rules);
    // The match start turns the reaction time into milliseconds on the clock: a day is far beyond any turn and
    // keeps that sum inside the integer range.
    if (rules->reactiontime < 0 || rules->reactiontime > 86400) rules->reactiontime = 0;
    match_host()->clear_floor_blood();
    new_match(0, 1, rules, 1);
    discard_staged();
}

void replay_teams(int, int value, const char* args, std::size_t)
{
    int teams[kHistoryPlayers] = {};
    const int players = value < 1 ? 1 : (value > kHistoryPlayers ? kHistoryPlayers : value);
    const int n = parse_int_list(args, players, teams);
    MatchRules* rules = staged();
    int largest = 0;
    for (int i = 0; i < n; ++i) {
        const int team = teams[i] >= 0 && teams[i] <= 3 ? teams[i] : 0;
        rules->team[i] = team;
        if (team > largest) largest = team;
    }
    rules->num_teams = largest + 1;
    rules->num_players = players;
}

void replay_engage(int, int value, const char* args, std::size_t)
{
    if (!real_player(value)) return;
    parse_engage_line(args, value, staged());
}

void replay_bout(int, int value, const char* args, std::size_t)
{
    const char* p = args;
    const std::string name = line_word(p, 31);
    if (value != 0 && value != 1) {
        std::fprintf(stderr, "BOUT parameter out of range (%d ; \"%s\")\n", value, name.c_str());
        return;
    }
    set_player_name(value, name.c_str());
}

void replay_fight(int, int, const char* args, std::size_t)
{
    const char* p = args;
    const std::string fight = line_word(p, 255);
    const std::string a = line_word(p, 31);
    const std::string b = line_word(p, 31);
    set_fight_name(fight.c_str());
    if (!a.empty()) set_player_name(0, a.c_str());
    if (!b.empty()) set_player_name(1, b.c_str());
}

void replay_fightname(int, int, const char* args, std::size_t) { set_fight_name(line_trimmed(args).c_str()); }
void replay_author(int, int, const char* args, std::size_t) { set_replay_author(line_trimmed(args).c_str()); }
void replay_version(int, int value, const char*, std::size_t) { file_version = value; }

void replay_cam(int, int value, const char* args, std::size_t)
{
    float v[6] = {};
    if (parse_float_list(args, 6, v) < 6) return;
    match_host()->set_camera_keyframe(value, v, v + 3);
}

void replay_rpg(int, int value, const char* args, std::size_t)
{
    PlayerRecord* p = real_player(value) ? get_player(value) : nullptr;
    if (p == nullptr) return;
    int v[6] = {};
    const int n = parse_int_list(args, 6, v);
    // The line: x, y, z 0..200, speed 0..300, endurance 0..1,000, strength 0..300; anything else becomes 0.
    constexpr int kHigh[6] = {200, 200, 200, 300, 1000, 300};
    for (int i = 0; i < n; ++i) p->rpg[kRpgLineToRecord[i]] = clamp_range(v[i], kHigh[i]);
    // The match start that follows (the NEWGAME line, the server's next match) builds the fighters from
    // the role-play record and copies it into the player again.
    static_assert(sizeof(RpgStats) == sizeof p->rpg, "the role-play record and the player's values match");
    if (RpgStats* stats = get_rpg_stats(value)) std::memcpy(stats, p->rpg, sizeof *stats);
}

namespace {

JointDef* joint_defs_of(int player)
{
    WorldDef* def = get_world_def();
    return real_player(player) && def != nullptr ? def->joint_defs[player] : nullptr;
}

}  // namespace

void replay_rpg_strength(int, int value, const char* args, std::size_t)
{
    JointDef* defs = joint_defs_of(value);
    if (defs == nullptr) return;
    float v[kHistoryJoints];
    const int n = parse_float_list(args, kHistoryJoints, v);
    // A value the motors cannot take is refused; the joint keeps its own.
    for (int j = 0; j < n; ++j)
        if (physics_in_range(v[j], kStrength)) defs[j].strength = v[j];
}

void replay_rpg_speed(int, int value, const char* args, std::size_t)
{
    JointDef* defs = joint_defs_of(value);
    if (defs == nullptr) return;
    float v[kHistoryJoints];
    const int n = parse_float_list(args, kHistoryJoints, v);
    for (int j = 0; j < n; ++j)
        if (physics_in_range(v[j], kVelocity)) defs[j].velocity = v[j];
}

void replay_rpg_dm_thresh(int, int value, const char* args, std::size_t)
{
    JointDef* defs = joint_defs_of(value);
    if (defs == nullptr) return;
    int v[kHistoryJoints];
    const int n = parse_int_list(args, kHistoryJoints, v);
    for (int j = 0; j < n; ++j) defs[j].dm_threshold = v[j];
}

