#pragma once
#include <cstdio>

#include "render/world_look_state.h"

// The world look: 34 named parameters that colour and light the scene, saved to and loaded from small text
// files in "data/shader". Ids 16..33 are the palette's interface colours (rows 77..94).

enum WorldParamType : int { LOOK_COLOUR = 0, LOOK_SWITCH = 1, LOOK_NUMBER = 2, LOOK_DIRECTION = 3 };

struct WorldShaderParam {
    int id;
    const char* name;
    int type;
};

constexpr int WORLD_PARAM_COUNT = 34;
constexpr int LOOK_FIRST_PALETTE_PARAM = 16;
extern const WorldShaderParam world_shader_params[WORLD_PARAM_COUNT];

enum WorldParamId : int {
    LOOK_BACKGROUND_COLOR = 0, LOOK_MIRROR_COLOR, LOOK_FLOOR_COLOR, LOOK_SUNSHINE_COLOR, LOOK_AMBIENT_COLOR,
    LOOK_FOG_DISTANCE, LOOK_SHARP_SHADOW, LOOK_SKY_ON, LOOK_AMBIENT_LIGHT_DIR, LOOK_SUN_LIGHT_DIR,
    LOOK_SUNBEAM_COLOR, LOOK_SUN_COLOR, LOOK_SKY_COLOR, LOOK_POLAR_LIGHT_COLOR, LOOK_POLAR_LIGHT_DIR,
    LOOK_SKY_BLEND_POWER,
};

// Re-applying the look after a change: the shader path's sky and sun textures while that path is
// active (rebuild_sky_textures, render/shader/sky_textures.h), else the interface text colour set and
// the clear colour.
// The current screen's action picks the text colour set (0, 15 and 17: the game's, else the menus').
void reapply_text_colours();

int get_shader(int id, float out[4]);
int set_background(int id, float a, float b, float c);
int set_world_shader_param(int id, float a, float b, float c);
void apply_look_line(const char* line);
int import_world_params(const char* path);
// Applies every line of an open look file and re-applies the look once.
void import_world_params_from(std::FILE* f);
int export_world_params(const char* path);
void init_world_look();
