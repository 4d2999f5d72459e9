// The mod reader and writer: fixtures, every message, the round trip, hostile files, shipped mods.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "match/files/mod_files.h"
#include "match/lines/replay_file.h"
#include "match/turn/bout_list.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/world/env_objects.h"
#include "match/world/mod_lookup.h"
#include "match/world/scaled_body.h"
#include "match/world/world_build.h"
#include "match_fixture.h"
#include "param_names.h"
#include "shell/base/program_options.h"

namespace {

// The parent is made first, since mkdir creates one level at a time. The results are ignored
// because the folders may exist already from an earlier call.
std::string mod_dir() {
    // One folder per test process: the test runner runs cases side by side.
    std::string dir = std::string(ZK_TEST_OUTPUT_DIR) + "/mods-" + std::to_string(getpid());
    mkdir(ZK_TEST_OUTPUT_DIR, 0755);
    mkdir(dir.c_str(), 0755);
    return dir;
}

// Binary mode keeps line ends as they are given. The stream is a temporary that closes at the end
// of the statement, so the file is complete when the caller loads it. An older file of that name
// is replaced.
void write_mod(const std::string& name, const std::string& text) {
    std::ofstream(mod_dir() + "/" + name, std::ios::binary) << text;
}

// The folder setting is global, so it is taken back after each test. Otherwise later tests in the
// process would look for their mods here.
struct ModFolder : testing::Test {
    void SetUp() override { set_mod_folder(mod_dir().c_str()); }
    void TearDown() override { set_mod_folder(nullptr); }
};

// Numbering differs by kind: "player 1" fills set 1, but "env_obj 2" fills entry 1 and
// "env_obj_joint 1" entry 0. The mod also covers the odd cases: spaces around the message, an
// object with nothing but a position, a color of three values and a body line inside the gamerule
// block.
const char* FIXTURE =
    "# fixture\n"
    "version 3\n"
    "message   A test world  \n"
    "world\n"
    "   friction 500\n"
    "player 1\n"
    "   body head\n"
    "      sides 0.3 0.3 0.3\n"
    "      shape box\n"
    "      rot 0 0 90\n"
    "      density 0.5\n"
    "      thrust 5 1 2 3\n"
    "   joint l_axilla\n"
    "      range 1.0 -0.5\n"
    "      strength 7\n"
    "      dm_threshold -1\n"
    "env_obj 2\n"
    "   shape sphere\n"
    "   sides 0.25\n"
    "   pos 1 2 1\n"
    "   mass 0.7\n"
    "   flag 8\n"
    "   color 1 0 0\n"
    "   rot 0 45 0\n"
    "   force 0 0 2\n"
    "   thrust 4 1 0 0\n"
    "   material flesh\n"
    "   bounce 0.4\n"
    "   friction 12\n"
    "env_obj 3\n"
    "   pos 1 2 3\n"
    "env_obj_joint 1 2 3\n"
    "   pos 1 2 2\n"
    "   axis 0 1 0\n"
    "   range 0.5 -0.5\n"
    "   velocity 2.5\n"
    "gamerule\n"
    "   matchframes 321\n"
    "   body chest\n"
    "   density 0.3\n";

TEST_F(ModFolder, AFixtureModFillsTheDefinitions) {
    write_mod("fixture.zkm", FIXTURE);
    ASSERT_EQ(load_mod("FIXTURE.ZKM"), 0) << "names are found whatever their letter case";
    BodyDef* set0 = get_mod_body_set(0);
    BodyDef* set1 = get_mod_body_set(1);
    EXPECT_FLOAT_EQ(set0[BODY_HEAD].sides[0], 0.2f) << "player 0 keeps the built-in head";
    EXPECT_FLOAT_EQ(set1[BODY_HEAD].sides[0], 0.3f);
    EXPECT_EQ(set1[BODY_HEAD].shape, SHAPE_BOX);
    // Angles are degrees in the file and radians in the definition, so 90 becomes pi / 2.
    EXPECT_NEAR(set1[BODY_HEAD].rot[2], M_PI / 2, 1e-6);
    EXPECT_EQ(set1[BODY_HEAD].thrust_frames, 5);
    EXPECT_FLOAT_EQ(set1[BODY_CHEST].density, 0.3f) << "a body line inside a gamerule block is a body line";
    // The file's l_axilla is the joint that the code calls JOINT_L_PECS.
    EXPECT_FLOAT_EQ(get_mod_joint_set(1)[JOINT_L_PECS].strength, 7.0f);
    EXPECT_EQ(get_mod_joint_set(1)[JOINT_L_PECS].dm_threshold, -1);
    WorldDef* w = get_mod_world_def();
    EXPECT_FLOAT_EQ(w->ground_friction, 500.0f);
    EXPECT_EQ(w->surface_set, 1);
    EXPECT_TRUE(w->env_objects[1].defined);
    EXPECT_EQ(w->env_objects[1].flag, 8);
    EXPECT_DOUBLE_EQ(w->env_objects[1].mass, 0.7);
    // The file gives three color values. The fourth is filled with 1.
    EXPECT_FLOAT_EQ(w->env_objects[1].colour[3], 1.0f);
    EXPECT_TRUE(w->env_joints[0].defined);
    // The joint line names objects 2 and 3, which are stored as zero-based indexes, so object_b is
    // 2.
    EXPECT_EQ(w->env_joints[0].object_b, 2);
    EXPECT_FLOAT_EQ(w->env_joints[0].velocity, 2.5f);
    EXPECT_EQ(get_mod_rules()->matchframes, 321);
    EXPECT_EQ(get_mod_reader()->shared, 0);
    // The bound world points at the reader's body sets and does not copy them, which is why
    // addresses are compared below. Slot 1 uses set 1, and slot 2 goes back to set 0.
    WorldDef* bound = bind_mod_players();
    EXPECT_EQ(bound->version, 3);
    EXPECT_STREQ(bound->message, "A test world");
    EXPECT_EQ(bound->body_defs[1], set1);
    EXPECT_EQ(bound->body_defs[2], set0);
}

// The context may hold several lines separated by '|', run in order before the line under test.
// The message need only be part of what is printed.
struct MessageCase {
    const char* context;   // lines that set up the context
    const char* line;
    const char* message;
};
class ModMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(ModMessages, EachBadStatementSaysWhy) {
    // The parser keeps its current body, joint or object between calls. Loading the defaults first
    // stops the context of the previous row from reaching this one.
    load_mod("");   // defaults, with its own message
    const MessageCase& c = GetParam();
    std::string setup = c.context;
    // For "env_obj 1|env_obj 2" the loop runs characters 0 to 8, then 10 to 18, and ends with
    // start at 20. An empty context runs no line at all.
    size_t start = 0;
    while (start < setup.size()) {
        size_t end = setup.find('|', start);
        if (end == std::string::npos) end = setup.size();
        parse_mod_cmd(setup.substr(start, end - start).c_str());
        start = end + 1;
    }
    // Capturing starts after the setup, so whatever the defaults and the context lines print
    // cannot satisfy the check.
    testing::internal::CaptureStderr();
    parse_mod_cmd(c.line);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << c.line << " gave: " << err;
}

// Whether a value is accepted depends on the context: a body size may go up to 1 and an object
// size up to 20. A negative size is reported as negative before the range is looked at. Keywords
// are case-sensitive, so "Body" is not found. Players are 0 and 1, objects 1 to 16, and an object
// joint needs two different objects that were defined before it.
INSTANTIATE_TEST_SUITE_P(
    Table, ModMessages,
    testing::Values(
        MessageCase{"", "Body head", "parse_mod_cmd no op found Body head"},
        MessageCase{"", "joint knee", "no such joint knee"}, MessageCase{"", "body tail", "no such body tail"},
        MessageCase{"", "body", "body needs a parameter"},
        MessageCase{"", "bounce 1", "bounce statement out of context"},
        MessageCase{"body head", "sides", "sides needs a parameter"},
        MessageCase{"body head", "sides x", "not enough arguments to sides"},
        MessageCase{"body head", "sides -1 1 1", "arguments negative"},
        MessageCase{"body head", "sides 1.5 1 1", "sides must be from 0.01 to 1"},
        MessageCase{"env_obj 1", "sides 30 1 1", "sides must be from 0.01 to 20"},
        MessageCase{"joint neck", "range 7 0", "range must be within -6.283 and 6.283"},
        MessageCase{"joint neck", "strength 20000", "strength must be within -10000 and 10000"},
        MessageCase{"joint neck", "velocity -5000", "velocity must be within -1000 and 1000"},
        MessageCase{"env_obj 1", "force 2000 0 0", "force must be within -1000 and 1000"},
        MessageCase{"body head", "thrust 1 0 0 2000", "thrust must be within -1000 and 1000"},
        MessageCase{"body l_hand", "alt_sides 0.3 1.5", "alt_sides must be from 0.01 to 1"},
        MessageCase{"", "sides 1", "sides statement out of context"},
        MessageCase{"body l_hand", "alt_sides 1", "not enough arguments to alt_sides"},
        MessageCase{"joint neck", "range 1", "not enough arguments to range"},
        MessageCase{"joint neck", "range -1 1", "high stop < low stop (\"range -1 1\")"},
        MessageCase{"body head", "range 1 0", "range statement out of context"},
        MessageCase{"body head", "strength 1", "strength statement out of context"},
        MessageCase{"body head", "velocity 1", "velocity statement out of context"},
        MessageCase{"body head", "pos 1 2", "not enough arguments to pos"},
        MessageCase{"world", "pos 1 2 3", "pos statement out of context"},
        MessageCase{"world", "radius 1", "Unexpected radius command"},
        MessageCase{"joint neck", "radius -0.1", "radius must be from 0.01 to 1"},
        MessageCase{"body head", "shape cone", "No such shape (cone)"},
        MessageCase{"body head", "material wood", "Unknown material (wood)"},
        MessageCase{"world", "flag 1", "flag statement out of context"},
        MessageCase{"body head", "color 1 1", "not enough arguments to color"},
        MessageCase{"", "color 1 1 1", "color statement out of context"},
        MessageCase{"env_obj 1", "visible 2", "visible can only be set to 1 or 0"},
        MessageCase{"env_obj 1", "visible x", "not enough arguments to visible"},
        MessageCase{"body head", "visible 1", "visible statement out of context"},
        MessageCase{"body head", "force 1 2", "not enough arguments to force"},
        MessageCase{"body head", "thrust 0 1 2 3", "invalid frames input to thrust"},
        MessageCase{"body head", "thrust 1 2 3", "not enough arguments to thrust"},
        MessageCase{"body head", "rot 1 2", "not enough arguments to rot"},
        MessageCase{"joint neck", "rot 1 2 3", "rotate statement out of context"},
        MessageCase{"joint neck", "axis 1 0", "not enough arguments to axis"},
        MessageCase{"joint neck", "axis 0 0 0", "axis must be finite and not zero"},
        MessageCase{"", "player 2", "Invalid player index: 2"},
        MessageCase{"", "player -1", "Invalid player index: -1"},
        MessageCase{"", "env_obj 17", "Environment object out of range (17)"},
        MessageCase{"", "env_obj 0", "Environment object out of range (0)"},
        MessageCase{"body head", "mass 1", "mass statement out of context"},
        MessageCase{"env_obj 1", "mass 0", "mass must be from 0.01 to 1000"},
        MessageCase{"env_obj 1", "density 1", "density statement out of context"},
        MessageCase{"body head", "density -2", "density must be from 0.01 to 100"},
        MessageCase{"body head", "dm_threshold 1", "dm_threshold statement out of context"},
        MessageCase{"", "env_obj_joint 1 2", "Environment object joint parameter(s) invalid (env_obj_joint 1 2)"},
        MessageCase{"env_obj 1", "env_obj_joint 1 1 1", "parameter(s) invalid"},
        MessageCase{"env_obj 1", "env_obj_joint 1 1 2", "refers to a non defined obj (env_obj_joint 1 1 2)"},
        MessageCase{"env_obj 1|env_obj 2", "env_obj_joint 17 1 2", "parameter(s) invalid"},
        MessageCase{"body head", "pos nan 1 1", "pos must be finite"},
        MessageCase{"joint neck", "alt_sides 1 1", "alt_sides statement out of context"},
        MessageCase{"body l_hand", "alt_sides 0.3 -0.1", "arguments negative"},
        MessageCase{"joint neck", "shape box", "shape statement out of context"},
        MessageCase{"world", "material steel", "material statement out of context"},
        MessageCase{"body head", "axis 0 1 0", "axis statement out of context"},
        MessageCase{"joint neck", "force 1 2 3", "force statement out of context"},
        MessageCase{"world", "thrust 1 2 3 4", "thrust statement out of context"}),
    [](const testing::TestParamInfo<MessageCase>& info) { return row_name(info.param.line, info.index); });

// The message names the file under data/mod even though the folder in use is the test's own.
TEST_F(ModFolder, AMissingModSaysSo) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_mod("nothing_here.zkm"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to open mod data/mod/nothing_here.zkm"),
              std::string::npos);
    EXPECT_EQ(load_mod("../mods/nothing_here.zkm"), 1) << "a path is never a mod name";
}

