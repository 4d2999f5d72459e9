/*
 * Fixes the exact text of an exported scene and the rules that choose its colours. The text tests
 * all write the fixture's small scene into a string and split it into lines: one compares whole
 * lines, one checks the argument counts, and one widens a number to see that nothing is cut off.
 * The colour test needs no scene; it feeds tables of looks and joint states straight to the colour
 * functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particles/palette.h"
#include "render/povray_colours.h"
#include "render/povray_scene.h"
#include "povray_fixture.h"

namespace {

TEST(PovScene, EveryObjectIsOneMacroCallWithItsNumbersInOrder)
{
    std::string text;
    pov_scene_text(*small_pov_scene(), text);
    const std::vector<std::string> lines = text_lines(text);
    // Camera, blob opening, 256 drops, blob end, one joint, three bodies, three objects and one
    // impact make 267 lines, so the last index is 266. Fatal, because fixed indices follow.
    ASSERT_EQ(lines.size(), 1u + 1 + 256 + 1 + 1 + 3 + 3 + 1);
    // The comparison covers the spacing too, such as the two spaces between position and
    // direction.
    EXPECT_EQ(lines[0], "Camera(1.000000, 2.000000, 3.000000,  0.000000, 0.000000, 1.000000)");
    EXPECT_EQ(lines[1], "blob {");
    // The first drop is the one the fixture fills. Its last three numbers have two decimals where
    // the others have six.
    EXPECT_EQ(lines[2], "Blood (0.100000, 0.200000, 0.300000, 0.020000, 1.000000, 0.000000, 0.000000, 0.000000, "
                        "0.000000, 0.500000, 0.50, 0.00, 0.00)");
    EXPECT_EQ(lines[257], "Blood (0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, "
                          "0.000000, 0.000000, 0.00, 0.00, 0.00)")
        << "a parked drop is written too";
    EXPECT_EQ(lines[258], "}");
    EXPECT_EQ(lines[259], "Joint (0.000000, 0.000000, 1.000000, 0.100000, 0.000000, 0.000000, -1.000000, 0.000000, "
                          "0.000000, 0.000000, 1.0, 1.0, 1.0)// NECK");
    // The order is colour, sides, rotation, position, velocity and angular velocity. The 0.5 in
    // the second place of the rotation shows that it is written row by row.
    EXPECT_EQ(lines[260], "Body (1.000000, 0.500000, 0.000000,  0.200000, 0.300000, 0.400000,    1.000000, 0.500000, "
                          "0.000000,   0.000000, 1.000000, 0.000000,   0.000000, 0.000000, 1.000000,   0.000000,  "
                          "0.000000,  1.500000, 0.000000, 0.000000, -1.000000, 0.000000, 1.000000, 0.000000) "
                          "//BREAST sides, pos, rot, vel, angvel");
    // A capsule writes only its first two sizes, 0.1 and 0.5; the third has no place in the call.
    EXPECT_EQ(lines[261], "BodyCapsule (1.000000, 1.000000, 1.000000,  0.100000, 0.500000,  1.000000, 0.000000, "
                          "0.000000,  0.000000, 1.000000, 0.000000,  0.000000, 0.000000, 1.000000,  1.000000, "
                          "0.000000, 1.000000,  0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000) "
                          "//R_BICEPS sides, pos, rot, vel, angvel");
    // A sphere writes one size, and its colour has spaces before two of the commas, which the
    // parser has to accept.
    EXPECT_EQ(lines[262], "BodySphere (1.000000 , 1.000000 , 1.000000, 0.200000,  1.000000, 0.000000, 0.000000,  "
                          "0.000000, 1.000000, 0.000000,  0.000000, 0.000000, 1.000000,  0.000000, 0.000000, "
                          "2.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000) //HEAD sides, pos, "
                          "rot, vel, angvel");
    // An opaque object is written with 0 as its fourth number (1 - alpha).
    EXPECT_EQ(lines[263], "EnvBox (0.100000, 0.200000, 0.300000, 0.000000,  1.000000, 2.000000, 3.000000,    "
                          "1.000000, 0.000000, 0.000000,   0.000000, 1.000000, 0.000000,   0.000000, 0.000000, "
                          "1.000000,   4.000000,  5.000000,  6.000000) //env 3 sides, pos, rot");
    // The fixture's alpha of 0.25 is written as 1 - 0.25 = 0.75.
    EXPECT_EQ(lines[264], "EnvCapsule (1.000000, 1.000000, 1.000000, 0.750000,  0.500000, 2.000000,  1.000000, "
                          "0.000000, 0.000000,  0.000000, 1.000000, 0.000000,  0.000000, 0.000000, 1.000000,  "
                          "0.000000, 0.000000, 0.000000) //env 7 sides, pos, rot");
    EXPECT_EQ(lines[265], "EnvSphere (1.000000, 1.000000, 1.000000, 0.500000,  0.500000,  1.000000, 0.000000, "
                          "0.000000,  0.000000, 1.000000, 0.000000,  0.000000, 0.000000, 1.000000,  0.000000, "
                          "0.000000, 0.000000) //env 15 sides, pos, rot");
    // Position 1 and 2, time 50 and the blue come from the fixture. The height 0.01, the radius 10
    // and the last number are supplied by the writer.
    EXPECT_EQ(lines[266], "Impact (1.000000, 2.000000, 0.010000, 10.000000, 50.000000, 0.000000, 0.000000, "
                          "1.000000, 0.125000) // DQ impact, pos3, radius, time, r, g, b, a");
}

TEST(PovScene, EveryLineIsACallWithTheArgumentsItsMacroTakes)
{
    std::string text;
    pov_scene_text(*small_pov_scene(), text);
    int calls = 0;
    for (const std::string& line : text_lines(text)) {
        // The brackets are the only lines that are not calls, so the 267 lines leave 265 to count.
        if (line == "blob {" || line == "}")
            continue;
        PovCall call;
        ASSERT_TRUE(parse_pov_call(line, call)) << line;
        EXPECT_EQ(int(call.numbers.size()), pov_macro_arity(call.macro)) << line;
        ++calls;
    }
    EXPECT_EQ(calls, 1 + 256 + 1 + 3 + 3 + 1);
}

TEST(PovScene, ANumberAsWideAsADoubleNeverCutsALineShort)
{
    auto s = small_pov_scene();
    // Printed with six decimals, 1e300 has 301 digits before the point and takes 308 characters by
    // itself, more than the whole line normally needs for several numbers.
    s->fighters[0].bodies[0].position[0] = 1e300;
    std::string text;
    pov_scene_text(*s, text);
    const std::vector<std::string> lines = text_lines(text);
    EXPECT_GT(lines[260].size(), 300u);
    // The comment comes last on the line, so finding it shows that everything before it was
    // written too.
    EXPECT_NE(lines[260].find("//BREAST sides, pos, rot, vel, angvel"), std::string::npos);
}

TEST(PovColours, BodyAndJointColoursFollowTheCustomisation)
{
    float team[3], red[3], blue[3];
    // Colour 3 is the team colour that every row below passes in its looks.
    colour_rgb(3, team);
    colour_rgb(COLOUR_RED, red);
    colour_rgb(COLOUR_BLUE, blue);
    struct Row {
        const char* what;
        int part;
        // As the rows use them: the part's own colour, the breast's colour, primary and secondary
        // gradient, team colour, strength of the damage mark, and the colour drawn at that moment.
        // A 0 in a colour place means unset.
        PovPartLooks looks;
        float want[3];
    };
    // Each row sets only what its rule needs, often with a colour that must lose: the breast has a
    // blue body colour but no gradient, so the team colour wins. The damage row mixes 0.75 of the
    // drawn green with 0.25 of red, giving 0.25, 0.75, 0. At 0.001 the drawn green is ignored and
    // the head stays white.
    const Row rows[] = {
        {"a limb without gradient is white", BODY_R_BICEPS, {0, 0, 0, 0, 3, 0, {}}, {1, 1, 1}},
        {"a torso part without gradient takes the team colour", BODY_BREAST, {COLOUR_BLUE, 0, 0, 0, 3, 0, {}},
         {team[0], team[1], team[2]}},
        {"the chest takes the breast's colour", BODY_CHEST, {0, COLOUR_BLUE, 0, 0, 3, 0, {}},
         {blue[0], blue[1], blue[2]}},
        {"a torso part with a gradient takes its body colour", BODY_L_PECS, {COLOUR_BLUE, 0, COLOUR_RED, 0, 3, 0, {}},
         {blue[0], blue[1], blue[2]}},
        {"a limb's gradient is 0.6 primary and 0.4 secondary", BODY_L_LEG, {0, 0, COLOUR_RED, COLOUR_BLUE, 3, 0, {}},
         {0.6f * red[0] + 0.4f * blue[0], 0.6f * red[1] + 0.4f * blue[1], 0.6f * red[2] + 0.4f * blue[2]}},
        {"a damage mark blends the drawn colour towards red", BODY_HEAD, {0, 0, 0, 0, 3, 0.25f, {0, 1, 0}},
         {0.25f, 0.75f, 0.0f}},
        {"a mark of 0.001 is no damage", BODY_HEAD, {0, 0, 0, 0, 3, 0.001f, {0, 1, 0}}, {1, 1, 1}},
    };
    for (const Row& r : rows) {
        float out[3];
        pov_body_colour(r.part, r.looks, out);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], r.want[k], 1e-6f) << r.what;
    }
    struct Joint {
        int replay_mode, state, replay, force, relax, id;
    };
    // Replay, force and relax have the ids 9, 10 and 11, so the result shows which one was picked.
    // Replay mode 1 wins even over a held joint, while mode 2 falls through to the state, where 1
    // is not held and gives 11. A chosen colour of 0 turns into 1.
    const Joint joints[] = {
        {0, 3, 9, 10, 11, 10},  // held: its force colour
        {0, 4, 9, 10, 11, 11},  // anything else: its relax colour
        {1, 3, 9, 10, 11, 9},   // one replay watched: its replay colour
        {2, 1, 9, 10, 11, 11},  // the slideshow is no single replay
        {0, 4, 9, 10, 0, 1},    // unset: white
    };
    for (const Joint& j : joints)
        EXPECT_EQ(pov_joint_colour_id(j.replay_mode, j.state, j.replay, j.force, j.relax), j.id)
            << j.replay_mode << " " << j.state;
}

}  // namespace
