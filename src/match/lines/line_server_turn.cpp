// Game-server lines of the match and its turns: the rules of a new match, the players' moves (at once or in
// batch steps), the frame and injuries of a turn, and the results the server keeps in its game record.
#include <cmath>
#include <cstring>

#include "match/host.h"
#include "match/lines/line_network_handlers.h"
#include "match/lines/line_numbers.h"
#include "match/lines/line_replay_handlers.h"
#include "match/turn/bout_list.h"
#include "match/turn/new_match.h"
#include "match/turn/server_game_info.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match/world/received_turn.h"
#include "shell/base/sound_play.h"
#include "shell/base/sound_table.h"

namespace {

constexpr int kDoneChannel = 6;
// The frames a received FRAME line may name: far beyond any match, and far from the end of the int range the
// frame counter runs in.
constexpr int kMaxReceivedFrame = 10000000;

// Player indexes outside the match's players are ignored.
PlayerRecord* match_player(int i)
{
    const int n = get_world()->num_players;
    return i >= 0 && i < n && i < MAX_PLAYERS && i < get_players_created() ? get_player(i) : nullptr;
}

int players_in_match()
{
    const int n = get_world()->num_players;
    return n < MAX_PLAYERS ? (n < 0 ? 0 : n) : MAX_PLAYERS;
}

// The player has moved for this turn: its done flag, then the done sound.
void player_done(PlayerRecord* p)
{
    p->turn_done = 1;
    play_sound(kDoneChannel, kSoundSelectPlayer, 1, 1.0f, 0, 0);
}

void mark_everyone(int bits)
{
    for (int i = 0; i < players_in_match(); ++i) get_player(i)->rx_flags |= bits;
    get_world()->server_flags |= bits;
}

int truncated(float value)
{
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483520.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(value);
}

// Joint states of (joint, state) pairs, each checked: joints 0..19, states FORWARD..RELAX.
template <typename Store>
void joint_pairs(const char* args, Store store)
{
    int pairs[2 * NUM_JOINTS];
    const int n = parse_int_pairs(args, NUM_JOINTS, pairs);
    for (int k = 0; k < n; ++k) {
        const int joint = pairs[2 * k], state = pairs[2 * k + 1];
        if (joint >= 0 && joint < NUM_JOINTS && state >= JS_FORWARD && state <= JS_RELAX) store(joint, state);
    }
}

bool grip_value(int v) { return v >= GRIP_OPEN && v <= GRIP_RELEASED; }

// WIN and WIN2 after their values are stored: the result bits, the players' copies of their member entries and
// the result the match ends with at the line's frame.
void take_result(int frame, int kind, const int winner_of[2], const int loser_of[2])
{
    ServerGameInfo* info = get_server_game_info();
    const int n = players_in_match();
    info->result_line = frame;
    info->result_kind = kind;
    get_world()->ended_frame = frame;
    ServerResult* result = get_server_result();
    result->num_winners = result->num_losers = 0;
    for (int i = 0; i < 2; ++i) {
        info->winners[i] = i < n && winner_of[i] == i ? i : -1;
        info->losers[i] = i < n && loser_of[i] == i ? i : -1;
        const BoutEntry* member = get_bout_entry(i);
        if (info->winners[i] >= 0 && member != nullptr) {
            info->winner_members[i] = *member;
            result->winners[result->num_winners++] = i;
        } else {
            std::memset(&info->winner_members[i], 0, sizeof info->winner_members[i]);
            info->winner_members[i].id = -1;
            if (info->winners[i] >= 0) result->winners[result->num_winners++] = i;
        }
        if (info->losers[i] >= 0) result->losers[result->num_losers++] = i;
    }
    mark_everyone(kRxGameData);
    if (kind == 2 && n == 2) {
        // A disqualification belongs to the player who lost it.
        for (int i = 0; i < n; ++i)
            if (info->losers[i] >= 0) get_player(i)->rx_flags |= kRxResult;
        get_world()->server_flags |= kRxResult;
    } else {
        mark_everyone(kRxResult);
    }
    result->arrived = 1;
    result->frame = frame;
    result->result = kind;
    result->winner_value = kind;
    result->extra = info->result_extra;
    // The injuries and scores the server gave with the turn; without them the players keep their own.
    const ReceivedTurn* rx = get_received_turn();
    result->keep_player_values = rx->injuries_given < n || rx->scores_given < n ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        result->injury[i] = rx->injury[i];
        result->score[i] = rx->score[i];
    }
}

}  // namespace

