// Game-server lines that carry the coming turn's body and world state into the player records: received
// orientations, positions and velocities (as text or packed blocks), hinge values applied at once, announced
// breaks, grab records, object states, and the small session lines that only set a record field.
#include <cmath>
#include <cstring>

#include <ode/ode.h>

#include "match/lines/line_network_handlers.h"
#include "match/lines/line_numbers.h"
#include "match/lines/line_replay_handlers.h"
#include "match/world/match_end.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/received_turn.h"
#include "match/world/world_def.h"

namespace {

// These bits are combined with OR, both in a player's rx_flags and in the world's server_flags, so
// each must stay a separate power of two.
constexpr int RX_ORIENTATION = 1, RX_LINEAR = 2, RX_ANGULAR = 4, RX_POSITION = 8, RX_DISMEMBER = 16,
              RX_HINGE_VELOCITY = 64, RX_HINGE_FMAX = 128, RX_FRACTURE = 256;

// Player indexes outside the match's players are ignored.
PlayerRecord* match_player(int i)
{
    const int n = get_world()->num_players;
    return i >= 0 && i < n && i < MAX_PLAYERS && i < get_players_created() ? get_player(i) : nullptr;
}

// The bodies of one kind that arrived whole; the freeze applies those and no others.
void count_bodies(int player, ReceivedKind kind, int values, int per_body)
{
    // The division drops an incomplete last body: ten values at three per body count as three
    // bodies, although the tenth value already lies in the target.
    get_received_turn()->bodies[player][kind] = values / per_body;
}

// Parses into a local array and copies only what was read, so a short line leaves the later
// entries of the target as they were. The flag is raised even when nothing parsed; the body count
// is then 0. The target must have room for NUM_BODIES * per_body doubles.
void text_values(int player, const char* args, double* target, int per_body, ReceivedKind kind, int flag)
{
    PlayerRecord* p = match_player(player);
    if (p == nullptr) return;
    // Sized for orientations, the widest kind at four values per body; a larger per_body would
    // overrun it.
    double v[NUM_BODIES * 4];
    const int n = parse_double_list(args, NUM_BODIES * per_body, v);
    std::memcpy(target, v, static_cast<std::size_t>(n) * sizeof(double));
    count_bodies(player, kind, n, per_body);
    p->rx_flags |= flag;
}

// The packed twin of text_values: it unpacks straight into the target, with the same limit, body
// count and flag, so the text and packed forms of a line are interchangeable to whatever reads the
// record.
void block_values(int player, const char* block, std::size_t bytes, double* target, int per_body, ReceivedKind kind,
                  int flag)
{
    PlayerRecord* p = match_player(player);
    if (p == nullptr) return;
    const int n = unpack_micro_values(reinterpret_cast<const unsigned char*>(block), bytes, target, NUM_BODIES * per_body);
    count_bodies(player, kind, n, per_body);
    p->rx_flags |= flag;
}

// Unlike the body values, these go to the joints at once. The position in the list is the joint
// index, so a rejected value is skipped without shifting the ones after it, and the flag is raised
// even if every value was rejected.
void hinge_values(int player, const char* args, int param, int flag)
{
    PlayerRecord* p = match_player(player);
    if (p == nullptr) return;
    double v[NUM_JOINTS];
    const int n = parse_double_list(args, NUM_JOINTS, v);
    for (int j = 0; j < n; ++j) {
        if (p->hinge[j] == nullptr || !physics_in_range(v[j], param == dParamFMax ? kStrength : kVelocity)) continue;
        if (param == dParamFMax && v[j] < 0) continue;   // a negative force limit is no limit the engine takes
        dJointSetHingeParam(p->hinge[j], param, v[j]);
    }
    p->rx_flags |= flag;
}

// The arguments are a plain list of joint numbers. Only the kind is written, so a frame set
// earlier by announced_value stays; a joint without a record is skipped and a repeated one is just
// marked again.
void announced_marks(int player, const char* args, int kind, int flag)
{
    PlayerRecord* p = match_player(player);
    if (p == nullptr) return;
    int joints[NUM_JOINTS];
    const int n = parse_int_list(args, NUM_JOINTS, joints);
    for (int i = 0; i < n; ++i)
        if (AnnouncedBreak* b = get_announced_break(player, joints[i])) b->kind = kind;
    p->rx_flags |= flag;
}

// Takes the frame first and the joint second: "120 4" puts frame 120 on joint 4. With fewer than
// two integers nothing changes, and no rx flag is raised in either case.
void announced_value(int player, const char* args, int kind)
{
    if (match_player(player) == nullptr) return;
    int v[2] = {};
    if (parse_int_list(args, 2, v) < 2) return;
    if (AnnouncedBreak* b = get_announced_break(player, v[1])) {
        b->kind = kind;
        b->frame = v[0];
    }
}

}  // namespace

void net_qat(int, int value, const char* args, std::size_t)
{
    // The lookup has to come first because the target address is formed from the record;
    // text_values repeats it for its own use.
    if (PlayerRecord* p = match_player(value))
        text_values(value, args, &p->rx_quaternion[0][0], 4, RX_KIND_ORIENTATION, RX_ORIENTATION);
}

