/*
 * Starts the physics, then the match, on the first call; later calls in the process return at
 * once.
 */
#include "fuzz_support.h"

#include "match/turn/new_match.h"
#include "match/world/physics.h"

void fuzz_start_match()
{
    static bool started = false;
    if (started) return;
    started = true;
    physics_start();
    init_game();
}
