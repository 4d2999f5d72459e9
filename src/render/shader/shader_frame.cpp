/*
 * Runs one frame of the shader path in two halves, with the drawers filling the queue between
 * them. The first half takes the camera from the modelview matrix, draws the sky, loads the light
 * uniforms into the programs and empties the lists. The second half plays the passes back: lit
 * objects, floor, effects, ghosts, blood, then depth of field over the finished picture. The
 * halves share draw_queue, camera_world_pos and the GL state, and the second ends by putting that
 * state where fixed-function drawing can go on.
 */
#include "render/shader/shader_frame.h"

#include <GL/glew.h>

#include "render/host.h"
#include "render/markers.h"
#include "render/shader/depth_of_field.h"
#include "render/shader/draw_queue.h"
#include "render/shader/floor_pass.h"
#include "render/shader/fluid_blood.h"
#include "render/shader/fluid_draw.h"
#include "render/shader/gpu_mesh.h"
#include "render/shader/object_passes.h"
#include "render/shader/ray_reflections.h"
#include "render/shader/shader_roles.h"
#include "render/shader/shader_state.h"
#include "render/shader/shader_table.h"
#include "render/shader/sky_draw.h"
#include "render/shader/stain_floor.h"
#include "render/shader/stencil_shadows.h"
#include "render/shader/unit_meshes.h"
#include "render/shapes.h"
#include "render/world_look_state.h"
#include "shell/base/program_options.h"

