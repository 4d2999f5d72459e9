#pragma once
// The frame of the GLSL path: setup_shader_lights before the drawers queue anything (the sky, the light
// uniforms, the lists emptied), draw_shader_frame after them (every pass in its fixed order).

struct MatchRules;
struct WorldState;

// Nothing unless the path is active.
void setup_shader_lights();
// Nothing unless the path is active. rules: the dojo ring's; floor_texture: the current screen lets the
// floor texture show.
void draw_shader_frame(const MatchRules* rules, WorldState* world, bool floor_texture);
