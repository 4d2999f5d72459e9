/*
 * Keeps a copy of the OpenGL draw and clear colours so that other code can read or partly reuse
 * them without asking GL. The draw colour setters all end in set_draw_colour, which updates the
 * copy and GL together. A direct glColor4f elsewhere leaves the copy behind, along with the alpha
 * that the rgb setters reuse.
 */
#include "render/draw_colour.h"

#include <GL/glew.h>

#include "particles/palette.h"

float draw_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float clear_colour[3] = {1.0f, 1.0f, 1.0f};
int text_colour_ids[4] = {COLOUR_TEXT, COLOUR_TEXT_BG, COLOUR_TEXT_SEL, COLOUR_TEXT_DISABLED};

void set_draw_colour(float r, float g, float b, float a)
{
    draw_colour[0] = r;
    draw_colour[1] = g;
    draw_colour[2] = b;
    draw_colour[3] = a;
    glColor4f(r, g, b, a);
}

void set_draw_colour_opaque(float r, float g, float b)
{
    set_draw_colour(r, g, b, 1.0f);
}

void set_draw_colour_rgb(float r, float g, float b)
{
    set_draw_colour(r, g, b, draw_colour[3]);
}

void set_clear_colour_rgb(const float colour[3])
{
    clear_colour[0] = colour[0];
    clear_colour[1] = colour[1];
    clear_colour[2] = colour[2];
    glClearColor(colour[0], colour[1], colour[2], 0.0f);
}

namespace {
void use_text_colours(int first)
{
    // Relies on four consecutive palette ids in the order text, background, selection, disabled,
    // which is why first + 1 below is the background.
    for (int i = 0; i < 4; ++i) text_colour_ids[i] = first + i;
    float background[3];
    colour_rgb(first + 1, background);
    set_clear_colour_rgb(background);
}
}  // namespace

void use_game_text_colours()
{
    use_text_colours(COLOUR_TEXT);
}

void use_menu_text_colours()
{
    use_text_colours(COLOUR_MENU_TEXT);
}

void set_draw_colour_id(int id)
{
    set_draw_colour_id_alpha(id, 1.0f);
}

void set_draw_colour_id_alpha(int id, float alpha)
{
    float c[3];
    colour_rgb(id, c);
    set_draw_colour(c[0], c[1], c[2], alpha);
}

void set_draw_colour_id_or(int id, int fallback_id)
{
    // COLOUR_NONE stands for an unset choice and is swapped before the palette lookup.
    set_draw_colour_id(id == COLOUR_NONE ? fallback_id : id);
}

void set_draw_colour_rgb_id(int id)
{
    float c[3];
    colour_rgb(id, c);
    set_draw_colour_rgb(c[0], c[1], c[2]);
}

void set_draw_colour_vec3(const float colour[3])
{
    set_draw_colour(colour[0], colour[1], colour[2], 1.0f);
}

void set_draw_colour_vec4(float r, float g, float b, float a)
{
    set_draw_colour(r, g, b, a);
}
