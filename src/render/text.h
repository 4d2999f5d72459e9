#pragma once
// Text in four TrueType fonts with a glyph cache each, the markup of text_markup.h, width functions,
// the 2D projection of the screens and the chat panel's screen copies.
#include <cstdint>

#include <GL/glew.h>

#include "render/text_markup.h"

struct _TTF_Font;
struct SDL_Surface;

struct GlyphEntry {
    int code;            // the entry is valid when this equals its index
    SDL_Surface* surface;  // as SDL_ttf rendered it (kept for the chat overlay)
    GLuint texture;
    int texture_width;   // smallest power of two greater than width
    int texture_height;  // smallest power of two not below height, at least 1
    int width;           // advance used by the width functions
    int height;
};

struct FontSlot {
    const char* path;  // relative to the program folder; null: the row is skipped
    int point_size;
    float scale;
    int widest_glyph;
    int line_height;
    int fade;          // non-zero: every glyph fades to half alpha at its bottom
    _TTF_Font* font;
    GlyphEntry glyphs[GLYPH_CACHE_SIZE];
};

enum FontId : int { FONT_BIG = 0, FONT_SMALL = 1, FONT_MEDIUM = 2, FONT_MISC = 3 };
constexpr int FONT_COUNT = 4;
extern FontSlot font_table[FONT_COUNT];

// SDL_ttf must be initialised first. 0 when all four fonts are open, 1 at the first that fails.
int init_font_ttf();
void close_fonts();
float get_font_scale(int font);

// Screen size the centred and right-aligned drawers use: the current window.
int text_screen_width();
int text_screen_height();
void begin_2d();
void end_2d();

// Glyphs (the font index is taken modulo nothing: 0..3 only; others are ignored).
GlyphEntry* get_glyph(int font, int code);
void load_glyph(int font, int code);
void draw_glyph(int font, float x, float y, int code, int blend);
GlyphEntry* draw_glyph_quad(int font, float x, float y, int code);
void draw_glyph_3d(int font, float x, float y, float z, float size, int code);

// Widths in pixels.
float text_width(int font, const char* text);
float text_width_utf8(int font, const char* text);
float text_width_w(int font, const char16_t* text);
int text_width_w_int(int font, const char16_t* text);
int text_height(int font);
// Width of UTF-16 text as the code drawer draws it: font switches and character codes applied.
float text_codes_width(int font, const char16_t* text);
float string_center_x(int font, const char* text);
float wstring_center_x(int font, const char16_t* text);

// Drawers: all in the current draw colour; colour codes change it and it stays changed.
void draw_string(int font, float x, float y, const char* text);
void draw_string_centered(int font, float y, const char* text, float dx);
void draw_string_right(int font, float x, float y, const char* text);
void draw_string_left_or_right(int font, int left, float x, float y, const char* text);
void draw_string_small_bold(float x, float y, const char* text, int bold);
void draw_string_fixed_centered(int font, float y, const char* text);
void draw_wstring(int font, float x, float y, const char16_t* text);
void draw_wstring_blend(int font, float x, float y, const char16_t* text, int blend);
void draw_wstring_small(float x, float y, const char16_t* text, int blend);
void draw_wstring_centered(int font, float y, const char16_t* text, float dx);
void draw_text_codes(int font, float x, float y, const char16_t* text);
void draw_text_codes_utf8(int font, float x, float y, const char* text);
void draw_text_codes_utf8_right(int font, float x, float y, const char* text);
void draw_string_3d(int font, float x, float y, float z, float dx, float dy, float dz, float size,
                    const char* text);

// Same effect as the drawers above; the factor is accepted and not applied.
void draw_string_scaled(int font, float x, float y, float factor, const char* text);
void draw_string_right_scaled(int font, float x, float y, float factor, const char* text);
void draw_wstring_scaled(int font, float x, float y, float factor, const char16_t* text);
void draw_string_center_line(const char* text, float y, int font);
void draw_wstring_center_line(const char16_t* text, float y, int font);
void draw_string_center_offset(const char* text, float y, int font, float dx);

// Chat panel screen copies.
void init_screen_textures();
void free_screen_textures();
void copy_screen_textures();
void draw_screen_textures();
