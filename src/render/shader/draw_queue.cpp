/*
 * Collects a frame's solids in draw_queue, a global holding three fixed arrays: objects, occluder
 * spheres and ray primitives. Each queue function looks at the mode first: an occluder call only
 * registers spheres and returns, any other accepted mode folds the size into the rotation, claims
 * an object and gives it its meshes. Opaque spheres, boxes and capsules then add ray primitives,
 * whose radii, axes and box sides are read back from the scaled matrix. Colour and transparency
 * come from the global draw_colour, which must be set before the call. clear_draw_queue has to run
 * between frames, or entries pile up until the lists are full.
 */
#include "render/shader/draw_queue.h"

#include <cmath>
#include <cstdio>

#include "render/draw_colour.h"
#include "render/shader/shader_math.h"
#include "render/shader/unit_meshes.h"

DrawQueue draw_queue;

namespace {

void report_full() { std::fprintf(stderr, "Error: Maximum number of objects drawn already\n"); }

// A null source gives zeros, so velocities may be passed as null.
void copy3(const float* from, float out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = from != nullptr ? from[i] : 0.0f;
}

void add_occluder(const float pos[3], float r)
{
    if (draw_queue.occluder_count >= kOccluderCapacity) {
        report_full();
        return;
    }
    draw_queue.occluders[draw_queue.occluder_count++] = {pos[0], pos[1], pos[2], r};
}

// pos + axis * distance.
void along(const float pos[3], const float axis[3], float distance, float out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = pos[i] + axis[i] * distance;
}

// The third column of m: a capsule's axis times its radius, a sphere's radius.
void third_column(const float m[9], float out[3])
{
    // In a row-major 3 x 3 matrix the third column sits at 2, 5 and 8. With a rotation scaled by
    // the radius, the length of this column is the radius.
    out[0] = m[2];
    out[1] = m[5];
    out[2] = m[8];
}

RayPrimitive* new_primitive(int shape, int size, const float centre[3])
{
    if (draw_queue.primitive_count >= kRayPrimitiveCapacity) {
        report_full();
        return nullptr;
    }
    RayPrimitive& p = draw_queue.primitives[draw_queue.primitive_count++];
    // clear_draw_queue resets only the counts, so the slot may still hold an earlier frame's
    // primitive; this also zeroes the part of data that the shape does not use.
    p = RayPrimitive{};
    p.shape = shape;
    p.size = size;
    copy3(centre, p.data);
    copy3(centre, p.centre);
    for (int i = 0; i < 3; ++i) p.colour[i] = draw_colour[i];
    // Callers add primitives only for opaque objects, so the alpha is fixed at 1.
    p.colour[3] = 1.0f;
    draw_queue.ray_primitives_added = 1;
    return &p;
}

void add_sphere_primitive(const float centre[3], const float m[9])
{
    RayPrimitive* p = new_primitive(DRAW_SPHERE, 4, centre);
    if (p == nullptr) return;
    float column[3];
    third_column(m, column);
    // The traced sphere is 1 % smaller than the drawn one: a radius of 2 becomes 1.98.
    p->data[3] = length3(column) * 0.99f;
    p->bound_radius = p->data[3];
}

void add_capsule_primitive(const float centre[3], const float m[9], float half_length)
{
    RayPrimitive* p = new_primitive(DRAW_CAPSULE, 8, centre);
    if (p == nullptr) return;
    float column[3];
    third_column(m, column);
    const float radius = length3(column);
    p->data[3] = radius;
    normalised(column, p->data + 4);
    p->data[7] = half_length;
    // This is the distance from the centre to the rim where the straight part ends, for example 5
    // for radius 3 and half-length 4. The round ends lie beyond it and are covered by the two
    // spheres queue_capsule adds.
    p->bound_radius = std::sqrt(radius * radius + half_length * half_length);
}

void add_box_primitive(const float centre[3], const float m[9])
{
    RayPrimitive* p = new_primitive(DRAW_BOX, 28, centre);
    if (p == nullptr) return;
    float lengths[3];
    for (int c = 0; c < 3; ++c) {
        const float column[3] = {m[c], m[3 + c], m[6 + c]};
        lengths[c] = length3(column);
        float n[3];
        normalised(column, n);
        // Each axis fills eight floats, a plane and its opposite, starting at 4, 12 and 20, which
        // brings data to its 28 floats.
        float* plane = p->data + 4 + c * 8;
        for (int i = 0; i < 3; ++i) plane[i] = n[i], plane[4 + i] = -n[i];
        // A point p is inside when dot(normal, p) <= distance for all six planes. With the centre
        // at x = 5 and a half side of 2 the distances are 7 and -5 + 2 = -3, which admits x from 3
        // to 7.
        plane[3] = dot3(n, centre) + lengths[c];
        plane[7] = -dot3(n, centre) + lengths[c];
    }
    // Half the box's diagonal, so the sphere reaches the corners: half sides 1, 2 and 2 give 3.
    p->data[3] = length3(lengths);
    p->bound_radius = p->data[3];
}

// Steps 1 to 4 of queueing: the object with its shape's fields, or null when the queue is full.
DrawObject* new_object(const float pos[3], const float m[9], const float angular[3], const float linear[3],
                       int mode, Texture* diffuse, Texture* bump)
{
    if (draw_queue.object_count >= kDrawQueueCapacity) {
        report_full();
        return nullptr;
    }
    DrawObject& o = draw_queue.objects[draw_queue.object_count++];
    o = DrawObject{};
    copy3(pos, o.pos);
    for (int i = 0; i < 9; ++i) o.m[i] = m[i];
    copy3(angular, o.angular_velocity);
    copy3(linear, o.linear_velocity);
    for (int i = 0; i < 4; ++i) o.colour[i] = draw_colour[i];
    o.flags = static_cast<std::uint32_t>(mode);
    // Only an alpha of exactly 1 counts as opaque; 0.99 already makes the object transparent, with
    // shading 0 and no ray primitive.
    o.transparent = draw_colour[3] != 1.0f ? 1 : 0;
    o.shading = o.transparent != 0 ? 0 : 1;
    o.diffuse = diffuse;
    o.bump = bump;
    // Written only when an object was really queued, so a dropped or occluder-only call leaves the
    // previous value.
    draw_queue.last_object_transparent = o.transparent;
    return &o;
}

// Spheres, boxes and capsules queue an object for the modes 1 and 8 only.
DrawObject* new_solid(int mode, const float pos[3], const float m[9], const float angular[3], const float linear[3],
                      Texture* diffuse, Texture* bump)
{
    if (mode != QUEUE_PLAIN && mode != QUEUE_TEXTURED) return nullptr;
    return new_object(pos, m, angular, linear, mode, diffuse, bump);
}

void set_shape(DrawObject& o, int shape, float radius, float bound_radius, const GpuMesh* reflector,
               const GpuMesh* main, const GpuMesh* mirror)
{
    o.shape = shape;
    o.radius = radius;
    o.bound_radius = bound_radius;
    o.mesh[0] = reflector;
    o.mesh[1] = main;
    o.mesh[2] = mirror;
}

}  // namespace

