#pragma once
// The one global draw colour every drawer takes its colour from, the remembered clear colour and the
// interface text colour sets. The palette setters turn colour ids into the draw colour.

extern float draw_colour[4];     // r, g, b, a
extern float clear_colour[3];    // white at start; the shadow colour derives from it
extern int text_colour_ids[4];   // text, background, selection, disabled

void set_draw_colour(float r, float g, float b, float a);  // stores all four, sets the GL colour
void set_draw_colour_opaque(float r, float g, float b);    // alpha 1
void set_draw_colour_rgb(float r, float g, float b);       // keeps the stored alpha

void set_clear_colour_rgb(const float colour[3]);  // GL clear colour with alpha 0
void use_game_text_colours();  // ids 77..80, clear colour = colour 78
void use_menu_text_colours();  // ids 81..84, clear colour = colour 82

// Palette setters (colour ids, see particles/palette.h).
void set_draw_colour_id(int id);                       // alpha 1
void set_draw_colour_id_alpha(int id, float alpha);
void set_draw_colour_id_or(int id, int fallback_id);   // fallback when id is 0; alpha 1
void set_draw_colour_rgb_id(int id);                   // keeps the current alpha
void set_draw_colour_vec3(const float colour[3]);      // alpha 1
void set_draw_colour_vec4(float r, float g, float b, float a);