// The fixture is loaded, written out, loaded again and compared field by field. Numbers pass
// through decimal text, and angles through degrees as well, so they are compared within a
// tolerance, while counts, flags and indexes must match exactly.
TEST_F(ModFolder, AnExportedWorldReadsBackTheSame) {
    write_mod("fixture.zkm", FIXTURE);
    ASSERT_EQ(load_mod("fixture.zkm"), 0);
    // The second load overwrites the reader's definitions, so the first result has to be kept by
    // value. This copy still points at the reader's body and joint sets, which is why those are
    // copied separately below.
    WorldDef first = *bind_mod_players();
    BodyDef bodies[2][NUM_BODIES + 1];
    JointDef joints[2][NUM_JOINTS + 1];
    for (int s = 0; s < 2; ++s) {
        memcpy(bodies[s], get_mod_body_set(s), sizeof bodies[s]);
        memcpy(joints[s], get_mod_joint_set(s), sizeof joints[s]);
    }
    std::string out;
    ASSERT_EQ(mod_export_path("exported.zkm", out), 0);
    // The export has to come before the next load, because it follows the pointers in first to
    // sets that the load is about to change.
    ASSERT_EQ(export_world(&first, out.c_str()), 0);
    ASSERT_EQ(load_mod("exported.zkm"), 0);
    WorldDef* second = bind_mod_players();
    for (int s = 0; s < 2; ++s) {
        for (int b = 0; b < NUM_BODIES; ++b) {
            const BodyDef& x = bodies[s][b];
            const BodyDef& y = get_mod_body_set(s)[b];
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(x.sides[k], y.sides[k], 1e-5) << b;
                EXPECT_NEAR(x.pos[k], y.pos[k], 1e-5) << b;
                EXPECT_NEAR(x.rot[k], y.rot[k], 1e-5) << b;
                EXPECT_NEAR(x.thrust[k], y.thrust[k], 1e-5) << b;
            }
            EXPECT_NEAR(x.density, y.density, 1e-5);
            EXPECT_EQ(x.thrust_frames, y.thrust_frames);
        }
        for (int j = 0; j < NUM_JOINTS; ++j) {
            const JointDef& x = joints[s][j];
            const JointDef& y = get_mod_joint_set(s)[j];
            EXPECT_NEAR(x.radius, y.radius, 1e-5);
            EXPECT_NEAR(x.range_hi, y.range_hi, 1e-5);
            EXPECT_NEAR(x.range_lo, y.range_lo, 1e-5);
            EXPECT_NEAR(x.strength, y.strength, 1e-5);
            EXPECT_NEAR(x.velocity, y.velocity, 1e-5);
            EXPECT_EQ(x.dm_threshold, y.dm_threshold) << "-1 stays the rules' threshold";
        }
    }
    EXPECT_FLOAT_EQ(second->ground_friction, first.ground_friction);
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        EXPECT_EQ(second->env_objects[i].defined, first.env_objects[i].defined);
        // Undefined slots must agree on being undefined. Their remaining fields are not compared.
        if (!first.env_objects[i].defined) continue;
        const EnvObjectDef& x = first.env_objects[i];
        const EnvObjectDef& y = second->env_objects[i];
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(y.position[k], x.position[k], 1e-5);
            EXPECT_NEAR(y.sides[k], x.sides[k], 1e-5);
            EXPECT_NEAR(y.rot[k], x.rot[k], 1e-5);
            EXPECT_NEAR(y.force[k], x.force[k], 1e-5);
            EXPECT_NEAR(y.thrust[k], x.thrust[k], 1e-5);
            EXPECT_NEAR(y.colour[k], x.colour[k], 1e-5);
        }
        EXPECT_EQ(y.shape, x.shape);
        EXPECT_EQ(y.thrust_frames, x.thrust_frames);
        EXPECT_EQ(y.material, x.material);
        EXPECT_EQ(y.visible, x.visible);
        EXPECT_NEAR(y.bounce, x.bounce, 1e-5);
        EXPECT_NEAR(second->env_objects[i].mass, first.env_objects[i].mass, 1e-5);
        // Friction gets a wider tolerance of 0.01, so an export may round it more coarsely than
        // the other numbers.
        EXPECT_NEAR(second->env_objects[i].friction, first.env_objects[i].friction, 1e-2);
        EXPECT_EQ(second->env_objects[i].flag, first.env_objects[i].flag);
    }
    EXPECT_FLOAT_EQ(second->env_joints[0].velocity, 2.5f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(second->env_joints[0].anchor[k], first.env_joints[0].anchor[k], 1e-5);
        EXPECT_NEAR(second->env_joints[0].axis[k], first.env_joints[0].axis[k], 1e-5);
    }
    EXPECT_NEAR(second->env_joints[0].range_hi, 0.5, 1e-5);
    EXPECT_NEAR(second->env_joints[0].range_lo, -0.5, 1e-5);
    EXPECT_EQ(second->env_joints[0].object_b, first.env_joints[0].object_b);
    EXPECT_EQ(second->env_joints[0].object_a, first.env_joints[0].object_a);
}

