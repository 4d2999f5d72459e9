// The graphics capability line: its head, the support checks' tokens and the outbox file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/shader/capability_line.h"
#include "render/shader/shader_support.h"

namespace {

// Pins the exact text, punctuation included. The digit after REF, FLD and SFT says on or off and
// does not copy the argument.
TEST(CapabilityLine, HeadTakesTheRendererAndOneDigitPerOption)
{
    EXPECT_EQ(capability_line_head("llvmpipe (LLVM 15.0.6, 256 bits)", 1, 1, 1),
              "STAT_GRF 0;ZK3.9-beta5,llvmpipe (LLVM 15.0.6, 256 bits),WIN32,REF1,FLD1,SFT1");
    // An argument of 2 still prints FLD1, since a nonzero value becomes the digit 1.
    EXPECT_EQ(capability_line_head("X", 0, 2, 0), "STAT_GRF 0;ZK3.9-beta5,X,WIN32,REF0,FLD1,SFT0");
    // A null renderer leaves its field empty between two commas, and -1 counts as on, giving SFT1.
    EXPECT_EQ(capability_line_head(nullptr, 0, 0, -1), "STAT_GRF 0;ZK3.9-beta5,,WIN32,REF0,FLD0,SFT1");
}

// The two literals join into one string, so the space that ends the first one keeps the last two
// names apart.
constexpr const char* kAll = "GL_ARB_multitexture GL_ARB_shader_objects GL_ARB_fragment_shader GL_ARB_vertex_shader "
                             "GL_EXT_framebuffer_object";

struct SupportCase {
    const char* name;
    bool gl_2_0;
    // nullptr stands for a driver that hands back no extension string; it must give the same
    // answer as a list without the shader names.
    const char* extensions;
    int raytracing;
    // The exact text appended to the line, in a fixed order: OpenGL 2.0, ray tracing, then the
    // three ARB names.
    const char* tokens;
    int result;
    // nullptr exactly in the rows whose result is 0, where there is nothing to report.
    const char* message;
};
// Tokens and verdict are separate matters. Missing ARB names add tokens yet pass when 2.0 is
// there, while missing framebuffer objects add no token and still give 1.
const SupportCase kSupport[] = {
    {"everything", true, kAll, 1, "", 0, nullptr},
    {"raytracing off", true, kAll, 0, ",NORAYTRACER", 0, nullptr},
    {"nothing at all", false, "GL_EXT_framebuffer_object", 1, ",NOOGL20,NOGLARB,NOGLARBFS,NOGLARBVS", 1,
     "No shader extension found. Abort"},
    {"no extension string", false, nullptr, 0, ",NOOGL20,NORAYTRACER,NOGLARB,NOGLARBFS,NOGLARBVS", 1,
     "No shader extension found. Abort"},
    // The ARB extensions without 2.0 would leave the 2.0 entry points the programs use unloaded.
    {"ARB extensions without 2.0", false, kAll, 1, ",NOOGL20", 1, "OpenGL 2.0 not supported. Abort.\n"},
    {"2.0 without the ARB names", true, "GL_EXT_framebuffer_object", 1, ",NOGLARB,NOGLARBFS,NOGLARBVS", 0, nullptr},
    {"no framebuffer objects", true, "GL_ARB_shader_objects GL_ARB_fragment_shader GL_ARB_vertex_shader", 1, "", 1,
     "GL_EXT_framebuffer_object not supported. Abort.\n"},
    {"one extension missing", true, "GL_ARB_shader_objects GL_ARB_vertex_shader GL_EXT_framebuffer_object", 1,
     ",NOGLARBFS", 0, nullptr},
};

TEST(CapabilityLine, SupportChecksAppendTheirTokensAndDecide)
{
    for (const SupportCase& c : kSupport) {
        SCOPED_TRACE(c.name);
        // Starting from text that is already there proves that the checks append to the line and
        // do not replace it.
        std::string line = "head";
        const ShaderSupport s = shader_support_from(c.gl_2_0, c.extensions, c.raytracing, line);
        EXPECT_EQ(line, std::string("head") + c.tokens);
        EXPECT_EQ(s.result, c.result);
        if (c.message == nullptr)
            EXPECT_EQ(s.message, nullptr);
        else
            EXPECT_STREQ(s.message, c.message);
    }
    // A driver with 2.0 and the three extensions, reflection, fluid and soft shadows on, raytracing off.
    std::string line = capability_line_head("R", 1, 1, 1);
    // The returned verdict is not needed here; the call is made for the token it adds to the line.
    shader_support_from(true, kAll, 0, line);
    line += kCapSuccess;
    EXPECT_EQ(line, "STAT_GRF 0;ZK3.9-beta5,R,WIN32,REF1,FLD1,SFT1,NORAYTRACER,SUCCESS\n");
}

// Reads the whole file in binary mode, so newlines are compared as stored. A file that cannot be
// opened gives an empty string.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CapabilityLine, StoredOncePerDistinctLine)
{
    const std::string dir = std::string(ZK_TEST_OUTPUT_DIR) + "/capability_line";
    // Lines left by an earlier run would count as already stored and upset the first comparison.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/stats.dat";
    const std::string first = "STAT_GRF 0;ZK3.9-beta5,R,WIN32,REF1,FLD0,SFT0,SUCCESS\n";
    // Differs from the first line in the REF digit alone, so only a comparison of the whole line
    // keeps the two apart.
    const std::string second = "STAT_GRF 0;ZK3.9-beta5,R,WIN32,REF0,FLD0,SFT0,SUCCESS\n";
    EXPECT_EQ(store_capability_line(first, path.c_str()), 0);
    EXPECT_EQ(store_capability_line(first, path.c_str()), 0);
    EXPECT_EQ(read_file(path), first);
    EXPECT_EQ(store_capability_line(second, path.c_str()), 0);
    // The first line is no longer the last one in the file, so the search for a duplicate has to
    // cover every stored line.
    EXPECT_EQ(store_capability_line(first, path.c_str()), 0);
    EXPECT_EQ(read_file(path), first + second);

    // Lines already in the outbox before ours are kept; a last line without its newline is not ours.
    std::ofstream(path, std::ios::binary) << "SOMETHING ELSE\n" << first.substr(0, first.size() - 1);
    // The cut-off copy does not count as stored, so the full line is appended right behind it,
    // with no newline put between them.
    EXPECT_EQ(store_capability_line(first, path.c_str()), 0);
    EXPECT_EQ(read_file(path), "SOMETHING ELSE\n" + first.substr(0, first.size() - 1) + first);

    // A path that cannot be opened returns 1, and the folder that is absent is not created on the
    // way.
    EXPECT_EQ(store_capability_line(first, (dir + "/missing/stats.dat").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
}

TEST(CapabilityLine, PowerOfTwoTargetsForAtiAndRadeonCards)
{
    EXPECT_TRUE(renderer_wants_pow2_targets("ATI Mobility"));
    // The odd capitals show that the name is matched without regard to case.
    EXPECT_TRUE(renderer_wants_pow2_targets("AMD RaDeOn HD 7700"));
    EXPECT_FALSE(renderer_wants_pow2_targets("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(renderer_wants_pow2_targets(nullptr));
}

}  // namespace