void net_pos(int, int value, const char* args, std::size_t)
{
    if (PlayerRecord* p = match_player(value))
        text_values(value, args, &p->rx_position[0][0], 3, RX_KIND_POSITION, RX_POSITION);
}

void net_angvel(int, int value, const char* args, std::size_t)
{
    if (PlayerRecord* p = match_player(value))
        text_values(value, args, &p->rx_angular_velocity[0][0], 3, RX_KIND_ANGULAR, RX_ANGULAR);
}

void net_linvel(int, int value, const char* args, std::size_t)
{
    if (PlayerRecord* p = match_player(value))
        text_values(value, args, &p->rx_linear_velocity[0][0], 3, RX_KIND_LINEAR, RX_LINEAR);
}

void net_p_qat(int, int value, const char* block, std::size_t bytes)
{
    // The arguments here are the raw block that followed the packed line, while the player number
    // is the one remembered from that line.
    if (PlayerRecord* p = match_player(value))
        block_values(value, block, bytes, &p->rx_quaternion[0][0], 4, RX_KIND_ORIENTATION, RX_ORIENTATION);
}

void net_p_pos(int, int value, const char* block, std::size_t bytes)
{
    if (PlayerRecord* p = match_player(value))
        block_values(value, block, bytes, &p->rx_position[0][0], 3, RX_KIND_POSITION, RX_POSITION);
}

void net_p_angvel(int, int value, const char* block, std::size_t bytes)
{
    if (PlayerRecord* p = match_player(value))
        block_values(value, block, bytes, &p->rx_angular_velocity[0][0], 3, RX_KIND_ANGULAR, RX_ANGULAR);
}

void net_p_linvel(int, int value, const char* block, std::size_t bytes)
{
    if (PlayerRecord* p = match_player(value))
        block_values(value, block, bytes, &p->rx_linear_velocity[0][0], 3, RX_KIND_LINEAR, RX_LINEAR);
}

void net_hingevel(int, int value, const char* args, std::size_t) { hinge_values(value, args, dParamVel, RX_HINGE_VELOCITY); }
void net_hingefmax(int, int value, const char* args, std::size_t) { hinge_values(value, args, dParamFMax, RX_HINGE_FMAX); }
// CRUSH and BREAK share kind 1, FRACT and DISCL kind 2. The first of each pair marks a list of
// joints and raises a flag; the second sets one joint together with its frame.
void net_crush(int, int value, const char* args, std::size_t) { announced_marks(value, args, 1, RX_DISMEMBER); }
void net_fract(int, int value, const char* args, std::size_t) { announced_marks(value, args, 2, RX_FRACTURE); }
void net_break(int, int value, const char* args, std::size_t) { announced_value(value, args, 1); }
void net_discl(int, int value, const char* args, std::size_t) { announced_value(value, args, 2); }

void net_world(int, int, const char*, std::size_t)
{
    // Adds to the flags already set and leaves the two hinge bits out; the line's integer and
    // arguments play no part.
    get_world()->server_flags |= RX_ORIENTATION | RX_LINEAR | RX_ANGULAR | RX_POSITION | RX_DISMEMBER | RX_FRACTURE;
}

void net_p_env(int, int, const char* block, std::size_t bytes)
{
    WorldDef* def = get_world_def();
    double v[MAX_ENV_OBJECTS * 13];
    const int n = unpack_micro_values(reinterpret_cast<const unsigned char*>(block), bytes, v, MAX_ENV_OBJECTS * 13);
    int k = 0;
    // Here i walks the object slots and k the groups of 13 values, because undefined and static
    // objects take no group. If slot 0 is static and 1 and 2 can move, values 0 to 12 go to slot 1
    // and 13 to 25 to slot 2, so the sender must skip the same slots. The bound on k stops before
    // a partial group: 20 values fill one object.
    for (int i = 0; i < MAX_ENV_OBJECTS && (k + 1) * 13 <= n; ++i) {
        EnvObjectDef& obj = def->env_objects[i];
        if (!obj.defined || (obj.flag & ENV_FLAG_STATIC)) continue;
        unpack_env_state(v + 13 * k, obj.rx_position, obj.rx_orientation, obj.rx_angular_velocity, obj.rx_linear_velocity);
        ++k;
    }
    // Set even when the block held no complete group.
    def->env_changed = 1;
}

void net_emote(int, int value, const char* args, std::size_t)
{
    if (match_player(value) == nullptr) return;
    const char* start = args;
    while (*start == ' ' || *start == '\t') ++start;
    char text[32];
    std::size_t n = 0;
    // Stops at the line end or after 31 characters, which keeps the last byte for the terminator.
    // Trailing blanks are cut afterwards, so a text of blanks alone is passed on as an empty
    // emote.
    while (start[n] != '\0' && start[n] != '\r' && start[n] != '\n' && n < sizeof text - 1) {
        text[n] = start[n];
        ++n;
    }
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    text[n] = '\0';
    set_player_emote(value, text, 10);
}

void net_id(int, int value, const char*, std::size_t) { set_my_client_id(value); }

void net_ready(int, int value, const char*, std::size_t)
{
    if (PlayerRecord* p = match_player(value)) p->ready = 1;
}