void net_newgame(int, int, const char* args, std::size_t)
{
    MatchRules* rules = line_staged_rules();
    parse_newgame_line(args, rules);
    // The match start turns the reaction time into milliseconds on the clock: a day is far beyond any turn and
    // keeps that sum inside the integer range.
    if (rules->reactiontime < 0 || rules->reactiontime > 86400) rules->reactiontime = 0;
    MatchHost* host = match_host();
    host->clear_floor_blood();
    host->clear_camera_keyframes();
    get_client_state()->handler_word++;
    new_match(1, 0, rules, 1);
    discard_line_staged_rules();
}

void net_game(int, int value, const char* args, std::size_t)
{
    ServerGameInfo* info = get_server_game_info();
    const int n = players_in_match();
    int v[2 * MAX_PLAYERS] = {};
    const int read = parse_int_list(args, 2 * n, v);
    info->game_number = value;
    for (int i = 0; i < n; ++i) {
        if (i < read) info->first_values[i] = v[i];
        info->second_values[i] = read > n + i ? v[n + i] : truncated(get_player(i)->score);
    }
    mark_everyone(kRxGameData);
}

void net_win(int, int value, const char* args, std::size_t)
{
    // "%i %i %i %i %i %f %f %f %i": kind, winner, loser, first values of players 0 and 1, a position, extra.
    int head[5] = {};
    const char* p = args;
    bool failed = false;
    int read = 0;
    for (; read < 5; ++read) {
        p = read_int_token(p, &head[read], &failed);
        if (failed) break;
    }
    if (read < 3) return;   // no result to keep
    ServerGameInfo* info = get_server_game_info();
    if (read > 3) info->first_values[0] = head[3];
    if (read > 4) info->first_values[1] = head[4];
    float position[3] = {};
    int floats = 0;
    for (; !failed && floats < 3; ++floats) {
        p = read_float_token(p, &position[floats], &failed);
        if (failed) break;
    }
    for (int i = 1; i < 2 && floats == 3; ++i) std::memcpy(info->positions[i], position, sizeof position);
    int extra = 0;
    if (!failed && floats == 3) {
        read_int_token(p, &extra, &failed);
        if (!failed) info->result_extra = extra;
    }
    const int winner_of[2] = {head[1] == 0 ? 0 : -1, head[1] == 1 ? 1 : -1};
    const int loser_of[2] = {head[2] == 0 ? 0 : -1, head[2] == 1 ? 1 : -1};
    take_result(value, head[0], winner_of, loser_of);
}

void net_win2(int, int value, const char* args, std::size_t)
{
    // The kind; per player its winner entry, its loser entry, its first and second values; per player a
    // position; the extra.
    const int n = 2;
    int kind = 0;
    int ints[4 * n] = {};
    float floats[3 * n] = {};
    const char* p = args;
    bool failed = false;
    p = read_int_token(p, &kind, &failed);
    if (failed) return;
    int read = 0;
    for (; read < 4 * n; ++read) {
        p = read_int_token(p, &ints[read], &failed);
        if (failed) break;
    }
    if (read < 2 * n) return;   // not even the winners and losers
    ServerGameInfo* info = get_server_game_info();
    for (int i = 0; i < n; ++i) {
        if (read > 2 * n + i) info->first_values[i] = ints[2 * n + i];
        if (read > 3 * n + i) info->second_values[i] = ints[3 * n + i];
    }
    int got = 0;
    for (; !failed && got < 3 * n; ++got) {
        p = read_float_token(p, &floats[got], &failed);
        if (failed) break;
    }
    for (int i = 0; i < n && got == 3 * n; ++i) std::memcpy(info->positions[i], &floats[3 * i], 3 * sizeof(float));
    int extra = 0;
    if (!failed && got == 3 * n) {
        read_int_token(p, &extra, &failed);
        if (!failed) info->result_extra = extra;
    }
    const int winner_of[2] = {ints[0], ints[1]};
    const int loser_of[2] = {ints[2], ints[3]};
    take_result(value, kind, winner_of, loser_of);
}

