/*
 * Exports a match as POV-Ray text into a fresh folder and reads the file back line by line. The
 * fixture's parser turns each scene line into a macro name, its numbers and its comment, and these
 * are counted and compared with the live physics state. Refusals are checked by their return
 * value, by the text on stderr or in the callback, and by what is left on disk. The animation test
 * drives open, frame and close in that order and checks the switch that wraps the frames.
 */
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "match/world/body_defs.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "render/povray_export.h"
#include "povray_fixture.h"
#include "scene_match_fixture.h"
#include "scene_physics_env.h"

namespace fs = std::filesystem;

namespace {

// What the callback of povshot was last told. Type -1 means that no answer has come yet.
struct Answer {
    std::string text;
    int type = -1;
};
Answer last_answer;
// A plain function can't carry state, so the answer goes into the global above. Each call
// overwrites the one before, so a test has to check it before its next povshot.
void remember(const char* text, int type) { last_answer = {text, type}; }

// Files in a folder other than the ones named: a temporary file left behind shows here.
std::vector<std::string> names_in(const std::string& folder)
{
    // The order of directory entries is unspecified, so callers compare with lists of a single
    // name, which also fail when an extra file is present.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(PovExport, ADefaultMatchParsesAndNamesBothFightersBodies)
{
    ASSERT_TRUE(scene_physics_started());
    ASSERT_EQ(start_scene_match(), 0);
    // The export paths are relative, so the working folder has to change before anything is
    // written.
    WorkInFreshFolder here("pov_default_match");
    ASSERT_EQ(pov_write_file("raytrace/match.pov"), 0) << "the missing raytrace folder is made";
    EXPECT_EQ(names_in("raytrace"), std::vector<std::string>{"match.pov"});
    const std::vector<std::string> lines = text_lines(read_text_file("raytrace/match.pov"));
    // The fixed part alone is 342 lines: include, camera, two blob brackets, 256 drops, 40 joints
    // and 42 bodies. Stopping here also keeps the indexing below in range.
    ASSERT_GT(lines.size(), 300u);
    EXPECT_EQ(lines[0], "#include \"glossy.inc\"");
    std::map<std::string, int> calls, names;
    std::map<std::string, std::vector<PovCall>> bodies_by_name;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        // The blob's brackets have no argument list and would fail the parser, so they are counted
        // under their own text.
        if (lines[n] == "blob {" || lines[n] == "}") {
            ++calls[lines[n]];
            continue;
        }
        PovCall call;
        ASSERT_TRUE(parse_pov_call(lines[n], call)) << "line " << n << ": " << lines[n];
        // An unknown macro has arity -1, which no count of numbers equals, so a new macro that the
        // table lacks fails here too.
        ASSERT_EQ(int(call.numbers.size()), pov_macro_arity(call.macro)) << lines[n];
        ++calls[call.macro];
        if (call.macro == "Joint") {
            // A joint's comment reads "// NECK", so the parsed text begins with a space that has
            // to be dropped. A body's reads "//HEAD sides, ..." without that space, and its name
            // ends at the first one.
            ++names[call.comment.substr(1)];
        } else if (call.macro.rfind("Body", 0) == 0) {
            const std::string name = call.comment.substr(0, call.comment.find(' '));
            ++names[name];
            bodies_by_name[name].push_back(call);
        }
    }
    EXPECT_EQ(calls["Camera"], 1);
    EXPECT_EQ(calls["blob {"], 1);
    // The number of drops is fixed: parked ones are written as well.
    EXPECT_EQ(calls["Blood"], 256);
    EXPECT_EQ(calls["Joint"], 40);
    EXPECT_EQ(calls["Body"] + calls["BodyCapsule"] + calls["BodySphere"], 42);
    // Totals alone would not notice one part written twice and another left out, so each name must
    // appear exactly twice, once per fighter.
    for (int b = 0; b < NUM_BODIES; ++b)
        EXPECT_EQ(names[bodypart_name(b)], 2) << bodypart_name(b);
    for (int j = 0; j < NUM_JOINTS; ++j)
        EXPECT_EQ(names[joint_name(j)], 2) << joint_name(j);

    // The numbers are the physics state of the moment: player 1's head where its geom is.
    const PlayerRecord* uke = get_player(1);
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(uke, nullptr);
    const dReal* head = dGeomGetPosition(uke->body_geom[BODY_HEAD]);
    // Calls are stored in file order with player 0 first, so index 1 is player 1's head.
    const PovCall& second_head = bodies_by_name["HEAD"][1];
    // The position follows colour, size and rotation. A sphere has one size, so it starts at 3 + 1
    // + 9 = 13; a box has three, so at 3 + 3 + 9 = 15.
    const int pos = second_head.macro == "BodySphere" ? 13 : 15;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(second_head.numbers[pos + k], head[k], 1e-6);
    // No gradients: team colour on the breast, white limbs.
    float team[3];
    // Both fighters must keep default looks for this part, since a gradient would replace the team
    // colour and the white.
    colour_rgb(get_player(0)->team_colour, team);
    const PovCall& breast = bodies_by_name["BREAST"][0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(breast.numbers[k], team[k], 1e-6);
        EXPECT_EQ(bodies_by_name["L_THIGH"][0].numbers[k], 1.0);
    }
}

TEST(PovExport, FolderProblemsAndUnsafeNamesAreReportedAndWriteNothing)
{
    WorkInFreshFolder here("pov_folder_problems");
    { std::ofstream blocker("raytrace"); }  // a file where the folder should be
    // A capture has to be fetched before the next one begins, hence the strict pairs in this test.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pov_write_file("raytrace/shot.pov"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to open raytrace/shot.pov: Not a directory\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(povshot("shot.pov", remember), 1);
    // Fetched only to end the capture; here the callback's text is what counts.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(last_answer.text, "unable to create file raytrace/shot.pov");
    EXPECT_EQ(last_answer.type, 4);
    // Clears the way for the folder, so that the check after the refused names can tell whether
    // one of them created it.
    fs::remove("raytrace");

    // One name for each refusal: a parent folder, a subfolder, a leading dot, nothing at all and a
    // backslash.
    const char* unsafe[] = {"../escape.pov", "sub/shot.pov", ".hidden.pov", "", "a\\b.pov"};
    for (const char* name : unsafe) {
        EXPECT_EQ(povshot(name, remember), 1) << name;
        EXPECT_EQ(last_answer.text, std::string("unable to create file raytrace/") + name);
    }
    EXPECT_FALSE(fs::exists("escape.pov"));
    EXPECT_FALSE(fs::exists("raytrace")) << "a refused name makes no folder";

    // The name that failed while the file blocked the folder now works, so the failure left
    // nothing behind that stops a later try.
    EXPECT_EQ(povshot("shot.pov", remember), 0);
    EXPECT_EQ(last_answer.text, "saved file to raytrace/shot.pov");
    EXPECT_EQ(names_in("raytrace"), std::vector<std::string>{"shot.pov"}) << "no temporary file is left";
    // rfind with position 0 tests a prefix: the camera must come directly after the include.
    EXPECT_EQ(read_text_file("raytrace/shot.pov").rfind("#include \"glossy.inc\"\nCamera(", 0), 0u);
}

TEST(PovExport, ThreeCapturedFramesGiveCasesOneToThree)
{
    WorkInFreshFolder here("pov_animation");
    ASSERT_EQ(pov_anim_open("raytrace/animation.pov"), 0);
    EXPECT_TRUE(pov_anim_is_open());
    for (int frame = 1; frame <= 3; ++frame)
        pov_anim_frame(frame);
    // Closing writes the final "#end", so the file can only be read as a whole after this.
    pov_anim_close();
    EXPECT_FALSE(pov_anim_is_open());
    EXPECT_EQ(names_in("raytrace"), std::vector<std::string>{"animation.pov"});
    const std::vector<std::string> lines = text_lines(read_text_file("raytrace/animation.pov"));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "#include \"glossy.inc\"");
    EXPECT_EQ(lines[1], "#switch (frame_number)");
    EXPECT_EQ(lines.back(), "#end");
    std::vector<std::string> cases;
    int cameras = 0, breaks = 0;
    // With "#end" as the last line, neither a case nor a break is last, so n + 1 stays in range.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].rfind("#case", 0) == 0) {
            cases.push_back(lines[n]);
            EXPECT_EQ(lines[n + 1].rfind("Camera(", 0), 0u) << "each case holds one scene";
        }
        cameras += lines[n].rfind("Camera(", 0) == 0;
        if (lines[n] == "#break") {
            ++breaks;
            EXPECT_EQ(lines[n + 1], "");
        }
    }
    // Comparing the whole list checks the order of the cases and their start at 1 as well as their
    // number.
    EXPECT_EQ(cases, (std::vector<std::string>{"#case (1)", "#case (2)", "#case (3)"}));
    EXPECT_EQ(cameras, 3);
    EXPECT_EQ(breaks, 3);

    { std::ofstream blocker("blocked"); }
    testing::internal::CaptureStderr();
    EXPECT_EQ(pov_anim_open("blocked/animation.pov"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to open blocked/animation.pov: Not a directory\n");
    EXPECT_FALSE(pov_anim_is_open()) << "no capture starts";
    pov_anim_frame(4);  // nothing open: nothing happens
}

}  // namespace
