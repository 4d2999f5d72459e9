/*
 * Draws the queued objects with their lighting programs, walking draw_queue in order for each
 * pass. The lit pass picks a program and textures for each opaque object, sets its transform,
 * colour and occluders, draws it, and with reflection on draws its mirror image with the same
 * program. It can stamp a running id into the stencil buffer as it goes; draw_shaded_list counts
 * the same way, so a later pass over opaque objects finds its pixels by that id. Both loops must
 * therefore filter with object_in_pass and advance the id alike, on an unchanged queue.
 */
#include "render/shader/object_passes.h"

#include "render/shader/draw_queue.h"
#include "render/shader/gpu_mesh.h"
#include "render/shader/object_occluders.h"
#include "render/shader/shader_math.h"
#include "render/shader/shader_roles.h"
#include "render/shader/shader_state.h"
#include "render/texture.h"
#include "render/world_look_state.h"
#include "shell/base/program_options.h"

namespace {

bool option_on(OptionRow row) { return option_table[row].value != 0; }

void set_konstant(GLuint program, const DrawObject& o, float mirror)
{
    // The third component tells normal drawing (0) from the mirror image (-2), the two values the
    // passes here send.
    set_uniform4f(program, "konstant", o.stretch, 0.0f, mirror, 0.0f);
}

void draw_mesh(const GpuMesh* mesh)
{
    if (mesh == nullptr) return;
    bind_gpu_mesh(*mesh);
    draw_bound_mesh(*mesh);
}

// "rotmat": the generated coordinates' reference frame, transpose(ref) m, row-major into a 4 x 4.
void set_rotmat(GLuint program, const DrawObject& o)
{
    float r[9];
    mat_transpose_mul(o.m, o.ref, r);
    const GLfloat rotmat[16] = {r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1};
    const GLint at = glGetUniformLocation(program, "rotmat");
    // GL_TRUE makes GL transpose the row-major array on upload; a program without an active rotmat
    // gives location -1 and is skipped.
    if (at >= 0) glUniformMatrix4fv(at, 1, GL_TRUE, rotmat);
}

}  // namespace

bool object_in_pass(const DrawObject& object, int transparent)
{
    return object.transparent == transparent && object.shading != 2;
}

bool texture_usable(const Texture* texture)
{
    return texture != nullptr && texture->is_loaded() && texture->texture != 0;
}

void lit_colour(const float colour[4], const WorldLook& look, bool mirror, float out[4])
{
    for (int k = 0; k < 3; ++k)
        out[k] = colour[k] * look.ambient_color[k] * (mirror ? look.mirror_color[k] : 1.0f);
    out[3] = colour[3] * (mirror ? look.mirror_color[3] : 1.0f);
}

void shaded_colour(int mode, const float colour[4], const WorldLook& look, float out[4])
{
    for (int k = 0; k < 4; ++k) out[k] = colour[k];
    switch (mode) {
    case SHADED_SUN:
        for (int k = 0; k < 3; ++k) out[k] *= look.sunshine_color[k];
        break;
    case SHADED_SUN_MIRROR:
        for (int k = 0; k < 3; ++k) out[k] *= look.sunshine_color[k] * look.mirror_color[k];
        break;
    case SHADED_GHOST_MIRROR:
        // A mirror colour of 0.1 gives a factor of 0.6, and an alpha of 0.8 becomes 0.4.
        for (int k = 0; k < 3; ++k) out[k] *= look.mirror_color[k] * 6.0f;
        out[3] *= 0.5f;
        break;
    default:
        break;
    }
}

GLuint pick_object_program(const DrawObject& o)
{
    const ShaderRoles& roles = shader_roles;
    GLuint program = roles.diff;
    const bool generated = (o.flags & QUEUE_GENERATED_TEXCOORD) != 0;
    if ((o.flags & QUEUE_TEXTURED) != 0) {
        // Bump mapping takes precedence and needs only a usable bump texture: that goes to unit 0,
        // the diffuse one to unit 1, and use_texture0 tells the program whether there is a diffuse
        // one. With no usable texture the object stays on the plain diff role.
        if (texture_usable(o.bump) && option_on(OPT_BUMPMAPPING)) {
            program = generated ? roles.tcgen_bump : roles.bump;
            bind_texture_unit(0, o.bump->texture);
            glUseProgram(program);
            set_uniform1i(program, "texture1", 0);
            set_uniform1i(program, "texture0", 1);
            if (texture_usable(o.diffuse)) {
                bind_texture_unit(1, o.diffuse->texture);
                glActiveTexture(GL_TEXTURE0);
                set_uniform1i(program, "use_texture0", 1);
            } else {
                set_uniform1i(program, "use_texture0", 0);
            }
        } else if (texture_usable(o.diffuse)) {
            program = generated ? roles.difftex_tcgen : roles.difftex;
            bind_texture_unit(0, o.diffuse->texture);
        }
    }
    glUseProgram(program);
    // Two roles that are both 0 would compare equal, so 0 is ruled out first.
    if (program != 0 && (program == roles.difftex_tcgen || program == roles.tcgen_bump)) set_rotmat(program, o);
    return program;
}

