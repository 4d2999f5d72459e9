/*
 * Turns pairs of touching geoms into contact joints and then turns the forces on those joints into
 * damage, score and blood. collide_callback picks a surface, creates the joints, closes grips,
 * marks crushed joints and stores selected contacts in a fixed list whose feedback buffers the
 * physics step fills. process_impacts must therefore run after that step, and it empties the list
 * for the next round. The list, its count and the counters are shared by the whole module, so this
 * works for one collision pass at a time.
 */
#include "match/world/contacts.h"
#include <initializer_list>
#include <cmath>
#include <cstring>
#include "match/host.h"
#include "match/world/ground_rules.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

namespace {

// Contact joints keep pointers into this array, so records must not be moved or reused between
// collision and the end of the physics step.
ImpactRecord impacts[MAX_IMPACTS];
int impact_count = 0;
int counters[NUM_COLLISION_COUNTERS];

// One half of a colliding pair. body is null for a geom fixed to the world, so a static object is
// recognised by its kind and not by its body.
struct Side {
    const GeomInfo* info;
    dBodyID body;
    bool object() const { return info->kind == GEOM_ENV_OBJECT; }
    bool ground() const { return info->kind == GEOM_GROUND; }
    bool player() const { return info->player >= 0; }
};

// Weight of damage per unit of impact, by part number (0..20 bodies, 21..40 joint spheres).
constexpr float BODY_WEIGHTS[NUM_BODIES] = {100, 70, 50, 50, 90, 15, 20, 20, 15, 20, 20,
                                            0, 0, 15, 15, 20, 20, 20, 20, 0, 0};

// With more than one team, fighters on the same team count as one side; otherwise a fighter is
// only on its own side. A missing player counts as team -1.
bool same_side(int player_a, int player_b) {
    const WorldState* w = get_world();
    if (w->num_teams > 1) {
        PlayerRecord* a = get_player(player_a);
        PlayerRecord* b = get_player(player_b);
        int ta = a && player_a >= 0 ? a->team : -1;
        int tb = b && player_b >= 0 ? b->team : -1;
        return ta == tb;
    }
    return player_a == player_b;
}

bool part_protected(const GeomInfo* info) {
    const BodyDef* def = player_body_def(info->player, info->index);
    return def && (def->flag & BODY_FLAG_CRUSH_HARD);
}

// Only sets a mark on the joint tied to the struck part; nothing is broken here. Parts without a
// valid joint number are passed over.
void mark_crushed(const GeomInfo* victim) {
    PlayerRecord* p = get_player(victim->player);
    if (!p || victim->joint < 0 || victim->joint >= NUM_JOINTS) return;
    p->joint_state_rec[victim->joint].crush_mark = 1;
}

// Works in one direction, so the caller runs it twice with the roles swapped. The hitter must be
// an object or a body part, as a joint sphere never crushes. A victim whose own flag has
// BODY_FLAG_CRUSH_HARD is left alone.
void try_crush(const Side& hitter, const Side& victim) {
    if (!victim.player() || victim.info->kind > GEOM_JOINT || part_protected(victim.info)) return;
    int flag = 0;
    if (hitter.object()) {
        int i = hitter.info->index;
        // Object flags come from the world definition and are tested against the same two bits as
        // body flags.
        if (i >= 0 && i < MAX_ENV_OBJECTS) flag = get_world_def()->env_objects[i].flag;
    } else if (hitter.player() && hitter.info->kind == GEOM_BODY) {
        const BodyDef* def = player_body_def(hitter.info->player, hitter.info->index);
        flag = def ? def->flag : 0;
    } else {
        return;
    }
    if (flag & (BODY_FLAG_CRUSH_HARD | BODY_FLAG_CRUSH_SOFT)) mark_crushed(victim.info);
}

bool is_hand(const Side& s, int hand) {
    return s.player() && s.info->kind == GEOM_BODY && s.info->index == hand;
}

int grip_state_of(const Side& s, int hand) {
    PlayerRecord* p = get_player(s.info->player);
    if (!p) return 0;
    return hand == BODY_L_HAND ? p->grip_left : p->grip_right;
}

// Returns true when an object grip was made by this contact.
bool close_grips(const Side& a, const Side& b, const dContactGeom& contact) {
    // The first closed hand found settles the contact, so one contact makes at most one grip. The
    // left hand is tried before the right, and side a before side b.
    for (int hand : {BODY_L_HAND, BODY_R_HAND}) {
        if (is_hand(a, hand) && grip_state_of(a, hand) == GRIP_CLOSED)
            return make_grip_joint(a.info->player, b.info->player, hand, b.info->index, contact);
        if (is_hand(b, hand) && grip_state_of(b, hand) == GRIP_CLOSED)
            return make_grip_joint(b.info->player, a.info->player, hand, a.info->index, contact);
    }
    return false;
}

bool wants_record(const Side& a, const Side& b) {
    const MatchRules* rules = get_match_rules();
    // Between fighters the damage rule decides: 0 records only hits between opposing sides, 2 only
    // hits within one side, and other values record both.
    if (a.player() && b.player()) {
        if (same_side(a.info->player, b.info->player)) return rules->damage != 0;
        return rules->damage != 2;
    }
    if (!a.player() && !b.player()) return false;   // nothing of a fighter takes part
    if (a.object() || b.object()) return true;
    const Side& fighter = a.player() ? a : b;
    // Besides answering the question, this adds the part's speed to the ground total. That happens
    // for each contact that gets this far, even when ground_record_allowed then refuses the
    // record.
    add_ground_speed(fighter.info->player, fighter.info->index);
    return true;
}

// Filters contacts of a fighter with the ground. With no dojo, exempt parts leave no record. With
// a dojo, a touch outside it is recorded for every part, so an exempt foot still counts there;
// inside, exempt parts are skipped only when RULE_FLAG_DQ is set.
bool ground_record_allowed(const Side& a, const Side& b, const dContactGeom& contact) {
    if (a.object() || b.object() || (a.player() && b.player())) return true;
    const MatchRules* rules = get_match_rules();
    bool exempt = may_touch_ground(a.info->part) || may_touch_ground(b.info->part);
    if (rules->dojosize == 0) return !exempt;
    if (outside_dojo(contact.pos[0], contact.pos[1])) return true;
    if (rules->flags & RULE_FLAG_DQ) return !exempt;
    return true;
}

}  // namespace

