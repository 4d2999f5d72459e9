#pragma once
// What the shape drawers need to hand their shapes to the GLSL path's draw-object queue
// (render/shader/draw_queue.h) while that path is active (shader_path_active, shapes.h): the physics
// rotation as a 3 x 3 row-major matrix, the joints' turned rotation and their mesh flags.

struct Texture;

void rotation_3x3(const float rotation[12], float out[9]);
// The joint's rotation turned about its x axis by bx * 90 degrees, then about its y axis by (cy + 1) * 90
// degrees when cy is not 0, then about x by -dz * 90 degrees.
void joint_turned_rotation(const float rotation[12], float bx, float cy, float dz, float out[9]);
// (264 with a loaded texture, else 257) | (8 with a loaded bump map, else 1).
int joint_mesh_flags(const Texture* texture, const Texture* bump);
