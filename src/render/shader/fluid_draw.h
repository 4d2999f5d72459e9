#pragma once
// Drawing the fluid blood with the role blood (sh_blood or sh_blood_1, chosen at the path's start):
// the mirror image below the floor at the start of the floor pass, the blood itself after the ghosts.
// Both do nothing unless the option fluid is on and a particle was added this frame.
#include <GL/glew.h>

struct FluidBlood;

// Builds this frame's vertices, then draws their mirror image (only with the option reflection on).
void draw_mirrored_fluid_blood(FluidBlood& fluid, GLuint blood_program);
// Draws the vertices built by draw_mirrored_fluid_blood; move is 0 from the frame.
void draw_fluid_blood(const FluidBlood& fluid, GLuint blood_program, float move);

// The same on the program's one buffer.
void draw_mirrored_fluid_blood(GLuint blood_program);
void draw_fluid_blood(GLuint blood_program, float move);
