/*
 * Checks the blood drops on real ODE bodies: which slot a drop takes, its size, speed and colour,
 * and when its body and geom are switched on or off. The fixture builds bare bodies and spheres,
 * puts them in the shared physics handles and then calls init_blood_pool; the last test works in
 * the world that init_game builds. The drops, the spawn cursor and the blood amount are global, so
 * a test that names slots by number counts on a fresh pool or a reset_blood_drops before it.
 */
#include "render/blood_drops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "match/turn/new_match.h"
#include "match/world/contacts.h"
#include "match/world/motion.h"
#include "match/world/physics_handles.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "particles/palette.h"
#include "render/host.h"
#include "scene_physics_env.h"

namespace {
// A physics world holding only the blood pool, laid out as the world build makes it.
struct BloodTest : ::testing::Test {
    dWorldID world = nullptr;
    dSpaceID space = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(scene_physics_started());
        world = dWorldCreate();
        space = dHashSpaceCreate(nullptr);
        PhysicsHandles& h = physics_handles();
        for (int i = 0; i < NUM_BLOOD_DROPS; ++i) {
            dBodyID b = dBodyCreate(world);
            dMass m;
            // The total mass is 0.1 but spread as in a 1 x 1 x 1 box, so the inertia does not
            // match the 0.1 sphere made below.
            dMassSetBoxTotal(&m, 0.1, 1, 1, 1);
            dBodySetMass(b, &m);
            dBodySetPosition(b, 0, 10, i + 1);
            dGeomID g = dCreateSphere(space, 0.1);
            dGeomSetBody(g, b);
            dBodyDisable(b);
            h.blood_body[i] = b;
            h.blood_geom[i] = g;
        }
        // The handles are filled before this call, because the pool's slots get their bodies and
        // geoms from them.
        init_blood_pool();
        render_host()->blood_colour_of_player = [](int) { return 0; };
        reset_blood_amount(0.0);
    }
    void TearDown() override
    {
        PhysicsHandles& h = physics_handles();
        // The handles outlive the fixture, so they are cleared here; otherwise they would keep
        // pointing at destroyed bodies and geoms.
        for (int i = 0; i < NUM_BLOOD_DROPS; ++i)
            h.blood_body[i] = nullptr, h.blood_geom[i] = nullptr;
        // The space goes first and takes its geoms with it, while the bodies they are attached to
        // still exist.
        dSpaceDestroy(space);
        dWorldDestroy(world);
    }
};

const double up[3] = {0.0, 0.0, 1.0};
const double origin[3] = {0.0, 0.0, 1.0};
}  // namespace

TEST_F(BloodTest, BaseRadiiFollowTheSlotTable)
{
    for (int i : {0, 1, 7, 100, 255}) {
        // The slot number is used as an angle in radians. A sine stays within -1 and 1, so the
        // radius stays within 0.005 and 0.025; slot 0 gives sin(tan(0)) = 0 and therefore 0.005.
        float expect = float(std::fabs(2.0 * std::sin(std::tan(double(i)))) * 0.01 + 0.005);
        EXPECT_FLOAT_EQ(get_blood_drop(i)->base_radius, expect) << i;
        EXPECT_GE(get_blood_drop(i)->base_radius, 0.005f);
        EXPECT_LE(get_blood_drop(i)->base_radius, 0.025f);
    }
    // Valid slots are 0 to 255; an index on either side gives a null pointer, so callers with an
    // unchecked index must test for it.
    EXPECT_EQ(get_blood_drop(-1), nullptr);
    EXPECT_EQ(get_blood_drop(256), nullptr);
}

TEST_F(BloodTest, DropsWrapRoundRobinAndTakeTheirVelocity)
{
    for (int i = 0; i < 256; ++i)
        emit_blood_drop(0, 21, origin, up, 4.0, 1.0);
    // After slot 255 the cursor rests at 256, one past the end; the wrap to slot 0 happens inside
    // the next emit, which then leaves it at 1.
    EXPECT_EQ(blood_spawn_cursor(), 256);
    // The 257th reuses slot 0.
    double pos[3] = {5.0, 6.0, 7.0};
    emit_blood_drop(1, 30, pos, up, 5.0, 1.0);
    BloodBody* d = get_blood_drop(0);
    EXPECT_EQ(blood_spawn_cursor(), 1);
    EXPECT_EQ(d->player, 1);
    EXPECT_EQ(d->source, 30);
    EXPECT_EQ(d->life, 50);
    EXPECT_TRUE(dBodyIsEnabled(d->body));
    const dReal* p = dBodyGetPosition(d->body);
    // A drop does not start exactly at the given point: x and z are shifted by the slot's own base
    // radius.
    EXPECT_NEAR(p[0], 5.0 + d->base_radius, 1e-6);
    EXPECT_NEAR(p[2], 7.0 + d->base_radius, 1e-6);
    EXPECT_NEAR(dBodyGetLinearVel(d->body)[2], 5.0, 1e-9);
}

