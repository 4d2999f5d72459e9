#pragma once
// The game rules of a match, the option table that names them, and the NEWGAME line.

constexpr int MAX_TURNFRAMES = 32;
constexpr int NUM_RULE_OPTIONS = 32;

// A turn's reaction time is in seconds and becomes milliseconds on the frame clock; a day is far
// beyond any real room and keeps the product inside an int.
constexpr int MAX_REACTIONTIME = 86400;

constexpr unsigned RULE_FLAG_DQ = 1;
constexpr unsigned RULE_FLAG_DISMEMBER = 2;
constexpr unsigned RULE_FLAG_NO_GRIP = 4;
constexpr unsigned RULE_FLAG_FRACTURE = 8;

struct MatchRules {
    int matchframes;
    int turnframes[MAX_TURNFRAMES];
    int turnframes_count;
    char turnframes_text[256];
    int batch;
    int start_frames;
    int start_turnframes;
    int reactiontime;
    int engagedistance;
    int engageheight;
    int engagerotation;
    int engagespace;
    float engage_position[2][3];
    int engage_rotation[2][3];
    int engage_set;
    int damage;
    unsigned flags;
    int sumo;
    char mod[256];
    int line_value_a;
    int dojotype;
    int dojosize;
    int line_value_b;
    int dismemberthreshold;
    int fracturethreshold;
    int num_players;
    int winners_wanted;
    int num_teams;
    int team[2];
    int line_value_c;
    int dqtimeout;
    float gravity[3];
    int dqflag;
    int rpg;
};

enum RuleOptionKind { RULE_KIND_TEXT = 0, RULE_KIND_SWITCH = 1, RULE_KIND_NUMBER = 2 };

struct RuleOption {
    int id;
    const char* name;
    const char* short_name;
    int kind;
};

// The 32 options, in id order, ended by a row of id -1.
extern const RuleOption RULE_OPTIONS[NUM_RULE_OPTIONS + 1];

// The three copies: the running match's, the mod's, the one the user edits.
MatchRules* get_match_rules();
MatchRules* get_mod_rules();
MatchRules* get_local_rules();
MatchRules* get_server_rules();

// Refuses changes during replay playback to the options the replay's NEWGAME line gave.
int* get_replay_rule_locks();   // int[32]
// Replay playback flag read by the lock test (the replay code keeps ClientState.replay_mode; this is
// the same test, in one place).
bool rules_in_replay_playback();

int set_rule_option(const char* name, const char* value, MatchRules* rules);
int set_rule_option_both(const char* name, const char* value, MatchRules* rules);
// Read-back into a static buffer that the next call overwrites.
const char* get_rule_option(int game_type, int id, const MatchRules* rules);
const char* get_rule_option_by_name(const char* name, int game_type, const MatchRules* rules);
int find_rule_option(const char* name);   // row id or -1
void apply_default_rules(int multiplayer, MatchRules* rules);
// Reads a turn-length list ("10,20"); keeps at least one value of at least 1.
void parse_turnframes(const char* text, MatchRules* rules);

// The NEWGAME line ("NEWGAME %i;..." with the newline) in a static buffer.
const char* format_newgame_line(int game_type, const MatchRules* rules);
// text: the line after "NEWGAME <type>;". Returns the number of values read.
int parse_newgame_line(const char* text, MatchRules* rules);
int parse_engage_line(const char* text, int player, MatchRules* rules);
int export_rules(const char* path);
void assign_teams(MatchRules* rules);
bool rules_equal(const MatchRules& a, const MatchRules& b);
