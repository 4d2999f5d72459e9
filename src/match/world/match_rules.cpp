/*
 * Turns option names and text values into fields of a MatchRules and back into text. The rule sets
 * kept here are shared through pointers, and callers pass the one to work on. A change goes from
 * the option's name to its id, then through the lock test, then to a reader that bounds the
 * numbers that need it. The defaults send their option values along the same path, so a locked
 * option also survives a reset, apart from the mod name, which is written directly. Changing the
 * turn lengths of any set also updates the world's first turn length.
 */
#include "match/world/match_rules.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "match/world/mod_lookup.h"
#include "match/world/players.h"
#include "shell/base/replacing_file.h"
#include "shell/base/text_helpers.h"

namespace {

MatchRules match_rules;
MatchRules mod_rules;
MatchRules local_rules;
MatchRules server_rules;
// Indexed by option id. Nonzero entries hold an option fixed, but they are consulted only while a
// replay plays; otherwise the client state's own locks apply.
int replay_rule_locks[32];

// Engage positions and gravity end up in the physics world: keep them finite and within the arena's scale.
constexpr float MAX_ENGAGE = 1000.0f;
constexpr float MAX_GRAVITY = 1000.0f;

// Takes the leading number and ignores what follows, so "10,20" gives 10 and "abc" gives 0. Values
// beyond an int saturate instead of wrapping: "3000000000" becomes INT_MAX.
int read_decimal(const char* text) {
    if (!text) return 0;
    errno = 0;
    long v = strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

// Any count other than 1 or 2 is taken as 2. Loops over the two-row engage arrays rely on this
// bound to stay inside them.
int player_count(const MatchRules* rules) {
    return rules->num_players >= 1 && rules->num_players <= 2 ? rules->num_players : 2;
}

// Splits "a,b,c" into numbers; returns how many items there were (all counted, at most max stored).
int read_comma_numbers(const char* text, double* out, int max) {
    int count = 0;
    const char* p = text;
    if (!p || !*p) return 0;
    while (true) {
        char* end = nullptr;
        double v = strtod(p, &end);
        // An item without a number still holds its place as 0, so "1,,3" counts as three items and
        // the 3 keeps its position. A trailing comma adds one more zero item, which matters to
        // callers that test for an exact count.
        if (end == p) v = 0;
        if (count < max) out[count] = v;
        ++count;
        const char* comma = strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return count;
}

// NaN and infinities become 0, not the limit. The finite test comes first because NaN would pass
// both comparisons below unchanged.
float clamp_finite(double v, float limit) {
    if (!std::isfinite(v)) return 0.0f;
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return (float)v;
}

// Expects x,y,z for each player in one comma list, so two players need exactly six numbers.
void set_engage_positions(const char* value, MatchRules* rules) {
    int np = player_count(rules);
    double values[6] = {0, 0, 0, 0, 0, 0};
    int n = read_comma_numbers(value, values, 6);
    for (int i = 0; i < np * 3 && i < n; ++i) rules->engage_position[i / 3][i % 3] = clamp_finite(values[i], MAX_ENGAGE);
    // Both a short and an overlong list leave the positions marked as not set, though the numbers
    // that fit have been stored. An empty value stores nothing and just clears the mark.
    rules->engage_set = n == np * 3 ? 1 : 0;
}

void set_engage_rotations(const char* value, MatchRules* rules) {
    int np = player_count(rules);
    double values[6] = {0, 0, 0, 0, 0, 0};
    int n = read_comma_numbers(value, values, 6);
    for (int i = 0; i < np * 3 && i < n; ++i) {
        // The remainder is taken while the value is still a double, so a huge angle fits an int
        // afterwards. The sign stays: -450 becomes -90.
        double v = std::isfinite(values[i]) ? fmod(values[i], 360.0) : 0.0;
        rules->engage_rotation[i / 3][i % 3] = (int)v;
    }
    // A wrong count withdraws the positions as well, but a right one never sets the mark.
    // Rotations alone therefore do not make a custom engage, and positions have to be given
    // separately.
    if (n != np * 3) rules->engage_set = 0;
}

void set_gravity(const char* value, MatchRules* rules) {
    float g[3];
    // Gravity is separated by spaces, unlike the engage lists. If any of the three numbers is
    // missing, the whole vector falls back to the default instead of mixing given and default
    // parts.
    if (!value || sscanf(value, "%f %f %f", &g[0], &g[1], &g[2]) < 3) {
        g[0] = 0;
        g[1] = 0;
        g[2] = -9.82f;
    }
    for (int i = 0; i < 3; ++i) rules->gravity[i] = clamp_finite(g[i], MAX_GRAVITY);
}

// Only a value that reads as 1 turns the bit on; "2", "on" and an empty text all turn it off. The
// other flag bits are kept.
void set_flag_bit(MatchRules* rules, unsigned bit, const char* value) {
    if (read_decimal(value) == 1) rules->flags |= bit;
    else rules->flags &= ~bit;
}

bool locked(int id) {
    // Guards both lock arrays against an id outside the table; such an id counts as unlocked.
    if (id < 0 || id >= 32) return false;
    if (rules_in_replay_playback()) return replay_rule_locks[id] != 0;
    return get_client_state()->rule_locks[id] != 0;
}

// Shared by both read-back functions, so two results cannot be used in one expression; copy the
// first before asking for the second.
char read_buffer[1024];

}  // namespace

// The ids here are also the case labels of the setter and the getter and the indexes into the lock
// arrays. Renumbering a row means changing all of them together. The closing row's negative id is
// what stops the loops over the table.
const RuleOption RULE_OPTIONS[NUM_RULE_OPTIONS + 1] = {
    {0, "mod", "mo", RULE_KIND_TEXT},
    {1, "matchframes", "mf", RULE_KIND_NUMBER},
    {2, "turnframes", "tf", RULE_KIND_NUMBER},
    {3, "flags", "fl", RULE_KIND_NUMBER},
    {4, "dismemberment", "di", RULE_KIND_SWITCH},
    {5, "fracture", "fr", RULE_KIND_SWITCH},
    {6, "disqualification", "dq", RULE_KIND_SWITCH},
    {7, "dqtimeout", "dqt", RULE_KIND_NUMBER},
    {8, "dqflag", "dqf", RULE_KIND_NUMBER},
    {9, "dismemberthreshold", "dt", RULE_KIND_NUMBER},
    {10, "fracturethreshold", "ft", RULE_KIND_NUMBER},
    {11, "dojotype", "dt", RULE_KIND_NUMBER},
    {12, "dojosize", "ds", RULE_KIND_NUMBER},
    {13, "engagedistance", "ed", RULE_KIND_NUMBER},
    {14, "engageheight", "eh", RULE_KIND_NUMBER},
    {15, "engagerotation", "er", RULE_KIND_NUMBER},
    {16, "engagespace", "es", RULE_KIND_NUMBER},
    {17, "engageplayerpos", "pp", RULE_KIND_TEXT},
    {18, "engageplayerrot", "pr", RULE_KIND_TEXT},
    {19, "damage", "da", RULE_KIND_NUMBER},
    {20, "gravity", "gr", RULE_KIND_TEXT},
    {21, "sumo", "su", RULE_KIND_SWITCH},
    {22, "rpg", "rp", RULE_KIND_NUMBER},
    {23, "default", "de", RULE_KIND_TEXT},
    {24, "desc", "des", RULE_KIND_TEXT},
    {25, "motd", "mot", RULE_KIND_TEXT},
    {26, "balance", "bal", RULE_KIND_NUMBER},
    {27, "maxclients", "mc", RULE_KIND_NUMBER},
    {28, "minbelt", "min", RULE_KIND_NUMBER},
    {29, "maxbelt", "max", RULE_KIND_NUMBER},
    {30, "queuejump", "qj", RULE_KIND_NUMBER},
    {31, "reactiontime", "re", RULE_KIND_NUMBER},
    {-1, nullptr, nullptr, 0},
};

MatchRules* get_match_rules() { return &match_rules; }
MatchRules* get_mod_rules() { return &mod_rules; }
MatchRules* get_local_rules() { return &local_rules; }
MatchRules* get_server_rules() { return &server_rules; }
int* get_replay_rule_locks() { return replay_rule_locks; }
bool rules_in_replay_playback() { return get_client_state()->replay_mode != 0; }

int find_rule_option(const char* name) {
    if (!name) return -1;
    // Full names are tried over the whole table before any short name, so a short name can never
    // hide another option's full name. Both comparisons respect letter case, and within a pass the
    // first row wins.
    for (const RuleOption* row = RULE_OPTIONS; row->id >= 0; ++row)
        if (strcmp(row->name, name) == 0) return row->id;
    for (const RuleOption* row = RULE_OPTIONS; row->id >= 0; ++row)
        if (strcmp(row->short_name, name) == 0) return row->id;
    return -1;
}

void parse_turnframes(const char* text, MatchRules* rules) {
    // The text is stored first and then parsed from the stored copy, so the numbers come from the
    // text the rules hold. For "10,20,-5" the lengths become 10, 20 and 0, while the text keeps
    // the -5.
    n_strncpyz(rules->turnframes_text, text ? text : "", sizeof rules->turnframes_text);
    int count = 0;
    const char* p = rules->turnframes_text;
    // Stops at the array's capacity, and also at the end of the text, so a trailing comma adds no
    // turn. An empty item in the middle does count, as 0.
    while (*p && count < MAX_TURNFRAMES) {
        int v = read_decimal(p);
        // A negative turn would never reach its freeze.
        rules->turnframes[count++] = v < 0 ? 0 : v;
        const char* comma = strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    if (count == 0) {
        // An empty list would leave the turn cycle without a length.
        rules->turnframes[0] = 10;
        count = 1;
        n_strncpyz(rules->turnframes_text, "10", sizeof rules->turnframes_text);
    }
    rules->turnframes_count = count;
    // This happens for whichever rule set was passed, not just for the running match's.
    get_world()->first_turnframes = rules->turnframes[0];
}

int set_rule_option(const char* name, const char* value, MatchRules* rules) {
    int id = find_rule_option(name);
    if (id < 0 || !rules) return 1;
    if (!value) value = "";
    // These options are in the table, but MatchRules has no field for them. They are refused
    // before the lock test, so the caller gets 1 even when one is locked.
    if (id >= 24 && id <= 30) {
        fprintf(stderr, "No such option %s\n", name);
        return 1;
    }
    // A locked option reports success although nothing changed. A result of 0 therefore means the
    // option was accepted, not that the new value is in place.
    if (locked(id)) return 0;
    switch (id) {
    case 0: {
        std::string path;
        // "classic" is accepted without looking for a file. Any other name must lead to an
        // existing mod file, or the current mod stays; the result is 0 either way.
        if (strcmp(value, "classic") == 0 || find_mod_file(value, path) == 0)
            n_strncpyz(rules->mod, value, sizeof rules->mod);
        break;
    }
    case 1: rules->matchframes = read_decimal(value); break;
    case 2: parse_turnframes(value, rules); break;
    case 3: rules->flags = (unsigned)read_decimal(value); break;
    case 4: set_flag_bit(rules, RULE_FLAG_DISMEMBER, value); break;
    case 5: set_flag_bit(rules, RULE_FLAG_FRACTURE, value); break;
    case 6: set_flag_bit(rules, RULE_FLAG_DQ, value); break;
    case 7: rules->dqtimeout = read_decimal(value); break;
    case 8: rules->dqflag = read_decimal(value); break;
    case 9: rules->dismemberthreshold = read_decimal(value); break;
    case 10: rules->fracturethreshold = read_decimal(value); break;
    case 11: rules->dojotype = read_decimal(value); break;
    case 12: rules->dojosize = read_decimal(value); break;
    case 13: rules->engagedistance = read_decimal(value); break;
    case 14: rules->engageheight = read_decimal(value); break;
    case 15: rules->engagerotation = read_decimal(value); break;
    case 16: rules->engagespace = read_decimal(value); break;
    case 17: set_engage_positions(value, rules); break;
    case 18: set_engage_rotations(value, rules); break;
    case 19: rules->damage = read_decimal(value); break;
    case 20: set_gravity(value, rules); break;
    case 21: {
        int v = read_decimal(value);
        rules->sumo = v == 1 ? 1 : 0;
        break;
    }
    // The value is ignored and the field is held at 0.
    case 22: rules->rpg = 0; break;
    // This calls back into the setter for the single options, each with its own lock test.
    // Anything but "multi" selects the single-player defaults.
    case 23: apply_default_rules(strcmp(value, "multi") == 0 ? 1 : 0, rules); break;
    case 31: rules->reactiontime = std::clamp(read_decimal(value), 0, MAX_REACTIONTIME); break;
    default: return 1;
    }
    return 0;
}

int set_rule_option_both(const char* name, const char* value, MatchRules* rules) {
    int result = set_rule_option(name, value, rules);
    // The mod's copy follows only after the first change was accepted, and is skipped when it is
    // itself the target, which would apply the value twice. The returned result is that of the
    // first change.
    if (result == 0 && rules != &mod_rules) set_rule_option(name, value, &mod_rules);
    return result;
}

const char* get_rule_option(int game_type, int id, const MatchRules* rules) {
    char* out = read_buffer;
    size_t size = sizeof read_buffer;
    out[0] = 0;
    if (!rules) return out;
    switch (id) {
    case 0: snprintf(out, size, "%s", rules->mod); break;
    case 1: snprintf(out, size, "%i", rules->matchframes); break;
    case 2: {
        size_t len = 0;
        // snprintf returns the length it wanted to write, which can exceed the space left. Testing
        // len against size before each item keeps size - len from wrapping around.
        for (int i = 0; i < rules->turnframes_count && i < MAX_TURNFRAMES && len < size; ++i)
            len += snprintf(out + len, size - len, i ? ",%i" : "%i", rules->turnframes[i]);
        break;
    }
    case 3: snprintf(out, size, "%i", (int)rules->flags); break;
    case 4: snprintf(out, size, "%i", (rules->flags & RULE_FLAG_DISMEMBER) ? 1 : 0); break;
    case 5: snprintf(out, size, "%i", (rules->flags & RULE_FLAG_FRACTURE) ? 1 : 0); break;
    case 6: snprintf(out, size, "%i", (rules->flags & RULE_FLAG_DQ) ? 1 : 0); break;
    case 7: snprintf(out, size, "%i", rules->dqtimeout); break;
    case 8: snprintf(out, size, "%i", rules->dqflag); break;
    case 9: snprintf(out, size, "%i", rules->dismemberthreshold); break;
    case 10: snprintf(out, size, "%i", rules->fracturethreshold); break;
    case 11: snprintf(out, size, "%i", rules->dojotype); break;
    case 12: snprintf(out, size, "%i", rules->dojosize); break;
    case 13: snprintf(out, size, "%i", rules->engagedistance); break;
    case 14: snprintf(out, size, "%i", rules->engageheight); break;
    case 15: snprintf(out, size, "%i", rules->engagerotation); break;
    case 16: snprintf(out, size, "%i", rules->engagespace); break;
    case 17:
        // Without a complete set of positions the result is empty text, which the setter takes as
        // "not set".
        if (rules->engage_set == 1) {
            size_t len = 0;
            for (int i = 0; i < player_count(rules) && len < size; ++i)
                len += snprintf(out + len, size - len, i ? ",%.2f,%.2f,%.2f" : "%.2f,%.2f,%.2f",
                                rules->engage_position[i][0], rules->engage_position[i][1],
                                rules->engage_position[i][2]);
        }
        break;
    case 18: {
        size_t len = 0;
        for (int i = 0; i < player_count(rules) && len < size; ++i)
            len += snprintf(out + len, size - len, i ? ",%i,%i,%i" : "%i,%i,%i", rules->engage_rotation[i][0],
                            rules->engage_rotation[i][1], rules->engage_rotation[i][2]);
        break;
    }
    case 19: snprintf(out, size, "%i", rules->damage); break;
    case 20: snprintf(out, size, "%.2f %.2f %.2f", rules->gravity[0], rules->gravity[1], rules->gravity[2]); break;
    case 21: snprintf(out, size, "%i", rules->sumo); break;
    case 22: snprintf(out, size, "%i", rules->rpg); break;
    case 23: snprintf(out, size, "%s", game_type == 1 ? "multi" : "single"); break;
    case 31: snprintf(out, size, "%i", rules->reactiontime); break;
    default: snprintf(out, size, "none"); break;
    }
    return out;
}

const char* get_rule_option_by_name(const char* name, int game_type, const MatchRules* rules) {
    int id = find_rule_option(name);
    if (id < 0) {
        snprintf(read_buffer, sizeof read_buffer, "none");
        return read_buffer;
    }
    return get_rule_option(game_type, id, rules);
}

// Resets the game options and team counts, but leaves engage positions and rotations, engage space
// and the disqualification flag as they were.
void apply_default_rules(int multiplayer, MatchRules* rules) {
    n_strncpyz(rules->mod, "classic", sizeof rules->mod);
    rules->line_value_a = 0;
    set_rule_option("matchframes", multiplayer ? "120" : "500", rules);
    set_rule_option("turnframes", "10", rules);
    rules->start_frames = 0;
    rules->start_turnframes = 0;
    // An existing reaction time survives the reset; only a multiplayer set that has none gets 20
    // seconds.
    if (multiplayer && rules->reactiontime == 0) set_rule_option("reactiontime", "20", rules);
    set_rule_option("engagedistance", "100", rules);
    set_rule_option("engageheight", "0", rules);
    set_rule_option("engagerotation", "0", rules);
    // "3" is disqualification plus dismemberment (1 + 2); "2" is dismemberment alone.
    set_rule_option("flags", multiplayer ? "3" : "2", rules);
    set_rule_option("sumo", "0", rules);
    set_rule_option("damage", "0", rules);
    set_rule_option("dqtimeout", "0", rules);
    set_rule_option("gravity", "0 0 -9.82", rules);
    set_rule_option("dojotype", "0", rules);
    set_rule_option("dojosize", "0", rules);
    set_rule_option("dismemberthreshold", "100", rules);
    set_rule_option("fracturethreshold", "0", rules);
    rules->num_teams = 0;
    rules->winners_wanted = 1;
    rules->num_players = 2;
}

int parse_engage_line(const char* text, int player, MatchRules* rules) {
    if (!text || !rules || player < 0 || player > 1) return 1;
    float pos[3];
    int rot[3];
    // All six numbers are read into locals first, so an incomplete line leaves the rules
    // untouched.
    if (sscanf(text, "%f %f %f %i %i %i", &pos[0], &pos[1], &pos[2], &rot[0], &rot[1], &rot[2]) != 6) return 1;
    for (int i = 0; i < 3; ++i) {
        rules->engage_position[player][i] = clamp_finite(pos[i], MAX_ENGAGE);
        rules->engage_rotation[player][i] = rot[i] % 360;
    }
    rules->engage_set = 1;
    return 0;
}

int export_rules(const char* path) {
    ReplacingFile out;
    if (!path || replacing_file_open(out, path, 0666) != 0) {
        fprintf(stderr, "Unable to open %s %s\n", path ? path : "(null)", file_failure_text(errno));
        return 1;
    }
    FILE* f = out.file;
    fputs("gamerule\r\n", f);
    int game_type = get_client_state()->game_type;
    // Id order matters on reading back: engageplayerpos sets the engage mark, and engageplayerrot
    // after it can only clear it.
    for (const RuleOption* row = RULE_OPTIONS; row->id >= 0; ++row) {
        // "default" would reset every option above it on reading back; 24..30 have no storage.
        if (row->id >= 23 && row->id <= 30) continue;
        // An empty read-back is written too: "   engageplayerpos " read back clears the engage positions.
        fprintf(f, "   %s %s\r\n", row->name, get_rule_option(game_type, row->id, &match_rules));
    }
    // Success is reported only once the commit has gone through, so a failure there is also
    // returned to the caller.
    if (replacing_file_commit(out) != 0) {
        fprintf(stderr, "export_rules write failed %s: %s\n", path, file_failure_text(errno));
        return 1;
    }
    return 0;
}

void assign_teams(MatchRules* rules) {
    // With fewer than two teams the team fields keep their old values. Otherwise player 0 gets
    // team 0 and player 1 gets team 1.
    if (rules->num_teams < 2) return;
    for (int i = 0; i < 2; ++i) rules->team[i] = i % rules->num_teams;
}

bool rules_equal(const MatchRules& a, const MatchRules& b) {
    // Texts compare up to their end; what lies behind the terminator is not part of the rules.
    MatchRules x = a, y = b;
    // Only the copies are blanked, so both arguments stay intact for the text comparison. All
    // other fields are compared as bytes, so a new numeric field takes part by itself, and 0.0 and
    // -0.0 count as different.
    for (MatchRules* r : {&x, &y}) {
        memset(r->turnframes_text, 0, sizeof r->turnframes_text);
        memset(r->mod, 0, sizeof r->mod);
    }
    return memcmp(&x, &y, sizeof x) == 0 && strcmp(a.turnframes_text, b.turnframes_text) == 0 &&
           strcmp(a.mod, b.mod) == 0;
}