TEST_F(BloodTest, RadiusClampsTable)
{
    // Find a slot with the largest base radius near 0.025 and one small one.
    struct Row { double scale; float lo, hi; } rows[] = {
        {3.0, 0.03f, 0.03f},    // above 0.05 -> 0.03
        {0.2, 0.01f, 0.01f},    // below 0.01 -> 0.01
        {1.0, 0.01f, 0.05f},
    };
    int big = 0;
    for (int i = 0; i < 256; ++i)
        if (get_blood_drop(i)->base_radius > get_blood_drop(big)->base_radius)
            big = i;
    ASSERT_GT(get_blood_drop(big)->base_radius, 0.0245f);
    for (const Row& r : rows) {
        reset_blood_drops();
        // Slots are handed out in order from 0 after the reset, so big + 1 emits are needed before
        // slot big gets this row's scale.
        for (int i = 0; i <= big; ++i)
            emit_blood_drop(0, 21, origin, up, 4.0, r.scale);
        float radius = get_blood_drop(big)->radius;
        // With a base near 0.025, scale 3.0 gives about 0.075 and drops to 0.03, not to the 0.05
        // limit; scale 0.2 gives about 0.005 and is raised to 0.01; scale 1.0 passes unchanged.
        EXPECT_GE(radius, r.lo) << r.scale;
        EXPECT_LE(radius, r.hi) << r.scale;
    }
}

TEST_F(BloodTest, ImpactDropsSkipTheLastSlotAndKeepTheirRadius)
{
    const double dir[3] = {3.0, 0.0, 0.0};
    // Read before the emit, because an impact drop takes over whatever radius its slot already
    // had.
    float initial = get_blood_drop(0)->radius;
    emit_impact_blood_drop(0, 25, 1.0, 2.0, 3.0, dir);
    BloodBody* d = get_blood_drop(0);
    EXPECT_FLOAT_EQ(d->radius, initial);
    EXPECT_EQ(d->life, 50);
    EXPECT_NEAR(dBodyGetLinearVel(d->body)[0], 0.0, 1e-12);  // the direction is not used
    EXPECT_NEAR(dBodyGetPosition(d->body)[1], 2.0, 1e-12);
    // One drop is already in slot 0, so these 254 fill slots 1 to 254 and leave the cursor at 255.
    for (int i = 1; i < 255; ++i)
        emit_impact_blood_drop(0, 25, 1.0, 2.0, 3.0, dir);
    EXPECT_EQ(blood_spawn_cursor(), 255);
    emit_impact_blood_drop(0, 25, 1.0, 2.0, 3.0, dir);  // wraps before slot 255
    EXPECT_EQ(blood_spawn_cursor(), 1);
    EXPECT_EQ(get_blood_drop(255)->life, 0);
}

TEST_F(BloodTest, ResetParksEverySlotAndGhostKeepsOnlyLiveOnes)
{
    emit_blood_drop(0, 21, origin, up, 4.0, 1.0);
    emit_blood_drop(0, 21, origin, up, 4.0, 1.0);
    // Makes the amount nonzero, so that the zero after the reset below means something.
    blood_drop_hit(0, 2.0);
    EXPECT_GT(get_blood_amount(), 0.0);
    disable_blood_bodies();
    EXPECT_FALSE(dBodyIsEnabled(get_blood_drop(0)->body));
    enable_live_blood_bodies();
    EXPECT_TRUE(dBodyIsEnabled(get_blood_drop(1)->body));
    EXPECT_FALSE(dBodyIsEnabled(get_blood_drop(2)->body));
    reset_blood_drops();
    EXPECT_EQ(get_blood_amount(), 0.0);
    EXPECT_EQ(blood_spawn_cursor(), 0);
    for (int i : {0, 1, 255}) {
        BloodBody* d = get_blood_drop(i);
        EXPECT_EQ(d->life, 0);
        EXPECT_FALSE(dBodyIsEnabled(d->body));
        const dReal* p = dBodyGetPosition(d->body);
        // Parked slots stand apart on a diagonal, slot 255 at y 275 and z 257, so their small
        // spheres do not overlap.
        EXPECT_EQ(p[1], i + 20.0);
        EXPECT_EQ(p[2], i + 2.0);
    }
}

