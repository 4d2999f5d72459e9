// Replay lines that fill the history slot being read: frame, inputs, body states, breaks, speech bubbles,
// environment objects and grab records.
#include <cstring>
#include <string>

#include "match/lines/line_numbers.h"
#include "match/lines/line_replay_handlers.h"
#include "match/turn/history_store.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_def.h"
#include "shell/base/text_helpers.h"

namespace {

// Turns the arguments of replay lines into entries of the history slot at which the reader
// currently stands. A frame line chooses that slot, and the lines after it land there until a
// later frame line moves on, so the order of lines in the file decides which frame a value belongs
// to. The item counts that player lines raise tell the next frame line whether the slot is already
// in use. Text and packed body lines share helpers that decode into a local buffer, check it and
// only then copy. Grab records go to a separate table per player, outside the slots.
HistoryEntry* slot() { return get_history_entry(replay_reader_slot()); }

bool real_player(int i) { return i >= 0 && i < kHistoryPlayers; }

// Held to 1..kHistoryPlayers because the result sizes the reads into fixed arrays and the loops
// over the slot's players.
int players_in_match()
{
    const int n = get_world()->num_players;
    return n < 1 ? 1 : (n > kHistoryPlayers ? kHistoryPlayers : n);
}

// Looks at the item counts alone: environment lines set env_recorded without raising a count, so a
// slot holding nothing but those still reads as empty here.
bool slot_has_data(const HistoryEntry& e)
{
    for (int i = 0; i < kHistoryPlayers; ++i)
        if (e.item_count[i] != 0) return true;
    return false;
}

// Defined objects that move: the ones the writer puts into the E lines, in object order.
int movable_env_count()
{
    const WorldDef* def = get_world_def();
    int n = 0;
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i)
        if (def->env_objects[i].defined && !(def->env_objects[i].flag & ENV_FLAG_STATIC)) ++n;
    // The cap keeps the count within the slot's environment rows and the local buffers that are
    // sized by kHistoryEnvObjects.
    return n < kHistoryEnvObjects ? n : kHistoryEnvObjects;
}

// A body-state line is taken whole or not at all: a value missing, refused (not a number, infinite) or
// beyond the world leaves every body where the match has it, instead of putting the bodies after it at
// the origin.
bool whole_state(const double* v, int n, int wanted) { return n == wanted && physics_in_world(v, n); }

void body_values(int player, const char* args, double (*target)[3], int flag)
{
    if (!real_player(player)) return;
    HistoryEntry* e = slot();
    double v[kHistoryBodies * 3];
    // The parser returns single numbers, not triples, so a full line gives kHistoryBodies * 3.
    // Decoding into v first leaves the slot's old values intact when the line is refused.
    const int n = parse_double_triples(args, kHistoryBodies, v);
    if (!whole_state(v, n, kHistoryBodies * 3)) return;
    std::memcpy(&target[0][0], v, sizeof v);
    e->flags[player] |= flag;
    ++e->item_count[player];
}

// Binary counterpart of body_values. The caller gives the total number of values, three or four
// per body; it must not exceed kHistoryBodies * 4, the size of the local buffer. A stored word of
// 1500000 arrives in v as 1.5.
void body_block(int player, const char* block, std::size_t bytes, double* target, int values, int flag)
{
    if (!real_player(player)) return;
    HistoryEntry* e = slot();
    double v[kHistoryBodies * 4];
    const int n = unpack_micro_values(reinterpret_cast<const unsigned char*>(block), bytes, v, values);
    if (!whole_state(v, n, values)) return;
    std::memcpy(target, v, static_cast<std::size_t>(values) * sizeof(double));
    e->flags[player] |= flag;
    ++e->item_count[player];
}

void break_marks(int player, const char* args, int kind, int flag)
{
    if (!real_player(player)) return;
    HistoryEntry* e = slot();
    int joints[kHistoryJoints];
    const int n = parse_int_list(args, kHistoryJoints, joints);
    // Joint numbers out of range are skipped one by one and the rest of the line still counts:
    // with 20 joints, "3 25" marks joint 3 only. A joint marked before takes the newer kind.
    for (int i = 0; i < n; ++i)
        if (joints[i] >= 0 && joints[i] < kHistoryJoints) e->breaks[player][joints[i]] = kind;
    e->flags[player] |= flag;
    ++e->item_count[player];
}

