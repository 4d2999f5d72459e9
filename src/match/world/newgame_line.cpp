#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "shell/base/text_helpers.h"

namespace {

// Replay-lock option of each value position on the line (-1 not locked).
constexpr int LINE_LOCKS[30] = {1, 2, -1, -1, -1, 3, 13, 19, 21, 0, -1, 12, 9, 10, 14,
                                -1, -1, -1, -1, 15, -1, 16, 7, -1, 11, 20, 20, 20, 8, -1};

// Two texts of up to 255 characters and 28 numbers: well beyond the 256 the line once had.
char line_buffer[1024];

}  // namespace

const char* format_newgame_line(int game_type, const MatchRules* r) {
    snprintf(line_buffer, sizeof line_buffer,
             "NEWGAME %i;%i %s %i %i %i %i %i %i %i %s %i %i %i %i %i %i %i %i %i %i %i %i %i %i %i %f %f %f %i %i\n",
             game_type, r->matchframes, r->turnframes_text[0] ? r->turnframes_text : "10", r->reactiontime,
             r->start_frames, r->start_turnframes, (int)r->flags, r->engagedistance, r->damage, r->sumo,
             r->mod[0] ? r->mod : "classic", r->line_value_a, r->dojosize, r->dismemberthreshold,
             r->fracturethreshold, r->engageheight, r->line_value_c, r->winners_wanted, r->batch,
             r->num_players, r->engagerotation, r->num_teams, r->engagespace, r->dqtimeout, r->line_value_b,
             r->dojotype, r->gravity[0], r->gravity[1], r->gravity[2], r->dqflag, r->rpg);
    return line_buffer;
}

int parse_newgame_line(const char* text, MatchRules* rules) {
    if (!text || !rules) return 0;
    // The locks of an earlier line in the same replay must not keep the defaults out of this one.
    if (rules_in_replay_playback()) memset(get_replay_rule_locks(), 0, 32 * sizeof(int));
    apply_default_rules(0, rules);
    char turnframes[256] = "";
    char mod[256] = "";
    int flags = (int)rules->flags;
    float g[3] = {rules->gravity[0], rules->gravity[1], rules->gravity[2]};
    // Widths bound both words: a longer word ends the reading there instead of overflowing.
    int n = sscanf(text,
                   "%i %255s %i %i %i %i %i %i %i %255s %i %i %i %i %i %i %i %i %i %i %i %i %i %i %i %f %f %f %i %i",
                   &rules->matchframes, turnframes, &rules->reactiontime, &rules->start_frames,
                   &rules->start_turnframes, &flags, &rules->engagedistance, &rules->damage, &rules->sumo, mod,
                   &rules->line_value_a, &rules->dojosize, &rules->dismemberthreshold, &rules->fracturethreshold,
                   &rules->engageheight, &rules->line_value_c, &rules->winners_wanted, &rules->batch,
                   &rules->num_players, &rules->engagerotation, &rules->num_teams, &rules->engagespace,
                   &rules->dqtimeout, &rules->line_value_b, &rules->dojotype, &g[0], &g[1], &g[2], &rules->dqflag,
                   &rules->rpg);
    if (n < 0) n = 0;
    if (n >= 6) rules->flags = (unsigned)flags;
    // An impossible reaction time from a line means no time limit, as an unset one does.
    if (rules->reactiontime < 0 || rules->reactiontime > MAX_REACTIONTIME) rules->reactiontime = 0;
    if (n >= 10) n_strncpyz(rules->mod, mod, sizeof rules->mod);
    // Gravity reaches the physics world: finite and within the bound the option keeps.
    for (int i = 0; i < 3 && 25 + i < n; ++i)
        rules->gravity[i] = std::isfinite(g[i]) ? std::clamp(g[i], -1000.0f, 1000.0f) : 0.0f;
    if (rules_in_replay_playback()) {
        int* rlocks = get_replay_rule_locks();
        memset(rlocks, 0, 32 * sizeof(int));
        for (int i = 0; i < n && i < 30; ++i)
            if (LINE_LOCKS[i] >= 0) rlocks[LINE_LOCKS[i]] = 1;
    }
    if (rules->num_players < 1 || rules->num_players > 2) rules->num_players = 2;
    if (rules->winners_wanted < 1 || rules->winners_wanted > 1) rules->winners_wanted = 1;
    if (rules->num_teams < 2 || rules->num_teams >= rules->num_players) rules->num_teams = 0;
    int* locks = get_client_state()->rule_locks;
    if (n < 26) locks[20] = 1;
    if (n < 27) locks[8] = 1;
    parse_turnframes(n >= 2 ? turnframes : rules->turnframes_text, rules);
    return n;
}
