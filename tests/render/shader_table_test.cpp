// The program table: its rows, flags and assembled sources, checked without GL.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "render/shader/shader_sources.h"
#include "render/shader/shader_table.h"
#include "render/shaders/shader_files.h"

namespace {

// The table's contract with the start-up's variant choice: names and feature flags in row order.
struct Expected {
    const char* name;
    unsigned flags;
};
// In the ao, tcgen and bump rows the flags add up by suffix: _ao4 is 0x20, _ao6 0x40, _ao12 0x80,
// _tcgen 0x100 and _bump 0x200, so sh_difftex_tcgen_ao4_bump is 0x100 + 0x200 + 0x20 = 0x320. The
// _shiny rows do not follow this. A row missing here leaves a null name at the end, which fails
// the name comparison; one too many does not compile.
const Expected kRows[kShaderProgramCount] = {
    {"sh_diff", 0x1}, {"sh_difftex", 0x1}, {"sh_ground", 0x1}, {"sh_copy", 0x1}, {"sh_ghost", 0x1},
    {"sh_simp", 0x1}, {"sh_simptex", 0x1}, {"sh_topsimptex", 0x1}, {"sh_simpd", 0x1}, {"sh_simpdtex", 0x1},
    {"sh_stain", 0x1}, {"sh_staincopy", 0x1}, {"sh_ground_ao4", 0x20}, {"sh_ground_ao6", 0x40},
    {"sh_ground_ao12", 0x80}, {"sh_diff_ao4", 0x20}, {"sh_diff_ao6", 0x40}, {"sh_diff_ao12", 0x80},
    {"sh_difftex_ao4", 0x20}, {"sh_difftex_ao6", 0x40}, {"sh_difftex_ao12", 0x80}, {"sh_difftex_tcgen", 0x100},
    {"sh_difftex_tcgen_ao4", 0x120}, {"sh_difftex_tcgen_ao6", 0x140}, {"sh_difftex_tcgen_ao12", 0x180},
    {"sh_difftex_bump", 0x200}, {"sh_difftex_ao4_bump", 0x220}, {"sh_difftex_ao6_bump", 0x240},
    {"sh_difftex_ao12_bump", 0x280}, {"sh_difftex_tcgen_bump", 0x300}, {"sh_difftex_tcgen_ao4_bump", 0x320},
    {"sh_difftex_tcgen_ao6_bump", 0x340}, {"sh_difftex_tcgen_ao12_bump", 0x380}, {"sh_blood", 0x10},
    {"sh_blood_1", 0x8}, {"sh_shadow", 0x3}, {"sh_shadow_floor", 0x3}, {"sh_combine", 0x4}, {"sh_smooth", 0x4},
    {"sh_final", 0x4}, {"sh_bumpmap", 0x400}, {"sh_depthfilter", 0x800}, {"sh_gaussian", 0x800},
    {"sh_anaglyph", 0x1000}, {"sh_texture", 0x1000}, {"sh_raytrace", 0x2000}, {"sh_reflection", 0x2000},
    {"sh_capsulereflection", 0x2000}, {"sh_refbackground", 0x2000}, {"sh_diff_ao12_shiny", 0x2000},
    {"sh_difftex_ao12_shiny", 0}, {"sh_raytracespheres", 0x2000}, {"sh_raytracespheres", 0x2000},
    {"sh_raytracespheres", 0x2000}, {"sh_raytracespheres", 0x2000}, {"sh_raytracespheres", 0x2000},
    {"sh_raytracespheres", 0x2000}, {"sh_raytracecylinders", 0x2000}, {"sh_raytracecylinders", 0x2000},
    {"sh_raytracecylinders", 0x2000}, {"sh_raytracecylinders", 0x2000}, {"sh_raytraceboxes", 0x2000},
    {"sh_raytraceboxes", 0x2000},
};

TEST(ShaderTable, RowsInOrderWithTheirFlagsAndAnEmptyEnd)
{
    for (int row = 0; row < kShaderProgramCount; ++row) {
        SCOPED_TRACE(row);
        // These null checks assert rather than expect, so a broken row ends the test here.
        ASSERT_NE(shader_program_table[row].name, nullptr);
        EXPECT_STREQ(shader_program_table[row].name, kRows[row].name);
        EXPECT_EQ(shader_program_table[row].flags, kRows[row].flags);
        ASSERT_NE(shader_program_table[row].vertex, nullptr);
        ASSERT_NE(shader_program_table[row].fragment, nullptr);
        // The ray-traced rows, and only they, share the header.
        EXPECT_EQ(shader_program_table[row].header != nullptr, row >= SH_RAYTRACE);
    }
    // The table has one entry more than the count, whose null name marks the end for code that
    // walks it without the count.
    EXPECT_EQ(shader_program_table[kShaderProgramCount].name, nullptr);
}

// A family is a run of rows with one name and one fragment source, told apart by the constant put
// in front. Row k of a run, counted from 0, declares k + 1 objects: the third sphere row starts
// with "const int ocount = 3;".
TEST(ShaderTable, VariantRowsDifferByTheirPrefixOnly)
{
    struct Family {
        int first, count;
        const char* name;
    };
    for (const Family& f : {Family{SH_RAYTRACESPHERES_1, kRaySphereVariants, "sh_raytracespheres"},
                            Family{SH_RAYTRACECYLINDERS_1, kRayCylinderVariants, "sh_raytracecylinders"},
                            Family{SH_RAYTRACEBOXES_1, kRayBoxVariants, "sh_raytraceboxes"}}) {
        for (int k = 0; k < f.count; ++k) {
            const ShaderProgram& row = shader_program_table[f.first + k];
            EXPECT_STREQ(row.name, f.name);
            // Compares addresses: the variants must share one source object, not hold equal
            // copies.
            EXPECT_EQ(row.fragment, shader_program_table[f.first].fragment);
            EXPECT_EQ(std::string(row.prefix), "const int ocount = " + std::to_string(k + 1) + ";\n");
            // rfind from position 0 can match at index 0 alone, which makes this a starts-with
            // test.
            EXPECT_EQ(row_fragment_source(row).rfind(row.prefix, 0), 0u) << "the prefix comes first";
        }
    }
    // Six rows carry this name; the lookup has to give the first, from which the others are
    // reached by adding k.
    EXPECT_EQ(shader_row_by_name("sh_raytracespheres"), SH_RAYTRACESPHERES_1);
    EXPECT_EQ(shader_row_by_name("sh_refbackground"), SH_REFBACKGROUND);
    EXPECT_EQ(shader_row_by_name("sh_nothing"), -1);
    // Counts past the end of a family give program 0: 7 is one more than the six sphere rows, 3
    // one more than the two box rows.
    EXPECT_EQ(raytrace_program(0, 7), 0u);
    EXPECT_EQ(raytrace_program(2, 3), 0u);
}

TEST(ShaderTable, AssembledSourcesFitTheirBufferAndCarryTheirVariants)
{
    std::size_t longest = 0;
    int longest_row = -1;
    std::set<std::string> distinct;
    for (int row = 0; row < kShaderProgramCount; ++row) {
        const ShaderProgram& p = shader_program_table[row];
        const std::string vertex = row_vertex_source(p), fragment = row_fragment_source(p);
        SCOPED_TRACE(p.name);
        EXPECT_EQ(vertex.find("#version"), std::string::npos);
        EXPECT_NE(vertex.find("void main()"), std::string::npos);
        EXPECT_NE(fragment.find("void main()"), std::string::npos);
        // Strictly less, so that a terminating zero still fits into 16384 bytes.
        EXPECT_LT(fragment.size(), 16384u);
        if (fragment.size() > longest) longest = fragment.size(), longest_row = row;
        // The name is left out of the key on purpose: rows that share a name must still differ in
        // their text, which for the ray-traced families comes from the prefix.
        distinct.insert(vertex + "\n--\n" + fragment);
        // The occluder count of a variant reaches its fragment source.
        for (const char* n : {"4", "6", "12"}) {
            // Matching inside the name also takes in _bump and _shiny rows, such as
            // sh_diff_ao12_shiny. The newline after the number makes the whole number count, so a
            // define of 40 would not pass for 4.
            if (std::strstr(p.name, (std::string("_ao") + n).c_str()) != nullptr) {
                EXPECT_NE(fragment.find(std::string("#define OCCLUDERS ") + n + "\n"), std::string::npos);
            }
        }
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kShaderProgramCount)) << "two rows compile the same program";
    EXPECT_GE(longest_row, SH_RAYTRACE) << "the longest is a ray-traced variant";
}

TEST(ShaderTable, EveryEmbeddedFileIsUsedAndNoneIsEmpty)
{
    // Holds addresses, so a file counts as used when a row points at its very text; an equal copy
    // elsewhere would not do.
    std::set<const char*> used;
    for (int row = 0; row < kShaderProgramCount; ++row) {
        const ShaderProgram& p = shader_program_table[row];
        for (const ShaderSource* s : {p.vertex, p.fragment})
            for (const char* piece : s->pieces)
                if (piece != nullptr) used.insert(piece);
        if (p.header != nullptr) used.insert(p.header);
    }
    int files = 0;
    for (const ShaderFile* f = shader_files; f->name != nullptr; ++f, ++files) {
        EXPECT_GT(std::strlen(f->text), 20u) << f->name;
        EXPECT_EQ(used.count(f->text), 1u) << f->name << " is in no program";
    }
    // The loop showed that each file is used; equal counts then rule out the reverse case, a piece
    // or header in some row that is not in the file list.
    EXPECT_EQ(static_cast<std::size_t>(files), used.size());
}

}  // namespace
