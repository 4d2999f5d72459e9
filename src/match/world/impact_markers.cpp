/*
 * Keeps one ground marker for each of the first two players, filled from the disqualification
 * position and converted to and from floats for snapshots. Calls for other players change nothing.
 */
#include "match/world/impact_markers.h"

#include <cstring>

#include "match/world/players.h"

ImpactMarker impact_markers[2] = {{-1, {0, 0, 0}, 0, 0}, {-1, {0, 0, 0}, 0, 0}};

void set_impact_marker(WorldState* world, int player, int impact_colour)
{
    PlayerRecord* p = get_player(player);
    if (p == nullptr || player < 0 || player >= 2) return;
    ImpactMarker& m = impact_markers[player];
    m.frame = world->match_frame;
    // Reads dq_position, so the caller must have stored the contact point there first.
    for (int k = 0; k < 3; ++k) m.position[k] = world->dq_position[player][k];
    m.colour = impact_colour != 0 ? impact_colour : p->team_colour;
    m.lifetime = 99;
}

// Moves and recolours the marker but leaves frame and lifetime alone, so it does not start one;
// the player's impact colour is not considered here.
void set_impact_marker_position(int player, const double position[3])
{
    PlayerRecord* p = get_player(player);
    if (p == nullptr || player < 0 || player >= 2) return;
    for (int k = 0; k < 3; ++k) impact_markers[player].position[k] = position[k];
    impact_markers[player].colour = p->team_colour;
}

void clear_impact_markers()
{
    std::memset(impact_markers, 0, sizeof impact_markers);
    for (int i = 0; i < 2 && i < get_world()->num_players; ++i) impact_markers[i].frame = -1;
}

int get_impact_marker_values(int player, float values[8])
{
    if (player < 0 || player >= 2) return 1;
    const ImpactMarker& m = impact_markers[player];
    // Whole numbers pass through float exactly up to 16777216; positions are rounded from double,
    // so a saved and restored marker can shift slightly.
    const float out[8] = {static_cast<float>(m.frame), static_cast<float>(m.position[0]),
                          static_cast<float>(m.position[1]), static_cast<float>(m.position[2]),
                          static_cast<float>(m.colour), static_cast<float>(m.lifetime), 0, 0};
    for (int k = 0; k < 8; ++k) values[k] = out[k];
    return 0;
}

int set_impact_marker_values(int player, const float values[8])
{
    if (player < 0 || player >= 2) return 1;
    ImpactMarker& m = impact_markers[player];
    m.frame = static_cast<int>(values[0]);
    for (int k = 0; k < 3; ++k) m.position[k] = values[1 + k];
    m.colour = static_cast<int>(values[4]);
    m.lifetime = static_cast<int>(values[5]);
    return 0;
}
