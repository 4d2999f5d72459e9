// Picking fighters, joints and hands under the mouse, and the joint edits a click makes.
#include "match/flow/game_callbacks.h"

#include "match/flow/keymap.h"
#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/selection.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "shell/base/program_options.h"
#include "shell/base/sound_play.h"
#include "shell/base/sound_table.h"

#include <cmath>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // joint spheres live in geom transforms

namespace {

constexpr int kChannelClicks = 6;
// Measured from the near point. The squared distance of a hit is thus at most about 100 * 100 =
// 10000, well under the starting limits of 100000 and 1000000 used in the searches below.
constexpr double kRayLength = 100;

// -1 means none. A hit names either a joint or a body, not both, and a player of -1 means that the
// ray met nothing.
struct Hit {
    double distance;  // squared, from the near point
    int player = -1;
    int joint = -1;
    int body = -1;
};

// Squared distance from the near point to the first contact of the ray with the geom; false when none.
bool ray_hits(dGeomID ray, dGeomID geom, const double* near_point, double& distance)
{
    // A missing geom counts as a miss, so callers can pass table entries unchecked. On a miss
    // `distance` is not written and must not be read.
    if (geom == nullptr) return false;
    dContactGeom contact;
    if (dCollide(ray, geom, 1, &contact, sizeof contact) < 1) return false;
    distance = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = contact.pos[k] - near_point[k];
        distance += d * d;
    }
    return true;
}

bool server_match()
{
    return get_client_state()->game_type == 1;
}

bool grips_forbidden()
{
    return (get_match_rules()->flags & RULE_FLAG_NO_GRIP) != 0;
}

// Near (0,0,0) and far (0,3,4) give length 5 and direction (0, 0.6, 0.8). The far point sets only
// the direction; the reach is `kRayLength`. On success the ray is left enabled, and the caller has
// to switch it off.
bool point_ray(dGeomID ray, const double* near_point, const double* far_point)
{
    double dir[3] = {far_point[0] - near_point[0], far_point[1] - near_point[1], far_point[2] - near_point[2]};
    const double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    // Written this way round so that a NaN length is refused along with zero, before the division.
    if (!(length > 0)) return false;
    dGeomRaySet(ray, near_point[0], near_point[1], near_point[2], dir[0] / length, dir[1] / length, dir[2] / length);
    dGeomRaySetLength(ray, kRayLength);
    dGeomEnable(ray);
    return true;
}

// Works on the selected fighter alone and writes straight into the client's selection, so moving
// the mouse already selects a joint. The early returns leave the selection as it was.
void hover(dGeomID ray, const double* near_point)
{
    ClientState& c = *get_client_state();
    PlayerRecord* p = get_player(c.selected_player);
    if (p == nullptr || p->body[0] == nullptr) return;
    // In a server match the fighter's finished turn stops hovering; elsewhere the end of the game
    // does.
    if (server_match() ? p->turn_done == 1 : get_world()->game_over != 0) return;
    double best = 1000000;
    bool found = false;
    // The nearest joint sphere or hand under the ray wins.
    auto consider = [&](dGeomID geom, int joint, int body, int kind) {
        double d;
        // Joints and hands compete by distance only, and on a tie the one tested first stays.
        if (!ray_hits(ray, geom, near_point, d) || d >= best) return;
        best = d;
        c.selected_joint = joint;
        c.selected_body = body;
        hover_kind = kind;
        found = true;
    };
    for (int j = 0; j < NUM_JOINTS; ++j) consider(p->joint_geom[j], j, -1, 1);
    if (!grips_forbidden()) {
        consider(p->body_geom[BODY_L_HAND], -1, BODY_L_HAND, 2);
        consider(p->body_geom[BODY_R_HAND], -1, BODY_R_HAND, 2);
    }
    // Moving off the fighter drops the joint and hand but keeps the selected player.
    if (!found) {
        c.selected_joint = -1;
        c.selected_body = -1;
    }
}

// In a server match a player can pick only their own fighter, while a spectator, whose `my_player`
// is -1, may pick either one. Fighters hidden by their option, and any beyond the first two, are
// refused.
bool pickable(int player)
{
    const ClientState& c = *get_client_state();
    PlayerRecord* p = get_player(player);
    if (p == nullptr || p->body[0] == nullptr) return false;
    if (player == 0 && !option_table[OPT_ZELK].value) return false;
    if (player == 1 && !option_table[OPT_UKE].value) return false;
    if (player > 1) return false;
    if (server_match() && c.my_player != -1 && player != c.my_player) return false;
    if (p->disqualified && c.my_player != -1) return false;
    return true;
}

// Joints take precedence over bodies: a joint sphere at squared distance 36 is chosen even when
// the same fighter's body lies in front at 25, since bodies are not tested after a joint hit. That
// also holds for later fighters. A body found earlier on another fighter still wins if it is
// nearer.
Hit nearest_click_hit(dGeomID ray, const double* near_point)
{
    Hit hit{100000};
    bool joint_hit = false;
    for (int i = 0; i < get_world()->num_players && i < MAX_PLAYERS; ++i) {
        if (!pickable(i)) continue;
        PlayerRecord* p = get_player(i);
        for (int j = 0; j < NUM_JOINTS; ++j) {
            double d;
            if (ray_hits(ray, p->joint_geom[j], near_point, d) && d < hit.distance) {
                hit = Hit{d, i, j, -1};
                joint_hit = true;
            }
        }
        if (joint_hit) continue;
        for (int b = 0; b < NUM_BODIES; ++b) {
            double d;
            if (ray_hits(ray, p->body_geom[b], near_point, d) && d < hit.distance) hit = Hit{d, i, -1, b};
        }
    }
    return hit;
}

