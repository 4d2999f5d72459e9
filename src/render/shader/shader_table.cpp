/*
 * Lists each program as a row of sources and feature flags, and keeps its link result in
 * shader_links at the same index. The ShaderRow constants repeat some of these positions, so
 * inserting or moving a row means updating them, and a new row also changes kShaderProgramCount.
 * Flags combine as bits: 0x320 is generated coordinates (0x100), bump (0x200) and four occluders
 * (0x20). Lookups report a miss as -1 or handle 0, and the source builders turn a row into the
 * text to compile.
 */
#include "render/shader/shader_table.h"

#include <cstring>

#include "render/shader/shader_sources.h"
#include "render/shaders/shader_files.h"

namespace {
// A null header is skipped when the fragment source is assembled.
const char* const kH = nullptr;  // no header
// Rows 45 to 62 all carry this header, and none of the rows before them does.
const char* const kRay = shader_file_raytrace_header_glsl;
}  // namespace

// Rows in table order; the variants of one family differ in their occluder count or ocount.
const ShaderProgram shader_program_table[kShaderProgramCount + 1] = {
    {"", "sh_diff", kH, &fs_diffuse, &vs_object, 0x1},
    {"", "sh_difftex", kH, &fs_textured, &vs_textured, 0x1},
    {"", "sh_ground", kH, &fs_blank, &vs_floor, 0x1},
    {"", "sh_copy", kH, &fs_floor_copy, &vs_screen, 0x1},
    {"", "sh_ghost", kH, &fs_ghost, &vs_ghost, 0x1},
    {"", "sh_simp", kH, &fs_simple, &vs_object, 0x1},
    {"", "sh_simptex", kH, &fs_simple_textured, &vs_textured, 0x1},
    {"", "sh_topsimptex", kH, &fs_sky, &vs_textured, 0x1},
    {"", "sh_simpd", kH, &fs_simple_sun, &vs_object, 0x1},
    {"", "sh_simpdtex", kH, &fs_simple_sun_textured, &vs_textured, 0x1},
    {"", "sh_stain", kH, &fs_stain, &vs_stain, 0x1},
    {"", "sh_staincopy", kH, &fs_stain_copy, &vs_screen, 0x1},
    {"", "sh_ground_ao4", kH, &fs_floor_occlusion[0], &vs_floor, 0x20},
    {"", "sh_ground_ao6", kH, &fs_floor_occlusion[1], &vs_floor, 0x40},
    {"", "sh_ground_ao12", kH, &fs_floor_occlusion[2], &vs_floor, 0x80},
    {"", "sh_diff_ao4", kH, &fs_diffuse_occluded[0], &vs_object, 0x20},
    {"", "sh_diff_ao6", kH, &fs_diffuse_occluded[1], &vs_object, 0x40},
    {"", "sh_diff_ao12", kH, &fs_diffuse_occluded[2], &vs_object, 0x80},
    {"", "sh_difftex_ao4", kH, &fs_textured_occluded[0], &vs_textured, 0x20},
    {"", "sh_difftex_ao6", kH, &fs_textured_occluded[1], &vs_textured, 0x40},
    {"", "sh_difftex_ao12", kH, &fs_textured_occluded[2], &vs_textured, 0x80},
    {"", "sh_difftex_tcgen", kH, &fs_textured, &vs_generated, 0x100},
    {"", "sh_difftex_tcgen_ao4", kH, &fs_textured_occluded[0], &vs_generated, 0x120},
    {"", "sh_difftex_tcgen_ao6", kH, &fs_textured_occluded[1], &vs_generated, 0x140},
    {"", "sh_difftex_tcgen_ao12", kH, &fs_textured_occluded[2], &vs_generated, 0x180},
    {"", "sh_difftex_bump", kH, &fs_bump, &vs_bump, 0x200},
    {"", "sh_difftex_ao4_bump", kH, &fs_bump_occluded[0], &vs_bump, 0x220},
    {"", "sh_difftex_ao6_bump", kH, &fs_bump_occluded[1], &vs_bump, 0x240},
    {"", "sh_difftex_ao12_bump", kH, &fs_bump_occluded[2], &vs_bump, 0x280},
    {"", "sh_difftex_tcgen_bump", kH, &fs_bump, &vs_generated_bump, 0x300},
    {"", "sh_difftex_tcgen_ao4_bump", kH, &fs_bump_occluded[0], &vs_generated_bump, 0x320},
    {"", "sh_difftex_tcgen_ao6_bump", kH, &fs_bump_occluded[1], &vs_generated_bump, 0x340},
    {"", "sh_difftex_tcgen_ao12_bump", kH, &fs_bump_occluded[2], &vs_generated_bump, 0x380},
    {"", "sh_blood", kH, &fs_blood_4, &vs_blood, 0x10},
    {"", "sh_blood_1", kH, &fs_blood_1, &vs_blood, 0x8},
    {"", "sh_shadow", kH, &fs_blank, &vs_shadow_volume, 0x3},
    {"", "sh_shadow_floor", kH, &fs_floor_shadow, &vs_floor_shadow, 0x3},
    {"", "sh_combine", kH, &fs_combine, &vs_full_screen, 0x4},
    {"", "sh_smooth", kH, &fs_smooth, &vs_full_screen, 0x4},
    {"", "sh_final", kH, &fs_final, &vs_full_screen, 0x4},
    {"", "sh_bumpmap", kH, &fs_bump_map, &vs_full_screen, 0x400},
    {"", "sh_depthfilter", kH, &fs_depth_filter, &vs_full_screen, 0x800},
    {"", "sh_gaussian", kH, &fs_gaussian, &vs_full_screen, 0x800},
    {"", "sh_anaglyph", kH, &fs_anaglyph, &vs_full_screen, 0x1000},
    {"", "sh_texture", kH, &fs_texture, &vs_full_screen, 0x1000},
    {"", "sh_raytrace", kRay, &fs_ray_background, &vs_ray, 0x2000},
    {"", "sh_reflection", kRay, &fs_reflection, &vs_sphere_reflection, 0x2000},
    {"", "sh_capsulereflection", kRay, &fs_reflection, &vs_capsule_reflection, 0x2000},
    {"", "sh_refbackground", kRay, &fs_reflection_background, &vs_object, 0x2000},
    {"", "sh_diff_ao12_shiny", kRay, &fs_shiny_diffuse, &vs_object, 0x2000},
    {"", "sh_difftex_ao12_shiny", kRay, &fs_shiny_textured, &vs_textured, 0},
    {"const int ocount = 1;\n", "sh_raytracespheres", kRay, &fs_ray_spheres, &vs_object, 0x2000},
    {"const int ocount = 2;\n", "sh_raytracespheres", kRay, &fs_ray_spheres, &vs_object, 0x2000},
    {"const int ocount = 3;\n", "sh_raytracespheres", kRay, &fs_ray_spheres, &vs_object, 0x2000},
    {"const int ocount = 4;\n", "sh_raytracespheres", kRay, &fs_ray_spheres, &vs_object, 0x2000},
    {"const int ocount = 5;\n", "sh_raytracespheres", kRay, &fs_ray_spheres, &vs_object, 0x2000},
    {"const int ocount = 6;\n", "sh_raytracespheres", kRay, &fs_ray_spheres, &vs_object, 0x2000},
    {"const int ocount = 1;\n", "sh_raytracecylinders", kRay, &fs_ray_cylinders, &vs_object, 0x2000},
    {"const int ocount = 2;\n", "sh_raytracecylinders", kRay, &fs_ray_cylinders, &vs_object, 0x2000},
    {"const int ocount = 3;\n", "sh_raytracecylinders", kRay, &fs_ray_cylinders, &vs_object, 0x2000},
    {"const int ocount = 4;\n", "sh_raytracecylinders", kRay, &fs_ray_cylinders, &vs_object, 0x2000},
    {"const int ocount = 1;\n", "sh_raytraceboxes", kRay, &fs_ray_boxes, &vs_object, 0x2000},
    {"const int ocount = 2;\n", "sh_raytraceboxes", kRay, &fs_ray_boxes, &vs_object, 0x2000},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

// Static storage starts at zero, so before the first compile each handle reads as 0, the same as a
// failed link. The table's closing empty row has no entry here, so this array is one shorter.
ShaderLink shader_links[kShaderProgramCount];

// Stops at the null name of the closing row. Names are not unique: sh_raytracespheres stands in
// six rows and gives row 51, so the other variants are reached through raytrace_program. name must
// not be null, as strcmp reads it.
int shader_row_by_name(const char* name)
{
    for (int row = 0; shader_program_table[row].name != nullptr; ++row)
        if (std::strcmp(shader_program_table[row].name, name) == 0) return row;
    return -1;
}

// The range test lets a failed name lookup be passed straight in: row -1 gives 0, as does the
// closing row 63. glUseProgram takes 0 to mean no program.
GLuint shader_program_handle(int row)
{
    return row >= 0 && row < kShaderProgramCount ? shader_links[row].handle : 0;
}

// Variants of a shape sit in consecutive rows by rising count, so three capsules give row 57 + 3 -
// 1 = 59. Both arrays here must match the row order and the number of ocount rows in the table.
GLuint raytrace_program(int shape, int count)
{
    const int first[3] = {SH_RAYTRACESPHERES_1, SH_RAYTRACECYLINDERS_1, SH_RAYTRACEBOXES_1};
    const int variants[3] = {kRaySphereVariants, kRayCylinderVariants, kRayBoxVariants};
    // shape is tested first because it indexes variants. Seven spheres give 0 instead of running
    // into the first cylinder row.
    if (shape < 0 || shape > 2 || count < 1 || count > variants[shape]) return 0;
    return shader_program_handle(first[shape] + count - 1);
}

// Neither source builder may be given the closing row, whose source pointers are null and get
// dereferenced.
std::string row_vertex_source(const ShaderProgram& row) { return assemble_vertex_source(*row.vertex); }

// Row 59 gives the line with ocount = 3, the ray-trace header and then the cylinder source. The
// empty prefix of the other rows adds nothing.
std::string row_fragment_source(const ShaderProgram& row)
{
    return assemble_fragment_source(*row.fragment, row.prefix, row.header);
}
