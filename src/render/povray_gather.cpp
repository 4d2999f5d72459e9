/*
 * Takes a snapshot of the match for the scene writer: camera, blood, fighters, environment objects
 * and impact rings. pov_gather_scene runs the gather functions in turn, and these read the ODE
 * geoms and bodies plus the players' records and fill plain values into PovScene. geom_shape,
 * body_motion and rotation_rows are the shared steps that turn ODE data into those values. Geoms
 * without a supported shape are skipped, so the lists are packed and an entry's index need not be
 * its original slot.
 */
#include "render/povray_gather.h"

#include <ode/ode.h>

#include "match/world/env_objects.h"
#include "match/world/impact_markers.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "particles/palette.h"
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/fighter_draw_looks.h"
#include "render/markers.h"
#include "render/povray_colours.h"
#include "render/povray_scene.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // joint spheres live in geom transforms


namespace {
constexpr int kEnvSlots = 16;
constexpr int kFreshImpact = 100;

template <typename T>
void copy3(const T* from, double out[3])
{
    // A null source gives three zeros, which lets callers pass on a missing body without a test of
    // their own.
    for (int k = 0; k < 3; ++k)
        out[k] = from != nullptr ? double(from[k]) : 0.0;
}

void body_motion(dBodyID body, double velocity[3], double angular_velocity[3])
{
    // The body is tested before the ODE calls, which need a valid one; a geom without a body
    // counts as standing still.
    copy3(body != nullptr ? dBodyGetLinearVel(body) : nullptr, velocity);
    copy3(body != nullptr ? dBodyGetAngularVel(body) : nullptr, angular_velocity);
}

// The nine rotation entries row by row from ODE's three rows of four.
void rotation_rows(const dReal* R, double out[9])
{
    // ODE pads each row to four entries: row 1, column 2 is R[6] and goes to out[5].
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[row * 3 + col] = R[row * 4 + col];
}

// Shape and sizes of a geom; 0, or 1 for a class the scene has no macro for.
int geom_shape(dGeomID geom, int* shape, double sides[3])
{
    // Cleared first because a sphere sets only the first entry and a capsule only the first two.
    sides[0] = sides[1] = sides[2] = 0.0;
    switch (dGeomGetClass(geom)) {
    case dBoxClass: {
        dVector3 l;
        dGeomBoxGetLengths(geom, l);
        copy3(l, sides);
        *shape = SHAPE_BOX;
        return 0;
    }
    case dCapsuleClass: {
        dReal radius = 0, length = 0;
        dGeomCapsuleGetParams(geom, &radius, &length);
        sides[0] = radius;
        // ODE's capsule length is that of the cylinder alone, without the two round caps.
        sides[1] = length;
        *shape = SHAPE_CAPSULE;
        return 0;
    }
    case dSphereClass:
        sides[0] = dGeomSphereGetRadius(geom);
        *shape = SHAPE_SPHERE;
        return 0;
    default:
        return 1;
    }
}

void gather_blood(PovScene& scene)
{
    // Every slot is written on each call. A slot without a body gets zero position and motion, and
    // one without a drop gets radius 0.
    for (int i = 0; i < kPovBloodDrops; ++i) {
        PovBlood& b = scene.blood[i];
        const BloodBody* drop = get_blood_drop(i);
        const dBodyID body = get_blood_body(i);
        copy3(body != nullptr ? dBodyGetPosition(body) : nullptr, b.position);
        body_motion(body, b.velocity, b.angular_velocity);
        b.radius = drop != nullptr ? drop->radius : 0.0;
        const int id = drop != nullptr ? render_host()->blood_colour_of_player(drop->player) : 0;
        colour_rgb_or(id, COLOUR_BLOOD, b.colour);
    }
}

void gather_joints(const PlayerRecord& p, int replay_mode, PovFighter& f)
{
    for (int j = 0; j < NUM_JOINTS; ++j) {
        const dGeomID transform = p.joint_geom[j];
        // The joint's geom is a transform that wraps the sphere. The sphere is used for its class
        // and radius, while pose and body are taken from the transform, since in ODE the wrapped
        // geom has no body of its own.
        const dGeomID sphere = transform != nullptr ? dGeomTransformGetGeom(transform) : nullptr;
        if (sphere == nullptr || dGeomGetClass(sphere) != dSphereClass)
            continue;
        // Counts only the joints kept: if joint 3 is skipped, joint 4 takes slot 3. The name
        // stored below still tells which joint it is.
        PovJoint& a = f.joints[f.joint_count++];
        dReal pos[3], rot[12];
        geom_world_pose(transform, pos, rot);
        copy3(pos, a.position);
        a.radius = dGeomSphereGetRadius(sphere);
        body_motion(dGeomGetBody(transform), a.velocity, a.angular_velocity);
        const CustomsRecord& looks = p.customs;
        const int id = pov_joint_colour_id(replay_mode, p.pending_joint_state[j], looks.replay_colours[j],
                                           looks.force_colours[j], looks.relax_colours[j]);
        colour_rgb(id, a.colour);
        a.name = joint_name(j);
    }
}

void gather_bodies(const WorldState* world, int player, const PlayerRecord& p, PovFighter& f)
{
    for (int b = 0; b < NUM_BODIES; ++b) {
        const dGeomID geom = p.body_geom[b];
        if (geom == nullptr)
            continue;
        // The slot is claimed only after geom_shape accepts the geom, so one that is refused
        // leaves it to the next part.
        PovBody& out = f.bodies[f.body_count];
        if (geom_shape(geom, &out.shape, out.sides) != 0)
            continue;
        ++f.body_count;
        rotation_rows(dGeomGetRotation(geom), out.rotation);
        copy3(dGeomGetPosition(geom), out.position);
        body_motion(p.body[b], out.velocity, out.angular_velocity);
        PovPartLooks part = {};
        part.body_colour = p.customs.body_colours[b];
        // Passed along with every part, though pov_body_colour uses it for the chest alone.
        part.breast_colour = p.customs.body_colours[BODY_BREAST];
        part.gradient_primary = p.customs.gradient_primary[b];
        part.gradient_secondary = p.customs.gradient_secondary[b];
        part.team_colour = p.team_colour;
        part.damage = p.part_hit[b];
        // Has to be filled in before pov_body_colour, which blends a damaged part from this
        // colour.
        body_colour(world, player, b, part.drawn_colour);
        pov_body_colour(b, part, out.colour);
        out.name = bodypart_name(b);
    }
}

void gather_env_objects(PovScene& scene)
{
    for (int i = 0; i < kEnvSlots; ++i) {
        const EnvObject* o = get_env_object(i);
        if (o == nullptr || o->geom == nullptr)
            continue;
        PovEnvObject e = {};
        if (geom_shape(o->geom, &e.shape, e.sides) != 0)
            continue;
        // The list leaves out empty slots, so the original number is kept with the entry.
        e.slot = i;
        for (int k = 0; k < 3; ++k)
            e.colour[k] = o->colour[k];
        e.alpha = o->colour[3];
        rotation_rows(dGeomGetRotation(o->geom), e.rotation);
        copy3(dGeomGetPosition(o->geom), e.position);
        scene.env_objects.push_back(e);
    }
}

// The ground-impact rings the scene shows this frame (a fresh ring only in the frame it was made).
void gather_impacts(const WorldState* world, PovScene& scene)
{
    for (int i = 0; i < world->num_players && i < 2; ++i) {
        const ImpactMarker& m = impact_markers[i];
        const int t = m.lifetime;
        // The same test as in draw_impact_rings, but the lifetime is only read here; taking a
        // snapshot does not speed up the fade.
        if (t <= 0 || (t == kFreshImpact && m.frame != world->match_frame))
            continue;
        PovImpact ring = {m.position[0], m.position[1], t, {}};
        colour_rgb(m.colour, ring.colour);
        scene.impacts.push_back(ring);
    }
}
}  // namespace

