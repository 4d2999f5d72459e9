#pragma once
// The default local match the benchmarks measure: a fresh game, local play, default rules.
// The caller installs the hosts it needs first; wire_renderer gives the match the program's render slots.
#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

inline int begin_default_match()
{
    init_game();
    get_client_state()->replay_mode = 0;
    get_client_state()->game_type = 0;
    apply_default_rules(0, get_local_rules());
    const int result = new_match(0, 0, get_local_rules(), 0);
    // A start shows player 0's ghost preview; the benchmarks measure the match without it.
    end_ghost_preview();
    return result;
}

// A match host at its defaults, but silent: the benchmarks print no match messages.
inline void quiet_match_host()
{
    reset_match_host();
    match_host()->echo_message = [](const char*, int) {};
}

// The match's blood drops and camera reach the renderer as in the program (src/shell/entry/render_slots.cpp).
inline void wire_renderer()
{
    static AppCallbacks callbacks{};
    fill_render_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
}
