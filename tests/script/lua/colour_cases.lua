-- The palette, colour, trail and body-texture functions on a local match of two fighters with the
-- default looks: usage and index errors, and every setter read back through get_joint_color,
-- set_zelkshop and get_color_info. What only C++ can see (the records, markers and trails) is checked
-- there. Without graphics the texture loads load nothing.
dofile("data/script/case_runner.lua")

local N = { n = 0 }
local function args(...) return { n = select("#", ...), ... } end
local function expect(cond, message) if not cond then return message end end
local NAN = 0 / 0
local RANGE, COLOUR, JOINT, BODY = "player index out of range", "color index out of range", "joint index out of range", "body index out of range"
local function joint(p, j) return get_joint_color(p, j).joint end
local function shop(p, key) return set_zelkshop(p)[key] end

run_cases {
    { "load_player", args(0), err = "Usage: load_player(integer player, string nick)\n" },
    { "load_player", args(2, "someone"), err = RANGE },
    { "load_player", args(0, {}), errmatch = "string expected" },
    { "load_player", args(1, "newcomer"), check = function() return expect(get_player_info(1).name == "newcomer", "not renamed") end },

    { "get_color_info", N, err = "Usage: color_table = get_color_info(integer color_index)\n" },
    { "get_color_info", args(125), err = COLOUR },
    { "get_color_info", args(-1), err = COLOUR },
    { "get_color_info", args(NAN), err = COLOUR },
    { "get_color_info", args(11), ok = { { name = "neptune", r = 0.2, g = 0.6, b = 1 } } },
    { "get_color_info", args(0.7), check = function(c) return expect(c.name == "none", "colour 0 is " .. tostring(c.name)) end },

    { "set_joint_color", args(0, 1), err = "Usage: set_joint_color(integer player, integer relax, integer force)" },
    { "set_joint_color", args(5, 1, 1), err = RANGE },
    { "set_joint_color", args(0, 125, 1), err = COLOUR },
    { "set_joint_color", args(0, 1, -1), err = COLOUR },
    { "set_joint_color", args(0, 12, 13), check = function()
        local a, b = joint(0, 0), joint(0, 19)
        return expect(a.relax == 12 and a.force == 13 and b.relax == 12 and b.force == 13, "joint colours not set")
    end },
    { "get_joint_color", args(0), err = "Usage: table = get_joint_color(integer player, integer joint)" },
    { "get_joint_color", args(0, 20), err = JOINT },
    { "get_joint_color", args(2, 0), err = RANGE },
    { "get_joint_color", args(1, 0), ok = { { joint = { relax = 0, force = 0 } } } },
    { "set_joint_relax_color", args(0), err = "Usage: set_joint_relax_color(integer player, integer color)" },
    { "set_joint_relax_color", args(0, 14), check = function() return expect(joint(0, 5).relax == 14 and joint(0, 5).force == 13, "relax") end },
    { "set_joint_force_color", args(0), err = "Usage: set_joint_force_color(integer player, integer color)" },
    { "set_joint_force_color", args(1, 200), err = COLOUR },
    { "set_joint_force_color", args(1, 16), check = function() return expect(joint(1, 8).force == 16 and joint(0, 8).force == 13, "force") end },
    { "set_selected_joint_relax_color", args(0, 3), err = "Usage: set_selected_joint_relax_color(integer player, integer joint, integer color)" },
    { "set_selected_joint_relax_color", args(0, 20, 1), err = JOINT },
    { "set_selected_joint_relax_color", args(0, 3, 15), check = function()
        return expect(joint(0, 3).relax == 15 and joint(0, 4).relax == 14, "one joint's relax colour")
    end },
    { "set_selected_joint_force_color", args(0, 3), err = "Usage: set_selected_joint_force_color(integer player, integer joint, integer color)" },
    { "set_selected_joint_force_color", args(0, -1, 1), err = JOINT },
    { "set_selected_joint_force_color", args(0, 4, 17), check = function()
        return expect(joint(0, 4).force == 17 and joint(0, 3).force == 13, "one joint's force colour")
    end },
    { "indicate_joint", args(0), err = "Usage: set_joint_color(integer player, integer joint, int indicate)\n" },
    { "indicate_joint", args(3, 1, 1), err = RANGE },
    { "indicate_joint", args(0, 20, 1), err = JOINT },
    { "indicate_joint", args(0, 6), errmatch = "number expected" },
    { "indicate_joint", args(0, 6, 1), check = function() return expect(joint(0, 6).force == 11, "not neptune") end },
    { "indicate_joint", args(0, 6, 0), check = function() return expect(joint(0, 6).force == 23, "not hold") end },

    { "set_body_color", args(0, 1), err = "Usage: set_body_color(integer player, integer body_index, integer color)" },
    { "set_body_color", args(0, 21, 1), err = BODY },
    { "set_body_color", args(0, 3, 125), err = COLOUR },
    { "set_body_color", args(0, 3, 18), ok = { n = 0 } },
    { "set_torso_color", args(0), err = "Usage: set_torso_color(integer player, integer color)\n" },
    { "set_torso_color", args(0, 4), check = function() return expect(shop(0, "torso_color") == 4, "torso") end },
    { "set_blood_color", args(0), err = "Usage: set_blood_color(integer player, integer color)" },
    { "set_blood_color", args(0, 5), check = function() return expect(shop(0, "blood_color") == 5, "blood") end },
    { "set_ghost_color", args(1), err = "Usage: set_ghost_color(integer player, integer color)" },
    { "set_ghost_color", args(1, 6), check = function() return expect(shop(1, "ghost_color") == 6 and shop(0, "ghost_color") == 0, "ghost") end },
    { "set_ground_impact_color", args(0), err = "Usage: set_ground_impact_color(integer player, integer color)" },
    { "set_ground_impact_color", args(0, 7), check = function() return expect(shop(0, "impact_color") == 7, "impact") end },
    { "set_timex_color", args(0), err = "Usage: set_timex_color(integer player, integer color)" },
    { "set_timex_color", args(0, 125), err = COLOUR },
    { "set_timex_color", args(0, 8), ok = { n = 0 } },
    { "set_gradient_primary_color", args(0), err = "Usage: set_gradient_primary_color(integer player, integer color)" },
    { "set_gradient_primary_color", args(0, 9), check = function() return expect(shop(0, "grad_pri_color") == 9, "primary") end },
    { "set_gradient_secondary_color", args(0), err = "Usage: set_gradient_secondary_color(integer player, integer color)" },
    { "set_gradient_secondary_color", args(0, 10), check = function() return expect(shop(0, "grad_sec_color") == 10, "secondary") end },
    { "set_gradient_color", args(1, 2), err = "Usage: set_gradient_color(number player, number color1, number color2)\n" },
    { "set_gradient_color", args(1, 2, 125), err = COLOUR },
    { "set_gradient_color", args(1, 19, 20), check = function()
        return expect(shop(1, "grad_pri_color") == 19 and shop(1, "grad_sec_color") == 20, "gradient")
    end },
    { "draw_ground_impact", N, err = "Usage: draw_ground_impact(integer player_index)\n" },
    { "draw_ground_impact", args(2), err = RANGE },
    { "draw_ground_impact", args(0), ok = { n = 0 } },
    { "set_decal", N, ok = { n = 0 } },
    { "set_decal", args(0, "x", {}), ok = { n = 0 } },

    -- trails: none is on in a plain local match
    { "set_zelkshop", N, err = "Usage: set_zelkshop(integer player)" },
    { "set_zelkshop", args(2), err = RANGE },
    { "set_zelkshop", args(1), check = function(t)
        for _, key in ipairs({ "lh_trail_r", "rh_trail_g", "ll_trail_b", "rl_trail_a" }) do
            if t[key] ~= 1 then return key .. " is " .. tostring(t[key]) end
        end
    end },
    { "set_trail_color", args(0), err = "Usage: set_trail_color(integer player, integer color)" },
    { "set_trail_color", args(0, 125), err = COLOUR },
    { "set_trail_color", args(2, 1), err = RANGE },
    { "set_trail_color", args(0, 0), ok = { n = 0 } },
    { "set_separate_trail_color", args(0, 1), err = "Usage: set_separate_trail_color(integer player, integer bodypart, integer color)" },
    { "set_separate_trail_color", args(0, 4, 1), err = "trails part out of range" },
    { "set_separate_trail_color", args(0, -1, 1), err = "trails part out of range" },
    { "set_separate_trail_color", args(0, 1, 126), err = COLOUR },
    { "set_separate_trail_color", args(1, 2, 4), ok = { n = 0 } },
    { "set_separate_trail_color_2", args(0, 1, 1, 1, 1), err = "Usage: set_separate_trail_color_2(integer player, integer bodypart, integer r, integer g, integer b, integer a)" },
    { "set_separate_trail_color_2", args(3, 1, 1, 1, 1, 1), err = RANGE },
    { "set_separate_trail_color_2", args(0, 4, 1, 1, 1, 1), err = "trails part out of range" },
    { "set_separate_trail_color_2", args(0, 1, 1, 1, 1, "a"), errmatch = "number expected" },
    { "set_separate_trail_color_2", args(1, 3, 0, 0.5, 1, 0.2), ok = { n = 0 } },
    { "add_trail_particle", args(0, 1, 0, 0, 0, 1, 1), err = "Usage: add_trail_particle(integer player, integer emitter_id, number pt1_x, number pt1_y, number pt1_z, number pt2_x, number pt2_y, number pt2_z)" },
    { "add_trail_particle", args(2, 1, 0, 0, 0, 1, 1, 1), err = RANGE },
    { "add_trail_particle", args(0, 4, 0, 0, 0, 1, 1, 1), err = "Emitter index out of range" },
    { "add_trail_particle", args(0, 1, 0, 0, 0, 1, 1, 1), ok = { n = 0 } },
    { "uninit_zelkshop", N, ok = { n = 0 } },

    -- body textures from data/script/customise load nothing without graphics
    { "set_body_texture", args(0), err = "Usage: set_body_texture(int body, int number) where body=bodyparts and number=texture number\n" },
    { "set_body_texture", args(21, 1), err = BODY },
    { "set_body_texture", args(0, 1), ok = { n = 0 } },
    { "get_head_info", N, errmatch = "number expected" },
    { "get_head_info", args(0), ok = { 0, n = 1 } },
}
