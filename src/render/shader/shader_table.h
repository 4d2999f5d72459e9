#pragma once
// The GLSL path's 63 programs: one table of rows, compiled in order at every start of the path. The
// start-up reads the link results to choose the variants and to switch effect options off.
#include <GL/glew.h>

#include <string>

struct ShaderSource;

// Feature flags.
enum ShaderFeature : unsigned {
    FEATURE_ESSENTIAL = 0x1,
    FEATURE_SHADOWS = 0x2,
    FEATURE_MOTION_BLUR = 0x4,
    FEATURE_BLOOD_1 = 0x8,
    FEATURE_BLOOD_4 = 0x10,
    FEATURE_AO_4 = 0x20,
    FEATURE_AO_6 = 0x40,
    FEATURE_AO_12 = 0x80,
    FEATURE_GENERATED_TEXCOORD = 0x100,
    FEATURE_BUMP = 0x200,
    FEATURE_BUMP_POST = 0x400,
    FEATURE_DEPTH_OF_FIELD = 0x800,
    FEATURE_ANAGLYPH = 0x1000,
    FEATURE_RAYTRACING = 0x2000,
};

struct ShaderProgram {
    const char* prefix;  // put in front of the fragment source ("const int ocount = N;")
    const char* name;
    const char* header;  // the shared ray-trace header, or null
    const ShaderSource* fragment;
    const ShaderSource* vertex;
    unsigned flags;
};

constexpr int kShaderProgramCount = 63;
// The rows, ended by an empty row (null name).
extern const ShaderProgram shader_program_table[kShaderProgramCount + 1];

// What compiling a row gave: its own handle slot (0 when the link failed) and whether it linked.
struct ShaderLink {
    GLuint handle;
    unsigned compiled;
};
extern ShaderLink shader_links[kShaderProgramCount];

// Rows whose handles the ray-traced mode reads directly.
enum ShaderRow : int {
    SH_RAYTRACE = 45,
    SH_REFLECTION = 46,
    SH_CAPSULEREFLECTION = 47,
    SH_REFBACKGROUND = 48,
    SH_DIFF_AO12_SHINY = 49,
    SH_DIFFTEX_AO12_SHINY = 50,
    SH_RAYTRACESPHERES_1 = 51,    // six rows, ocount 1 to 6
    SH_RAYTRACECYLINDERS_1 = 57,  // four rows
    SH_RAYTRACEBOXES_1 = 61,      // two rows
};
constexpr int kRaySphereVariants = 6, kRayCylinderVariants = 4, kRayBoxVariants = 2;

// The first row of that name, or -1.
int shader_row_by_name(const char* name);
// The handle of a row (0 when it did not link or the row does not exist).
GLuint shader_program_handle(int row);
// The ray-traced program for count primitives of a shape (0 sphere, 1 capsule, 2 box), 0 outside the counts.
GLuint raytrace_program(int shape, int count);

// The sources a row compiles.
std::string row_vertex_source(const ShaderProgram& row);
std::string row_fragment_source(const ShaderProgram& row);