void draw_shaded_list(GLuint program, GLuint textured_program, int transparent_sel, int colour_mode,
                      bool use_stencil_ids)
{
    glUseProgram(program);
    int id = 0;
    for (int i = 0; i < draw_queue.object_count; ++i) {
        const DrawObject& o = draw_queue.objects[i];
        if (!object_in_pass(o, transparent_sel)) continue;
        GLuint current = program;
        // The flags must be exactly QUEUE_TEXTURED: an object that also has generated coordinates
        // is drawn with the plain program.
        if (o.flags == QUEUE_TEXTURED && textured_program != 0 && texture_usable(o.diffuse)) {
            current = textured_program;
            glUseProgram(current);
            bind_texture_unit(0, o.diffuse->texture);
        }
        if (use_stencil_ids) {
            glStencilFunc(GL_EQUAL, id, 0xFF);
            // The ids run from 0 to 255, so object 256 of the pass shares id 0 with object 0.
            id = (id + 1) % 256;
        }
        set_konstant(current, o, 0.0f);
        set_object_transform(o.m, o.pos);
        float colour[4];
        shaded_colour(colour_mode, o.colour, world_look, colour);
        set_draw_and_global_colour(current, colour);
        draw_mesh(o.mesh[1]);
        if (current != program) glUseProgram(program);
    }
    glUseProgram(0);
    unbind_gpu_meshes();
}

bool lit_pass_writes_ids()
{
    const bool ray_traced = option_on(OPT_RAYTRACING) && draw_queue.ray_primitives_added != 0;
    return ray_traced || world_look.sharp_shadow != 0;
}

void draw_lit_object_list()
{
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The sun pass and the ray-traced steps draw object k only where the stencil holds k.
    const bool ids = lit_pass_writes_ids();
    if (ids) {
        glEnable(GL_STENCIL_TEST);
        // The id is written only where the depth test passes, so a pixel keeps the id of the
        // object last drawn visibly there.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    const bool reflection = option_on(OPT_REFLECTION);
    const int occluders = option_on(OPT_AMBIENTOCCLUSION) ? static_cast<int>(capability_levels.object_ao_level) : 0;
    int id = 0;
    for (int i = 0; i < draw_queue.object_count; ++i) {
        const DrawObject& o = draw_queue.objects[i];
        if (!object_in_pass(o, 0)) continue;
        const GLuint program = pick_object_program(o);
        glDisable(GL_BLEND);
        glStencilFunc(GL_ALWAYS, id, 0xFF);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Fragments with alpha 0.5 or less are dropped before they can write colour, depth or id.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        set_konstant(program, o, 0.0f);
        set_object_transform(o.m, o.pos);
        float colour[4];
        lit_colour(o.colour, world_look, false, colour);
        set_draw_and_global_colour(program, colour);
        // The occlusion variants darken each object by its nearest occluders of this frame.
        if (occluders > 0 && program != 0) set_object_occluders(program, o, world_look.ambient_light_dir, occluders);
        draw_mesh(o.mesh[1]);
        if (reflection) {
            // The mirror image's alpha is scaled by the mirror alpha and could fall below the 0.5
            // threshold, so the test is off for it. Mirroring reverses the winding, hence the
            // clockwise front faces. The stencil reference is unchanged, so when ids are written
            // the image's pixels carry the object's id too.
            glDisable(GL_ALPHA_TEST);
            set_konstant(program, o, -2.0f);
            glFrontFace(GL_CW);
            lit_colour(o.colour, world_look, true, colour);
            set_draw_and_global_colour(program, colour);
            draw_mesh(o.mesh[2]);
            glFrontFace(GL_CCW);
            glEnable(GL_ALPHA_TEST);
        }
        if ((o.flags & 0xFF & QUEUE_TEXTURED) != 0) {
            glUseProgram(shader_roles.*current_lighting_model->untextured);
            unbind_second_texture_unit();
        }
        glDisable(GL_ALPHA_TEST);
        id = (id + 1) % 256;
    }
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LEQUAL);
}
