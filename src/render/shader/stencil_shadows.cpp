/*
 * Draws the queued objects' hard shadows in two separate passes that skip transparent objects and
 * those without a shadow mesh. The object pass lets shadow volumes shift the stencil values
 * already there, then adds sunlight under a stencil test. The floor pass subtracts light through
 * the same meshes. Both work through global GL state, so the order of the state calls matters.
 */
#include "render/shader/stencil_shadows.h"

#include <GL/glew.h>

#include "render/shader/draw_queue.h"
#include "render/shader/gpu_mesh.h"
#include "render/shader/look_colours.h"
#include "render/shader/object_passes.h"
#include "render/shader/shader_roles.h"
#include "render/shader/shader_state.h"
#include "render/shader/unit_meshes.h"
#include "render/world_look_state.h"
#include "shell/base/program_options.h"

namespace {

// The null test must come first: shadow_of only adds one to the pointer, so a null would slip past
// the callers' check.
const GpuMesh* shadow_mesh(const DrawObject& o) { return o.mesh[2] != nullptr ? shadow_of(o.mesh[2]) : nullptr; }

void set_konstant(GLuint program, const DrawObject& o)
{
    set_uniform4f(program, "konstant", o.stretch, 0.0f, 0.0f, 0.0f);
}

// The volume's faces towards the viewer count up, the far ones down, each where it lies behind the
// visible surface. front: the winding of the faces drawn first.
void count_volume(const GpuMesh& mesh, GLenum front, GLenum back)
{
    // Raising before lowering keeps the count balanced, since GL_DECR stops at 0. With id 5, a
    // surface in front of the whole volume goes 5, 6, 5 and stays lit; one inside it has only the
    // far face behind it, drops to 4 and no longer matches.
    glStencilOp(GL_INCR, GL_KEEP, GL_INCR);
    glFrontFace(front);
    draw_bound_mesh(mesh);
    glFrontFace(back);
    glStencilOp(GL_DECR, GL_KEEP, GL_DECR);
    draw_bound_mesh(mesh);
}

}  // namespace

void draw_object_shadows()
{
    const bool reflection = option_table[OPT_REFLECTION].value != 0;
    const GLuint program = shader_roles.shadow;
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glDepthFunc(GL_GREATER);
    glUseProgram(program);
    for (int i = 0; i < draw_queue.object_count; ++i) {
        const DrawObject& o = draw_queue.objects[i];
        const GpuMesh* volume = shadow_mesh(o);
        if (o.transparent != 0 || volume == nullptr) continue;
        set_konstant(program, o);
        set_object_transform(o.m, o.pos);
        bind_shadow_mesh(*volume);
        count_volume(*volume, GL_CCW, GL_CW);
        glFrontFace(GL_CCW);
        if (reflection) {
            set_mirrored_object_transform(o.m, o.pos);
            bind_shadow_mesh(*volume);
            // Mirroring reverses the winding, so the two orders swap to keep the raising faces
            // first.
            count_volume(*volume, GL_CW, GL_CCW);
        }
    }
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The same surfaces are drawn again at the depth they already have, which GL_LEQUAL lets
    // through.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    draw_shaded_list(shader_roles.simp, shader_roles.simptex, 0, SHADED_SUN, true);
    if (reflection) {
        // The mirror images carry their objects' ids too (the lit pass wrote them with the same
        // reference), so each is lit where its own volumes left it unshadowed.
        glPushMatrix();
        glMultMatrixf(kMirrorMatrix);
        glFrontFace(GL_CW);
        draw_shaded_list(shader_roles.simp, shader_roles.simptex, 0, SHADED_SUN_MIRROR, true);
        glPopMatrix();
        glFrontFace(GL_CCW);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

void draw_floor_shadows()
{
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0x0F, 0xFF);
    // A drawn pixel becomes 0x0F and fails the test for later outlines, so overlaps do not darken
    // it twice.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    float colour[4];
    floor_shadow_colour(world_look, colour);
    glColor4fv(colour);
    glBlendFunc(GL_ONE, GL_ONE);
    // The source is taken from the stored colour: 0.8 less 0.3 leaves 0.5.
    glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
    glEnable(GL_BLEND);
    const GLuint program = shader_roles.shadow_floor;
    glUseProgram(program);
    for (int i = 0; i < draw_queue.object_count; ++i) {
        const DrawObject& o = draw_queue.objects[i];
        const GpuMesh* outline = shadow_mesh(o);
        if (o.transparent != 0 || outline == nullptr) continue;
        set_konstant(program, o);
        set_object_transform(o.m, o.pos);
        bind_shadow_mesh(*outline);
        // A quarter fits a closed mesh whose edge quads are two triangles each: 12 faces give 36
        // indices, their 18 edges 108, together 144.
        draw_bound_mesh(*outline, outline->index_count / 4);  // the faces, without the edge quads
    }
    glDisable(GL_STENCIL_TEST);
    glBlendEquation(GL_FUNC_ADD);
    glUseProgram(0);
    unbind_gpu_meshes();
}
