/*
 * Ranks this frame's occluder spheres for one object with a min-heap and hands the best ones to
 * its program as four-float uniforms, centre first and radius last.
 */
#include "render/shader/object_occluders.h"

#include "render/shader/draw_queue.h"
#include "render/shader/shader_math.h"

void nearest_object_occluders(const DrawObject& object, const float ambient_light_dir[3], int count,
                              float out[kMaxObjectOccluders][4])
{
    if (count > kMaxObjectOccluders) count = kMaxObjectOccluders;
    float light[3];
    normalised(ambient_light_dir, light);
    MinHeap heap;
    for (int i = 0; i < draw_queue.occluder_count; ++i) {
        const Occluder& o = draw_queue.occluders[i];
        const float d[3] = {o.x - object.pos[0], o.y - object.pos[1], o.z - object.pos[2]};
        const float d2 = dot3(d, d);
        // Squared form of |d| < 0.2 r: a sphere of radius 5 is skipped when its centre is less
        // than 1 away.
        if (d2 < 0.04f * o.r * o.r) continue;
        float dn[3];
        normalised(d, dn);
        // f runs from 0.5 against the light direction to 0.7 along it, so the divisor f^2 goes
        // from 0.25 to 0.49 and, of two equal spheres at equal distance, the one along the light
        // direction gets the smaller key.
        const float f = dot3(dn, light) * 0.1f + 0.6f;
        min_heap_push(heap, d2 * o.r * o.r / (f * f), i);
    }
    for (int k = 0; k < count; ++k) {
        float* slot = out[k];
        if (heap.count == 0) {
            slot[0] = slot[1] = slot[2] = slot[3] = 0.0f;
            continue;
        }
        const Occluder& o = draw_queue.occluders[min_heap_pop(heap)];
        slot[0] = o.x, slot[1] = o.y, slot[2] = o.z, slot[3] = o.r;
    }
}

void set_object_occluders(GLuint program, const DrawObject& object, const float ambient_light_dir[3], int count)
{
    float chosen[kMaxObjectOccluders][4];
    if (count > kMaxObjectOccluders) count = kMaxObjectOccluders;
    nearest_object_occluders(object, ambient_light_dir, count, chosen);
    glUseProgram(program);
    char name[5] = {'o', 'c', 'c', 'a', '\0'};
    for (int k = 0; k < count; ++k) {
        name[3] = static_cast<char>('a' + k);
        glUniform4fv(glGetUniformLocation(program, name), 1, chosen[k]);
    }
}
