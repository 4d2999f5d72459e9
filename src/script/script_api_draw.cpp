// Script functions that draw in window pixels (y downward) from the draw2d hook: the draw colour,
// rectangles, disks and texts in the four fonts, and the textures they load into the script slots.
#include <GL/glew.h>
#include <cstdio>
#include <string>
#include "render/draw_colour.h"
#include "render/graphics_setup.h"
#include "render/screens.h"
#include "render/shapes.h"
#include "render/text.h"
#include "render/texture.h"
#include "script/script_api.h"
#include "script/script_draw_support.h"
#include "script/script_lua.h"
#include "script/script_sandbox.h"
#include "script/texture_slots.h"
#include "shell/base/program_folder.h"

namespace {

// GLU walks every slice of every loop; a disk never needs more, and a script's number is no loop count.
constexpr int kMaxDiskSteps = 1024;

int font_arg(lua_State* state, int i)
{
    return lua_isnoneornil(state, i) ? FONT_SMALL : script_int_arg(state, i);
}

float number_arg(lua_State* state, int i) { return float(luaL_checknumber(state, i)); }

int steps_arg(lua_State* state, int i)
{
    int n = script_int_arg(state, i);
    return n > kMaxDiskSteps ? kMaxDiskSteps : n;
}

// The text drawers' shared arguments: the text, then `at` numbers, then the optional font.
struct TextArgs {
    const char* text;
    float at[2];
    int font;
};

TextArgs text_args(lua_State* state, int numbers, const char* usage)
{
    script_need_args(state, 1 + numbers, usage);
    TextArgs t{luaL_checkstring(state, 1), {0, 0}, 0};
    for (int k = 0; k < numbers; ++k) t.at[k] = number_arg(state, 2 + k);
    t.font = font_arg(state, 2 + numbers);
    script_need_graphics(state);
    return t;
}

}  // namespace

int script_set_color(lua_State* state)
{
    script_need_args(state, 4, "Usage: set_color(number red, number green, number blue, number alpha)\n");
    float c[4];
    for (int k = 0; k < 4; ++k) c[k] = number_arg(state, 1 + k);
    set_draw_colour_vec4(c[0], c[1], c[2], c[3]);
    return 0;
}

// With a texture id the slot's texture fills the rectangle; an empty or unknown slot draws nothing.
int script_draw_quad(lua_State* state)
{
    script_need_args(
        state, 4, "Usage: draw_quad(number pos_x, number pos_y, number width, number height [, integer texture_id])\n");
    float x = number_arg(state, 1), y = number_arg(state, 2), w = number_arg(state, 3), h = number_arg(state, 4);
    bool textured = !lua_isnoneornil(state, 5);
    int slot = textured ? script_int_arg(state, 5) : 0;
    script_need_graphics(state);
    if (!textured) {
        draw_rect(x, y, x + w, y + h);
        return 0;
    }
    TextureSlots* slots = get_script_textures();
    Texture* texture = slots ? slots->get(slot) : nullptr;
    if (!texture) return 0;
    // The texture drawer leaves its own translation in the modelview; what the script draws next
    // must not move by it.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    texture->draw_rect(x, y, w, h);
    glPopMatrix();
    return 0;
}

int script_draw_disk(lua_State* state)
{
    script_need_args(state, 9,
                     "Usage: draw_disk(number pos_x, number pos_y, number inner, number outer, integer slices, "
                     "integer loops, number start, number sweep, integer blend)\n");
    float x = number_arg(state, 1), y = number_arg(state, 2), inner = number_arg(state, 3),
          outer = number_arg(state, 4);
    int slices = steps_arg(state, 5), loops = steps_arg(state, 6);
    float start = number_arg(state, 7), sweep = number_arg(state, 8);
    int blend = script_int_arg(state, 9);
    script_need_graphics(state);
    glBindTexture(GL_TEXTURE_2D, 0);
    draw_partial_disk_2d(x, y, inner, outer, slices, loops, start, sweep, blend);
    return 0;
}

int script_draw_text(lua_State* state)
{
    TextArgs t = text_args(state, 2, "Usage: draw_text(string text, number pos_x, number pos_y [, integer font_type])\n");
    draw_string_scaled(t.font, t.at[0], t.at[1], 1.0f, t.text);
    return 0;
}

int script_draw_right_text(lua_State* state)
{
    TextArgs t =
        text_args(state, 2, "Usage: draw_right_text(string text, number pos_x, number pos_y [, integer font_type])\n");
    draw_string_right_scaled(t.font, t.at[0], t.at[1], 1.0f, t.text);
    return 0;
}

int script_draw_centered_text(lua_State* state)
{
    TextArgs t = text_args(state, 1, "Usage: draw_centered_text(string text, number pos_y [, integer font_type])\n");
    draw_string_center_line(t.text, t.at[0], t.font);
    return 0;
}

int script_draw_boxed_text(lua_State* state)
{
    script_need_args(state, 6,
                     "Usage: draw_boxed_text(string text, number pos_x, number pos_y, number box_width, number "
                     "box_height, number line_height, [, integer font_type])\n");
    const char* text = luaL_checkstring(state, 1);
    float box[5];
    for (int k = 0; k < 5; ++k) box[k] = number_arg(state, 2 + k);
    int font = font_arg(state, 7);
    script_need_graphics(state);
    draw_wrapped_text(text, font, box[0], box[1], box[2], box[3], box[4]);
    return 0;
}

// The name stays below "data/script/"; before the graphics exist the slot keeps the name and gets its
// texture when they are built.
int script_load_texture(lua_State* state)
{
    script_need_args(state, 1, "Usage: texid = load_texture(string texture_name)\n");
    std::size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    if (!script_name_allowed(std::string_view(name, length)))
        script_error(state, "texture name refused (no \"..\", backslash or NUL)");
    TextureSlots* slots = get_script_textures();
    if (!slots) {
        std::fprintf(stderr, "script_load_texture: no texture slots\n");
        lua_pushinteger(state, 0);
        return 1;
    }
    std::string path = std::string("data/script/") + name;
    const char* mapped = map_path(path.c_str());
    lua_pushinteger(state, graphics_ready() ? slots->load(mapped) : slots->reserve(mapped));
    return 1;
}

int script_unload_texture(lua_State* state)
{
    script_need_args(state, 1, "Usage: unload_texture(texture id)\n");
    int slot = script_int_arg(state, 1);
    if (TextureSlots* slots = get_script_textures()) slots->unload(slot);
    return 0;
}
