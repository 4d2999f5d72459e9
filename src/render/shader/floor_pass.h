#pragma once
// The floor of the GLSL path, drawn after the lit objects: the mirrored fluid blood below it, the
// fighters' contact darkening from the occluder spheres (in the quarter-size occlusion target), the lit
// and fogged floor over the mirror images, the blood stains and the floor shadows.

void draw_floor_pass();
// The splats of this frame added into the stain atlas, then every stained cell drawn from its slot
// (only while the option bloodstains is on).
void draw_floor_stains();
