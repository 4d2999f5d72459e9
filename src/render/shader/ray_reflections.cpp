/*
 * Adds ray-traced reflections on top of the lit objects. The opaque objects' reflector meshes are
 * merged into one world-space mesh and uploaded; that mesh is drawn once for each sphere and
 * capsule mirroring it, nearby primitives are traced in batches over each object, and last the
 * objects' own colour is blended on top. The steps find an object's pixels by stencil id, so
 * draw_lit_object_list must have written the ids for the same queue beforehand. The blending step
 * comes last because it needs the reflections in the colour buffer and may replace the sky on
 * texture unit 0.
 */
#include "render/shader/ray_reflections.h"

#include <GL/glew.h>

#include <cstdio>

#include "render/shader/draw_queue.h"
#include "render/shader/look_colours.h"
#include "render/shader/object_occluders.h"
#include "render/shader/object_passes.h"
#include "render/shader/shader_math.h"
#include "render/shader/shader_state.h"
#include "render/shader/shader_table.h"
#include "render/shader/sky_textures.h"
#include "render/texture.h"
#include "render/world_look_state.h"

namespace {

GpuMesh reflector_scene_mesh;
ReflectorScene reflector_scene;

std::uint8_t colour_byte(float c)
{
    // Scaling by 255.99 and cutting the fraction turns 0.5 into 127 and 1.0 into 255; the clamp
    // comes first because converting an out-of-range float to a byte is undefined.
    const float v = c * 255.99f;
    return static_cast<std::uint8_t>(v <= 0.0f ? 0.0f : (v >= 255.0f ? 255.0f : v));
}

// Where a pass draws every opaque object k where the stencil holds k, with k counted as the lit pass did.
template <class Draw>
void for_each_opaque_with_id(Draw draw)
{
    int id = 0;
    for (int i = 0; i < draw_queue.object_count; ++i) {
        const DrawObject& o = draw_queue.objects[i];
        if (!object_in_pass(o, 0)) continue;
        // Only objects with shading 1 are drawn, but the others still use up an id because the lit
        // pass gave them one. With opaque objects of shading 0, 1, 1 in the queue, the drawn ones
        // test for ids 1 and 2.
        if (o.shading == 1) {
            glStencilFunc(GL_EQUAL, id, 0xFF);
            draw(o);
        }
        id = (id + 1) % 256;
    }
}

// What a ray that meets no solid shows: the sky (texture unit 0), the lit floor fogged by distance.
void set_background_uniforms(GLuint program)
{
    const float* bg = world_look.background_color;
    set_uniform4f(program, "fogcolor", bg[0], bg[1], bg[2], fog_factor(world_look));
    float floor[4];
    floor_light_colour(world_look, true, floor);
    set_uniform4f(program, "floorcolor", floor[0], floor[1], floor[2], 1.0f);
    set_uniform1i(program, "skytexture", 0);
}

void set_object_uniforms(GLuint program, const DrawObject& o)
{
    set_uniform4f(program, "konstant", o.stretch, 0.0f, 0.0f, 0.0f);
    float colour[4];
    lit_colour(o.colour, world_look, false, colour);
    set_draw_and_global_colour(program, colour);
}

void draw_main_mesh(const DrawObject& o)
{
    if (o.mesh[1] == nullptr) return;
    bind_gpu_mesh(*o.mesh[1]);
    draw_bound_mesh(*o.mesh[1]);
}

// Step 2: the scene mirrored in every sphere (round 0) and capsule (round 1).
void draw_mirrored_scene()
{
    if (shader_program_handle(SH_REFLECTION) == 0 || reflector_scene_mesh.index_count == 0) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColor4f(0.8f, 0.0f, 0.0f, 1.0f);
    glFrontFace(GL_CW);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Indexed by shape, so this order must follow the DRAW_ constants, sphere first.
    const int rows[2] = {SH_REFLECTION, SH_CAPSULEREFLECTION};
    for (int shape = DRAW_SPHERE; shape <= DRAW_CAPSULE; ++shape) {
        const GLuint program = shader_program_handle(rows[shape]);
        if (program == 0) continue;
        glUseProgram(program);
        bind_reflector_mesh(reflector_scene_mesh);
        set_background_uniforms(program);
        for_each_opaque_with_id([&](const DrawObject& o) {
            if (o.shape != shape) return;
            // The length of m's first row is the radius of a unit sphere scaled by m: a rotation
            // times 2 gives 2.
            const float row[3] = {o.m[0], o.m[1], o.m[2]};
            set_uniform4f(program, "reflectorsphere", o.pos[0], o.pos[1], o.pos[2], length3(row));
            if (shape == DRAW_CAPSULE) {
                // m's third column is the direction of the local z axis, along which
                // build_reflector_scene stretches the capsule; a pole at z = 1 ends at stretch +
                // 1.
                const float column[3] = {o.m[2], o.m[5], o.m[8]};
                float axis[3];
                normalised(column, axis);
                set_uniform4f(program, "capsule", axis[0], axis[1], axis[2], o.stretch + 1.0f);
            }
            // The whole scene is drawn again for each reflector, so the cost is reflectors times
            // scene size.
            draw_bound_mesh(reflector_scene_mesh);
        });
    }
    glFrontFace(GL_CCW);
    glDisable(GL_STENCIL_TEST);
    unbind_gpu_meshes();
}

void set_primitive_uniforms(GLuint program, int shape, const int* chosen, int count)
{
    char name[3] = {0, 0, 0};
    for (int k = 0; k < count; ++k) {
        const RayPrimitive& p = draw_queue.primitives[chosen[k]];
        const float colour[4] = {p.colour[0], p.colour[1], p.colour[2], 1.0f};
        if (shape == DRAW_BOX) {
            // Eight uniforms from "sa" (box 0) or "si" (box 1): colour, bounding sphere, six planes.
            name[0] = 's';
            name[1] = static_cast<char>('a' + 8 * k);
            set_uniform4fv(program, name, colour);
            for (int u = 0; u < 7; ++u) {
                // Box 0 fills sb to sh and box 1 sj to sp, four floats each, so data must hold 28
                // floats for a box.
                name[1] = static_cast<char>('a' + 8 * k + 1 + u);
                set_uniform4fv(program, name, p.data + 4 * u);
            }
            continue;
        }
        name[1] = static_cast<char>('0' + k);
        name[0] = 's';
        set_uniform4fv(program, name, p.data);
        if (shape == DRAW_CAPSULE) {
            name[0] = 'a';
            set_uniform4fv(program, name, p.data + 4);
        }
        name[0] = 'c';
        set_uniform4fv(program, name, colour);
    }
}

// Step 3: the nearby solids in the reflected eye ray, a batch of each kind at a time.
void draw_ray_traced_solids()
{
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Sized for a full primitive list, as collect_near_primitives checks no bound on its output;
    // being static, it must not be shared by two runs of this pass at once.
    static int near[kRayPrimitiveCapacity];
    for_each_opaque_with_id([&](const DrawObject& o) {
        set_object_transform(o.m, o.pos);
        for (int shape = DRAW_SPHERE; shape <= DRAW_BOX; ++shape) {
            const int found = collect_near_primitives(draw_queue, o, shape, near);
            // Eight near spheres make two draws, one of 6 and one of 2, each with the program
            // variant for its count; a variant without a program drops just its own batch.
            for (int first = 0; first < found; first += kRayBatchLimit[shape]) {
                const int count = found - first < kRayBatchLimit[shape] ? found - first : kRayBatchLimit[shape];
                const GLuint program = raytrace_program(shape, count);
                if (program == 0) continue;
                glUseProgram(program);
                set_object_uniforms(program, o);
                set_background_uniforms(program);
                set_primitive_uniforms(program, shape, near + first, count);
                draw_main_mesh(o);
            }
        }
    });
    glUseProgram(0);
    unbind_gpu_meshes();
}

// Step 4: the objects' own light and occlusion over their reflections, opaque where seen head-on.
void draw_shiny_objects()
{
    // Stencil ids alone choose the pixels here: with the depth test always passing, redrawing a
    // surface already in the depth buffer cannot fail on rounding.
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for_each_opaque_with_id([&](const DrawObject& o) {
        const bool textured = (o.flags & QUEUE_TEXTURED) != 0 && texture_usable(o.diffuse);
        const GLuint program = shader_program_handle(textured ? SH_DIFFTEX_AO12_SHINY : SH_DIFF_AO12_SHINY);
        if (textured) bind_texture_unit(0, o.diffuse->texture);
        glUseProgram(program);
        set_object_transform(o.m, o.pos);
        set_object_uniforms(program, o);
        // Unlike in the lit pass, the full 12 occluders are set whatever the ambient occlusion
        // option says.
        if (program != 0) set_object_occluders(program, o, world_look.ambient_light_dir, kMaxObjectOccluders);
        draw_main_mesh(o);
    });
    unbind_second_texture_unit();
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
    glUseProgram(0);
    unbind_gpu_meshes();
}

}  // namespace