ImpactRecord* get_impact(int i) { return i >= 0 && i < impact_count ? &impacts[i] : nullptr; }
int get_impact_count() { return impact_count; }
void clear_impacts() { impact_count = 0; }
int* get_collision_counters() { return counters; }
void clear_collision_counters() { memset(counters, 0, sizeof counters); }

// Numbers from 21 up are joint spheres, so part 27 is joint 6, the right elbow, and weighs 0. Part
// 39 is joint 18, an ankle, and weighs 10, while part 21, the neck, weighs 40. Unknown parts weigh
// 0 and so deal no damage.
float part_weight(int part) {
    if (part >= 0 && part < NUM_BODIES) return BODY_WEIGHTS[part];
    int j = part - NUM_BODIES;
    if (j < 0 || j >= NUM_JOINTS) return 0;
    if (j == JOINT_R_ELBOW || j == JOINT_L_ELBOW || j == JOINT_R_KNEE || j == JOINT_L_KNEE) return 0;
    if (j == JOINT_R_ANKLE || j == JOINT_L_ANKLE) return 10;
    return 40;
}

void add_ground_speed(int player, int body) {
    PlayerRecord* p = get_player(player);
    if (!p || body < 0 || body >= NUM_BODIES || !p->body[body]) return;
    const dReal* v = dBodyGetLinearVel(p->body[body]);
    p->ground_impact_sum += (float)sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void collide_callback(void*, dGeomID o1, dGeomID o2) {
    counters[COUNT_PAIRS]++;
    const GeomInfo* i1 = static_cast<const GeomInfo*>(dGeomGetData(o1));
    const GeomInfo* i2 = static_cast<const GeomInfo*>(dGeomGetData(o2));
    if (!i1 || !i2) return;
    Side a{i1, dGeomGetBody(o1)};
    Side b{i2, dGeomGetBody(o2)};
    // Bodies already held together by a hinge or grip must not push each other apart. Contact
    // joints are left out of the test, or the first touching geoms of two bodies would stop their
    // other geoms from colliding.
    if (a.body && b.body && dAreConnectedExcluding(a.body, b.body, dJointTypeContact)) {
        counters[COUNT_JOINED]++;
        return;
    }
    // A static object has no body, so the test above cannot see a hand gripping it. The player's
    // grip record is compared instead; without this the hand would be pushed off what it holds.
    if ((a.body != nullptr) != (b.body != nullptr)) {
        const Side& with = a.body ? a : b;
        const Side& without = a.body ? b : a;
        PlayerRecord* p = with.player() ? get_player(with.info->player) : nullptr;
        int hand = with.info->kind == GEOM_BODY ? with.info->index : -1;
        if (p && (hand == BODY_L_HAND || hand == BODY_R_HAND) && p->grip_joint[hand] && without.object() &&
            p->grip_target[hand] == without.info->index)
            return;
    }

    const WorldDef* def = get_world_def();
    double mu, bounce, bounce_vel;
    // The order of these branches matters: two moving geoms that are not objects end here whatever
    // their kind, and object surfaces apply only when the world sets them.
    if (a.body && b.body && !a.object() && !b.object()) {
        mu = 0.3;
        bounce = 0.1;
        bounce_vel = 0.05;
        counters[a.info->player == b.info->player ? COUNT_ONE_PLAYER : COUNT_TWO_PLAYERS]++;
    } else if (a.info->kind == GEOM_BLOOD || b.info->kind == GEOM_BLOOD) {
        mu = def->ground_friction;
        bounce = 3.0;
        bounce_vel = 0.01;
    } else if ((a.object() || b.object()) && def->surface_set) {
        // Friction is averaged and bounce multiplied: frictions 0.8 and 0.4 give 0.6, and bounces
        // 0.5 and 0.5 give 0.25.
        mu = (a.info->friction + b.info->friction) * 0.5;
        bounce = a.info->bounce * b.info->bounce;
        bounce_vel = 0.3;
    } else {
        mu = def->ground_friction;
        bounce = 0.1;
        bounce_vel = 0.3;
    }
    double soft_cfm = a.object() || b.object() ? 0.001 : 0.1;

    dContact contact[MAX_CONTACTS];
    // The stride is the size of a whole dContact because each result is written into the geom
    // member of a larger struct.
    int n = dCollide(o1, o2, MAX_CONTACTS, &contact[0].geom, sizeof(dContact));
    if (n <= 0) return;
    counters[COUNT_WITH_CONTACTS]++;
    if (i1->owner != i2->owner) counters[COUNT_TWO_OWNERS]++;

    WorldState* world = get_world();
    const MatchRules* rules = get_match_rules();
    for (int k = 0; k < n; ++k) {
        dContact& c = contact[k];
        // The solver reads bounce and soft_cfm only when these mode bits are set. The array starts
        // uninitialised, so each field used has to be assigned.
        c.surface.mode = dContactBounce | dContactSoftCFM;
        c.surface.mu = mu;
        c.surface.bounce = bounce;
        c.surface.bounce_vel = bounce_vel;
        c.surface.soft_cfm = soft_cfm;
        dJointID joint = dJointCreateContact(get_physics_world(), get_contact_group(), &c);
        dJointAttach(joint, a.body, b.body);
        counters[COUNT_CONTACTS]++;

        for (const Side* s : {&a, &b}) {
            if (s->info->kind != GEOM_BLOOD) continue;
            const dReal* v = s->body ? dBodyGetLinearVel(s->body) : nullptr;
            double speed2 = v ? v[0] * v[0] + v[1] * v[1] + v[2] * v[2] : 0;
            match_host()->blood_drop_hit(s->info->blood_index, speed2);
            // Leaves the whole callback, so a blood drop is reported once per pair, gets a single
            // contact joint and never produces an impact record.
            return;
        }

        bool object_grip = false;
        bool a_solid = a.body || a.object();
        bool b_solid = b.body || b.object();
        if (a_solid && b_solid && !world->game_paused && !a.ground() && !b.ground()) {
            if ((rules->flags & RULE_FLAG_DISMEMBER) && a.info->player != b.info->player) {
                try_crush(a, b);
                try_crush(b, a);
            }
            object_grip = close_grips(a, b, c.geom);
        }
        // Skipping here drops only the record; the contact joint already exists and still acts.
        // Once 16 records are held, later contacts deal no damage until the list is emptied.
        if (world->ghost_mode || object_grip || impact_count >= MAX_IMPACTS) continue;
        if (!wants_record(a, b) || !ground_record_allowed(a, b, c.geom)) continue;

        ImpactRecord& rec = impacts[impact_count++];
        memset(&rec, 0, sizeof rec);
        counters[COUNT_IMPACTS]++;
        dJointSetFeedback(joint, &rec.feedback);
        rec.player_a = a.info->player;
        rec.player_b = b.info->player;
        rec.part_a = a.info->part;
        rec.part_b = b.info->part;
        if (!a.player()) rec.other_kind = (unsigned char)a.info->kind;
        else if (!b.player()) rec.other_kind = (unsigned char)b.info->kind;
        for (int q = 0; q < 3; ++q) rec.position[q] = c.geom.pos[q];
        // With only one moving body, direction and relative_speed stay zero from the memset. A
        // fighter hitting the ground or a static object is therefore recorded but falls below the
        // speed limit in apply_impact_damage.
        if (a.body && b.body) {
            const dReal* va = dBodyGetLinearVel(a.body);
            const dReal* vb = dBodyGetLinearVel(b.body);
            rec.direction[0] = va[1] * vb[2] - va[2] * vb[1];
            rec.direction[1] = va[2] * vb[0] - va[0] * vb[2];
            rec.direction[2] = va[0] * vb[1] - va[1] * vb[0];
            double d[3] = {va[0] - vb[0], va[1] - vb[1], va[2] - vb[2]};
            double speed = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // Slow touches are cut to zero, so 4.9 deals no damage while 5 passes through
            // unchanged.
            rec.relative_speed = speed < 5 ? 0 : speed;
        }
    }
}

float apply_impact_damage(int player, int other, int part, int ground, double impact, double speed,
                          const double position[3]) {
    PlayerRecord* p = player >= 0 ? get_player(player) : nullptr;
    if (!p || part < 0 || part >= NUM_PARTS) return 0;
    WorldState* world = get_world();
    // Comes before the impact and speed tests because a ground touch counts however gentle it is,
    // and its recorded speed is zero.
    if (ground && !world->game_over && !world->ghost_mode) count_ground_contact(player, part, position);
    if (impact < 1 || speed < 1) return 0;
    // Set before the checks that follow, so a part still shows as hit after the game is over or
    // before damage starts to count.
    p->part_hit[part] = 1.0f;
    if (world->game_over) return 0;
    if (get_client_state()->game_type == 1 && world->match_frame < get_match_rules()->start_frames) return 0;
    float damage = (float)(part_weight(part) * impact);
    p->injury += damage;
    PlayerRecord* o = other >= 0 ? get_player(other) : nullptr;
    // Damage is weight times impact: the chest, weight 50, with impact 4 takes 200. An opponent
    // gains that in score; with no opponent, or when the fighter hit itself, the fighter's own
    // score drops by it.
    if (other < 0 || other == player || !o) p->score -= damage;
    else o->score += damage;
    if (part == BODY_HEAD) p->head_impact_sum += (float)impact;
    return damage;
}

void process_impacts() {
    for (int i = 0; i < impact_count; ++i) {
        const ImpactRecord& rec = impacts[i];
        // The impact is the squared length of the contact force, so a force of (3, 4, 0) gives 25.
        // Both sides use the same value and differ only in the weight of the part.
        const dReal* f = rec.feedback.f1;
        // Held below the float range, so an exploding contact cannot overflow the scores.
        double impact = fmin(f[0] * f[0] + f[1] * f[1] + f[2] * f[2], 1e15);
        if (!(impact == impact)) impact = 0;
        int ground_a = rec.player_b == -1 && rec.other_kind == GEOM_GROUND;
        int ground_b = rec.player_a == -1 && rec.other_kind == GEOM_GROUND;
        float damage_a = apply_impact_damage(rec.player_a, rec.player_b, rec.part_a, ground_a, impact,
                                             rec.relative_speed, rec.position);
        float damage_b = apply_impact_damage(rec.player_b, rec.player_a, rec.part_b, ground_b, impact,
                                             rec.relative_speed, rec.position);
        if (ground_a || ground_b || impact <= 0.1) continue;
        // Blood comes from the side that took more damage, and from side b on a tie. If that side
        // is no fighter, none is drawn.
        bool a_bleeds = damage_b < damage_a;
        int player = a_bleeds ? rec.player_a : rec.player_b;
        int part = a_bleeds ? rec.part_a : rec.part_b;
        if (player >= 0) match_host()->impact_blood(player, part, rec.position, rec.direction);
    }
    impact_count = 0;
}
