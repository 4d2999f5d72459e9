#pragma once
// The default local match the benchmarks measure: a fresh game, local play, default rules.
// The caller installs the hosts it needs first.
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

inline int begin_default_match()
{
    init_game();
    get_client_state()->replay_mode = 0;
    get_client_state()->game_type = 0;
    apply_default_rules(0, get_local_rules());
    return new_match(0, 0, get_local_rules(), 0);
}