namespace {

constexpr float kOrigin[3] = {0, 0, 0};

bool option_on(OptionRow row) { return option_table[row].value != 0; }

// Handed to draw_sky as a callback, so the transform is set by the caller; it leaves no mesh bound
// behind it.
void draw_sky_dome()
{
    const GpuMesh* dome = sky_dome_mesh();
    bind_gpu_mesh(*dome);
    draw_bound_mesh(*dome);
    unbind_gpu_meshes();
}

void set_light(GLuint program, const char* name, const float d[3])
{
    set_uniform3f(program, name, d[0], d[1], d[2]);
}

// The light uniforms of every role that lights, each program made current first.
void set_light_uniforms()
{
    const WorldLook& look = world_look;
    const ShaderRoles& r = shader_roles;
    for (GLuint program : {r.diff, r.difftex, r.difftex_tcgen, r.bump, r.tcgen_bump, r.simpd, r.simpdtex}) {
        // A role is 0 when no program was chosen for it, as bump is with bump mapping off;
        // glUseProgram(0) would select the fixed-function pipeline, which has no uniforms to set.
        if (program == 0) continue;
        glUseProgram(program);
        set_light(program, "lightdir", look.ambient_light_dir);
    }
    // These two are in the list above as well: there they get the ambient direction as lightdir,
    // here the sun's direction and both colours, so one program carries both lights.
    for (GLuint program : {r.simpd, r.simpdtex}) {
        if (program == 0) continue;
        glUseProgram(program);
        set_light(program, "lightdir_sun", look.sun_light_dir);
        const float* sun = look.sunshine_color;
        const float* ambient = look.ambient_color;
        set_uniform4f(program, "sun_color", sun[0], sun[1], sun[2], 0.0f);
        set_uniform4f(program, "ambient_color", ambient[0], ambient[1], ambient[2], 0.0f);
    }
    for (GLuint program : {r.shadow, r.shadow_floor}) {
        if (program == 0) continue;
        glUseProgram(program);
        set_light(program, "vlightdir", look.sun_light_dir);
    }
    // The sun pass lights with the plain cosine to the sun.
    for (GLuint program : {r.simp, r.simptex}) {
        if (program == 0) continue;
        glUseProgram(program);
        set_uniform2f(program, "lightfov", 1.0f, 0.0f);
        set_light(program, "lightdir", look.sun_light_dir);
    }
    // These programs are fetched by their table row and not through shader_roles, but a handle of
    // 0 is skipped in the same way.
    for (int row : {SH_REFLECTION, SH_CAPSULEREFLECTION, SH_DIFF_AO12_SHINY, SH_DIFFTEX_AO12_SHINY}) {
        const GLuint program = shader_program_handle(row);
        if (program == 0) continue;
        glUseProgram(program);
        set_light(program, "lightdir", look.sun_light_dir);
        set_uniform2f(program, "lightfov", 0.25f, 0.75f);
    }
}

// Without a sky the floor area shows the reflection background below the floor line.
void fill_reflection_background()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    // Each texture unit has its own texture matrix, so unit 0 must be active before the identity
    // is loaded.
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glUseProgram(0);
    const float* bg = world_look.background_color;
    const float* mirror = world_look.mirror_color;
    // The colour is the background as the mirror tints it, channel by channel: a background of 0.5
    // with a mirror of 0.4 gives 0.2.
    glColor4f(bg[0] * mirror[0], bg[1] * mirror[1], bg[2] * mirror[2], 1.0f);
    glDisable(GL_BLEND);
    // With the depth test off GL writes no depth either, so this fill cannot hide anything drawn
    // after it.
    glDisable(GL_DEPTH_TEST);
    draw_floor_geometry(kOrigin);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

void draw_lit_objects_pass()
{
    draw_lit_object_list();
    // The counter is set to 0 in setup_shader_lights, so the extra pass runs only if something
    // raised it since then.
    if (option_on(OPT_RAYTRACING) && draw_queue.ray_primitives_added != 0) draw_ray_traced_extras();
    if (world_look.sharp_shadow) draw_object_shadows();
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(0);
    unbind_gpu_meshes();
}

// Draws the ghost list mirrored in the floor first, if reflections are on, and then in its own
// place. Depth writes stay off for both, so one ghost does not cut holes into another that is
// blended later.
void draw_ghosts()
{
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glMultMatrixf(kMirrorMatrix);
    // Mirroring reverses the winding of the triangles, so clockwise counts as front for this draw;
    // without it culling would drop the wrong sides.
    glFrontFace(GL_CW);
    if (option_on(OPT_REFLECTION)) draw_shaded_list(shader_roles.ghost, 0, 1, SHADED_GHOST_MIRROR, false);
    glFrontFace(GL_CCW);
    glPopMatrix();
    reset_shader_state();
    // Set again because reset_shader_state has run since the first time, and the second draw must
    // not depend on what it leaves.
    glDepthMask(GL_FALSE);
    draw_shaded_list(shader_roles.ghost, 0, 1, SHADED_OWN, false);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace

void setup_shader_lights()
{
    if (!shader_path_active) return;
    draw_queue.ray_primitives_added = 0;
    GLfloat modelview[16];
    // The modelview matrix must hold just the camera at this point, because the camera's world
    // position is worked out from it and the sky below uses that position.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    camera_position_from_modelview(modelview, camera_world_pos);
    const SkyDrawContext sky{shader_roles.topsimptex, draw_sky_dome, set_object_transform,
                             set_mirrored_object_transform, camera_world_pos};
    draw_sky(1, kSkyDome | kSkyMirroredDome, sky);
    set_light_uniforms();
    clear_draw_queue();
    reset_fluid_blood();
    if (option_on(OPT_REFLECTION) && !world_look.sky_on) fill_reflection_background();
    glUseProgram(0);
}

// The order of the passes matters: the opaque objects come before the blended layers, which need a
// finished picture behind them. The world is drawn before the depth copy, so that the blur can use
// its depth.
void draw_shader_frame(const MatchRules* rules, WorldState* world, bool floor_texture)
{
    if (!shader_path_active) return;
    glDisable(GL_LIGHTING);
    reset_shader_state();
    draw_lit_objects_pass();
    draw_floor_pass();
    draw_impact_rings(world);
    glEnable(GL_BLEND);
    if (option_on(OPT_FLOORTEXTURE) && floor_texture) draw_floor_texture();
    reset_shader_state();
    if (option_on(OPT_TRAILS)) render_host()->draw_trails();
    if (option_on(OPT_PARTICLES)) render_host()->draw_flames();
    draw_ghosts();
    draw_fluid_blood(shader_roles.blood, 0.0f);
    unbind_gpu_meshes();
    glUseProgram(0);
    const float* bg = world_look.background_color;
    // Sets the colour for the next glClear; nothing is cleared here.
    glClearColor(bg[0], bg[1], bg[2], 0.0f);
    // The ring is drawn with program 0, so it needs the fixed-function lighting that was switched
    // off at the start of the frame.
    glEnable(GL_LIGHTING);
    draw_dojo_ring(rules);
    copy_depth_for_dof();
    apply_depth_of_field();
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
}
