/*
 * Checks on the CPU side, with no GL context, how blood particles are strung into chains and
 * turned into vertices. Each particle added either starts an empty chain or joins the one whose
 * newest particle is nearest, which sets its back links and the forward links of those before it.
 * build_fluid_vertices then writes six vertices a particle, carrying its own data and that of its
 * linked neighbours. It has to run after the last add, since a later particle still changes the
 * forward links of earlier ones. A reset empties particles, chains and vertex count for the next
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/shader/fluid_blood.h"

namespace {

constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kStill[3] = {0.0f, 0.0f, 0.0f};

struct FluidFixture : testing::Test {
    FluidBlood fluid;
    void TearDown() override { free_fluid_blood(fluid); }
    // Returns the newest slot, or null when the particle was refused. Tests hold these pointers
    // across later adds, so they count on particles staying where they are.
    FluidParticle* add(float x, float y, float z, float size = 0.02f, const float* velocity = kStill)
    {
        const float at[3] = {x, y, z};
        if (add_fluid_particle(fluid, at, velocity, size, kRed) != 0)
            return nullptr;
        return &fluid.particles[fluid.count - 1];
    }
    // Walks each chain from its newest particle through the first back links. A particle that no
    // chain reaches gives -1.
    int chain_of(const FluidParticle* p) const
    {
        for (int c = 0; c < kFluidChainCount; ++c)
            for (const FluidParticle* q = fluid.chains[c].last; q != nullptr; q = q->back[0])
                if (q == p)
                    return c;
        return -1;
    }
};

TEST_F(FluidFixture, FirstFiveFillTheEmptyChainsThenTheNearestChainTakesTheNext)
{
    FluidParticle* first[5];
    for (int n = 0; n < 5; ++n)
        first[n] = add(float(n) * 10.0f, 0.0f, 1.0f);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(chain_of(first[n]), n);
        EXPECT_EQ(first[n]->back[0], nullptr);
    }
    FluidParticle* sixth = add(29.0f, 0.0f, 1.0f);  // nearest to chain 3's particle at x = 30
    EXPECT_EQ(chain_of(sixth), 3);
    EXPECT_EQ(sixth->back[0], first[3]);
    EXPECT_EQ(sixth->back[1], nullptr);
    EXPECT_EQ(first[3]->forward[0], sixth);
    // Chain 3 now ends at x = 29, so this one links to the sixth first and to the particle at x =
    // 30 second.
    FluidParticle* seventh = add(28.0f, 0.0f, 1.0f);
    EXPECT_EQ(seventh->back[0], sixth);
    EXPECT_EQ(seventh->back[1], first[3]);
    EXPECT_EQ(sixth->forward[0], seventh);
    EXPECT_EQ(first[3]->forward[1], seventh) << "the one before gets its second forward link";
    // It is 5 units from x = 0 and from x = 10, and the lower chain index wins.
    FluidParticle* tie = add(5.0f, 0.0f, 1.0f);  // as far from chain 0 as from chain 1
    EXPECT_EQ(chain_of(tie), 0);
    // A chain's position follows its newest particle, and the next distance is measured from
    // there.
    EXPECT_EQ(fluid.chains[0].position[0], 5.0f);
    EXPECT_EQ(tie->colour[0], 255);
    EXPECT_EQ(tie->colour[1], 0);
    EXPECT_EQ(tie->reserved, 0u);

    reset_fluid_blood(fluid);
    EXPECT_EQ(fluid.count, 0);
    // Chain 3 ended at x = 28, so links left over from before the reset would have drawn this
    // particle there.
    FluidParticle* again = add(30.0f, 0.0f, 1.0f);
    EXPECT_EQ(chain_of(again), 0) << "a new frame starts with empty chains";
    EXPECT_EQ(again->back[0], nullptr);
}

TEST_F(FluidFixture, VerticesCarryTheLinksWithStandInsForMissingOnes)
{
    const float fast[3] = {30.0f, 40.0f, 0.0f};   // length 50: clamped to 15
    const float slow[3] = {0.001f, 0.0f, 0.0f};  // below the resting speed
    FluidParticle* a = add(1.0f, 2.0f, 3.0f, 0.02f, fast);
    // Only 0.5 from a, yet it starts a chain of its own, because empty chains are filled before
    // distance counts.
    FluidParticle* b = add(1.5f, 2.0f, 3.0f, 0.05f, slow);  // chain 1
    for (int n = 2; n < kFluidChainCount; ++n)
        add(100.0f * n, 0.0f, 0.0f);                  // chains 2 to 4, far away
    FluidParticle* c = add(1.0f, 2.1f, 3.0f, 0.01f);  // joins a in chain 0
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(c->back[0], a);
    // Six particles (a, b, three far ones and c) of six vertices each.
    ASSERT_EQ(build_fluid_vertices(fluid), 36);
    const FluidVertex* v = fluid.vertices;
    // 15 / 50 = 0.3, so the velocity (30, 40) becomes (9, 12) and keeps its direction.
    EXPECT_NEAR(v[0].set0[0], 9.0f, 1e-5f);
    EXPECT_NEAR(v[0].set0[1], 12.0f, 1e-5f);
    EXPECT_EQ(v[0].set0[3], 0.02f);
    EXPECT_EQ(v[0].set1[3], 0.01f) << "no back link: size 0.01";
    EXPECT_EQ(v[0].set1[0], 0.0f);
    EXPECT_EQ(v[0].set2[0], 1.0f) << "the forward link is c";
    EXPECT_NEAR(v[0].set2[1], 2.1f, 1e-6f);
    // This is c's own size, but a missing link has size 0.01 too, so it is the position above that
    // proves the link.
    EXPECT_EQ(v[0].set2[3], 0.01f);
    EXPECT_EQ(v[0].R, 0.02f);
    // Two triangles share the diagonal from (-1, -1) to (1, 1). The corners reach 2 * R from the
    // centre, here 2 * 0.02 = 0.04.
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(v[n].corner[0], corners[n][0] * 0.04f) << n;
        EXPECT_EQ(v[n].corner[1], corners[n][1] * 0.04f) << n;
        EXPECT_EQ(v[n].corner[2], 0.0f);
        EXPECT_EQ(v[n].position[2], 3.0f);
        EXPECT_EQ(v[n].colour[0], 255);
    }
    const FluidVertex* vb = &fluid.vertices[6];
    EXPECT_EQ(vb->set0[0], 0.01f) << "a resting drop is drawn round";
    EXPECT_EQ(vb->set0[1], 0.0f);
    // c is the sixth particle, so its vertices start at 5 * 6 = 30.
    const FluidVertex* vc = &fluid.vertices[30];
    EXPECT_EQ(vc->set1[0], 1.0f);
    EXPECT_EQ(vc->set1[3], 0.02f);
    EXPECT_EQ(vc->set3[3], 0.01f) << "no second back link";
    EXPECT_EQ(vc->R, 0.02f) << "the largest size among the particle and its links";
    EXPECT_EQ(vc->corner[0], -0.04f);
}

TEST_F(FluidFixture, TheBufferHoldsOneFrameOf102400AndDropsTheNext)
{
    // Lays the particles out in rows of 320, 0.01 apart.
    for (int n = 0; n < kFluidParticleCapacity; ++n) {
        const float at[3] = {float(n % 320) * 0.01f, float(n / 320) * 0.01f, 0.5f};
        ASSERT_EQ(add_fluid_particle(fluid, at, kStill, 0.02f, kRed), 0) << n;
    }
    // Capturing starts only now, so the message must come from the one particle too many.
    testing::internal::CaptureStderr();
    EXPECT_EQ(add_fluid_particle(fluid, kStill, kStill, 0.02f, kRed), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Blood buffer full\n");
    EXPECT_EQ(fluid.count, kFluidParticleCapacity);
    EXPECT_EQ(build_fluid_vertices(fluid), kFluidParticleCapacity * 6);
    const FluidVertex* buffer = fluid.vertices;
    reset_fluid_blood(fluid);
    EXPECT_EQ(fluid.vertex_count, 0) << "nothing of the last frame is drawn again";
    add_fluid_particle(fluid, kStill, kStill, 0.02f, kRed);
    build_fluid_vertices(fluid);
    EXPECT_EQ(fluid.vertices, buffer) << "the vertex buffer is made once";
}

}  // namespace