void clear_draw_queue()
{
    // The arrays keep their old contents; entries at or past the counts must not be read.
    draw_queue.object_count = 0;
    draw_queue.occluder_count = 0;
    draw_queue.primitive_count = 0;
    draw_queue.ray_primitives_added = 0;
}

void queue_sphere(const float rot[9], const float pos[3], const float angular_velocity[3],
                  const float linear_velocity[3], float radius, int mode, Texture* diffuse, Texture* bump)
{
    if (mode == QUEUE_OCCLUDER) {
        add_occluder(pos, radius);
        return;
    }
    float m[9];
    mat_scale(rot, radius, m);
    DrawObject* o = new_solid(mode, pos, m, angular_velocity, linear_velocity, diffuse, bump);
    if (o == nullptr) return;
    set_shape(*o, DRAW_SPHERE, radius, radius, sphere_mesh(2), sphere_mesh(4), sphere_mesh(3));
    if (o->transparent == 0) add_sphere_primitive(pos, m);
}

void queue_box(const float rot[9], const float pos[3], const float half_sides[3], const float angular_velocity[3],
               const float linear_velocity[3], int mode, Texture* diffuse, Texture* bump)
{
    if (mode == QUEUE_OCCLUDER) {
        // Averaging square roots and squaring the result favours the short sides: half sides 1, 1
        // and 4 give (1 + 1 + 2) / 3 = 1.33, squared 1.78, where the plain mean would be 2.
        const float mean = (std::sqrt(half_sides[0]) + std::sqrt(half_sides[1]) + std::sqrt(half_sides[2])) * 0.33333334f;
        add_occluder(pos, mean * mean);
        return;
    }
    float m[9];
    // Column c is scaled by half side c, so the column lengths are the half sides;
    // add_box_primitive relies on this.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[row * 3 + col] = rot[row * 3 + col] * half_sides[col];
    DrawObject* o = new_solid(mode, pos, m, angular_velocity, linear_velocity, diffuse, bump);
    if (o == nullptr) return;
    const float reach = length3(half_sides);
    set_shape(*o, DRAW_BOX, reach, 0.8f * reach, box_mesh_b(), box_mesh_a(), box_mesh_a());
    if (o->transparent == 0) add_box_primitive(pos, m);
}

