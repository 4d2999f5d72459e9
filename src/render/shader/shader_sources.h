#pragma once
// The GLSL sources the programs are assembled from: each is one or more embedded files of
// src/render/shaders with the #define lines that pick its variant.
#include <string>

struct ShaderSource {
    const char* name;       // what the program table calls it
    const char* defines;    // "#define ..." lines put first
    const char* pieces[4];  // embedded files in order, ended by null
};

// Vertex sources.
extern const ShaderSource vs_object, vs_textured, vs_generated, vs_bump, vs_generated_bump, vs_floor, vs_screen,
    vs_ghost, vs_full_screen, vs_shadow_volume, vs_floor_shadow, vs_stain, vs_blood, vs_sphere_reflection,
    vs_capsule_reflection, vs_ray;
// Fragment sources.
extern const ShaderSource fs_diffuse, fs_diffuse_occluded[3], fs_textured, fs_textured_occluded[3], fs_bump,
    fs_bump_occluded[3], fs_blank, fs_floor_occlusion[3], fs_floor_copy, fs_ghost, fs_simple, fs_simple_textured,
    fs_simple_sun, fs_simple_sun_textured, fs_sky, fs_stain, fs_stain_copy, fs_floor_shadow, fs_blood_4,
    fs_blood_1, fs_combine, fs_smooth, fs_final, fs_bump_map, fs_depth_filter, fs_gaussian, fs_anaglyph,
    fs_texture, fs_ray_background, fs_reflection, fs_reflection_background, fs_shiny_diffuse, fs_shiny_textured,
    fs_ray_spheres, fs_ray_cylinders, fs_ray_boxes;

// defines + pieces.
std::string assemble_vertex_source(const ShaderSource& vertex);
// defines + pieces: what follows the prefix and the header.
std::string fragment_body(const ShaderSource& fragment);
// prefix + header + defines + pieces (the defines steer the pieces only).
std::string assemble_fragment_source(const ShaderSource& fragment, const char* prefix, const char* header);