int pov_gather_scene(PovScene& scene)
{
    copy3(scene_camera.eye, scene.eye);
    copy3(scene_camera.target, scene.target);
    // The lists are emptied before the early return below, so a scene that is used again does not
    // keep old fighters, objects or rings.
    scene.fighters.clear();
    scene.env_objects.clear();
    scene.impacts.clear();
    gather_blood(scene);
    const WorldState* world = get_world();
    const ClientState* client = get_client_state();
    // Camera and blood are already filled in at this point; a return of 1 means that the three
    // lists stay empty.
    if (world == nullptr || get_physics_world() == nullptr)
        return 1;
    const int replay_mode = client != nullptr ? client->replay_mode : 0;
    // Bounded by the players created as well as by the match's count, so a player not yet built is
    // left out.
    for (int i = 0; i < world->num_players && i < MAX_PLAYERS && i < get_players_created(); ++i) {
        const PlayerRecord* p = get_player(i);
        if (p == nullptr)
            continue;
        // This reference holds only until the next emplace_back, which may move the fighters; both
        // calls below finish with it first.
        PovFighter& f = scene.fighters.emplace_back();
        gather_joints(*p, replay_mode, f);
        gather_bodies(world, i, *p, f);
    }
    gather_env_objects(scene);
    gather_impacts(world, scene);
    return 0;
}