// The line carries no object count, so the world definition decides how many numbers are expected:
// two movable objects at three values each need exactly six. The match's objects must therefore be
// set up before these lines are read.
void env_values(const char* args, double (*target)[3], int per_object)
{
    double v[kHistoryEnvObjects * 4];
    const int objects = movable_env_count();
    const int n = parse_double_list(args, objects * per_object, v);
    if (!whole_state(v, n, objects * per_object)) return;
    // Object k's values sit at k * per_object in the line; the targets are rows of 3 (or 4 for EQAT).
    double* out = &target[0][0];
    std::memcpy(out, v, static_cast<std::size_t>(n) * sizeof(double));
    slot()->env_recorded = 1;
}

}  // namespace

void replay_frame(int, int value, const char* args, std::size_t)
{
    HistoryEntry* e = slot();
    // Moves on only if the frame number changes and the slot already holds player items. The first
    // frame line thus fills slot 0, and a repeated line for the same frame keeps adding to its
    // slot.
    if (value != replay_reader_frame() && slot_has_data(*e)) {
        // Past the last slot, later frames keep landing in it.
        if (replay_reader_slot() < kHistorySize - 1) replay_reader_set_slot(replay_reader_slot() + 1);
        e = slot();
    }
    e->frame = value;
    replay_reader_frame() = value;
    const int players = players_in_match();
    float v[2 * kHistoryPlayers];
    const int n = parse_float_list(args, 2 * players, v);
    // The injuries of all players come first, then the scores, spaced by the players in the match:
    // with two players, v[0] and v[1] are injuries, v[2] and v[3] scores. A short line leaves the
    // remaining fields as they were.
    for (int i = 0; i < players && i < n; ++i) e->injury[i] = v[i];
    for (int i = 0; i < players && players + i < n; ++i) e->score[i] = v[players + i];
}

void replay_joint(int, int value, const char* args, std::size_t)
{
    if (!real_player(value)) return;
    HistoryEntry* e = slot();
    int pairs[2 * kHistoryJoints];
    // The count returned is in pairs, hence the doubled buffer and the 2 * i indexing. For "3 1 4
    // 9", joint 3 gets state 1 and the second pair is dropped, as 9 is above 4.
    const int n = parse_int_pairs(args, kHistoryJoints, pairs);
    for (int i = 0; i < n; ++i) {
        const int joint = pairs[2 * i], state = pairs[2 * i + 1];
        if (joint >= 0 && joint < kHistoryJoints && state >= 0 && state <= 4) e->joint_state[value][joint] = state;
    }
    ++e->item_count[value];
}

void replay_grip(int, int value, const char* args, std::size_t)
{
    if (!real_player(value)) return;
    HistoryEntry* e = slot();
    int v[2] = {};
    // Both hands must be given; a line with one value changes neither.
    if (parse_int_list(args, 2, v) < 2) return;
    e->grip_left[value] = v[0] >= 0 && v[0] <= 2 ? v[0] : 0;
    e->grip_right[value] = v[1] >= 0 && v[1] <= 2 ? v[1] : 0;
    // A grip is an input of its own: the entry must count it, or writing it out again would drop it.
    if (e->grip_left[value] != 0 || e->grip_right[value] != 0) ++e->item_count[value];
}

void replay_pos(int, int value, const char* args, std::size_t)
{
    // The index is tested here as well as in body_values, because the row of the player is
    // addressed before that call begins.
    if (real_player(value)) body_values(value, args, slot()->position[value], HIST_POSITION);
}

void replay_linvel(int, int value, const char* args, std::size_t)
{
    if (real_player(value)) body_values(value, args, slot()->linear_velocity[value], HIST_LINEAR_VELOCITY);
}

void replay_angvel(int, int value, const char* args, std::size_t)
{
    if (real_player(value)) body_values(value, args, slot()->angular_velocity[value], HIST_ANGULAR_VELOCITY);
}

// Does the work of body_values itself, since an orientation has four numbers per body and that
// helper takes rows of three.
void replay_qat(int, int value, const char* args, std::size_t)
{
    if (!real_player(value)) return;
    HistoryEntry* e = slot();
    double v[kHistoryBodies * 4];
    const int n = parse_double_quads(args, kHistoryBodies, v);
    if (!whole_state(v, n, kHistoryBodies * 4)) return;
    std::memcpy(&e->orientation[value][0][0], v, sizeof v);
    e->flags[value] |= HIST_ORIENTATION;
    ++e->item_count[value];
}

