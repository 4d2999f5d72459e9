#pragma once
// The match records in global storage: four player slots, the world state, the client state,
// the collision user records and the physics handles. Main thread only.
#include <ode/ode.h>
#include <cstdint>
#include "match/world/body_defs.h"
#include "match/world/physics_handles.h"
#include "match/world/world_def.h"
#include "particles/customs_record.h"

static_assert(sizeof(dReal) == sizeof(double), "the match expects ODE built in double precision");

constexpr int MAX_PLAYERS = 2;        // real players
constexpr int NUM_SLOTS = 4;          // players, then one ghost copy each
constexpr int MAX_GEOM_INFOS = 512;   // fixed: geoms keep pointers into this array
constexpr int NUM_STANCES = 32;

enum JointStateCode { JS_NONE = 0, JS_FORWARD = 1, JS_BACK = 2, JS_HOLD = 3, JS_RELAX = 4 };
enum GripCode { GRIP_OPEN = 0, GRIP_CLOSED = 1, GRIP_RELEASED = 2 };
// A player's six role-play values, in the order its record (and RpgStats) keeps them.
enum RpgValue { RPG_SPEED = 0, RPG_ENDURANCE, RPG_STRENGTH, RPG_X, RPG_Y, RPG_Z };
// The RPG line of replays and game servers carries them as x, y, z, speed, endurance, strength: the
// record's index for each of the line's six numbers.
inline constexpr int kRpgLineToRecord[6] = {RPG_X, RPG_Y, RPG_Z, RPG_SPEED, RPG_ENDURANCE, RPG_STRENGTH};
enum GeomKind { GEOM_BODY = 0, GEOM_JOINT = 1, GEOM_ENV_OBJECT = 2, GEOM_ENV_JOINT = 3,
                GEOM_BLOOD = 4, GEOM_GROUND = 5 };
enum BreakKind { BREAK_NONE = 0, BREAK_DISMEMBER = 1, BREAK_FRACTURE = 2 };

struct JointRecord {
    double blood_distance;
    double range_hi, range_lo;
    double broken_range_lo, broken_range_hi;
    float blood_timer;
    int broken;       // BreakKind
    int break_kind;
    int crush_mark;
};

struct PlayerRecord;

struct GeomInfo {
    PlayerRecord* owner;   // null for the ground and environment objects
    int player;            // -1 none
    int kind;              // GeomKind
    int index;
    int joint;
    int part;              // body index, 21 + joint index, -1 ground/objects
    int own_index;
    int blood_index;
    double friction;
    double bounce;
};

struct PlayerRecord {
    int team;
    int ready;
    int team_colour;
    int joint_changes;
    int grip_changes;
    int turn_committed;
    int turn_done;          // server match: the server has the player's moves for this turn (JOINT, BATCH -1)
    double total_mass;
    char name[32];
    char custom_folder[32];
    char emote_text[32];
    int emote_duration;
    int emote_expiry;
    int emote_frame;
    int emote_colour;
    int emote_shown;
    int stance_slot;
    dBodyID body[NUM_BODIES];
    dGeomID body_geom[NUM_BODIES];
    dGeomID joint_geom[NUM_JOINTS];       // transform geoms holding the joint spheres
    JointRecord joint_state_rec[NUM_JOINTS];
    dJointID hinge[NUM_JOINTS];
    dJointFeedback hinge_feedback[NUM_JOINTS];
    int rpg[6];                           // RpgValue order
    dJointID grip_joint[NUM_BODIES];      // bodies 11 and 12 used
    int grip_target[NUM_BODIES];          // environment object index held, -1 a player part
    dJointFeedback grip_feedback[NUM_BODIES];
    int pending_grip_left, pending_grip_right;   // body 12, body 11: 0 none, 1 close, 2 open
    int grip_left, grip_right;                   // GripCode
    int pending_joint_state[NUM_JOINTS];
    int disabled;
    int ghost_hidden;
    int is_ghost_copy;
    double rx_quaternion[NUM_BODIES][4];
    double rx_position[NUM_BODIES][3];
    double rx_angular_velocity[NUM_BODIES][3];
    double rx_linear_velocity[NUM_BODIES][3];
    int rx_flags;
    float part_hit[NUM_PARTS];
    float ground_impact_sum;
    float head_impact_sum;
    float injury;
    float score;
    int break_count;
    int break_sound;
    int sound_counter;
    int disqualified;
    int focus_body, hover_body;
    int index;
    int client_id;
    double ghost_values[8];
    uint32_t collide_bits;
    int customs_word;
    int dq_start_frame;
    int dq_last_frame;
    int dq_frames;
    // The slot's looks: read from its item file at every match start (a ghost copy takes its owner's ghost
    // and timer colours), changed in place by scripts, the console and the flame editor.
    CustomsRecord customs;
};

