-- The chat and blood functions. The test stores five chat lines first (types 0, 1, 4, 8, 16 on the
-- main tab, which shows 7 rows) and starts a match with no blood drop alive.
dofile("data/script/case_runner.lua")

local N = { n = 0 }
local function args(...) return { n = select("#", ...), ... } end
local function expect(cond, message) if not cond then return message end end
local NAN = 0 / 0

run_cases {
    { "get_total_chat_lines", N, ok = { 5, n = 1 } },
    { "get_cur_chat_lines", N, ok = { 7, n = 1 } },
    { "get_compact_chat_lines", N, ok = { 4, n = 1 } },
    { "get_full_mode_chat_lines", N, ok = { 10, n = 1 } },
    { "get_chat_type", N, err = "Usage: get_chat_type(integer index)\n" },
    { "get_chat_type", args(5), err = "message index out of range" },
    { "get_chat_type", args(-1), err = "message index out of range" },
    { "get_chat_type", args(NAN), err = "message index out of range" },
    { "get_chat_type", args("x"), errmatch = "number expected" },
    { "get_chat_type", args(0), ok = { 0, n = 1 } },
    { "get_chat_type", args(2), ok = { MSGTYPE.INGAME } },
    { "get_chat_type", args(4.9), ok = { MSGTYPE.PLAYER } },
    { "draw_chat_message", args(0, 1), err = "Usage: draw_chat_message(integer index, number pos_x, number pos_y)\n" },
    { "draw_chat_message", args(5, 1, 1), err = "message index out of range" },
    { "draw_chat_message", args(0, 1, "y"), errmatch = "number expected" },
    { "draw_chat_message", args(0, 1, 1), err = "graphics not ready" },
    { "draw_chat_messages", args(1), err = "Usage: draw_chat_messages(number pos_x, number pos_y)\n" },
    { "draw_chat_messages", args(1, NAN), err = "invalid position" },
    { "draw_chat_messages", args(1, 1), err = "graphics not ready" },
    { "draw_chat_input", N, ok = { n = 0 } },
    { "draw_chat_input", args(1, 2, 3), ok = { n = 0 } },

    { "chat_input_is_active", N, ok = { false, n = 1 } },
    { "chat_input_activate", N, check = function() return expect(chat_input_is_active() == true, "not active") end },
    { "chat_input_deactivate", N, check = function() return expect(chat_input_is_active() == false, "still active") end },
    { "chat_input_activate", N, ok = { n = 0 } },
    { "chat_input_clear", N, check = function() return expect(chat_input_is_active() == false, "clear left it on") end },

    { "get_num_blood_particles", N, ok = { 256, n = 1 } },
    { "get_active_bloods", N, check = function(t) return expect(type(t) == "table" and next(t) == nil, "drops alive") end },
    { "get_blood_age", N, err = "Usage: age = get_blood_age(integer blood_index)\n" },
    { "get_blood_age", args(256), err = "blood index out of range" },
    { "get_blood_age", args(-1), err = "blood index out of range" },
    { "get_blood_age", args(NAN), err = "blood index out of range" },
    { "get_blood_age", args(0), ok = { 0, n = 1 } },
    { "get_blood_age", args(255), ok = { 0 } },
    { "get_blood_radius", N, err = "Usage: radius = get_blood_radius(integer blood_index)\n" },
    { "get_blood_radius", args(256), err = "blood index out of range" },
    { "get_blood_radius", args(0), check = function(r) return expect(r > 0 and r < 0.05, "radius " .. r) end },
    { "get_blood_pos", N, err = "Usage: x,y,z = get_blood_pos(integer blood_index)\n" },
    { "get_blood_pos", args(-3), err = "blood index out of range" },
    { "get_blood_pos", args(7), check = function(...) return expect(select("#", ...) == 3, "not three numbers") end },
    { "get_blood_vel", N, err = "Usage: x,y,z = get_blood_vel(integer blood_index)\n" },
    { "get_blood_vel", args(1e10), err = "blood index out of range" },
    { "get_blood_vel", args(3), ok = { 0, 0, 0, n = 3 } },
}
