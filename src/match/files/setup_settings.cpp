/*
 * Carries settings between the setup key table and the running program. At start the table's texts
 * are applied to the program options and the volume, then, with `rememberrules` on, to the local
 * rules. At exit the current values are turned back into text, put in the table and written to
 * disk. The load order matters: defaults come first so that empty keys leave them standing, and
 * the rules come after the settings because `rememberrules` is itself one of those settings.
 */
#include "match/files/setup_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "match/files/setup_file.h"
#include "match/files/setup_values.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "shell/base/command_line.h"
#include "shell/base/program_options.h"
#include "shell/base/text_helpers.h"

// The position in this list is the row number `j`: it picks the case in `set_local_rule` and the
// entry in `rule_locks`. A name inserted in the middle shifts each later row, so the case numbers
// must move with it.
const char* const remembered_rules[kRememberedRuleCount] = {
    "mod", "matchframes", "turnframes", "flags", "dismemberment", "fracture", "disqualification", "dqtimeout",
    "dqflag", "dismemberthreshold", "fracturethreshold", "dojotype", "dojosize", "engagedistance",
    "engageheight", "engagerotation", "engagespace", "engageplayerpos", "engageplayerrot", "damage", "gravity",
    "sumo", "rpg",
};

namespace {

// Any count but 1 is treated as two fighters, which keeps `i / 3` at 0 or 1 and the expected
// numbers within the six that `values` holds.
int rules_players(const MatchRules* rules) { return rules->num_players == 1 ? 1 : 2; }

// "a,b,c": every item counts; at most `max` are stored; an item that is no number reads 0. The text is only
// read, so the caller's text is unchanged afterwards.
int comma_numbers(const char* text, double* out, int max)
{
    if (text == nullptr || *text == '\0') return 0;
    int count = 0;
    for (const char* p = text;; ++count) {
        char* end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) v = 0;
        // Counting goes on past `max`, so a caller can tell a list that is too long from a full
        // one. "1,x,3" stores 1, 0, 3 and returns 3; a caller must bound its own loop, since the
        // result can exceed the array.
        if (count < max) out[count] = v;
        const char* comma = std::strchr(p, ',');
        if (comma == nullptr) return count + 1;
        p = comma + 1;
    }
}

// Positions and angles end up in the physics world: finite and within the arena's scale.
float bounded(double v, double limit) { return static_cast<float>(v > limit ? limit : (v < -limit ? -limit : v)); }

// A value of 1 sets the bit; any other number, 2 or -1 included, clears it.
void set_bit(MatchRules* rules, unsigned bit, int v)
{
    if (v == 1) rules->flags |= bit;
    else rules->flags &= ~bit;
}

}  // namespace

