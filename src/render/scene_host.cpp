#include "render/scene_host.h"

#include "match/match_host.h"
#include "match/world/players.h"
#include "render/blood_drops.h"
#include "render/camera_world.h"

namespace {
void camera_event(int event)
{
    if (event != CAMERA_RESET_MATCH)
        return;
    // The own fighter is seen from its side: 45 degrees for player 0 (and spectators), -45 for player 1.
    const ClientState* c = get_client_state();
    reset_match_camera(get_world(), c && c->my_player == 1 ? -45 : 45);
}
}  // namespace

void install_scene_host(MatchHost* host)
{
    if (!host)
        return;
    host->emit_blood = host_emit_blood;
    host->impact_blood = host_impact_blood;
    host->blood_drop_hit = host_blood_drop_hit;
    host->slow_blood_drops = damp_blood_drops;
    host->reset_blood = reset_blood_drops;
    host->camera_event = camera_event;
}
