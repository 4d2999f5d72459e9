/*
 * Decides whether a touch of the ground breaks the rules and keeps the count that leads to a
 * disqualification. A contact outside the dojo counts for any part; inside it, the part must be
 * neither allowed nor exempt, and the rules must enable disqualification.
 */
#include "match/world/ground_rules.h"

#include <cmath>

#include "match/world/match_rules.h"
#include "match/world/players.h"

bool rules_disqualify() { return get_match_rules()->flags & RULE_FLAG_DQ; }

bool outside_dojo(double x, double y) {
    const MatchRules* r = get_match_rules();
    if (r->dojosize == 0) return false;
    double dx = x - 1, dy = y + 0.1;
    // The centre lies at (1, -0.1). A size of 400 gives a square reaching 2 to each side, so x
    // runs from -1 to 3; type 1 gives a circle of radius 4.
    if (r->dojotype == 0) return fabs(dx) > r->dojosize * 0.005 || fabs(dy) > r->dojosize * 0.005;
    if (r->dojotype == 1) return sqrt(dx * dx + dy * dy) > r->dojosize * 0.01;
    return false;
}

bool may_touch_ground(int part) {
    int sumo = get_match_rules()->sumo;
    bool limb_end = part == BODY_R_HAND || part == BODY_L_HAND || part == BODY_R_FOOT || part == BODY_L_FOOT;
    bool sumo_part = part == NUM_BODIES + JOINT_R_WRIST || part == NUM_BODIES + JOINT_L_WRIST ||
                     part == NUM_BODIES + JOINT_R_ANKLE || part == NUM_BODIES + JOINT_L_ANKLE;
    if (sumo == 0) return limb_end;
    if (sumo == 1) return limb_end || sumo_part;
    return false;
}

bool not_ground_exempt(int player, int part) {
    if (part >= NUM_BODIES) {
        const JointDef* def = player_joint_def(player, part - NUM_BODIES);
        return !(def && (def->flag & JOINT_FLAG_GROUND_OK));
    }
    const BodyDef* def = player_body_def(player, part);
    return !(def && (def->flag & BODY_FLAG_GROUND_OK));
}

void count_ground_contact(int player, int part, const double position[3]) {
    PlayerRecord* p = get_player(player);
    if (!p || player >= MAX_PLAYERS) return;
    WorldState* w = get_world();
    const MatchRules* r = get_match_rules();
    bool out = outside_dojo(position[0], position[1]);
    bool counts = out || (!may_touch_ground(part) && not_ground_exempt(player, part) && rules_disqualify());
    if (!counts) return;
    for (int k = 0; k < 3; ++k) w->dq_position[player][k] = position[k];
    if (p->disqualified) return;
    int f = w->match_frame - p->dq_start_frame;
    // With a timeout of 10 and a start at frame 100, a contact at 110 disqualifies, while one at
    // 111 starts a new count. Frames without contact in between do not reset it.
    if (f <= r->dqtimeout && p->dq_start_frame != 0) {
        p->dq_frames = f;
    } else {
        p->dq_frames = 0;
        p->dq_start_frame = w->match_frame;
    }
    p->dq_last_frame = w->match_frame;
    // Other game types keep the count but leave the disqualification to the server result.
    if (get_client_state()->game_type != 0) return;
    if (p->dq_frames >= r->dqtimeout || ((r->dqflag & 1) && out)) {
        p->disqualified = 1;
        for (int k = 0; k < 3; ++k) w->dq_position[player][k] = position[k];
        p->dq_frames = 0;
        p->dq_start_frame = 0;
        p->injury += 3000;
        p->score -= 3000;
    }
}