void net_lost(int, int value, const char* args, std::size_t)
{
    // "%i %i %f %f %f": player, loss reason, position.
    int head[2] = {};
    if (parse_int_list(args, 2, head) < 2 || match_player(head[0]) == nullptr) return;
    const int player = head[0];
    ServerGameInfo* info = get_server_game_info();
    info->loss_values[player] = value;
    info->loss_reasons[player] = head[1];
    float v[5] = {};
    const bool placed = parse_float_list(args, 5, v) == 5;
    if (placed) std::memcpy(info->positions[player], v + 2, 3 * sizeof(float));
    ServerResult* result = get_server_result();
    result->dq_frame[player] = value;
    for (int k = 0; k < 3; ++k) result->dq_position[player][k] = placed ? v[2 + k] : 0.0;
    get_player(player)->rx_flags |= kRxResult;
    get_world()->server_flags |= kRxResult;
}

void net_frame(int, int value, const char* args, std::size_t)
{
    ReceivedTurn* rx = get_received_turn();
    const int n = players_in_match();
    float v[2 * MAX_PLAYERS] = {};
    const int read = parse_float_list(args, 2 * n, v);
    rx->injuries_given = read < n ? read : n;
    rx->scores_given = read > n ? read - n : 0;
    for (int i = 0; i < n; ++i) {
        if (i < rx->injuries_given) rx->injury[i] = v[i];
        if (i < rx->scores_given) rx->score[i] = v[n + i];
    }
    if (value >= 0 && value <= kMaxReceivedFrame) rx->frame = value;
}

void net_batch(int, int value, const char* args, std::size_t)
{
    PlayerRecord* p = match_player(value);
    int step = 0;
    if (p == nullptr || parse_int_list(args, 1, &step) < 1) return;
    if (step == -1) player_done(p);
    else get_received_turn()->batch_index[value] = step;
}

void net_joint(int, int value, const char* args, std::size_t)
{
    PlayerRecord* p = match_player(value);
    if (p == nullptr) return;
    joint_pairs(args, [value](int joint, int state) { change_joint_state(value, joint, state); });
    player_done(p);
}

void net_b_joint(int, int value, const char* args, std::size_t)
{
    if (match_player(value) == nullptr) return;
    BatchStep* step = current_batch_step(value);
    if (step == nullptr) return;
    joint_pairs(args, [step](int joint, int state) { step->joint_state[joint] = state; });
}

void net_grip(int, int value, const char* args, std::size_t)
{
    if (match_player(value) == nullptr) return;
    int v[2] = {};
    if (parse_int_list(args, 2, v) < 2) return;
    // The left hand is body 12, the right hand body 11.
    if (grip_value(v[0])) set_grip_state(value, BODY_L_HAND, v[0]);
    if (grip_value(v[1])) set_grip_state(value, BODY_R_HAND, v[1]);
}

void net_b_grip(int, int value, const char* args, std::size_t)
{
    if (match_player(value) == nullptr) return;
    BatchStep* step = current_batch_step(value);
    int v[2] = {};
    if (step == nullptr || parse_int_list(args, 2, v) < 2) return;
    if (grip_value(v[0])) step->grip_left = v[0];
    if (grip_value(v[1])) step->grip_right = v[1];
}

void net_size(int, int value, const char* args, std::size_t)
{
    if (match_player(value) == nullptr) return;
    int v[4] = {};
    const int read = parse_int_list(args, 4, v);
    for (int k = 0; k + 1 < read; k += 2) {
        if (v[k] == BODY_L_HAND || v[k] == BODY_R_HAND) set_hand_grip_size(value, v[k], v[k + 1] != 0 ? 1 : 0);
    }
}
