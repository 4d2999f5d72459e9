/*
 * Brings the shader path up on a GL context and takes it down again. The start goes through fixed
 * stages: driver check, meshes and programs, role selection, then targets, textures and stains; a
 * driver without support or a failed essential program ends it early with the shader option set to
 * 0. Two flags record how far it came, one for what must be released and one for whether the path
 * may draw.
 */
#include "render/shader/shader_renderer.h"

#include <GL/glew.h>

#include "render/shader/capability_line.h"
#include "render/shader/depth_of_field.h"
#include "render/shader/gl_errors.h"
#include "render/shader/ray_reflections.h"
#include "render/shader/render_targets.h"
#include "render/shader/shader_compile.h"
#include "render/shader/shader_roles.h"
#include "render/shader/shader_state.h"
#include "render/shader/shader_support.h"
#include "render/shader/sky_textures.h"
#include "render/shader/stain_store.h"
#include "render/shader/unit_meshes.h"
#include "render/shapes.h"
#include "shell/base/program_options.h"
#include "shell/platform/video_mode.h"

unsigned anaglyph_textures[2] = {0, 0};

namespace {

bool built = false;  // meshes and programs exist on the context
bool ready = false;  // the whole start succeeded

int& option(OptionRow row) { return option_table[row].value; }

// The smallest power of two not below n: 800 gives 1024 and 1024 stays 1024, while zero or less
// gives 1. The limit of 1 << 30 stops the shift before it overflows an int.
int next_pow2(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// Answers 1 without binding anything while there is no atlas target or the start is not finished.
int bind_stain_atlas() { return stain_atlas_target >= 0 && ready ? bind_render_target(stain_atlas_target) : 1; }
void bind_window() { bind_render_target(kWindowTarget); }

void make_anaglyph_textures()
{
    for (unsigned& name : anaglyph_textures) {
        GLuint made = name;
        make_linear_texture(made);
        name = made;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void release_anaglyph_textures()
{
    for (unsigned& name : anaglyph_textures) {
        if (name != 0) {
            const GLuint n = name;
            glDeleteTextures(1, &n);
        }
        name = 0;
    }
}

}  // namespace

void init_shader_renderer()
{
    if (option(OPT_SHADERS) == 0) return;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer_wants_pow2_targets(renderer)) {
        pow2_render_size = 1;
        // The targets may be larger than the window: 1280 x 720 becomes 2048 x 1024.
        render_width = next_pow2(option(OPT_WIDTH));
        render_height = next_pow2(option(OPT_HEIGHT));
    }
    begin_capability_line();
    stain_store.patches.assign(128, StainPatchVertex{});
    if (check_shader_support() != 0) {
        option(OPT_SHADERS) = 0;
        shader_path_active = false;
        capability_line += kCapNoShader;
        return;
    }
    clear_gl_errors();
    shader_path_active = false;
    // Set before anything is built, so that a start that fails at the essential programs is still
    // cleaned up by release_shader_renderer.
    built = true;
    build_unit_meshes();
    compile_shader_table();
    // Needs the link results of the line before; it fills essential_ok, tested next, and may
    // switch effect options off, which is why the options are read again further down.
    apply_role_selection();
    if (capability_levels.essential_ok == 0) {
        option(OPT_SHADERS) = 0;
        capability_line += kCapFail;
        store_capability_line();
        return;
    }
    // A failed target does not stop the start: the passes that need it check that it is there.
    create_render_targets();
    build_sky_textures();
    stain_atlas_access = {bind_stain_atlas, bind_window};
    init_floor_patches();
    // Must come before the stains are cleared, because bind_stain_atlas refuses to bind until it
    // is set.
    ready = true;
    clear_blood_stains();
    set_lighting_model("default");
    if (option(OPT_ANAGLYPHIC) == 1) make_anaglyph_textures();
    shader_path_active = option(OPT_SHADERS) != 0;
    capability_line += kCapSuccess;
    store_capability_line();
}

void release_shader_renderer()
{
    // Whatever the start made goes, also when the option was switched off since.
    shader_path_active = false;
    ready = false;
    if (!built) return;
    built = false;
    release_render_targets();
    release_sky_textures();
    release_dof_textures();
    release_anaglyph_textures();
    release_reflector_scene();
    release_unit_meshes();
    release_shader_programs();
    // The programs are deleted by now, so handles left in the roles would name nothing, or
    // something else in a new context.
    shader_roles = ShaderRoles{};
    clear_gl_errors();
}

bool shader_renderer_ready() { return ready; }

void set_shader_path_active(int on) { shader_path_active = on != 0 && ready; }