void queue_capsule(const float rot[9], const float pos[3], float length, float radius,
                   const float angular_velocity[3], const float linear_velocity[3], int mode, Texture* diffuse,
                   Texture* bump)
{
    float axis[3];
    third_column(rot, axis);
    if (mode == QUEUE_OCCLUDER) {
        float upper[3], lower[3];
        // Two spheres stand in for the capsule, placed unevenly along the axis: a length of 2 puts
        // them at +0.8 and -0.4 from the centre.
        along(pos, axis, 0.4f * length, upper);
        along(pos, axis, -0.2f * length, lower);
        add_occluder(upper, radius);
        add_occluder(lower, radius);
        return;
    }
    float m[9];
    mat_scale(rot, radius, m);
    DrawObject* o = new_solid(mode, pos, m, angular_velocity, linear_velocity, diffuse, bump);
    if (o == nullptr) return;
    set_shape(*o, DRAW_CAPSULE, length + radius, radius, capsule_mesh(1), capsule_mesh(4), capsule_mesh(3));
    // Half the length in radii, less the one radius taken by the round end: length 4 and radius
    // 0.5 give 3, and a length of two radii gives 0. The radius must not be 0.
    o->stretch = 0.5f * length / radius - 1.0f;
    if (o->transparent != 0) return;
    const float reach = length - radius;
    // An opaque capsule takes three primitive slots, the body and a sphere at each end of it. Each
    // slot is checked by itself, so a nearly full list may accept only the first of them.
    add_capsule_primitive(pos, m, reach);
    float top[3], bottom[3];
    along(pos, axis, reach, top);
    along(pos, axis, -reach, bottom);
    add_sphere_primitive(top, m);
    add_sphere_primitive(bottom, m);
}

void queue_mesh_object(const float rot[9], const float ref[9], const float pos[3], const float angular_velocity[3],
                       const float linear_velocity[3], float radius, int mode, Texture* diffuse, Texture* bump)
{
    // Only the low byte decides what happens, while new_object stores the whole mode. Mode 0x108
    // is therefore queued as 8 and keeps the 0x100 bit in its flags.
    const int low = mode & 0xFF;
    if ((low & QUEUE_OCCLUDER) != 0) {
        add_occluder(pos, 0.7f * radius);
        return;
    }
    if ((low & (1 | 8 | 64 | 128)) == 0) return;
    float m[9];
    mat_scale(rot, radius, m);
    DrawObject* o = new_object(pos, m, angular_velocity, linear_velocity, mode, diffuse, bump);
    if (o == nullptr) return;
    for (int i = 0; i < 9; ++i) o->ref[i] = ref[i];
    // There is no reflector mesh here, so code that draws mesh[0] must allow for null.
    set_shape(*o, DRAW_SPHERE, radius, radius, nullptr, hemisphere_mesh(4), hemisphere_mesh(3));
}
