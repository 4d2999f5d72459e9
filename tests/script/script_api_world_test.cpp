// The environment-object, chat, blood and drawing functions against a real headless match: the case
// tables of lua/object_cases.lua, lua/chat_blood_cases.lua and lua/draw_cases.lua, and what their
// setters did where a script cannot look (the world definition and the ghost-space copies).
#include <string>
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/msg_type.h"
#include "gui/text/text_input_buffer.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/world/env_objects.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match/world/world_def.h"
#include "match_fixture.h"
#include "render/blood_drops.h"
#include "render/draw_colour.h"
#include "script/texture_slots.h"
#include "script_fixture.h"

namespace {

// The text numbers its objects from 1, while the script functions and the definition array count
// from 0: the box is object 0, the sphere 1 and the cylinder 2. The sphere's radius of 0.2 and
// mass of 0.5 are the values later tests compare with.
constexpr char kObjectMod[] =
    "env_obj 1\n   shape box\n   pos 1 1 0.5\n   sides 0.4 0.4 0.4\n   flag 8\n"
    "env_obj 2\n   shape sphere\n   pos 2 0 1\n   sides 0.2\n   mass 0.5\n"
    "env_obj 3\n   shape cylinder\n   pos -2 0 1\n   sides 0.1 0.4\n   mass 0.2\n";

void run_case_file(ScriptHost& host, const char* file, int at_least)
{
    // A fatal assertion in a helper leaves the helper but not the test that called it, so the test
    // carries on after a script that failed to load.
    ASSERT_EQ(host.run_script(file), 0);
    int cases = 0;
    for (const std::string& failure : case_failures(host, &cases)) ADD_FAILURE() << file << ": " << failure;
    EXPECT_GE(cases, at_least);
}

// Writes the object mod into the script folder and starts a match that uses it, so each test
// begins with three known objects in the world.
class ScriptObjects : public ScriptFolderTest {
protected:
    void SetUp() override
    {
        ScriptFolderTest::SetUp();
        write_file("data/mod/objects.zkm", kObjectMod);
        start_test_match();
        // The option is applied to a copy that is stored back once it has been accepted. The mod
        // file has to exist by then, and new_match builds the world from the resulting rules.
        MatchRules r = *get_local_rules();
        ASSERT_EQ(set_rule_option("mod", "objects.zkm", &r), 0);
        *get_local_rules() = r;
        new_match(0, 0, get_local_rules(), 0);
        end_ghost_preview();
        // Index 2 is the last of the three, so its presence shows that the mod was read to the
        // end. A fatal failure in SetUp also keeps the test body from running on missing objects.
        ASSERT_NE(get_env_object(2), nullptr) << "the mod's objects were not built";
    }
};

TEST_F(ScriptObjects, EveryObjectFunctionAnswersAsItsCasesSay)
{
    ScriptHost host;
    // At least 150 cases must have run, so a shortened table cannot pass unnoticed.
    run_case_file(host, "object_cases.lua", 150);
}

// The setters reach the definition (what the next build uses) and the ghost-space copy as well.
TEST_F(ScriptObjects, SettersChangeTheDefinitionAndTheGhostCopy)
{
    ScriptHost host;
    // Object 1 is the sphere and object 2 the cylinder. The new values differ from those in the
    // mod text, so a setter that did nothing cannot pass.
    ASSERT_EQ(run_lua(host, R"(
        set_obj_pos(1, 2.5, -0.5, 1.5)
        set_obj_sides(1, 0.3, 1, 1)
        set_obj_rot(2, 0, 0, math.pi / 2)
        set_obj_force(1, 0, 3, 0)
        set_obj_color(2, 1, 0.5, 0.25, 0.75)
        set_obj_flag(1, 16)
        set_obj_vis(2, 0)
        set_obj_bounce(1, 0.75)
        set_obj_mass(1, 2.5)
    )"), "");
    const WorldDef* def = get_world_def();
    const EnvObjectDef& ball = def->env_objects[1];
    EnvObject* live = get_env_object(1);
    EnvObject* copy = get_env_object_copy(1);
    // The live object and its copy in the ghost space are separate bodies and geoms, so a setter
    // has to update both. Otherwise the preview would play out differently from the match.
    for (const EnvObject* o : {live, copy}) {
        const dReal* p = dGeomGetPosition(o->geom);
        EXPECT_DOUBLE_EQ(p[0], 2.5);
        EXPECT_DOUBLE_EQ(p[1], -0.5);
        EXPECT_DOUBLE_EQ(p[2], 1.5);
        // A sphere takes its radius from the first side; the two values of 1 in the call have no
        // effect on it.
        EXPECT_DOUBLE_EQ(dGeomSphereGetRadius(o->geom), 0.3);
        EXPECT_FLOAT_EQ(o->force[1], 3.0f);
        EXPECT_DOUBLE_EQ(o->bounce, 0.75);
        // The mass is read from the physics body and not from the object's own fields, which shows
        // that the engine really received it.
        dMass m;
        dBodyGetMass(o->body, &m);
        EXPECT_DOUBLE_EQ(m.mass, 2.5);
    }
    EXPECT_DOUBLE_EQ(ball.position[0], 2.5);
    EXPECT_DOUBLE_EQ(ball.sides[0], 0.3);
    EXPECT_FLOAT_EQ(ball.force[1], 3.0f);
    EXPECT_DOUBLE_EQ(ball.bounce, 0.75);
    EXPECT_DOUBLE_EQ(ball.mass, 2.5);
    EXPECT_EQ(def->surface_set, 1) << "the contacts use the objects' own bounce values";
    EXPECT_DOUBLE_EQ(live->info->bounce, 0.75);
    EXPECT_EQ(ball.flag, 16);
    EXPECT_EQ(live->flag, 16);
    // The one setter in this test that does not reach the copy: the sphere had no flag in the mod,
    // so the copy still holds 0 while the live object and the definition hold 16.
    EXPECT_EQ(copy->flag, 0) << "the ghost copy keeps its own flag";

    const EnvObjectDef& capsule = def->env_objects[2];
    // The definition stores the angles in radians just as the script passed them, whereas the
    // geoms hold a rotation matrix.
    EXPECT_DOUBLE_EQ(capsule.rot[2], M_PI / 2);
    EXPECT_EQ(capsule.visible, 0);
    EXPECT_FLOAT_EQ(capsule.colour[3], 0.75f);
    for (const EnvObject* o : {get_env_object(2), get_env_object_copy(2)}) {
        // The first matrix element is the cosine of the quarter turn about z. It comes out near
        // zero but not exactly, because pi / 2 is rounded, hence the tolerance.
        EXPECT_NEAR(dGeomGetRotation(o->geom)[0], 0.0, 1e-12);
        EXPECT_EQ(o->visible, 0);
        EXPECT_FLOAT_EQ(o->colour[1], 0.5f);
    }
}

// Refused values change nothing anywhere and never reach the physics engine (the fixture fails any
// test during which the engine complained).
TEST_F(ScriptObjects, RefusedSizesAndMassesLeaveAllThreeAlone)
{
    ScriptHost host;
    // In Lua 0/0 is not a number and 1/0 is infinity. The first deserves its own rows because
    // comparisons with it are false, so a plain test for values of zero or less would let it
    // through.
    for (const char* call : {"set_obj_sides(1, -0.2, 1, 1)", "set_obj_sides(1, 0/0, 1, 1)", "set_obj_sides(1, 0, 1, 1)",
                             "set_obj_sides(1, 1e9, 1, 1)", "set_obj_mass(1, 0)", "set_obj_mass(1, -1)",
                             "set_obj_mass(1, 0/0)", "set_obj_mass(1, 1/0)"})
        EXPECT_NE(run_lua(host, call), "") << call;
    // The values from the mod text, 0.2 and 0.5, must still be there in both physics bodies and,
    // further down, in the definition.
    for (const EnvObject* o : {get_env_object(1), get_env_object_copy(1)}) {
        EXPECT_DOUBLE_EQ(dGeomSphereGetRadius(o->geom), 0.2);
        dMass m;
        dBodyGetMass(o->body, &m);
        EXPECT_DOUBLE_EQ(m.mass, 0.5);
    }
    EXPECT_DOUBLE_EQ(get_world_def()->env_objects[1].sides[0], 0.2);
    EXPECT_DOUBLE_EQ(get_world_def()->env_objects[1].mass, 0.5);
}

TEST_F(ScriptObjects, AConstantForceMovesTheObjectInTheTurn)
{
    ScriptHost host;
    // The sphere weighs 0.5, so a force of 40 alone gives it an upward acceleration of 80. It
    // starts at a height of 1, so the script's limit of 1.05 asks for a rise and not mere
    // rounding.
    ASSERT_EQ(run_lua(host, "set_obj_force(1, 0, 0, 40)"), "");
    get_world()->ghost_mode = 0;
    run_test_turn();
    ASSERT_EQ(run_lua(host, "local x, y, z = get_obj_pos(1) assert(z > 1.05, 'z ' .. z) "
                            "local vx, vy, vz = get_obj_linear_vel(1) assert(vz > 0, 'vz ' .. vz)"), "");
}

TEST_F(ScriptObjects, NoWorldMeansNoObject)
{
    destroy_world();
    ScriptHost host;
    // The two messages are compared exactly and differ in their final newline; scripts that match
    // on the text depend on that.
    EXPECT_EQ(run_lua(host, "get_obj_pos(0)"), "Environment object does not exist\n");
    EXPECT_EQ(run_lua(host, "get_obj_mass(0)"), "Environment object does not exist");
    start_test_match();
}

// Starts from an empty chat log with five lines of different types, seven visible rows and a fresh
// pool of blood drops, the state that the Lua cases count on.
class ScriptChatBlood : public ScriptFolderTest {
protected:
    void SetUp() override
    {
        ScriptFolderTest::SetUp();
        start_test_match();
        init_blood_pool();
        chat_log_clear();
        chat_select_tab(0);
        chat_set_lines_shown(7);
        const int types[5] = {0, MSGTYPE::SERVER, MSGTYPE::INGAME, MSGTYPE::USER, MSGTYPE::PLAYER};
        // These five lines take ring slots 0 to 4 in this order, and the last test of the fixture
        // depends on their number.
        for (int type : types) add_log_line(0, u"a line", type);
        get_text_input()->clear();
    }
    void TearDown() override
    {
        chat_log_clear();
        // The visible row count is a global setting, so the default comes back together with the
        // emptied log and input field.
        chat_set_lines_shown(CHAT_DEFAULT_ROWS);
        get_text_input()->clear();
        ScriptFolderTest::TearDown();
    }
};

TEST_F(ScriptChatBlood, EveryChatAndBloodFunctionAnswersAsItsCasesSay)
{
    ScriptHost host;
    run_case_file(host, "chat_blood_cases.lua", 40);
}

TEST_F(ScriptChatBlood, LiveDropsAreListedFromKeyZeroWithTheirPlaces)
{
    const double at[3] = {0.5, 0.25, 1.0}, up[3] = {0, 0, 1};
    // The direction is straight up with a speed of 2.0, which is why the script later expects a
    // velocity of 0, 0, 2 from a drop.
    for (int i = 0; i < 3; ++i) emit_blood_drop(0, 0, at, up, 2.0, 1.0);
    // A life of 0 marks a drop as gone without moving the others. The list of live drops closes
    // the gap while the values stay slot numbers, so key 1 holds drop 2.
    get_blood_drop(1)->life = 0;  // the middle one has gone
    ScriptHost host;
    ASSERT_EQ(run_lua(host, R"(
        local live = get_active_bloods()
        assert(live[0] == 0 and live[1] == 2 and live[2] == nil, "live drops wrong")
        assert(get_blood_age(0) == 50 and get_blood_age(1) == 0)
        local x, y, z = get_blood_pos(2)
        BLOOD_Z, BLOOD_R = z, get_blood_radius(2)
        local vx, vy, vz = get_blood_vel(2)
        assert(vx == 0 and vy == 0 and vz == 2, "velocity " .. vx .. " " .. vy .. " " .. vz)
    )"), "");
    // The geom's centre is not the drop's reported height, so the expected value is worked out
    // from the geom and the drop's radius. The tolerance covers the trip of the number through
    // text.
    const double geom_z = dGeomGetPosition(get_blood_geom(2))[2];
    EXPECT_NEAR(std::stod(global_text(host, "BLOOD_Z")), geom_z - 0.1 + get_blood_drop(2)->radius, 1e-6);
    reset_blood_drops();
}

TEST_F(ScriptChatBlood, TheRingSlotsWrapAfter128Lines)
{
    for (int i = 0; i < CHAT_RING; ++i) add_log_line(0, u"more", MSGTYPE::URL);
    ScriptHost host;
    // 133 lines went in: the oldest five were overwritten, slot 4 holds one of the URL lines.
    ASSERT_EQ(run_lua(host, "assert(get_total_chat_lines() == 128) assert(get_chat_type(127) == MSGTYPE.URL)"
                            "assert(get_chat_type(4) == MSGTYPE.URL)"), "");
}

// A fake loader: the slots' rules without a GL context.
Texture* fake_load(const char*) { return reinterpret_cast<Texture*>(new int(0)); }
// Has to cast back to int before deleting, because the loader allocated an int. The pointer only
// serves as a non-null token and is never used as a real texture.
void fake_destroy(Texture* texture) { delete reinterpret_cast<int*>(texture); }
constexpr TextureLoader kFakeLoader{fake_load, fake_destroy};

// Lends the script functions a set of texture slots with the fake loader, so slot handling can be
// followed without a graphics context.
class ScriptDrawArgs : public ScriptFolderTest {
protected:
    TextureSlots slots{&kFakeLoader};
    void SetUp() override
    {
        ScriptFolderTest::SetUp();
        set_script_textures(&slots);
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it is cleared before the
        // fixture object is destroyed.
        set_script_textures(nullptr);
        ScriptFolderTest::TearDown();
    }
};

TEST_F(ScriptDrawArgs, EveryDrawerChecksItsArgumentsAndNeedsTheGraphics)
{
    ScriptHost host;
    run_case_file(host, "draw_cases.lua", 60);
    // The script has ended, but the colour it set remains in the global draw colour, where later
    // drawing takes it from.
    EXPECT_FLOAT_EQ(draw_colour[2], 0.75f) << "set_color sets the draw colour";
    EXPECT_FLOAT_EQ(draw_colour[3], 0.5f);
    // Before the graphics the slots hold names only; the textures come with them.
    EXPECT_EQ(slots.name(0), "data/script/third.tga");
    EXPECT_EQ(slots.name(1), "data/script/second.tga");
    EXPECT_EQ(slots.get(0), nullptr);
    // Loads a texture for each slot that holds a name. The fake loader never returns null, so an
    // empty slot 2 afterwards means that no load was tried for it.
    slots.reload_all();
    EXPECT_NE(slots.get(0), nullptr);
    EXPECT_NE(slots.get(1), nullptr);
    EXPECT_EQ(slots.get(2), nullptr);
}

}  // namespace
