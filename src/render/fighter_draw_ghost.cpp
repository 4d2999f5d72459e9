// Grip points and the ghost preview of the coming turn.
#include <ode/ode.h>

#include "match/turn/snapshot_store.h"
#include "match/world/env_objects.h"
#include "match/world/players.h"
#include "render/draw_colour.h"
#include "render/fighter_draw.h"
#include "render/fighter_draw_looks.h"
#include "render/shapes.h"
#include "render/shapes_geom.h"
#include "shell/base/program_options.h"

#include <GL/glew.h>

namespace {
// Half-transparent grip markers in the fighter's marker colour, light green when it has none.
void set_grip_colour(int player)
{
    const int marker = fighter_customs(player).marker_colour;
    if (marker)
        set_draw_colour_id_alpha(marker, 0.5f);
    else
        set_draw_colour(0.5f, 1.0f, 0.5f, 0.5f);
}

// Where a grip joint holds: its anchor for ball and hinge joints, else the hand's centre.
bool grip_point(dJointID joint, dBodyID hand, double out[3])
{
    dVector3 a;
    switch (dJointGetType(joint)) {
    case dJointTypeBall: dJointGetBallAnchor(joint, a); break;
    case dJointTypeHinge: dJointGetHingeAnchor(joint, a); break;
    default:
        if (!hand)
            return false;
        {
            const dReal* p = dBodyGetPosition(hand);
            a[0] = p[0];
            a[1] = p[1];
            a[2] = p[2];
        }
        break;
    }
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
    return true;
}

// A ghost is drawn in its owner's ghost colour when one is set, else in its team colour, at alpha g.
void set_ghost_colour(const PlayerRecord* p, int owner_index, float g)
{
    const int ghost = fighter_customs(owner_index).ghost_colour;
    set_draw_colour_id_alpha(ghost ? ghost : p->team_colour, g);
}

void draw_ghost_bodies(int ghost, int owner_index, int type, float g)
{
    PlayerRecord* p = get_player(ghost);
    if (!p)
        return;
    set_ghost_colour(p, owner_index, g);
    for (int b = 0; b < NUM_BODIES; ++b)
        if (p->body_geom[b] && fighter_body_shown(ghost, b))
            draw_geom(p->body_geom[b], type, nullptr, nullptr);
}

void draw_ghost_joints(int ghost, int owner_index, int type, float g)
{
    PlayerRecord* p = get_player(ghost);
    if (!p)
        return;
    set_ghost_colour(p, owner_index, g);
    for (int j = 0; j < NUM_JOINTS; ++j)
        if (p->joint_geom[j])
            draw_geom(p->joint_geom[j], type, nullptr, nullptr);
}

void draw_ghost_env_objects(int type, float g)
{
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        EnvObject* o = get_env_object_copy(i);
        if (!o || !o->geom || !o->visible || (o->flag & ENV_FLAG_STATIC))
            continue;
        set_draw_colour(o->colour[0], o->colour[1], o->colour[2], o->colour[3] * g);
        draw_geom(o->geom, type, nullptr, nullptr);
    }
}

void draw_env_joint_axis(EnvJoint* ej)
{
    if (!ej || !ej->hinge)
        return;
    dVector3 anchor, axis;
    dJointGetHingeAnchor(ej->hinge, anchor);
    dJointGetHingeAxis(ej->hinge, axis);
    set_draw_colour(0.4f, 1.0f, 1.0f, 0.8f);
    double pos[3] = {anchor[0], anchor[1], anchor[2]};
    draw_marker_sphere_d(pos, 0.1);
    glDisable(GL_LIGHTING);
    glColor4f(0.4f, 1.0f, 1.0f, 0.8f);
    glBegin(GL_LINES);
    glVertex3d(anchor[0], anchor[1], anchor[2]);
    glVertex3d(anchor[0] + 0.3 * axis[0], anchor[1] + 0.3 * axis[1], anchor[2] + 0.3 * axis[2]);
    glEnd();
    glEnable(GL_LIGHTING);
}
}  // namespace

void draw_grips(WorldState* world)
{
    if (!world)
        return;
    for (int i = 0; i < world->num_players; ++i) {
        PlayerRecord* p = get_player(i);
        if (!p)
            continue;
        set_grip_colour(i);
        for (int hand : {BODY_R_HAND, BODY_L_HAND}) {
            dJointID grip = p->grip_joint[hand];
            double at[3];
            if (grip && grip_point(grip, p->body[hand], at))
                draw_marker_sphere_d(at, 0.1);
        }
    }
}

void draw_snapshot_grips(int frame)
{
    const FrameSnapshot* s = get_frame_snapshot(frame);
    if (!s || !s->valid)
        return;
    for (int i = 0; i < 2; ++i) {
        set_grip_colour(i);
        for (int h = 0; h < 2; ++h)
            if (s->grip[i][h].present)
                draw_marker_sphere_d(s->grip[i][h].anchor, 0.1);
    }
}

float ghost_alpha(const WorldState* world)
{
    if (!world || !world->ghost_mode)
        return 0.3f;
    // A preview of no length fades nothing (the fade would divide by zero).
    if ((world->ghost_flags & 1) && world->ghost_length > 0)
        return 0.5f - (0.5f / float(world->ghost_length)) * world->ghost_position;
    return 0.3f;
}

void draw_ghost_preview(WorldState* world)
{
    if (!world)
        return;
    float g = ghost_alpha(world);
    for (int i = 0; i < MAX_ENV_JOINTS; ++i)
        draw_env_joint_axis(get_env_joint(i));
    const int n = world->num_players;
    const ClientState* client = get_client_state();
    auto ghost = [&](int owner) {
        int slot = n + owner;
        draw_ghost_bodies(slot, owner, SHAPE_PLAIN, g);
        draw_ghost_joints(slot, owner, SHAPE_PLAIN, g);
    };
    // A ghost that stands where its fighter stands (a still turn) is drawn with the same depths, give or
    // take the rounding of its own shapes: pushed a few depth steps back, it loses every such tie and
    // never tints or flickers over the fighter; where it really is in front, it shows as before.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 8.0f);
    struct OffsetOff {
        ~OffsetOff() { glDisable(GL_POLYGON_OFFSET_FILL); }
    } offset_off;
    if (world->ghost_mode == 2) {
        if (option_table[OPT_ZELK].value)
            ghost(0);
        if (option_table[OPT_UKE].value && n > 1)
            ghost(1);
    } else if (world->ghost_mode == 1) {
        int s = client ? client->selected_player : -1;
        if ((s == 0 && option_table[OPT_ZELK].value) || (s == 1 && option_table[OPT_UKE].value && n > 1))
            ghost(s);
    } else {
        return;
    }
    draw_ghost_env_objects(SHAPE_PLAIN, g);
}