// The packed handlers pass the length on, as a binary block can contain zero bytes and its end
// cannot be found like that of a text.
void replay_p_pos(int, int value, const char* args, std::size_t length)
{
    if (real_player(value)) body_block(value, args, length, &slot()->position[value][0][0], kHistoryBodies * 3, HIST_POSITION);
}

void replay_p_qat(int, int value, const char* args, std::size_t length)
{
    if (real_player(value))
        body_block(value, args, length, &slot()->orientation[value][0][0], kHistoryBodies * 4, HIST_ORIENTATION);
}

void replay_p_linvel(int, int value, const char* args, std::size_t length)
{
    if (real_player(value))
        body_block(value, args, length, &slot()->linear_velocity[value][0][0], kHistoryBodies * 3, HIST_LINEAR_VELOCITY);
}

void replay_p_angvel(int, int value, const char* args, std::size_t length)
{
    if (real_player(value))
        body_block(value, args, length, &slot()->angular_velocity[value][0][0], kHistoryBodies * 3,
                   HIST_ANGULAR_VELOCITY);
}

// Hinge values in a replay are the server's business; the lines are read and dropped.
void replay_hinge_ignored(int, int, const char*, std::size_t) {}

// Both lines write the same per-joint array, 1 here and 2 for the next handler, so the later line
// wins for a joint named in both; the two flags add up.
void replay_crush(int, int value, const char* args, std::size_t) { break_marks(value, args, 1, HIST_DISMEMBER); }
void replay_fract(int, int value, const char* args, std::size_t) { break_marks(value, args, 2, HIST_FRACTURE); }

void replay_emote(int, int value, const char* args, std::size_t)
{
    if (!real_player(value)) return;
    HistoryEntry* e = slot();
    std::string text = args;
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    text = start == std::string::npos ? "" : text.substr(start);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // Clearing the whole field first leaves no tail of a longer, earlier text behind a shorter
    // one. A blank line stores an empty text and still sets the flag.
    std::memset(e->emote_text[value], 0, kHistoryEmoteSize);
    n_strncpyz(e->emote_text[value], text.c_str(), 32);
    e->flags[value] |= HIST_EMOTE;
    ++e->item_count[value];
}

void replay_epos(int, int, const char* args, std::size_t) { env_values(args, slot()->env_position, 3); }
void replay_eangvel(int, int, const char* args, std::size_t) { env_values(args, slot()->env_angular_velocity, 3); }
void replay_elinvel(int, int, const char* args, std::size_t) { env_values(args, slot()->env_linear_velocity, 3); }

void replay_eqat(int, int, const char* args, std::size_t)
{
    double v[kHistoryEnvObjects * 4];
    const int n = parse_double_list(args, movable_env_count() * 4, v);
    std::memcpy(&slot()->env_orientation[0][0], v, static_cast<std::size_t>(n) * sizeof(double));
    slot()->env_recorded = 1;
}

void replay_p_env(int, int, const char* args, std::size_t length)
{
    HistoryEntry* e = slot();
    double v[kHistoryEnvObjects * 13];
    const int objects = movable_env_count();
    // Thirteen values per object, all required before anything is written: three objects need 39,
    // and the third one's start at v + 26.
    const int n = unpack_micro_values(reinterpret_cast<const unsigned char*>(args), length, v, objects * 13);
    if (!whole_state(v, n, objects * 13)) return;
    for (int k = 0; k < objects; ++k)
        unpack_env_state(v + 13 * k, e->env_position[k], e->env_orientation[k], e->env_angular_velocity[k],
                         e->env_linear_velocity[k]);
    e->env_recorded = 1;
}

void replay_grab(int, int value, const char* args, std::size_t)
{
    int ints[4] = {};
    const char* p = args;
    bool failed = false;
    // The index of the record is the third integer: "5 6 2 9" fills record 2 with a = 5, b = 6 and
    // d = 9. A failure in any of the four stays in the flag, which is tested once after the reads.
    for (int& v : ints) p = read_int_token(p, &v, &failed);
    double point[3] = {};
    const char* rest = parse_doubles_n(p, 3, point);
    // An unmoved position means that no coordinate followed the integers, and the line is dropped.
    if (failed || rest == p) return;
    // Null for a player or index out of range. A second line with the same player and index
    // overwrites the first.
    GrabRecord* record = get_grab_record(value, ints[2]);
    if (record == nullptr) return;
    record->a = ints[0];
    record->d = ints[3];
    std::memcpy(record->point, point, sizeof point);
    record->b = ints[1];
    record->used = 1;
}