TEST_F(BloodTest, HitsAddRadiusTimesImpactAndColoursFallBack)
{
    emit_blood_drop(0, 21, origin, up, 4.0, 1.0);
    float r = get_blood_drop(0)->radius;
    blood_drop_hit(0, 3.0);
    blood_drop_hit(0, 1.0);
    // Slot 0 has base radius 0.005, which scale 1.0 leaves under the minimum, so r is 0.01 and the
    // sum is 0.01 * (3 + 1) * 100 = 4.
    EXPECT_NEAR(get_blood_amount(), r * 4.0 * 100.0, 1e-6);
    EXPECT_EQ(get_blood_hits(), 2);
    blood_drop_hit(-1, 3.0);  // out of range: nothing
    EXPECT_EQ(get_blood_hits(), 2);
    reset_blood_amount(0.0);
    EXPECT_EQ(get_blood_hits(), 0);

    // Blood colour 0 draws the default colour; another id draws that colour.
    float c[3], blood[3];
    colour_rgb(COLOUR_BLOOD, blood);
    blood_drop_colour(*get_blood_drop(0), c);
    EXPECT_FLOAT_EQ(c[0], blood[0]);
    // The drop was emitted before this swap, so the new colour shows that it is looked up when
    // asked for and not stored at the emit.
    render_host()->blood_colour_of_player = [](int) { return int(COLOUR_GOLD); };
    float gold[3];
    colour_rgb(COLOUR_GOLD, gold);
    blood_drop_colour(*get_blood_drop(0), c);
    EXPECT_FLOAT_EQ(c[1], gold[1]);

    // Drawn touching the bottom of its collision sphere.
    float at[3];
    blood_drop_draw_position(*get_blood_drop(0), at);
    // The collision sphere has radius 0.1 but the drop is drawn with r, here 0.01, so its centre
    // is lowered by 0.09.
    EXPECT_NEAR(at[2], dGeomGetPosition(get_blood_drop(0)->geom)[2] - (0.1 - r), 1e-6);

    // The host slots: a bleeding drop takes its speed, an impact drop none.
    reset_blood_drops();
    host_emit_blood(0, 22, origin, up, 5, 1.0);
    EXPECT_NEAR(dBodyGetLinearVel(get_blood_drop(0)->body)[2], 5.0, 1e-9);
    host_impact_blood(0, 22, origin, up);
    EXPECT_NEAR(dBodyGetLinearVel(get_blood_drop(1)->body)[2], 0.0, 1e-12);
}

namespace {
// Set to zero before each counted pass, since the callback only adds to it.
int pairs_with_blood = 0;
void count_blood_pairs(void*, dGeomID a, dGeomID b)
{
    // A pair of two blood geoms would count twice, once for each slot; the test has a single
    // flying drop, so one pair gives one.
    for (int i = 0; i < NUM_BLOOD_DROPS; ++i)
        if (a == get_blood_geom(i) || b == get_blood_geom(i)) ++pairs_with_blood;
}
}  // namespace

// The frame's collision spends nothing on drops that are not flying: free slots and drops lying still on
// the floor have their geoms off; a thrown drop is collided until it comes to rest.
TEST(BloodWorld, OnlyFlyingDropsTakePartInTheCollision)
{
    ASSERT_TRUE(scene_physics_started());
    ASSERT_EQ(init_game(), 0);
    dWorldSetGravity(get_physics_world(), 0, 0, -9.82);
    init_blood_pool();
    render_host()->blood_colour_of_player = [](int) { return 0; };
    for (int i = 0; i < NUM_BLOOD_DROPS; ++i) ASSERT_FALSE(dGeomIsEnabled(get_blood_geom(i))) << i;

    // Slot 0 shifts the start to z 0.055, less than the sphere's radius, so the drop overlaps the
    // floor from the first pass.
    const double above[3] = {1.0, 3.0, 0.05}, down[3] = {0.0, 0.0, -1.0};
    emit_blood_drop(0, 4, above, down, 1.0, 1.0);
    BloodBody* drop = get_blood_drop(0);
    ASSERT_TRUE(dGeomIsEnabled(drop->geom));
    pairs_with_blood = 0;
    dSpaceCollide(get_player_space(), nullptr, count_blood_pairs);
    EXPECT_EQ(pairs_with_blood, 1) << "the flying drop, touching it, meets the floor's plane";
    int frames = 0;
    // The frame limit turns a drop that never settles into a failed assertion below instead of an
    // endless loop.
    while (!drop->resting && frames < 2000) {
        dSpaceCollide(get_player_space(), nullptr, collide_callback);
        dWorldStep(get_physics_world(), STEP_SIZE);
        // The contact joints must last through the step that uses them and be gone before the next
        // collision pass, or they would pile up.
        dJointGroupEmpty(get_contact_group());
        damp_blood_drops();
        ++frames;

    }
    ASSERT_EQ(drop->resting, 1) << "a drop on the floor comes to rest";
    EXPECT_EQ(drop->life, 50) << "and is still there to be drawn";
    EXPECT_FALSE(dGeomIsEnabled(drop->geom));
    EXPECT_FALSE(dBodyIsEnabled(drop->body));
    EXPECT_NEAR(dBodyGetPosition(drop->body)[2], 0.1, 0.01);
    pairs_with_blood = 0;
    dSpaceCollide(get_player_space(), nullptr, count_blood_pairs);
    EXPECT_EQ(pairs_with_blood, 0) << "lying on the floor, it is no longer tested against it";
    disable_blood_bodies();
    // Life is still 50 here, so being live is not enough to be switched on again; the resting flag
    // has to be respected too.
    enable_live_blood_bodies();
    EXPECT_FALSE(dBodyIsEnabled(drop->body)) << "a resting drop stays off after a ghost preview";
    emit_blood_drop(0, 4, above, down, 1.0, 1.0);  // the 257th drop would take this slot again
    EXPECT_EQ(get_blood_drop(1)->resting, 0);
    reset_blood_drops();
    for (int i = 0; i < NUM_BLOOD_DROPS; ++i) EXPECT_FALSE(dGeomIsEnabled(get_blood_geom(i))) << i;
}
