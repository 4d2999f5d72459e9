// The palette, colour and trail functions against a real headless match: the case table of
// lua/colour_cases.lua, and what the setters did to the records, the ground-impact marker and the trails,
// which a script cannot read back.
#include <string>
#include "match/world/impact_markers.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "particles/trail.h"
#include "render/trails.h"
#include "script_fixture.h"

namespace {

// Starts a match for each test with every trail switched off, so that a trail a test finds in use
// was enabled by that test or its script. The trails are global and are put back to default
// objects afterwards.
class ScriptLooks : public ScriptFolderTest {
protected:
    void SetUp() override
    {
        ScriptFolderTest::SetUp();
        start_test_match();
        reset_trails();
        for (int p = 0; p < TRAIL_PLAYERS; ++p)
            for (int k = 0; k < TRAILS_PER_PLAYER; ++k) get_trail(p, k)->enabled = false;
    }
    void TearDown() override
    {
        for (int p = 0; p < TRAIL_PLAYERS; ++p)
            for (int k = 0; k < TRAILS_PER_PLAYER; ++k) *get_trail(p, k) = Trail();
        ScriptFolderTest::TearDown();
    }
    // Returns a reference to the live record, so a read after a script call shows what the script
    // wrote.
    static const CustomsRecord& record(int slot) { return get_player(slot)->customs; }
};

TEST_F(ScriptLooks, EveryColourFunctionAnswersAsItsCasesSay)
{
    ScriptHost host;
    ASSERT_EQ(host.run_script("colour_cases.lua"), 0);
    int cases = 0;
    // Non-fatal, so one run lists all the failing rows of the Lua table. The minimum count below
    // catches a script that ended early or lost its cases.
    for (const std::string& failure : case_failures(host, &cases)) ADD_FAILURE() << failure;
    EXPECT_GE(cases, 90);

    const CustomsRecord& zelk = record(0);
    for (int b = 0; b < NUM_BODIES; ++b) {
        // Parts 1, 2, 5 and 8 are the torso group. They carry body colour 4 and no gradient, part
        // 3 carries 18, and the remaining parts have body colour 0 but show the gradient.
        const bool torso = b == 1 || b == 2 || b == 5 || b == 8;
        EXPECT_EQ(zelk.body_colours[b], torso ? 4 : b == 3 ? 18 : 0) << "body " << b;
        // The head keeps the record's own gradient colours, the torso parts never take one.
        EXPECT_EQ(zelk.gradient_primary[b], torso ? 0 : 9) << "body " << b;
        EXPECT_EQ(zelk.gradient_secondary[b], torso ? 0 : 10) << "body " << b;
        EXPECT_EQ(record(1).gradient_primary[b], torso ? 0 : 19) << "body " << b;
    }
    EXPECT_EQ(zelk.blood_colour, 5);
    EXPECT_EQ(zelk.impact_colour, 7);
    EXPECT_EQ(zelk.timer_colour, 8);
    // Ghost records follow the live players in the same array. With two players, the ghost of
    // player 1 is slot 3.
    const int ghost_of_uke = 1 + get_world()->num_players;
    EXPECT_EQ(record(1).ghost_colour, 6);
    EXPECT_EQ(record(ghost_of_uke).ghost_colour, 6) << "the drawn ghost shows it at once";

    // The marker lies on the floor under zelk's chest, in his impact colour.
    const dReal* chest = dBodyGetPosition(get_player(0)->body[2]);
    EXPECT_EQ(impact_markers[0].lifetime, 99);
    EXPECT_EQ(impact_markers[0].colour, 7);
    EXPECT_DOUBLE_EQ(impact_markers[0].position[0], chest[0]);
    EXPECT_DOUBLE_EQ(impact_markers[0].position[1], chest[1]);
    // The height is 0 and not the chest's: x and y follow the body, z is the floor.
    EXPECT_EQ(impact_markers[0].position[2], 0.0);
    EXPECT_EQ(impact_markers[1].frame, -1) << "the other marker was cleared";

    for (int k = 0; k < TRAILS_PER_PLAYER; ++k) EXPECT_FALSE(get_trail(0, k)->visible) << "colour 0 hides trail " << k;
    EXPECT_TRUE(get_trail(1, 2)->visible);
    EXPECT_TRUE(get_trail(1, 3)->visible);
    EXPECT_EQ(get_trail(0, 1)->free_count(), TRAIL_CAPACITY) << "a disabled trail takes no segment";
}

TEST_F(ScriptLooks, AGradientOfTheStoredColoursChangesNothing)
{
    CustomsRecord& r = get_player(0)->customs;
    // The head's entry is what the setter compares with, so it is written by hand here while the
    // other parts keep 0.
    r.gradient_primary[0] = 3;
    r.gradient_secondary[0] = 4;
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "set_gradient_color(0, 3, 4)"), "");
    // Still 0 because the request equals the stored pair and the setter returned early. The next
    // call differs in the secondary colour alone, 5 for 4, and that is enough to write both
    // colours to the other parts.
    EXPECT_EQ(r.gradient_primary[3], 0);
    ASSERT_EQ(run_lua(host, "set_gradient_color(0, 3, 5)"), "");
    EXPECT_EQ(r.gradient_primary[3], 3);
    EXPECT_EQ(r.gradient_secondary[20], 5);
    EXPECT_EQ(r.gradient_secondary[0], 5);
}

// The shop's trails: on in white, drawn by the scripted segments, recoloured, and reported by set_zelkshop.
TEST_F(ScriptLooks, ShopTrailsTakeSegmentsColoursAndReportThem)
{
    shop_trails();
    ScriptHost host;
    // A segment needs two point pairs. The first call merely gives the trail its starting edge,
    // the second spans a segment from it.
    ASSERT_EQ(run_lua(host, R"(
        add_trail_particle(0, 1, 0, 0, 1, 0, 0, 2)
        add_trail_particle(0, 1, 1, 0, 1, 1, 0, 2)
        local t = set_zelkshop(0)
        assert(t.rh_trail_r == 1 and t.rh_trail_a == 1 and t.lh_trail_a == 1, "shop trails are white")
    )"), "");
    Trail* right_arm = get_trail(0, 1);
    // One segment is taken from the pool after two calls, which separates this from a trail that
    // spends a segment on each pair.
    EXPECT_EQ(right_arm->free_count(), TRAIL_CAPACITY - 1) << "the second point pair makes the first segment";
    // Half alpha and pure green differ from the white start in every channel that the script reads
    // back, except blue, which the second script leaves out.
    const float green[4] = {0, 1, 0, 0.5f}, end[4] = {0, 0, 1, 0};
    right_arm->set_colours(green, end);
    right_arm->age(1);
    ASSERT_EQ(run_lua(host, R"(
        local t = set_zelkshop(0)
        assert(t.rh_trail_r == 0 and t.rh_trail_g == 1 and t.rh_trail_a == 0.5, "the first end colour")
        set_separate_trail_color(0, 1, 2)
    )"), "");
    // Read after the script has recoloured the trail: the segment already drawn must change as
    // well, not just later ones.
    const TrailVertex& v = right_arm->vertices()[0];
    EXPECT_FLOAT_EQ(v.r, 1.0f) << "recoloured red";
    EXPECT_FLOAT_EQ(v.g, 0.0f);
    ASSERT_EQ(run_lua(host, "uninit_zelkshop()"), "");
    // The shop runs its trails with lifetimes of its own, so closing it has to restore the normal
    // value or match trails would keep the shop's.
    EXPECT_EQ(right_arm->life, TRAIL_LIFE) << "the shop's lifetimes are given back";
}

}  // namespace