struct WorldState {
    int num_players;
    int winners_wanted;
    int num_teams;
    int game_paused;
    int ghost_mode;
    int game_over;
    int ghost_row;
    int ended_frame;
    int winner_flags[2];
    int dq_flags[2];
    int team_order[2];
    int result;
    double dq_position[2][3];
    int match_frame;
    int turn_frame;
    int server_flags;
    int turnframes_index;
    int ghost_flags;
    float ghost_position;
    int ghost_length;
    int first_turnframes;
    int start_time;
    int awaited_frame;
    int winner_announce;
    int end_time;
    int history_index;
    int replay_index;
    int wins[2];
    int over_frame;
    int frame_ms;
    int last_tick;
    int flame_preview;
};

struct ClientState {
    int selected_player;
    int selected_joint;
    int selected_body;
    int replay_mode;      // 0 live, 1 one replay, 2 slideshow
    int turn_state;       // server match: 0 input, 1 may send moves, 2 batch sent
    int num_bouts;
    int num_specs;
    int own_member;
    char author[256];
    char fight_name[256];
    int banner_shown;
    int my_player;
    int game_type;        // 0 local, 1 server
    int next_ping;
    int pending_bout_count;
    int pending_own_member;
    int autosave_enabled;
    int result_count;
    int my_client_id;
    int network_word;
    int turn_timeout;
    int handler_word;
    int frame_tick;
    int rule_locks[32];
};

// Collision category bits (1..13) and the masks built from them.
namespace collide {
constexpr uint32_t PLAYER0 = 1, PLAYER1 = 2, ENV_MOVABLE = 16, ENV_STATIC = 32, BLOOD = 64,
                   GROUND = 128, GHOST0 = 256, GHOST1 = 512, GHOST_ENV_MOVABLE = 4096, ALL = 8191;
constexpr uint32_t MASK_PLAYER0 = 50, MASK_PLAYER1 = 49, MASK_GHOST0 = 4640, MASK_GHOST1 = 4384;
constexpr uint32_t MASK_ENV_MOVABLE = ALL & ~BLOOD;   // 8127
constexpr uint32_t MASK_GHOST_ENV_MOVABLE = 8096;
constexpr uint32_t MASK_BLOOD = GROUND;
}  // namespace collide

struct Stance {
    char name[256];
    double quaternion[NUM_BODIES][4];
    double position[NUM_BODIES][3];
};

// Accessors: null for -1 and any index out of range.
PlayerRecord* get_player(int i);
PlayerRecord* get_player_array();
PlayerRecord* get_ghost_players();
WorldState* get_world();
ClientState* get_client_state();
int get_players_created();
GeomInfo* get_geom_info(int i);
int get_geom_info_count();
GeomInfo* append_geom_info();   // null when the fixed array is full
void clear_geom_infos();
Stance* get_stance(int i);

dWorldID get_physics_world();
dSpaceID get_player_space();
dSpaceID get_ghost_space();
dJointGroupID get_contact_group();
dGeomID get_ground_plane(int space);   // 0 player space, 1 ghost space
dGeomID get_pick_ray();
dBodyID get_blood_body(int i);
dGeomID get_blood_geom(int i);

float joint_def_radius(int player, int joint);
const BodyDef* player_body_def(int player, int body);    // the player's table in the world in use
const JointDef* player_joint_def(int player, int joint);

int get_replay_index();
bool is_game_running();
void pause_game();
void unpause_game();
int set_player_name(int i, const char* name);
int rename_player(int i, const char* name);
void set_default_player_names();
int set_player_emote(int i, const char* text, int seconds);
int set_player_focus_body(int i, int body);
void set_fight_name(const char* text);
void set_replay_author(const char* text);
int bouts_ready();
void set_my_client_id(int id);
int get_my_client_id();
void reset_world_state();
// Customisation folder of a name: clan tag ("[...]") removed, lower case, bare file name or "".
void make_custom_folder(const char* name, char out[32]);
