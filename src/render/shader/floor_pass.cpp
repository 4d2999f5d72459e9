/*
 * Draws the floor into the window together with the stains and shadows on it. draw_floor_pass
 * renders the darkness of the occluders in draw_queue into a texture, so the solids must be queued
 * before it runs, and then draws the floor with that texture. Stains follow in two steps: new
 * splats are added to an atlas, and the patches then show the atlas on the floor. Sharp shadows
 * come last, over floor and stains. The steps share GL state such as blending and depth writes, so
 * their order matters.
 */
#include "render/shader/floor_pass.h"

#include <GL/glew.h>

#include "render/shader/draw_queue.h"
#include "render/shader/fluid_draw.h"
#include "render/shader/gpu_mesh.h"
#include "render/shader/look_colours.h"
#include "render/shader/render_targets.h"
#include "render/shader/shader_roles.h"
#include "render/shader/shader_state.h"
#include "render/shader/stain_floor.h"
#include "render/shader/stain_store.h"
#include "render/shader/stencil_shadows.h"
#include "render/world_look_state.h"
#include "shell/base/program_options.h"

namespace {

constexpr float kOrigin[3] = {0, 0, 0};
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The occluders' darkness on the floor, level spheres a draw, into the occlusion target.
void draw_floor_occlusion()
{
    // A non-zero result means the target could not be bound; going on would clear and draw into
    // whatever is bound instead.
    if (bind_render_target(kFloorOcclusionTarget) != 0) return;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLuint program = shader_roles.ground;
    glUseProgram(program);
    set_object_transform(kIdentity, kOrigin);
    if (world_look.sky_on) {
        glEnable(GL_BLEND);
        // With the sky on, the batches add up, so every occluder contributes to the final
        // darkness.
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);  // each batch replaces the one before
    }
    const int level = static_cast<int>(capability_levels.ground_ao_level);
    const int count = draw_queue.occluder_count;
    const int batches = floor_occlusion_batch_count(count, level);
    for (int batch = 0; batch < batches; ++batch) {
        float occluders[kMaxFloorOccluders][4];
        // The list is handed over as plain floats starting at the first x, so Occluder must stay
        // exactly four floats in the order x, y, z, r.
        floor_occlusion_batch(&draw_queue.occluders[0].x, count, level, batch, occluders);
        // Both limits are needed: level is how many spheres the program takes per draw, and the
        // local array has room for kMaxFloorOccluders.
        for (int i = 0; i < level && i < kMaxFloorOccluders; ++i) {
            // Room for four characters and the terminating zero, which the longest uniform name
            // must not exceed.
            char name[5];
            floor_occluder_uniform_name(i, name);
            set_uniform4fv(program, name, occluders[i]);
        }
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        draw_floor_geometry(kOrigin);
    }
}

void draw_stain_splats()
{
    std::vector<StainSplatVertex>& splats = stain_store.splats;
    if (splats.empty()) return;
    if (stain_atlas_access.bind_atlas == nullptr || stain_atlas_access.bind_atlas() != 0) {
        // Without this the list would keep growing for as long as the atlas cannot be bound.
        splats.clear();  // no atlas to add them to
        return;
    }
    // Identity matrices keep the camera out of it, as the splats are drawn into the atlas and not
    // into the scene.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // Added to the atlas, so overlapping splats build up and earlier stains remain.
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(shader_roles.stain);
    glColor4f(1.0f, 0.3f, 0.2f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const StainSplatVertex* v = splats.data();
    // With no buffer bound, the pointer calls below read from the vectors' own memory; with one
    // bound, the same addresses would be taken as offsets into it. The vector must not change
    // before the draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(StainSplatVertex), v->position);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(3, GL_FLOAT, sizeof(StainSplatVertex), v->local);
    // The second texture coordinate set carries each splat's direction to the program; no texture
    // is bound for it here.
    glClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(3, GL_FLOAT, sizeof(StainSplatVertex), v->direction);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(splats.size()));
    // Texture coordinate arrays are switched per client unit. Unit 1 is still selected here, so it
    // is disabled first and unit 0 after it.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The patches and shadows that follow belong in the window, so the atlas must not stay bound.
    if (stain_atlas_access.bind_window != nullptr) stain_atlas_access.bind_window();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glUseProgram(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The atlas now holds these splats; drawing them again next frame would add them twice.
    splats.clear();
}

void draw_stain_patches()
{
    // Unlike the splats, the patches are only read here and stay in the store after drawing.
    const std::vector<StainPatchVertex>& patches = stain_store.patches;
    const RenderTarget* atlas = render_target(stain_atlas_target);
    if (patches.empty() || atlas == nullptr) return;
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glUseProgram(shader_roles.staincopy);
    bind_texture_unit(0, atlas->texture);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    const StainPatchVertex* v = patches.data();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(StainPatchVertex), v->position);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(StainPatchVertex), v->colour);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(StainPatchVertex), v->texcoord);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(patches.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glUseProgram(0);
    // The texture matrix was selected above, so modelview is made current again for later matrix
    // calls.
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

void draw_floor_stains()
{
    if (option_table[OPT_BLOODSTAINS].value == 0) return;
    // Splats go first, so that the patches already show this frame's additions to the atlas.
    draw_stain_splats();
    draw_stain_patches();
}

void draw_floor_pass()
{
    draw_mirrored_fluid_blood(shader_roles.blood);
    unbind_gpu_meshes();
    draw_floor_occlusion();
    glUseProgram(0);
    glDisableClientState(GL_COLOR_ARRAY);
    bind_render_target(kWindowTarget);
    glEnable(GL_DEPTH_TEST);
    // The floor is still tested against the scene's depth but does not write its own.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    if (option_table[OPT_REFLECTION].value != 0) {
        // The mirror images below shine through the floor as far as its alpha (the fog) lets them.
        glEnable(GL_BLEND);
        // The result is the floor colour plus the picture below times the floor's alpha: an alpha
        // of 0.3 lets 30 % of the mirror image through.
        glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    }
    const GLuint copy = shader_roles.copy;
    glUseProgram(copy);
    set_uniform4f(copy, "backgroundcolor", 0.0f, 0.0f, 0.0f, 1.0f);
    const float* bg = world_look.background_color;
    set_uniform4f(copy, "fogcolor", bg[0], bg[1], bg[2], fog_factor(world_look));
    const RenderTarget* occlusion = render_target(kFloorOcclusionTarget);
    // Without the occlusion target texture 0 is bound, and the floor is still drawn.
    bind_texture_unit(0, occlusion != nullptr ? occlusion->texture : 0);
    set_uniform1i(copy, "texture0", 0);
    float colour[4];
    // The light colour depends on whether sharp shadows are on, the same flag that decides below
    // whether they are drawn.
    floor_light_colour(world_look, world_look.sharp_shadow != 0, colour);
    glColor4fv(colour);
    draw_floor_geometry(kOrigin);
    draw_floor_stains();
    if (world_look.sharp_shadow) draw_floor_shadows();
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
}