void build_reflector_scene(const DrawQueue& queue, ReflectorScene& scene)
{
    scene.vertices.clear();
    scene.indices.clear();
    scene.dropped = 0;
    for (int i = 0; i < queue.object_count; ++i) {
        const DrawObject& o = queue.objects[i];
        const GpuMesh* mesh = o.mesh[0];
        // The mesh must have kept its CPU copy to be merged. Shading is not looked at, so objects
        // of shading 2, which the passes skip, still appear in the reflections.
        if (o.transparent != 0 || mesh == nullptr || mesh->cpu_vertices.empty()) continue;
        const std::size_t base = scene.vertices.size();
        // At most 65536 vertices means the highest index is 65535, the last a 16-bit index can
        // hold. A mesh that does not fit is skipped alone, so a smaller one later may still get
        // in.
        if (base + mesh->cpu_vertices.size() > static_cast<std::size_t>(kReflectorVertexCapacity) ||
            scene.indices.size() + mesh->cpu_indices.size() > static_cast<std::size_t>(kReflectorIndexCapacity)) {
            ++scene.dropped;
            continue;
        }
        const std::uint8_t colour[4] = {colour_byte(o.colour[0]), colour_byte(o.colour[1]), colour_byte(o.colour[2]),
                                        colour_byte(o.colour[3])};
        for (const ReflectorVertex& v : mesh->cpu_vertices) {
            // The capsule stretch the vertex programs apply: the upper half up, the lower half down.
            float local[3] = {v.position[0], v.position[1], v.position[2]};
            // With a stretch of 0.5, z = 0.2 becomes 0.7 and z = -1 becomes -1.5; z = 0 counts as
            // the upper half.
            local[2] += local[2] < 0.0f ? -o.stretch : o.stretch;
            ReflectorVertex w;
            mat_mul_vec(o.m, local, w.position);
            for (int k = 0; k < 3; ++k) w.position[k] += o.pos[k];
            mat_mul_vec(o.m, v.normal, w.normal);
            for (int k = 0; k < 4; ++k) w.colour[k] = colour[k];
            scene.vertices.push_back(w);
        }
        for (std::uint16_t index : mesh->cpu_indices) scene.indices.push_back(static_cast<std::uint16_t>(base + index));
    }
}

