#pragma once
// The values of the world look that the scene reads every frame (the shader path's light, sky, fog and
// shadow switches). The table of named parameters, the look files and the setters are world_look.h's.

struct WorldLook {
    float background_color[4], mirror_color[4], floor_color[4], sunshine_color[4], ambient_color[4];
    float fog_distance;
    unsigned char sharp_shadow, sky_on;
    float ambient_light_dir[3], sun_light_dir[3];
    float sunbeam_color[3], sun_color[3], sky_color[3], polar_light_color[3], polar_light_dir[3];
    float sky_blend_power;
};
extern WorldLook world_look;  // defined with the parameter table in world_look.cpp
