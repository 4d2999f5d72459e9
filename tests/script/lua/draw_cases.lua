-- The drawing functions without graphics: every argument rule (counts, exact counts, types) holds
-- first, then a well-formed call raises "graphics not ready" instead of touching a GL context that
-- does not exist. The texture slots work on names alone here. What the drawers draw is checked under
-- Xvfb by the drawing test.
dofile("data/script/case_runner.lua")

local N = { n = 0 }
local function args(...) return { n = select("#", ...), ... } end
local function expect(cond, message) if not cond then return message end end
local NOT_READY = "graphics not ready"

local quad = "Usage: draw_quad(number pos_x, number pos_y, number width, number height [, integer texture_id])\n"
local disk = "Usage: draw_disk(number pos_x, number pos_y, number inner, number outer, integer slices, integer loops, number start, number sweep, integer blend)\n"
local text = "Usage: draw_text(string text, number pos_x, number pos_y [, integer font_type])\n"
local right = "Usage: draw_right_text(string text, number pos_x, number pos_y [, integer font_type])\n"
local centred = "Usage: draw_centered_text(string text, number pos_y [, integer font_type])\n"
local boxed = "Usage: draw_boxed_text(string text, number pos_x, number pos_y, number box_width, number box_height, number line_height, [, integer font_type])\n"
local sphere = "Usage: draw_sphere( number pos_x, number pos_y, number pos_z, number radius)\n"
local sphere_m = "Usage: draw_sphere_m( number pos_x, number pos_y, number pos_z, number radius, table matrix_rot)\n"
local box = "Usage: draw_box( number pos_x, number pos_y, number pos_z, number size_x, number size_y, number size_z, number rotation_x, rotation_y, rotation_z)\n"
local box_m = "Usage: draw_box_m( number pos_x, number pos_y, number pos_z, number size_x, number size_y, number size_z, table matrix_rot)\n"
local capsule = "Usage: draw_capsule( number pos_x, number pos_y, number pos_z, number height, number radius, number rotation_x, rotation_y, rotation_z)\n"
local capsule_m = "Usage: draw_capsule_m( number pos_x, number pos_y, number pos_z, number height, number radius, table matrix_rot)\n"
local disk_3d = "Usage: draw_disk_3d(number pos_x, number pos_y, number pos_z, number inner, number outer, integer slices, integer loops, number start, number sweep, integer blend)\n"

local function numbers(n)
    local a = { n = n }
    for k = 1, n do a[k] = 1 end
    return a
end

run_cases {
    { "set_color", args(1, 0, 0), err = "Usage: set_color(number red, number green, number blue, number alpha)\n" },
    { "set_color", args(1, 0, "x", 1), errmatch = "number expected" },
    { "set_color", args(0.25, 0.5, 0.75, 0.5), ok = { n = 0 } },

    { "draw_quad", numbers(3), err = quad },
    { "draw_quad", args(1, 2, 3, "w"), errmatch = "number expected" },
    { "draw_quad", numbers(4), err = NOT_READY },
    { "draw_quad", args(1, 1, 1, 1, "slot"), errmatch = "number expected" },
    { "draw_quad", args(1, 1, 1, 1, 3), err = NOT_READY },
    { "draw_disk", numbers(8), err = disk },
    { "draw_disk", numbers(9), err = NOT_READY },

    { "draw_text", args("hi", 1), err = text },
    { "draw_text", args({}, 1, 1), errmatch = "string expected" },
    { "draw_text", args("hi", 1, 1, "big"), errmatch = "number expected" },
    { "draw_text", args("hi", 1, 1), err = NOT_READY },
    { "draw_text", args("hi", 1, 1, FONTS.BIG), err = NOT_READY },
    { "draw_right_text", args("hi", 1), err = right },
    { "draw_right_text", args("hi", 1, 1, 3), err = NOT_READY },
    { "draw_centered_text", args("hi"), err = centred },
    { "draw_centered_text", args("hi", 1), err = NOT_READY },
    { "draw_boxed_text", args("hi", 1, 1, 1, 1), err = boxed },
    { "draw_boxed_text", args("hi", 1, 1, 1, 1, 1, FONTS.MEDIUM), err = NOT_READY },

    -- 3D: the counts that are not allowed
    { "draw_sphere", numbers(3), err = sphere },
    { "draw_sphere", numbers(4), err = NOT_READY },
    { "draw_sphere", numbers(6), err = NOT_READY },
    { "draw_sphere_m", numbers(3), err = sphere_m },
    { "draw_sphere_m", numbers(6), err = sphere_m },
    { "draw_sphere_m", numbers(5), err = NOT_READY },
    { "draw_sphere_m", args(1, 1, 1, 1, {}), err = NOT_READY },
    { "draw_box", numbers(5), err = box },
    { "draw_box", numbers(7), err = box },
    { "draw_box", numbers(8), err = box },
    { "draw_box", numbers(10), err = box },
    { "draw_box", numbers(6), err = NOT_READY },
    { "draw_box", numbers(9), err = NOT_READY },
    { "draw_box", args(1, 1, 1, 1, 1, 1, 0, 0 / 0, 0), err = "invalid rotation" },
    { "draw_box_m", numbers(5), err = box_m },
    { "draw_box_m", numbers(8), err = box_m },
    { "draw_box_m", args(1, 1, 1, 1, 1, 1, { r0 = 1 }), err = NOT_READY },
    { "draw_capsule", numbers(4), err = capsule },
    { "draw_capsule", numbers(6), err = capsule },
    { "draw_capsule", numbers(7), err = capsule },
    { "draw_capsule", numbers(9), err = capsule },
    { "draw_capsule", numbers(8), err = NOT_READY },
    { "draw_capsule_m", numbers(4), err = capsule_m },
    { "draw_capsule_m", numbers(7), err = capsule_m },
    { "draw_capsule_m", numbers(6), err = NOT_READY },
    { "draw_disk_3d", numbers(9), err = disk_3d },
    { "draw_disk_3d", numbers(10), err = NOT_READY },
    { "draw_zelk", args(1, 1), errmatch = "number expected" },
    { "draw_zelk", args(1, 1, 1), err = NOT_READY },

    -- texture slots by name (the textures come when the graphics do)
    { "load_texture", N, err = "Usage: texid = load_texture(string texture_name)\n" },
    { "load_texture", args("../../zk_login.dat"), err = "texture name refused (no \"..\", backslash or NUL)" },
    { "load_texture", args("a\\b.tga"), err = "texture name refused (no \"..\", backslash or NUL)" },
    { "load_texture", args("a\0b.tga"), err = "texture name refused (no \"..\", backslash or NUL)" },
    { "load_texture", args("first.tga"), ok = { 0, n = 1 } },
    { "load_texture", args("second.tga"), ok = { 1 } },
    { "load_texture", args("first.tga"), ok = { 0 } },
    { "unload_texture", N, err = "Usage: unload_texture(texture id)\n" },
    { "unload_texture", args(0.9), ok = { n = 0 } },
    { "unload_texture", args(0 / 0), ok = { n = 0 } },
    { "unload_texture", args(500), ok = { n = 0 } },
    { "load_texture", args("third.tga"), ok = { 0 } },
    { "load_texture", args("second.tga"), ok = { 1 } },
}
