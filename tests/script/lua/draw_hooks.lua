-- Draws in both hooks for the drawing test: in the world a red sphere at (-4, 0, 0), a blue box at
-- (4, 0, 0) and a green box at (0, -5, 0) turned by a table in get_obj_rot's form; in the window a
-- green rectangle, a texture from the slots, a quad of an empty slot and a white text.
TEXTURE = load_texture("yellow.tga")

set_event_hook("draw3d", function()
    set_color(1, 0, 0, 1)
    draw_sphere(-4, 0, 0, 1.5)
    set_color(0, 0, 1, 1)
    draw_box(4, 0, 0, 3, 3, 3, 0, 0, 45)
    set_color(0, 1, 0, 1)
    draw_box_m(0, -5, 0, 2, 2, 2, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 })
end)

set_event_hook("draw2d", function()
    set_color(0, 1, 0, 1)
    draw_quad(10, 10, 40, 30)
    set_color(1, 1, 1, 1)
    draw_quad(200, 10, 40, 30, TEXTURE)
    draw_quad(60, 200, 40, 30, 77)
    draw_text("HELLO", 20, 60, FONTS.BIG)
end)
