#pragma once
// Where the shape drawers hand their shapes while the GLSL path is active (shader_path_active, shapes.h):
// the draw-object queue installs these hooks; the drawers then draw nothing themselves. A hook left null
// drops the shape. Rotations are 3 x 3, row-major (the physics rotation without its fourth column).

struct Texture;

struct ShapeQueueHooks {
    void (*queue_box)(const float rotation[9], const float position[3], const float half_sides[3],
                      const float angular[3], const float linear[3], int type, Texture* texture, Texture* bump);
    void (*queue_sphere)(const float rotation[9], const float position[3], const float angular[3],
                         const float linear[3], float radius, int type, Texture* texture, Texture* bump);
    void (*queue_capsule)(const float rotation[9], const float position[3], float length, float radius,
                          const float angular[3], const float linear[3], int type, Texture* texture, Texture* bump);
    void (*queue_mesh_object)(const float turned[9], const float unturned[9], const float position[3],
                              const float zero_a[3], const float zero_b[3], float radius, int mesh_flags,
                              Texture* texture, Texture* bump);
    void (*floor_outline)(float x, float y, float z, float half_size, float weight);
};
extern ShapeQueueHooks shape_queue;

void rotation_3x3(const float rotation[12], float out[9]);
// The joint's rotation turned about its x axis by bx * 90 degrees, then about its y axis by (cy + 1) * 90
// degrees when cy is not 0, then about x by -dz * 90 degrees.
void joint_turned_rotation(const float rotation[12], float bx, float cy, float dz, float out[9]);
// (264 with a loaded texture, else 257) | (8 with a loaded bump map, else 1).
int joint_mesh_flags(const Texture* texture, const Texture* bump);
