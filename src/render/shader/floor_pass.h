#pragma once
// The floor of the GLSL path, drawn after the lit objects: the mirrored fluid blood below it, the
// fighters' contact darkening from the occluder spheres (in the quarter-size occlusion target), and the
// lit and fogged floor over the mirror images.

void draw_floor_pass();
