/*
 * Tests the table of world look parameters: its start values, setting and reading them by id, and
 * the text format that exports and imports them. The state is global and some parameters also feed
 * the colour palette, so the fixture resets everything before and after each test. Most tests
 * change the look through a setter or a small file, then read it back through the getter, the
 * palette or a fresh export. The last test walks the look files shipped with the project and
 * checks their names against the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "particles/palette.h"
#include "render/draw_colour.h"
#include "render/world_look.h"

namespace {

std::string out_path(const char* name)
{
    std::filesystem::create_directories(ZK_TEST_OUTPUT_DIR);
    return std::string(ZK_TEST_OUTPUT_DIR) + "/" + name;
}

std::string read_file(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so a missing export fails in the text
    // comparison and not here.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is on disk before an
    // import reads it. Opening also empties the file, which keeps one case's lines out of the
    // next.
    std::ofstream(path) << text;
}

class WorldLookTest : public testing::Test {
protected:
    // Resetting on both sides means that a test neither inherits a changed look nor leaves one to
    // tests outside this fixture.
    void SetUp() override { init_world_look(); }
    void TearDown() override { init_world_look(); }
};

TEST_F(WorldLookTest, ExportRightAfterStartHoldsTheStartValues)
{
    const std::string path = out_path("look_start.txt");
    ASSERT_EQ(export_world_params(path.c_str()), 0);
    const std::string text = read_file(path);
    int lines = 0;
    // Adds 1 for each newline, because the comparison binds tighter than the assignment. One line
    // per parameter is the rule being checked.
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, WORLD_PARAM_COUNT);
    for (const char* line : {"background_color 1.00 1.00 1.00\n", "fog_distance 46.00\n", "sharp_shadow 0\n",
                             "sun_light_dir 0.00 0.97 0.25\n", "sky_on 1\n", "msg_whisper 0.10 0.10 0.50\n",
                             "msg_urlsel 1.00 0.00 1.00\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // A search from the back limited to position 0 is a starts-with test: the export must begin
    // with the first parameter.
    EXPECT_EQ(text.rfind("background_color", 0), 0u);
}

TEST_F(WorldLookTest, StartWritesTheInterfaceColoursIntoThePalette)
{
    // Start values reach the palette as well as the table: the blue of 0.5 is the same one that
    // the export prints for msg_whisper.
    float c[3];
    colour_rgb(COLOUR_MSG_WHISPER, c);
    EXPECT_FLOAT_EQ(c[2], 0.5f);
    colour_rgb(COLOUR_MSG_PLAYER, c);
    EXPECT_FLOAT_EQ(c[0], 0.4f);
}

TEST_F(WorldLookTest, ExportedLookReadsBackToTheSameLook)
{
    // The colours are exact in two decimals, the precision of the export. The direction 3, 0, 4
    // has length 5, and its unit form 0.6, 0, 0.8 is exact too, so rounding cannot blur the
    // comparison.
    set_background(LOOK_FLOOR_COLOR, 0.25f, 0.5f, 0.75f);
    set_background(LOOK_SKY_ON, 0, 0, 0);
    set_background(LOOK_FOG_DISTANCE, 12.5f, 0, 0);
    set_background(LOOK_SUN_LIGHT_DIR, 3, 0, 4);
    set_background(26, 1, 0, 0);
    const std::string first = out_path("look_a.txt"), second = out_path("look_b.txt");
    ASSERT_EQ(export_world_params(first.c_str()), 0);
    float saved[WORLD_PARAM_COUNT][4];
    for (int id = 0; id < WORLD_PARAM_COUNT; ++id) get_shader(id, saved[id]);

    // Without this reset the changed values would still be in place, and an import that did
    // nothing would pass.
    init_world_look();
    ASSERT_EQ(import_world_params(first.c_str()), 0);
    for (int id = 0; id < WORLD_PARAM_COUNT; ++id) {
        float now[4];
        ASSERT_EQ(get_shader(id, now), 0);
        // Two decimals lose at most 0.005 per number; the rest of the tolerance is room for float
        // error.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(now[k], saved[id][k], 0.006f) << world_shader_params[id].name;
    }
    ASSERT_EQ(export_world_params(second.c_str()), 0);
    // Once rounded to text, a look must be stable: a further import and export may not change a
    // byte.
    EXPECT_EQ(read_file(first), read_file(second));
}

// Lines of a look file and what they must leave behind.
struct LineCase {
    const char* text;
    // The parameter to read back, which for a refused line is the one the line might have damaged.
    int id;
    float want[3];
};
// Rows with a refused or commented line expect the start value, such as 46 for the fog. Directions
// are scaled to length 1, so 0 0 5 becomes 0 0 1, while a zero direction stays zero and must not
// turn into a division by zero. Of two lines for one parameter the later wins.
const LineCase kLines[] = {
    {"sky_on 0\n", LOOK_SKY_ON, {0, 0, 0}},
    {"Sky_on 0\n", LOOK_SKY_ON, {1, 0, 0}},  // names are case-sensitive
    {"ambient_light_dir 0 0 5\n", LOOK_AMBIENT_LIGHT_DIR, {0, 0, 1}},
    {"ambient_light_dir 0 0 0\n", LOOK_AMBIENT_LIGHT_DIR, {0, 0, 0}},
    {"polar_light_dir 2 0 0\n", LOOK_POLAR_LIGHT_DIR, {1, 0, 0}},
    {"fog_distance 10\nfog_distance 20\n", LOOK_FOG_DISTANCE, {20, 0, 0}},
    {"# fog_distance 10\n", LOOK_FOG_DISTANCE, {46, 0, 0}},
    {"msg_server 1 0 0\n", 26, {1, 0, 0}},
    {"floor_color 0.5\n", LOOK_FLOOR_COLOR, {0.5f, 0, 0}},  // missing numbers are 0
    {"background_color_that_is_far_too_long_for_any_name 0 0 0\n", LOOK_BACKGROUND_COLOR, {1, 1, 1}},
    {"\n\n", LOOK_SKY_ON, {1, 0, 0}},
};

TEST_F(WorldLookTest, ImportAppliesLinesInOrder)
{
    const std::string path = out_path("look_line.txt");
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.text);
        // Each row assumes the start values, so the previous row's changes have to go first.
        init_world_look();
        write_file(path, c.text);
        // Success means that the file could be read; lines with unknown names are passed over and
        // do not change the result.
        ASSERT_EQ(import_world_params(path.c_str()), 0);
        float v[4];
        get_shader(c.id, v);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.want[k], 1e-5f);
    }
    // This relies on the last row being the blank file. An earlier row set this red to 1, so 0.5
    // also proves that the reset reaches the palette.
    float c[3];
    colour_rgb(COLOUR_MSG_SERVER, c);  // the last import left msg_server as it was
    EXPECT_FLOAT_EQ(c[0], 0.5f);
}

TEST_F(WorldLookTest, MessageServerLineTurnsPaletteColourRed)
{
    apply_look_line("msg_server 1 0 0");
    float c[3];
    // Uses the bare slot number, which ties the msg_server line to palette entry 87 even if the
    // named constant should move.
    colour_rgb(87, c);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 0.0f);
}

TEST_F(WorldLookTest, UnknownIdsAndMissingFilesAreReported)
{
    float v[4];
    testing::internal::CaptureStderr();
    // Ids run from 0 to WORLD_PARAM_COUNT - 1, so 34 and -1 probe both sides of the range. These
    // functions return 1 on failure and 0 on success.
    EXPECT_EQ(get_shader(34, v), 1);
    EXPECT_EQ(set_background(-1, 0, 0, 0), 1);
    EXPECT_EQ(import_world_params("/nonexistent/look"), 1);
    EXPECT_EQ(export_world_params("/nonexistent/dir/look"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("get_shader : no such id 34\n"), std::string::npos);
    EXPECT_NE(err.find("set_background : no such id -1\n"), std::string::npos);
    EXPECT_NE(err.find("Unable to open /nonexistent/look"), std::string::npos);
    EXPECT_NE(err.find("Unable to open /nonexistent/dir/look "), std::string::npos);
}

TEST_F(WorldLookTest, SettingAParameterReappliesTheLook)
{
    // Off the shader path re-applying the look chooses the text colour set again (the game's, on the
    // match's screen); the shader path rebuilds its sky instead (sky_gl_test).
    text_colour_ids[0] = -1;
    EXPECT_EQ(set_background(LOOK_SKY_ON, 1, 0, 0), 0);  // does not re-apply
    EXPECT_EQ(text_colour_ids[0], -1);
    EXPECT_EQ(set_world_shader_param(LOOK_SKY_ON, 0, 0, 0), 0);
    // The -1 was a marker that no real set holds; seeing 77 in its place shows that the whole look
    // was applied again, not just one value stored.
    EXPECT_EQ(text_colour_ids[0], 77);
}

}  // namespace

namespace {

// The looks the project ships: every line names a parameter, and importing one changes the look.
TEST_F(WorldLookTest, ShippedLooksNameOnlyKnownParameters)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZK_SOURCE_DIR) + "/data/shader")) {
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // A line without a space yields the whole line, because the search result then reaches
            // to the end of the string.
            const std::string name = line.substr(0, line.find(' '));
            bool known = false;
            // The names are checked here because an import succeeds even when it skips an unknown
            // one, so a misspelt line would otherwise go unnoticed.
            for (const WorldShaderParam& row : world_shader_params) known = known || name == row.name;
            EXPECT_TRUE(known) << entry.path() << ": " << name;
        }
        init_world_look();
        EXPECT_EQ(import_world_params(entry.path().c_str()), 0);
    }
    // An empty folder would satisfy every check in the loop; this floor makes lost look files
    // visible.
    EXPECT_GE(files, 3);
}

}  // namespace
