#pragma once
// The occluder spheres an object's occlusion program reads ("occa", "occb", ..): the nearest ones of
// this frame's occluder list as the ambient light sees them.
#include <GL/glew.h>

struct DrawObject;

constexpr int kMaxObjectOccluders = 12;

// The count (at most 12) occluders for the object, nearest first by |d|^2 r^2 / f^2 with d the occluder
// centre minus the object's position and f = (d . light) * 0.1 + 0.6 on the normalised vectors;
// occluders within 0.2 r of the object (its own) are left out; zero spheres fill the rest.
void nearest_object_occluders(const DrawObject& object, const float ambient_light_dir[3], int count,
                              float out[kMaxObjectOccluders][4]);
// Sets them as "occa" .. in the program (made current).
void set_object_occluders(GLuint program, const DrawObject& object, const float ambient_light_dir[3], int count);