int collect_near_primitives(const DrawQueue& queue, const DrawObject& object, int shape, int out[])
{
    int found = 0;
    for (int i = 0; i < queue.primitive_count; ++i) {
        const RayPrimitive& p = queue.primitives[i];
        if (p.shape != shape) continue;
        const float d[3] = {p.centre[0] - object.pos[0], p.centre[1] - object.pos[1], p.centre[2] - object.pos[2]};
        const float distance = length3(d);
        // The lower limit leaves out a primitive at the object's own centre. With an object radius
        // of 1 and a primitive radius of 0.5, centres nearer than 2.5 count.
        if (distance > 0.001f && distance < 2.0f * object.bound_radius + p.bound_radius) out[found++] = i;
    }
    return found;
}

void draw_ray_traced_extras()
{
    build_reflector_scene(draw_queue, reflector_scene);
    if (reflector_scene.dropped > 0)
        std::fprintf(stderr, "Error: Maximum number of objects drawn already\n");
    upload_gpu_mesh(reflector_scene_mesh, sizeof(ReflectorVertex), reflector_scene.vertices.data(),
                    static_cast<int>(reflector_scene.vertices.size()), reflector_scene.indices.data(),
                    static_cast<int>(reflector_scene.indices.size()), false);
    // Every ray-traced program reads the sky from texture unit 0.
    bind_texture_unit(0, sky_texture);
    draw_mirrored_scene();
    bind_texture_unit(0, sky_texture);
    draw_ray_traced_solids();
    draw_shiny_objects();
}

void release_reflector_scene()
{
    release_gpu_mesh(reflector_scene_mesh);
    reflector_scene = ReflectorScene{};
}
