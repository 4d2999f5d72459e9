#include "fuzz_support.h"

#include "match/new_match.h"
#include "match/physics.h"
#include "match/replay_control.h"

void fuzz_start_match()
{
    static bool started = false;
    if (started) return;
    started = true;
    physics_start();
    install_replay_host_slots();
    init_game();
}
