/*
 * Builds and draws the flat floor, and splits a list of occluder spheres into fixed-size groups
 * for repeated draws. A caller asks for the batch count first, then fetches the batches from 0 up
 * to that count with the same level. Both functions clamp the level alike, which keeps their
 * indices in step.
 */
#include "render/shader/stain_floor.h"

#include <GL/glew.h>

#include <initializer_list>

namespace {
// Limits only the upper end; zero and negative levels pass through for the callers to handle.
int clamped_level(int level) { return level > kMaxFloorOccluders ? kMaxFloorOccluders : level; }

void put(FloorVertex& v, const float centre[3], float x, float y)
{
    v = {{centre[0] + x, centre[1] + y, centre[2]}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}};
}
}  // namespace

void floor_geometry(const float centre[3], FloorVertex out[kFloorVertexCount])
{
    // Inner corners counter-clockwise; each outer corner lies on the same diagonal.
    static constexpr float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float in = kFloorHalfSize, far = kFloorSkirtReach;
    int n = 0;
    for (int k : {0, 1, 2, 2, 3, 0})
        put(out[n++], centre, corner[k][0] * in, corner[k][1] * in);
    // Four skirts of six vertices follow the six of the square, filling exactly 30. For k = 0 the
    // skirt spans (-20000, -20000), (20000, -20000), (100, -100) and (-100, -100) around the
    // centre; its inner edge reuses the square's corners, so no gap opens.
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        put(out[n++], centre, corner[k][0] * far, corner[k][1] * far);
        put(out[n++], centre, corner[next][0] * far, corner[next][1] * far);
        put(out[n++], centre, corner[next][0] * in, corner[next][1] * in);
        put(out[n++], centre, corner[next][0] * in, corner[next][1] * in);
        put(out[n++], centre, corner[k][0] * in, corner[k][1] * in);
        put(out[n++], centre, corner[k][0] * far, corner[k][1] * far);
    }
}

void draw_floor_geometry(const float centre[3])
{
    FloorVertex floor[kFloorVertexCount];
    floor_geometry(centre, floor);
    // With a buffer bound, GL would read the pointers below as offsets into it. The local array
    // suffices because glDrawArrays reads client memory before it returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(FloorVertex), floor[0].position);
    glNormalPointer(GL_FLOAT, sizeof(FloorVertex), floor[0].normal);
    glDrawArrays(GL_TRIANGLES, 0, kFloorVertexCount);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

int floor_occlusion_batch_count(int occluder_count, int level)
{
    level = clamped_level(level);
    if (level <= 0 || occluder_count <= 0)
        return 0;
    // Division rounded up: 25 occluders at level 12 give 36 / 12 = 3 draws.
    return (occluder_count + level - 1) / level;
}

void floor_occlusion_batch(const float* occluders, int occluder_count, int level, int batch,
                           float out[kMaxFloorOccluders][4])
{
    level = clamped_level(level);
    for (int i = 0; i < level; ++i) {
        // With 25 occluders at level 12, batch 2 covers n = 24 to 35: one real sphere and eleven
        // rows of zeros. Rows of out from level onwards are not written.
        const int n = batch * level + i;
        for (int k = 0; k < 4; ++k)
            out[i][k] = n >= 0 && n < occluder_count ? occluders[n * 4 + k] : 0.0f;
    }
}

void floor_occluder_uniform_name(int i, char out[5])
{
    out[0] = 'o';
    out[1] = 'c';
    out[2] = 'c';
    // No range check: i must be 0 to 11 to stay within "occa" to "occl".
    out[3] = static_cast<char>('a' + i);
    out[4] = '\0';
}
