#pragma once
// After the program table is compiled: the capability levels, the program that fills each rendering
// role, and the effect options switched off where their programs failed. The choice is a pure function
// of the link results and the options, so it is tested without GL; apply_role_selection makes it real.
#include <GL/glew.h>

#include <string>

#include "render/shader/shader_table.h"

struct ShaderRoles {
    GLuint diff, difftex, difftex_tcgen, bump, tcgen_bump, ground, copy, ghost, simp, simpd, simptex, simpdtex,
        topsimptex, stain, staincopy, shadow, shadow_floor, blood, combine, smooth, final, depthfilter, gaussian,
        anaglyph, texture;
};

struct CapabilityLevels {
    unsigned essential_ok;     // every program with feature bit 1 linked
    unsigned blood_bits;       // largest (flags & 0x18) that linked
    unsigned ground_ao_level;  // floor occluders per draw: 0, 4, 6 or 12
    unsigned object_ao_level;  // occluders the object roles read ("occa" ..): 0, 4, 6 or 12
};

// The options the choice reads and may switch off.
struct RoleOptions {
    int shaders, raytracing, fluid, bumpmapping, ambientocclusion, motionblur, depthoffield, anaglyphic, softshadow;
};

struct RoleSelection {
    ShaderRoles roles;
    CapabilityLevels levels;
    RoleOptions options;   // after the choice
    std::string messages;  // the lines for the error stream, in order
};

// links: one per row of rows (the table's order).
RoleSelection select_shader_roles(const ShaderProgram* rows, const ShaderLink* links, const RoleOptions& options);

extern ShaderRoles shader_roles;
extern CapabilityLevels capability_levels;

// Reads the options, chooses from shader_links, stores roles and levels, writes the options back and
// prints the messages to the error stream.
void apply_role_selection();

// The lighting models: the roles that draw untextured, textured and bump-mapped objects.
struct LightingModel {
    const char* name;
    GLuint ShaderRoles::*untextured;
    GLuint ShaderRoles::*textured;
    GLuint ShaderRoles::*bump;
};
extern const LightingModel lighting_models[];  // ended by a row with a null name
extern const LightingModel* current_lighting_model;
// 0 and the row selected when a row has exactly this name; 1 (selection unchanged) when none has.
int set_lighting_model(const char* name);
