-- Every working function of the game, program, query, camera, joint and body groups: usage and
-- index errors with their exact texts, results, and read-back of the setters. Runs in a local
-- match of two fighters.
dofile("data/script/case_runner.lua")

local N = { n = 0 }   -- no arguments at all
local function args(...) return { n = select("#", ...), ... } end

local function near(a, b) return math.abs(a - b) < 1e-4 end
local function expect(cond, message) if not cond then return message end end

GHOST_BEFORE = get_ghost()
WIDTH, HEIGHT = 800, 600

local usage_joint = "Usage: get_joint_radius(integer player_index, integer joint_index)\n"

run_cases {
    -- host functions
    { "set_event_hook", N, err = "Usage: set_event_hook(string hook_name, function callback)\n" },
    { "set_event_hook", args("draw2d"), err = "Usage: set_event_hook(string hook_name, function callback)\n" },
    { "set_event_hook", args("draw2d", nil, 3), err = "Usage: set_event_hook(string hook_name, function callback)\n" },
    { "set_event_hook", args("no_such_hook", print), ok = { n = 0 } },
    { "run_cmd", N, err = "Usage: run_cmd(string command)\n" },
    { "run_cmd", args(12), err = "Usage: run_cmd(string command)\n" },
    { "get_errno", N, ok = { 0 } },

    -- game control
    { "run_frames", N, err = "Usage: run_frames(integer frames)" },
    { "run_frames", args(-1), err = "frames out of range" },
    { "run_frames", args(0 / 0), err = "frames out of range" },
    { "run_frames", args("x"), errmatch = "number expected" },
    { "run_frames", args(0), check = function() return expect(get_world_state().game_paused == 1, "run_frames(0) unpaused") end },
    { "set_ghost", N, err = "Usage: set_ghost(number ghost_mode[0|1|2])\n" },
    { "set_ghost", args(3), check = function() return expect(get_ghost() == GHOST_BEFORE, "set_ghost(3) changed the mode") end },
    { "set_gameover_timelimit", N, err = "Usage: set_gameover_timelimit(number gameover_timelimit)\n" },
    { "set_gameover_timelimit", args(10), ok = { n = 0 } },
    { "select_player", N, err = "Usage: select_player(integer player)\n" },
    { "select_player", args(7), ok = { n = 0 } },
    { "select_player", args(1), check = function() return expect(get_world_state().selected_player == 1, "not selected") end },
    { "select_player", args(-1), check = function()
        local w = get_world_state()
        return expect(w.selected_player == -1 and w.selected_joint == -1, "selection not cleared")
    end },
    { "is_game_frozen", N, ok = { 1 } },
    { "unfreeze_game", N, check = function() return expect(get_world_state().game_paused == 0, "still paused") end },
    { "freeze_game", N, check = function()
        return expect(get_world_state().game_paused == 1 and is_game_frozen() == 1, "still running")
    end },
    { "open_upmenu", N, ok = { n = 0 } },
    { "open_menu", N, err = "Usage: open_menu(int menu)" },
    { "run_tutorial", N, err = "Usage: run_tutorial(integer index)\n" },
    { "set_default_rules", N, ok = { n = 0 } },

    -- program
    { "zkdata", N, err = "Usage: zkdata(string path)\n" },
    { "zkdata", args("data/script/x.lua"), ok = { "data/script/x.lua" } },
    { "get_window_size", N, ok = { WIDTH, HEIGHT, n = 2 } },
    { "get_option", N, err = "Usage: value = get_option(string option_name)\n" },
    { "get_option", args("no_such_option"), ok = { n = 0 } },
    { "set_option", args("hud"), err = "Usage: set_option(string option_name, integer value)\n" },
    { "set_option", args("hud", 0), check = function() return expect(get_option("hud") == 0, "hud not 0") end },
    { "set_option", args("hud", 0 / 0), err = "option value out of range" },
    { "get_beginner", N, check = function(v) return expect(type(v) == "number", "not a number") end },
    { "get_shift_key_state", N, ok = { 0 } },
    { "screenshot", N, err = "Usage: screenshot(string filename, [number filetype])\n" },
    { "screenshot", args("shot", 5), ok = { -1 } },
    { "open_url", N, err = "Usage: open_url(string URL)\n" },
    { "set_volume", N, err = "Usage: set_volume(integer volume)\n" },
    { "disable_sound", N, check = function() return expect(get_volume() == 0, "volume while muted") end },

    -- match and room queries
    { "get_world_state", N, check = function(w)
        return expect(w.num_players == 2 and w.winner == -1 and w.game_type == 0 and w.num_bouts == 0
                      and type(w.match_frame) == "number" and w.turn_timelimit ~= nil, "unexpected world state")
    end },
    { "get_game_rules", args(1), err = "Usage: rules = get_game_rules()\n" },
    { "get_game_rules", N, check = function(r)
        return expect(type(r.matchframes) == "number" and type(r.mod) == "string", "rule kinds wrong")
    end },
    { "get_bouts", N, check = function(t) return expect(#t == 0, "bouts outside a room") end },
    { "get_bout_info", N, err = "Usage: get_bout_info(integer bout_index)\n" },
    { "get_bout_info", args(0), err = "player index out of range" },
    { "get_customs", N, ok = { n = 0 } },
    { "get_spectators", N, check = function(t) return expect(#t == 0, "spectators outside a room") end },
    { "get_spectator_info", N, err = "Usage: get_spectator_info(integer spec_index)\n" },
    { "get_spectator_info", args(32), err = "player index out of range" },
    { "get_spectator_info", args(-1), err = "player index out of range" },
    { "get_spectator_info", args(0), err = "player not a spectator" },
    { "get_master", N, check = function(t)
        return expect(type(t.master) == "table" and type(t.master.nick) == "string", "no master nick")
    end },
    { "get_downloads", N, check = function(t) return expect(#t == 0, "downloads with autoupdate off") end },
    { "reset_server", N, ok = { n = 0 } },
    { "get_player_info", N, err = "Usage: get_player_info(integer player_index)\n" },
    { "get_player_info", args(2), err = "player index out of range" },
    { "get_player_info", args(-1), err = "player index out of range" },
    { "get_player_info", args(1), check = function(p)
        return expect(p.name == "uke" and p.injury == 0 and p.num_textures == 0, "player 1: " .. tostring(p.name))
    end },
    { "get_rpg_info", N, err = "Usage: get_rpg_info(integer player)\n" },
    { "set_rpg", args(0, 1, 2), err = "Usage: set_rpg(player, strength, speed, endurance, x, y, z)\n" },
    { "set_rpg", args(0, 1, 2, 3), errmatch = "number expected" },
    { "set_rpg", args(5, 1, 2, 3, 4, 5, 6), err = "player index out of range" },
    { "set_rpg", args(0, 11, 22, 33, 44, 55, 66), check = function()
        local r = get_rpg_info(0)
        return expect(r.strength == 11 and r.speed == 22 and r.endurance == 33 and r.x == 44 and r.y == 55 and r.z == 66,
                      "role-play values not read back")
    end },

    -- camera
    { "set_camera_pos", args(1, 2), err = "Usage: set_camera_pos(number pos_x, number pos_y, number pos_z)\n" },
    { "set_camera_pos", args(1, 2, 0 / 0), err = "invalid position" },
    { "set_camera_pos", args(1, 2, 3), check = function()
        local c = get_camera_info()
        return expect(c.pos.x == 1 and c.pos.y == 2 and c.pos.z == 3, "eye not moved")
    end },
    { "set_camera_lookat", args(1), err = "Usage: set_camera_lookat(number pos_x, number pos_y, number pos_z)\n" },
    { "set_camera_lookat", args(0.5, 0.25, 1), check = function()
        local c = get_camera_info()
        return expect(c.lookat.x == 0.5 and c.lookat.y == 0.25 and c.lookat.z == 1, "target not moved")
    end },
    { "set_camera_angle", N, err = "Usage: set_camera_angle(number angle)\n" },
    { "set_camera_angle", args(1, 2), err = "Usage: set_camera_angle(number angle)\n" },
    { "set_camera_angle", args(-10), check = function() return expect(get_camera_info().other.angle == 360, "not 360") end },
    { "set_camera_angle", args(400), check = function() return expect(get_camera_info().other.angle == 0, "not 0") end },
    { "set_camera_angle", args(90), check = function() return expect(get_camera_info().other.angle == 90, "not 90") end },
    { "reset_camera", N, err = "Usage: reset_camera(number factor)\n" },
    { "reset_camera", args(2), check = function()
        local c = get_camera_info()
        return expect(c.other.angle == 45 and near(c.other.hyp, 4.5), "reset_camera(2) did not arrive at once")
    end },
    { "set_camera_range", args(1), err = "Usage: set_camera_range(number min, number max, number optional_additional_speed)\n" },
    { "set_camera_range", args(1, 10), check = function() return expect(near(get_camera_info().other.hyp, 4.5), "moved") end },
    { "set_camera_range", args(5.5, 10, 0.5), check = function()
        return expect(near(get_camera_info().other.hyp, 4.5 + 0.5 + 0.01), "one easing step wrong")
    end },
    { "start_zelkshop_camera", N, err = "Usage: reset_camera(number angle)\n" },
    { "set_fov", N, err = "Usage: set_fov(integer deg)\n" },
    { "disable_player_select", N, err = "Usage: disable_player_pick(number whichplayer)\n" },
    { "disable_player_select", args(1), ok = { n = 0 } },
    { "enable_camera_movement", N, ok = { n = 0 } },
    { "get_screen_pos", args(1), err = "Usage: x,y,z = get_screen_pos(number x, number y, number z)\n" },
    { "get_screen_pos", args(0, 0, 0), ok = { 400, 300, 0, n = 3 } },
    { "get_screen_pos", args(0.5, 0.5, 0), ok = { 600, 150 } },
    { "get_joint_screen_pos", args(0), err = "Usage: x, y, z = get_joint_screen_pos(integer player_index, integer joint_index)\n" },
    { "get_joint_screen_pos", args(2, 0), err = "player index out of range" },
    { "get_joint_screen_pos", args(0, 20), err = "joint index out of range" },
    { "get_joint_screen_pos", args(0, 0), check = function(x, y, z) return expect(type(z) == "number", "no depth") end },
    { "get_body_screen_pos", args(0), err = "Usage: x, y, z = get_body_screen_pos(integer player_index, integer body_index)\n" },
    { "get_body_screen_pos", args(0, 21), err = "body index out of range" },

    -- joints
    { "set_joint_state", args(0, 1), err = "Usage: set_joint_state(integer player_index, integer joint_index, integer joint_state)\n" },
    { "set_joint_state", args(2, 1, 1), err = "player index out of range" },
    { "set_joint_state", args(0, -1, 1), err = "joint index out of range" },
    { "set_joint_state", args(0, 1, 5), err = "invalid joint state" },
    { "set_joint_state", args(0, 1, 0), err = "invalid joint state" },
    { "set_joint_state", args(0, 1, JOINT_STATE.FORWARD), ok = { n = 0 } },
    { "get_joint_radius", N, err = usage_joint },
    { "get_joint_radius", args(0, 0), ok = { 0.11 } },
    { "set_joint_radius", args(0), err = "Usage: set_joint_radius(integer player_index, integer joint_index, number radius)\n" },
    { "set_joint_radius", args(0, 3, 0), err = "invalid radius" },
    { "set_joint_radius", args(0, 3, -1), err = "invalid radius" },
    { "set_joint_radius", args(0, 3, 0 / 0), err = "invalid radius" },
    { "set_joint_radius", args(0, 3, 1e9), err = "invalid radius" },
    { "set_joint_radius", args(0, 3, 0.2), check = function()
        return expect(near(get_joint_radius(0, 3), 0.2) and get_game_rules().mod == "custom_creation",
                      "radius or mod name not changed")
    end },
    { "get_joint_pos", args(0), err = "Usage: x, y, z = get_joint_pos(integer player_index, integer joint_index)\n" },
    { "get_joint_pos", args(0, 0), check = function(x, y, z)
        local t = get_joint_pos2(0, 0)
        return expect(t.x == x and t.y == y and t.z == z and z > 2, "pos and pos2 differ")
    end },
    { "get_joint_pos2", args(0), err = "Usage: get_joint_pos2(integer player_index, integer joint_index)\n" },
    { "set_joint_pos", args(0, 0, 1, 1), err = "Usage: set_joint_pos(integer player_index, integer joint_index, number x, number y, number z)\n" },
    { "set_joint_pos", args(0, 0, 1, 1, 1 / 0), err = "invalid position" },
    { "set_joint_pos", args(0, 0, 1, 1, 1e9), err = "invalid position" },
    { "set_joint_pos", args(0, 0, 1, 0.9, 2.55), check = function()
        local x, y, z = get_joint_pos(0, 0)
        return expect(near(x, 1) and near(y, 0.9) and near(z, 2.55), "joint not moved: " .. x .. " " .. y .. " " .. z)
    end },
    { "get_joint_dismember", args(0), err = "Usage: bool dismembered = get_joint_dismember(integer player_index, integer joint_index)\n" },
    { "get_joint_dismember", args(0, 5), ok = { false } },
    { "get_joint_fracture", args(0), err = "Usage: bool fractured = get_joint_fracture(integer player_index, integer joint_index)\n" },
    { "get_joint_fracture", args(1, 5), ok = { false } },
    { "dismember_joint", args(0), err = "Usage: dismember_joint(integer player_index, integer joint_index)\n" },
    { "fracture_joint", args(0), err = "Usage: fracture_joint(integer player_index, integer joint_index)\n" },
    { "fracture_joint", args(0, 22), err = "joint index out of range" },

    { "get_joint_info", args(0), err = "Usage: get_joint_info(integer player_index, integer joint_index)\n" },
    { "get_joint_info", args(2, 0), err = "Player index out of range" },
    { "get_joint_info", args(-1, 0), err = "Player index out of range" },
    { "get_joint_info", args(0, 20), err = "Joint index out of range" },
    { "get_joint_info", args(0, 0 / 0), err = "Joint index out of range" },
    { "get_joint_info", args(1, JOINTS.R_KNEE), check = function(j)
        set_joint_state(1, JOINTS.R_KNEE, JOINT_STATE.BACK)
        local k = get_joint_info(1, JOINTS.R_KNEE)
        return expect(k.state == JOINT_STATE.BACK and k.screen_state == "CONTRACTING" and k.name == "RIGHT KNEE"
                      and k.mod_name == "r_knee", "knee: " .. k.state .. " " .. k.screen_state .. " " .. k.name .. " " .. k.mod_name)
    end },
    { "get_joint_info", args(0, JOINTS.R_SHOULDER), check = function()
        set_joint_state(0, JOINTS.R_SHOULDER, JOINT_STATE.FORWARD)
        local s = get_joint_info(0, JOINTS.R_SHOULDER)
        return expect(s.state == 1 and s.screen_state == "LOWERING" and s.name == "RIGHT SHOULDER", "shoulder: " .. s.screen_state)
    end },

    -- grips
    { "get_grip_info", args(0), err = "Usage: get_grip_info( integer player_index, integer hand_id)\n" },
    { "get_grip_info", args(0, 10), err = "invalid hand id" },
    { "get_grip_info", args(3, 11), err = "player index out of range" },
    { "get_grip_info", args(0, 11), ok = { 0 } },
    { "get_grip_lock", args(0), err = "Usage: get_grip_lock(integer player_index, integer hand_id)\n" },
    { "get_grip_lock", args(0, 13), err = "invalid hand id" },
    { "get_grip_lock", args(0, 12), ok = { -1, n = 1 } },
    { "set_grip_info", args(0, 11), err = "Usage: set_grip_info( integer player_index, integer hand_id, integer grip_state)\n" },
    { "set_grip_info", args(0, 10, 1), err = "invalid hand id" },
    { "set_grip_info", args(4, 11, 1), err = "player index out of range" },
    { "set_grip_info", args(0, 11, 1), check = function() return expect(get_grip_info(0, 11) == 1, "right hand not closing") end },
    { "set_grip_info", args(0, 11, 0), check = function() return expect(get_grip_info(0, 11) == 0, "right hand not opening") end },

    -- bodies
    { "get_body_info", args(0), err = "Usage: body = get_body_info(integer player_index, integer body_index)\n" },
    { "get_body_info", args(2, 0), err = "Player index out of range" },
    { "get_body_info", args(0, 21), err = "Body index out of range" },
    { "get_body_info", args(0, BODYPARTS.HEAD), check = function(b)
        return expect(b.name == "HEAD" and b.mod_name == "head" and near(b.sides.x, 0.2) and b.sides.y == 0
                      and b.rot.r15 == 1 and b.rot.r12 == 0 and near(b.rot.r0, 1) and b.pos.z > 2, "head info wrong")
    end },
    { "get_body_info", args(0, BODYPARTS.R_THIGH), check = function(b)
        return expect(near(b.sides.x, 0.12) and near(b.sides.y, 0.3) and b.sides.z == 0, "capsule sides wrong")
    end },
    { "set_body_pos", args(0, 0, 1, 1), err = "Usage: set_body_pos(integer player_index, integer body_index, number x, number y, number z)\n" },
    { "set_body_pos", args(0, 0, 0 / 0, 1, 1), err = "invalid position" },
    { "set_body_pos", args(0, 5, 1, 2, 3), check = function()
        local p = get_body_info(0, 5).pos
        return expect(p.x == 1 and p.y == 2 and p.z == 3, "body not moved")
    end },
    { "set_body_sides", args(0, 1, 1, 1), err = "Usage: set_body_sides(integer player_index, integer body_index, number x, number y, number z)\n" },
    { "set_body_sides", args(0, 1, -1, 0.5, 0.5), check = function()
        return expect(near(get_body_info(0, 1).sides.x, 0.2), "negative size changed the body")
    end },
    { "set_body_sides", args(0, 1, 0 / 0, 0.5, 0.5), check = function()
        return expect(near(get_body_info(0, 1).sides.x, 0.2), "NaN size changed the body")
    end },
    { "set_body_sides", args(0, 1, 0.3, 0.4, 0.5), check = function()
        local s = get_body_info(0, 1).sides
        return expect(near(s.x, 0.3) and near(s.y, 0.4) and near(s.z, 0.5), "box not resized")
    end },
    { "set_body_rotation", args(0, 1, 1, 1), err = "Usage: set_body_rotation(integer player_index, integer body_index, number x, number y, number z)\n" },
    { "set_body_rotation", args(0, 1, 1, 1, 1 / 0), err = "invalid rotation" },
    { "set_body_rotation", args(0, 1, 0, 0, 0), ok = { n = 0 } },
    { "get_body_linear_vel", args(0), err = "Usage: x, y, z = get_body_linear_vel( integer player, integer bodypart )\n" },
    { "get_body_linear_vel", args(0, 3), ok = { 0, 0, 0, n = 3 } },
    { "get_body_angular_vel", args(0), err = "Usage: x, y, z = get_body_angular_vel( integer player, integer bodypart )\n" },
    { "get_body_angular_vel", args(1, -1), err = "body index out of range" },
    { "set_body_force", args(0, 1, 1, 1), err = "Usage, set_body_force( integer player, integer bodypart, number x, number y, number z )\n" },
    { "set_body_force", args(0, 1, 1, 1, 0 / 0), err = "invalid force" },
    { "set_body_force", args(0, 1, 1e30, 1, 1), err = "invalid force" },
    { "set_body_force", args(0, 1, 0, 0, 10), ok = { n = 0 } },
    { "set_body_torque", args(0, 1, 1, 1), err = "Usage, set_body_torque( integer player, integer bodypart, number x, number y, number z )\n" },
    { "set_body_torque", args(0, 1, 1 / 0, 1, 1), err = "invalid torque" },

    -- chat output (what reaches the chat is checked from C++)
    { "echo", N, err = "Usage: echo(string message)\n" },
    { "echo", args({}), errmatch = "string expected" },
    { "echo", args("from a script"), ok = { n = 0 } },
    { "export_mod", N, err = "Usage: export_mod(string name)\n" },
}