void set_local_rule(int j, const char* text)
{
    MatchRules* rules = get_local_rules();
    if (rules == nullptr || text == nullptr) return;
    const int v = setup_text_int(text);
    const int players = rules_players(rules);
    double values[6] = {};
    switch (j) {
    case 0: n_strncpyz(rules->mod, text, sizeof rules->mod); break;
    case 1: rules->matchframes = v; break;
    case 2: parse_turnframes(text, rules); break;
    // Replaces the whole flag word. On loading, rows 4 to 6 come afterwards and change single bits
    // in it, so they win over what this row gave.
    case 3: rules->flags = static_cast<unsigned>(v); break;
    case 4: set_bit(rules, RULE_FLAG_DISMEMBER, v); break;
    case 5: set_bit(rules, RULE_FLAG_FRACTURE, v); break;
    case 6: set_bit(rules, RULE_FLAG_DQ, v); break;
    case 7: rules->dqtimeout = v; break;
    case 8: rules->dqflag = v; break;
    case 9: rules->dismemberthreshold = v; break;
    case 10: rules->fracturethreshold = v; break;
    case 11: rules->dojotype = v; break;
    case 12: rules->dojosize = v; break;
    case 13: rules->engagedistance = v; break;
    case 14: rules->engageheight = v; break;
    case 15: rules->engagerotation = v; break;
    case 16: rules->engagespace = v; break;
    case 17: {
        // For two fighters "1,0,0,-1,0,0" gives n = 6, the positions (1,0,0) and (-1,0,0), and
        // `engage_set` 1. With five or seven numbers those that fit are still stored, but
        // `engage_set` becomes 0.
        const int n = comma_numbers(text, values, 6);
        for (int i = 0; i < n && i < 3 * players; ++i) rules->engage_position[i / 3][i % 3] = bounded(values[i], 1000);
        rules->engage_set = n == 3 * players ? 1 : 0;
        break;
    }
    case 18: {
        const int n = comma_numbers(text, values, 6);
        // The remainder is taken before the cast, so huge angles still fit an int: 450.7 becomes
        // 90.7 and is stored as 90, -450 becomes -90.
        for (int i = 0; i < n && i < 3 * players; ++i)
            rules->engage_rotation[i / 3][i % 3] = static_cast<int>(bounded(std::fmod(values[i], 360.0), 360));
        // This row can clear `engage_set` but not set it. The position row runs before it on
        // loading, so the flag stays 1 when both lists have the right length.
        if (n != 3 * players) rules->engage_set = 0;
        break;
    }
    case 19: rules->damage = v; break;
    case 20: {
        float g[3];
        // The three numbers are parted by spaces, not commas. Fewer than three, or one that is not
        // finite, drops the whole vector in favour of (0, 0, -9.82), so no half-read gravity is
        // kept.
        if (std::sscanf(text, "%f %f %f", &g[0], &g[1], &g[2]) < 3 || !std::isfinite(g[0]) || !std::isfinite(g[1]) ||
            !std::isfinite(g[2])) {
            g[0] = 0, g[1] = 0, g[2] = -9.82f;
        }
        for (int k = 0; k < 3; ++k) rules->gravity[k] = bounded(g[k], 1000);
        break;
    }
    case 21: rules->sumo = v == 0 || v == 1 ? v : 0; break;
    default: break;   // 22 rpg: only a NEWGAME line turns it on
    }
}

void load_settings()
{
    apply_default_rules(0, get_local_rules());
    apply_default_rules(0, get_mod_rules());
    char value[256];
    for (const SetupRow& row : setup_rows)
        if (get_setup_key(row.key, value, sizeof value) == 0) set_setup_value(row.id, value);
    // Applying rows such as width or fullscreen raised this count, but the video has not started
    // yet, so there is no mode to set again.
    pending_video_changes = 0;
    if (option_table[OPT_REMEMBERRULES].value != 0) {
        int* locks = get_client_state()->rule_locks;
        for (int j = 0; j < kRememberedRuleCount; ++j) {
            // The lock is set even when the key is empty and the rule keeps its default.
            locks[j] = 1;
            if (get_setup_key(remembered_rules[j], value, sizeof value) == 0) set_local_rule(j, value);
        }
    }
    // A mod named on the command line wins over the one the file remembers.
    if (mod_argument[0] != '\0') n_strncpyz(get_local_rules()->mod, mod_argument, 256);
}

int save_settings()
{
    char text[256];
    for (const SetupRow& row : setup_rows)
        if (get_setup_option_text(row.id, text, sizeof text) == 0) set_setup_key(row.key, text);
    // With the option off, the rule texts in the table are left as they are, and passing 0 on
    // keeps them out of the file.
    const int remember = option_table[OPT_REMEMBERRULES].value;
    if (remember != 0) {
        for (int j = 0; j < kRememberedRuleCount; ++j)
            set_setup_key(remembered_rules[j], get_rule_option_by_name(remembered_rules[j], 0, get_local_rules()));
    }
    // The object may already be released, which clears `setup_config`; the usual file name then
    // stands in.
    return save_setup(setup_config != nullptr && setup_config->path != nullptr ? setup_config->path : "default.cfg",
                      remember);
}

int save_settings_on_exit() { return save_settings(); }