// A new fighter was clicked: hooks, the selection sound and the preview follow it. false when scripts
// made it unpickable.
bool select_new_player(int player)
{
    MatchHost& host = *match_host();
    // The hook must run before the question below, because a script can refuse the fighter from
    // inside it. On refusal nothing has been selected or played yet.
    host.select_hook(0, player, 0);
    if (!host.player_pickable(player)) return false;
    play_sound(kChannelClicks, kSoundSelectPlayer, 1, 1.0f, 0, 0);
    get_client_state()->selected_player = player;
    // Mode 2 recomputes the preview as it stands; in other modes the stored frames are thrown away
    // and a preview for the new fighter alone is made.
    if (get_world()->ghost_mode == 2) {
        refresh_ghost(1);
    } else {
        clear_ghost_store();
        ghost_one(player);
    }
    return true;
}

// Sorts a click by situation: own turn already committed, background, replay, spectator, another
// fighter, and last the fighter already selected. Only the last two can edit a joint; the replay
// and spectator cases return before that.
void click(int shift, dGeomID ray, const double* near_point)
{
    ClientState& c = *get_client_state();
    MatchHost& host = *match_host();
    PlayerRecord* own = get_player(c.my_player);
    if (server_match() && own != nullptr && own->turn_committed) return;
    const Hit hit = nearest_click_hit(ray, near_point);
    if (hit.player < 0) {
        // A click on empty space deselects only outside server matches and with the option at 1;
        // otherwise it changes nothing.
        if (!server_match() && option_table[OPT_BACKGROUNDCLICK].value == 1) {
            c.selected_player = -1;
            c.selected_joint = -1;
        }
        return;
    }
    host.hide_chat_input();
    // In a replay a click chooses whom to follow and edits nothing.
    if (c.replay_mode != 0 && !server_match()) {
        c.selected_player = hit.player;
        set_player_focus_body(hit.player, 0);
        return;
    }
    if (server_match() && c.my_player == -1) {
        spectator_ghost_click(hit.player);
        return;
    }
    // A click on another fighter's joint selects the fighter and changes the joint in one go,
    // without the hover having chosen that joint first.
    if (hit.player != c.selected_player) {
        if (!select_new_player(hit.player)) return;
        if (hit.joint >= 0) joint_click(shift, hit.player, hit.joint, 1);
    } else if (!is_game_running()) {
        if ((hit.body == BODY_L_HAND || hit.body == BODY_R_HAND) && !grips_forbidden()) {
            if (toggle_grip(hit.player, hit.body) == 0) refresh_ghost(1);
            hover_kind = 2;
        } else if (hit.joint >= 0 && hit.joint == c.selected_joint) {
            joint_click(shift, hit.player, hit.joint, 1);
        }
    }
    c.selected_body = hit.body;
    c.selected_joint = hit.joint;
    c.selected_player = hit.player;
    // A joint hit carries no body, so the focus falls back to body 0.
    set_player_focus_body(hit.player, hit.body >= 0 ? hit.body : 0);
}

void selection_changed_steps()
{
    MatchHost& host = *match_host();
    host.hide_chat_input();
    host.release_keyboard_to_game();
}

}  // namespace

// Aims the shared pick ray, lets a click or a hover change the selection, then compares it with
// the earlier one and reports what differs. In a server match nothing is picked during a replay,
// before the bouts are ready or after the end.
void pick_under_ray(int shift, int pressed, const double* near_point, const double* far_point, int, int)
{
    ClientState& c = *get_client_state();
    if (server_match() && (c.replay_mode != 0 || !bouts_ready() || get_world()->game_over)) return;
    dGeomID ray = get_pick_ray();
    if (ray == nullptr || near_point == nullptr || far_point == nullptr) return;
    if (!point_ray(ray, near_point, far_point)) return;
    // Cleared on each pick, so the old kind does not linger when the ray meets nothing.
    hover_kind = 0;
    const int body_before = c.selected_body;
    const int joint_before = c.selected_joint;
    if (pressed) {
        click(shift, ray, near_point);
    } else {
        hover(ray, near_point);
    }
    // The ray is a shared geom; it is shortened and disabled after use so that it does not take
    // part in other collision tests.
    dGeomRaySetLength(ray, 0);
    dGeomDisable(ray);
    MatchHost& host = *match_host();
    // Body and joint are reported separately. Moving from joint 3 to the left hand changes both,
    // so the hook runs twice: kind 1 with the hand, then kind 2 with -1.
    if (c.selected_body != body_before) {
        host.select_hook(1, c.selected_player, c.selected_body);
        selection_changed_steps();
    }
    if (c.selected_joint != joint_before) {
        // The click sound is for reaching a joint that may be edited, not for leaving one.
        if (c.selected_joint >= 0 && option_table[OPT_JOINTSOUND].value && may_edit_joint(false, false)) {
            play_sound(kChannelClicks, kSoundMenuClick, 0, 1.0f, 0, 0);
        }
        host.select_hook(2, c.selected_player, c.selected_joint);
        selection_changed_steps();
    }
}

// Releases are ignored, so one click makes one change. The `mousebuttons` option picks the kind of
// edit, and shift matters only for value 1. A non-zero result means the change was refused, and
// the preview is then left as it is.
void joint_click(int shift, int player, int joint, int pressed)
{
    if (pressed != 1) return;
    int refused;
    switch (option_table[OPT_MOUSEBUTTONS].value) {
    case 1: refused = cycle_joint_state(shift ? 1 : 0, player, joint); break;
    case 2: refused = toggle_hold_relax(player, joint); break;
    default: refused = toggle_forward_back(player, joint); break;
    }
    if (!refused) refresh_ghost(1);
}