// export_rules takes no record and writes the rules of the current match, so a match is started
// and its own rules are changed before the export.
TEST_F(ModFolder, ExportedRulesReadBackAsAGameruleBlock) {
    start_test_match();
    set_rule_option("matchframes", "654", get_match_rules());
    set_rule_option("turnframes", "7,9", get_match_rules());
    set_rule_option("dojosize", "300", get_match_rules());
    std::string out;
    ASSERT_EQ(mod_export_path("rules.zkm", out), 0);
    ASSERT_EQ(export_rules(out.c_str()), 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_mod("rules.zkm"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    // A rule name or value that the reader did not know would print a message, so an empty capture
    // covers the whole block and not just the three values compared below.
    EXPECT_EQ(err, "") << "every exported line is a rule the reader knows";
    EXPECT_EQ(get_mod_rules()->matchframes, 654);
    EXPECT_STREQ(get_mod_rules()->turnframes_text, "7,9");
    EXPECT_EQ(get_mod_rules()->dojosize, 300);
    // A path that cannot be written gives 1.
    EXPECT_EQ(export_rules("/no/such/folder/x.zkm"), 1);
}

TEST_F(ModFolder, AnExportImportedClearsTheEngagePositionsAModHadSet) {
    // A mod places the fighters; the rules of a match without engage positions are exported and read back.
    write_mod("engaged.zkm", "gamerule\n   engageplayerpos 1,2,3,4,5,6\n   engageplayerrot 0,0,90,0,0,270\n");
    ASSERT_EQ(load_mod("engaged.zkm"), 0);
    ASSERT_EQ(get_mod_rules()->engage_set, 1);
    EXPECT_FLOAT_EQ(get_mod_rules()->engage_position[1][2], 6.0f);
    // Starting a plain match gives rules without engage positions, which the assertion below
    // confirms. Without that the export would carry positions and prove nothing.
    start_test_match();
    ASSERT_EQ(get_match_rules()->engage_set, 0);
    std::string out;
    ASSERT_EQ(mod_export_path("plain_rules.zkm", out), 0);
    ASSERT_EQ(export_rules(out.c_str()), 0);
    // Read in binary so that the "\r\n" line ends the next check looks for arrive unchanged.
    std::ifstream in(out, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\r\n   engageplayerpos \r\n"), std::string::npos) << "the empty row is written too: " << text;
    EXPECT_EQ(text.find("   default "), std::string::npos) << "it would reset every rule before it on reading";
    // The engaged mod is loaded again to have engage_set at 1 just before the export is read. The
    // 0 at the end then has to come from loading the export.
    ASSERT_EQ(load_mod("engaged.zkm"), 0);
    ASSERT_EQ(get_mod_rules()->engage_set, 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_mod("plain_rules.zkm"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(get_mod_rules()->engage_set, 0) << "the export read back clears the engage positions";
}

TEST_F(ModFolder, HostileModsLoadWithoutHarm) {
    std::string text;
    text += "version 99999999999999999999\n";
    text += "env_obj 99999999999999999999\n";
    text += "env_obj -5\n";
    text += "player 4000000000\n";
    text += "body head\n   sides -1 -1 -1\n   sides 1e308 1 1\n   density 0\n   density nan\n";
    text += "   pos 1e30 0 0\n   rot inf 0 0\n   thrust 2147483648 1 1 1\n";
    text += "joint neck\n   radius 0\n   range nan nan\n   axis 1e-30 0 0\n   dm_threshold -99999\n";
    text += "env_obj 1\n   sides 0 0 0\n   mass -1\n   shape cylinder\n   flag -99999999999999999\n";
    text += "env_obj_joint 1 1 16\n";
    // A line of 10000 characters is reported as too long, which the "longer than" check looks for.
    text += std::string(10000, 'x') + " 1 2 3\n";
    text += "body " + std::string(5000, 'h') + "\n";
    text += "unknown keyword here\n";
    text += "\t\t  \r\n#comment\n";
    text += "gamerule\n   turnframes " + std::string(3000, '9') + "\n   mod ../../../etc/passwd\n";
    text += "body l_foot\n   sides 0.3 0.6 0.1\n";   // the rest of the file still loads
    write_mod("hostile.zkm", text);
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_mod("hostile.zkm"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("longer than"), std::string::npos);
    EXPECT_NE(err.find("hostile.zkm line 6 refused"), std::string::npos) << "a negative size names its line";
    EXPECT_NE(err.find("hostile.zkm line 7 refused: sides must be from 0.01 to 1"), std::string::npos) << err;
    // The expected numbers are the values from before the refused lines: head size 0.2, density
    // 0.25 and position 1, neck radius 0.11, and 0.5 and 0.1 for the size and mass of the object.
    BodyDef* set0 = get_mod_body_set(0);
    EXPECT_FLOAT_EQ(set0[BODY_HEAD].sides[0], 0.2f) << "refused values leave the definition as it was";
    EXPECT_FLOAT_EQ(set0[BODY_HEAD].density, 0.25f);
    EXPECT_FLOAT_EQ(set0[BODY_HEAD].pos[0], 1.0f);
    EXPECT_FLOAT_EQ(get_mod_joint_set(0)[JOINT_NECK].radius, 0.11f);
    EXPECT_EQ(get_mod_joint_set(0)[JOINT_NECK].dm_threshold, 0);
    EXPECT_FLOAT_EQ(set0[BODY_L_FOOT].sides[1], 0.6f);
    // The path given in the gamerule block is not taken. The rules name the mod that was loaded.
    EXPECT_STREQ(get_mod_rules()->mod, "hostile.zkm");
    // The player line with a huge index did not move the reader off set 0, so the body lines after
    // it went to that set.
    EXPECT_EQ(get_mod_reader()->set, 0);
    EXPECT_DOUBLE_EQ(get_mod_world_def()->env_objects[0].sides[0], 0.5) << "a zero size is refused";
    EXPECT_DOUBLE_EQ(get_mod_world_def()->env_objects[0].mass, 0.1);
    // The world built from it stands.
    get_world()->num_players = 2;
    ASSERT_EQ(build_world(*bind_mod_players()), 0);
    EXPECT_NE(get_env_object(0), nullptr);
    EXPECT_EQ(get_players_created(), 4);
}

// Fills the object and joint tables to their last entry, then asks for one more of each. The build
// must still succeed, and the geometry records must stay within MAX_GEOM_INFOS.
TEST_F(ModFolder, EveryObjectAndJointSlotFilledAndTenThousandLines) {
    std::string text;
    // The spheres stand 0.3 apart along x, from -1.7 to 2.8. With a radius of 0.1 neighbours do
    // not touch.
    for (int i = 1; i <= 16; ++i)
        text += "env_obj " + std::to_string(i) + "\n   shape sphere\n   sides 0.1\n   mass 0.2\n   pos " +
                std::to_string(i * 0.3 - 2) + " 3 0.5\n";
    // The joints form a ring: joint j links object j to the next one, and joint 16 links object 16
    // to 16 % 16 + 1 = 1. No joint links an object to itself, which would be refused.
    for (int j = 1; j <= 16; ++j)
        text += "env_obj_joint " + std::to_string(j) + " " + std::to_string(j) + " " + std::to_string(j % 16 + 1) +
                "\n   axis 0 0 1\n   pos 0 3 0.5\n";
    // These lines set the same value of the same body again and again, so a longer file must not
    // use up more entries.
    for (int k = 0; k < 10000; ++k) text += "body head\n   density 0.25\n";
    text += "env_obj 17\nenv_obj_joint 17 1 2\n";
    write_mod("crowded.zkm", text);
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_mod("crowded.zkm"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Environment object out of range (17)"), std::string::npos);
    get_world()->num_players = 2;
    ASSERT_EQ(build_world(*bind_mod_players()), 0);
    for (int i = 0; i < 16; ++i) EXPECT_NE(get_env_object(i), nullptr) << i;
    for (int j = 0; j < 16; ++j) EXPECT_NE(get_env_joint(j), nullptr) << j;
    EXPECT_LE(get_geom_info_count(), MAX_GEOM_INFOS);
}

TEST_F(ModFolder, SizesAShapeLacksAreRefusedWithTheirLine) {
    // A box needs three sizes and a capsule two: one size on a box, or a box made of a capsule's two,
    // is refused once the file is read, naming the line; the part keeps its built-in shape and sizes.
    write_mod("flat.zkm", "body chest\n   sides 0.4\nbody r_thigh\n   shape box\nenv_obj 1\n   sides 0.3\n"
                          "body r_hand\n   alt_sides 0.3 0.1\nbody head\n   sides 0.25 0 0\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_mod("flat.zkm"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("flat.zkm line 2 refused: body chest needs 3 sizes for its shape"), std::string::npos) << err;
    EXPECT_NE(err.find("flat.zkm line 4 refused: body r_thigh needs 3 sizes for its shape"), std::string::npos) << err;
    EXPECT_NE(err.find("flat.zkm line 6 refused: env_obj 1 needs 3 sizes for its shape"), std::string::npos) << err;
    EXPECT_NE(err.find("flat.zkm line 8 refused: alt_sides of r_hand needs 3 sizes"), std::string::npos) << err;
    EXPECT_EQ(err.find("line 10"), std::string::npos) << "a sphere needs one size: " << err;
    const BodyDef* set0 = get_mod_body_set(0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(set0[BODY_CHEST].sides[k], BUILTIN_BODIES[BODY_CHEST].sides[k]);
        EXPECT_FLOAT_EQ(set0[BODY_R_HAND].alt_sides[k], BUILTIN_BODIES[BODY_R_HAND].alt_sides[k]);
        EXPECT_DOUBLE_EQ(get_mod_world_def()->env_objects[0].sides[k], 0.5);
    }
    EXPECT_EQ(set0[BODY_R_THIGH].shape, SHAPE_CAPSULE);
    EXPECT_FLOAT_EQ(set0[BODY_HEAD].sides[0], 0.25f);
    // Captured again from here to show that the repair happened while reading: the build itself
    // has nothing to report.
    testing::internal::CaptureStderr();
    get_world()->num_players = 2;
    ASSERT_EQ(build_world(*bind_mod_players()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing is left to patch when the world is built";

    // A definition made some other way still falls back to the built-in rows when it is built.
    BodyDef flat[NUM_BODIES + 1];
    // A copy of the built-in rows gets a zero chest size directly, which passes by the reader's
    // checks. Every slot points at this local array, so it has to stay alive until the build has
    // run.
    memcpy(flat, BUILTIN_BODIES, sizeof flat);
    flat[BODY_CHEST].sides[1] = 0;
    WorldDef def = *bind_mod_players();
    for (auto& slot : def.body_defs) slot = flat;
    testing::internal::CaptureStderr();
    // The build reports the bad size but still returns 0, and the positive mass shows that the
    // player was made.
    ASSERT_EQ(build_world(def), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("create_player bad size"), std::string::npos);
    EXPECT_GT(get_player(0)->total_mass, 0.0);
}

TEST_F(ModFolder, ANewMatchLoadsAModAndFallsBackWhenItIsMissing) {
    write_mod("objects.zkm",
              "env_obj 1\n   shape box\n   pos 1 2 2\n   sides 0.3 0.3 0.3\n   mass 0.5\n"
              "gamerule\n   matchframes 300\n");
    start_test_match();
    // The mod is set on a copy that is then stored as the local rules, the record new_match is
    // given below.
    MatchRules r = *get_local_rules();
    ASSERT_EQ(set_rule_option("mod", "objects.zkm", &r), 0);
    ASSERT_STREQ(r.mod, "objects.zkm");
    *get_local_rules() = r;
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_STREQ(get_loaded_mod(), "objects.zkm");
    // The default is 500 frames, so 300 can only come from the gamerule block in the file.
    EXPECT_EQ(get_match_rules()->matchframes, 300) << "the mod's rules run the match";
    EnvObject* box = get_env_object(0);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->body, nullptr);
    double start_z = dBodyGetPosition(box->body)[2];
    EXPECT_NEAR(start_z, 2.0, 1e-9);
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    run_test_turn();
    run_test_turn();
    EXPECT_LT(dBodyGetPosition(box->body)[2], start_z - 0.05) << "the movable box falls";
    // The count of world builds tells a reuse from a rebuild. With unchanged rules the world is
    // kept and the box is moved back to its start height of 2.
    int builds = get_world_build_count();
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_EQ(get_world_build_count(), builds) << "same rules, same world";
    EXPECT_NEAR(dBodyGetPosition(get_env_object(0)->body)[2], 2.0, 1e-9) << "back in place at the next match";

    // A mod that cannot be read: the message, the classic world and the defaults.
    MatchRules gone = *get_local_rules();
    // Written straight into the record, because set_rule_option would replace a mod it cannot find
    // with "classic" and new_match would then have nothing to fail on.
    strcpy(gone.mod, "vanished.zkm");
    gone.matchframes = 999;
    *get_local_rules() = gone;
    // Earlier messages are dropped so that exactly one is expected from this start.
    host_log().messages.clear();
    new_match(0, 0, get_local_rules(), 0);
    ASSERT_EQ(host_log().messages.size(), 1u);
    EXPECT_EQ(host_log().messages[0], "Unable to load mod vanished.zkm");
    EXPECT_EQ(get_env_object(0), nullptr);
    EXPECT_STREQ(get_local_rules()->mod, "classic");
    // The failed load leaves a rebuild pending, although the local rules already say "classic".
    // The 999 frames are gone too: the match runs on the default 500.
    EXPECT_EQ(get_rebuild_pending(), 1);
    EXPECT_EQ(get_match_rules()->matchframes, 500);
}

// The whole name has to match, so "classic2.zkm" is an ordinary mod even though it begins with a
// classic name.
TEST(NewMatch, ClassicNamesIgnoreLetterCase) {
    for (const char* name : {"", "0", "classic", "Classic.ZKM", "DEFAULT", "default.zkm"})
        EXPECT_TRUE(is_classic_mod_name(name)) << name;
    EXPECT_FALSE(is_classic_mod_name("classic2.zkm"));
}

// A local start with the same rules reuses the world, which gives the baseline. The server start
// with those same rules must then raise the count by one.
TEST(NewMatch, AServerMatchAlwaysRebuilds) {
    start_test_match();
    int builds = get_world_build_count();
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_EQ(get_world_build_count(), builds);
    new_match(1, 0, get_local_rules(), 1);
    EXPECT_EQ(get_world_build_count(), builds + 1);
    // The server start leaves its game type in the shared client state, so it is put back for
    // later tests.
    get_client_state()->game_type = 0;
}

// The program options the match starts by: "benchmark" stamps the start time, and a server start takes
// "beginner" off an own client with 19 games or more.
TEST(NewMatch, ReadsTheRealBenchmarkAndBeginnerOptions) {
    start_test_match();
    WorldState* w = get_world();
    // Zero marks "not stamped". It is set again before reset_game, because otherwise the time from
    // new_match would pass for a new one.
    w->start_time = 0;
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_EQ(w->start_time, 0);
    option_table[OPT_BENCHMARK].value = 1;
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_GT(w->start_time, 0) << "a benchmark run stamps its start";
    w->start_time = 0;
    reset_game(0);
    EXPECT_GT(w->start_time, 0) << "and so does every reset";
    option_table[OPT_BENCHMARK].value = 0;

    ClientState* c = get_client_state();
    // The entries below get ids 7 and 8, so the first is the own client. Both begin with 18 games,
    // one short of the limit, and then just the own entry is raised to 19.
    c->my_client_id = 7;
    const char* names[2] = {"veteran", "other"};
    for (int i = 0; i < 2; ++i) {
        BoutEntry& e = get_bout_list()[i];
        std::snprintf(e.name, sizeof e.name, "%s", names[i]);
        e.id = 7 + i;
        e.raw.games = 18;
    }
    ASSERT_EQ(option_table[OPT_BEGINNER].value, 1);
    new_match(1, 0, get_local_rules(), 1);
    EXPECT_EQ(option_table[OPT_BEGINNER].value, 1) << "18 games: still a beginner";
    get_bout_list()[0].raw.games = 19;
    new_match(1, 0, get_local_rules(), 1);
    EXPECT_EQ(option_table[OPT_BEGINNER].value, 0) << "19 games: no beginner any more";
    // The bout list, client state and program options outlive the test. Left as they are, they
    // would keep the beginner option off for whatever runs next.
    clear_bout_list();
    c->my_client_id = 0;
    c->game_type = 0;
    reset_options_to_defaults();
}

class ShippedMods : public testing::TestWithParam<const char*> {};

// Loading must print nothing, so a message from the reader fails the test even when the result is
// 0. The mod then has to start a match and play up to five turns.
TEST_P(ShippedMods, LoadCleanlyAndPlay) {
    // This suite does not use the ModFolder fixture, so it sets the folder itself and takes it
    // back at the end. The folder must stay set through new_match, which loads the mod by name.
    set_mod_folder(ZK_SOURCE_DIR "/data/mod");
    testing::internal::CaptureStderr();
    int result = load_mod(GetParam());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(err, "") << GetParam();
    start_test_match();
    MatchRules r = *get_local_rules();
    ASSERT_EQ(set_rule_option("mod", GetParam(), &r), 0);
    *get_local_rules() = r;
    new_match(0, 0, get_local_rules(), 0);
    // A mod may end the match early, so the loop stops at game over.
    for (int t = 0; t < 5 && !get_world()->game_over; ++t) {
        set_every_joint(0, JS_HOLD);
        set_every_joint(1, JS_HOLD);
        run_test_turn();
    }
    // A simulation that blows up leaves nan or infinity in the positions, which this catches
    // without fixing where a body should be.
    for (int b = 0; b < NUM_BODIES; ++b)
        EXPECT_TRUE(std::isfinite(dBodyGetPosition(get_player(0)->body[b])[2]));
    set_mod_folder(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedMods,
                         testing::Values("classic.zkm", "sumo_ring.zkm", "swinging_bell.zkm", "steel_fists.zkm"),
                         [](const testing::TestParamInfo<const char*>& info) { return row_name(info.param, info.index); });

// A scale of 1 is not a plain copy of the built-in rows. The hands move 0.05 along x in opposite
// directions, the chest moves by -1 in y, and heights drop by different amounts: chest 0.05, head
// 0.13, neck 0.15. Sizes and joint radii stay the same.
TEST(ScaledBody, UnitScaleMovesOnlyTheHandsAndHeights) {
    BodyDef bodies[NUM_BODIES];
    JointDef joints[NUM_JOINTS];
    build_scaled_body_template(bodies, joints, 1, 1, 1);
    EXPECT_NEAR(bodies[BODY_R_HAND].pos[0], BUILTIN_BODIES[BODY_R_HAND].pos[0] + 0.05f, 1e-5);
    EXPECT_NEAR(bodies[BODY_L_HAND].pos[0], BUILTIN_BODIES[BODY_L_HAND].pos[0] - 0.05f, 1e-5);
    EXPECT_NEAR(bodies[BODY_CHEST].pos[0], BUILTIN_BODIES[BODY_CHEST].pos[0], 1e-6);
    EXPECT_NEAR(bodies[BODY_CHEST].pos[2], BUILTIN_BODIES[BODY_CHEST].pos[2] - 0.05f, 1e-5);
    EXPECT_NEAR(bodies[BODY_HEAD].pos[2], BUILTIN_BODIES[BODY_HEAD].pos[2] - 0.13f, 1e-5);
    EXPECT_NEAR(joints[JOINT_NECK].pos[2], BUILTIN_JOINTS[JOINT_NECK].pos[2] - 0.15f, 1e-5);
    EXPECT_NEAR(bodies[BODY_CHEST].pos[1], BUILTIN_BODIES[BODY_CHEST].pos[1] - 1, 1e-5);
    EXPECT_NEAR(bodies[BODY_R_THIGH].sides[1], BUILTIN_BODIES[BODY_R_THIGH].sides[1], 1e-5);
    EXPECT_NEAR(joints[JOINT_R_HIP].radius, BUILTIN_JOINTS[JOINT_R_HIP].radius, 1e-6);
}

TEST(ScaledBody, ArmsScaleAboutTheShoulderAndCapsulesKeepALength) {
    BodyDef bodies[NUM_BODIES];
    JointDef joints[NUM_JOINTS];
    build_scaled_body_template(bodies, joints, 1, 1, 2);
    // The shoulder is the fixed point of the arm scale, so with a factor of 2 the distance from
    // shoulder to wrist doubles. The wrist's own coordinate does not.
    float shoulder = BUILTIN_JOINTS[JOINT_R_SHOULDER].pos[0];
    EXPECT_NEAR(joints[JOINT_R_WRIST].pos[0] - shoulder, 2 * (BUILTIN_JOINTS[JOINT_R_WRIST].pos[0] - shoulder), 1e-5);
    // With these factors the thigh capsule has its length held at 0.01, which is also the smallest
    // body size the mod reader accepts.
    build_scaled_body_template(bodies, joints, 3, 1, 0.1f);
    EXPECT_FLOAT_EQ(bodies[BODY_R_THIGH].sides[1], 0.01f);
}

}  // namespace

// A FIFO in the mod folder or named as a replay is refused at once (a read would wait for a writer forever).
TEST_F(ModFolder, AFifoAsAModOrAReplayIsRefusedWithoutWaiting) {
    const std::string mod = mod_dir() + "/pipe.zkm";
    const std::string replay = mod_dir() + "/pipe.rpl";
    // mkfifo fails when the name exists, so leftovers are removed first. It does not matter if
    // there are none.
    unlink(mod.c_str());
    unlink(replay.c_str());
    ASSERT_EQ(mkfifo(mod.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(replay.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_mod("pipe.zkm"), 1);
    EXPECT_EQ(read_replay_file(replay.c_str()), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Unable to open mod data/mod/pipe.zkm"), std::string::npos) << said;
    // The reason is part of the replay message, which shows that the file type was looked at. The
    // mod reader reports the pipe with the same words it uses for a missing file.
    EXPECT_NE(said.find("Unable to open " + replay + ": not a regular file"), std::string::npos) << said;
    unlink(mod.c_str());
    unlink(replay.c_str());
}
