-- The environment-object functions on the mod "objects.zkm" of the test: object 0 a static box at
-- (1, 1, 0.5), 1 a sphere of mass 0.5 at (2, 0, 1), 2 a capsule at (-2, 0, 1); slot 3 is empty.
-- What the setters did to the definition and the ghost-space copy is checked from C++.
dofile("data/script/case_runner.lua")

local N = { n = 0 }
local function args(...) return { n = select("#", ...), ... } end
local function near(a, b) return math.abs(a - b) < 1e-6 end
local function expect(cond, message) if not cond then return message end end
local function three(f, i)
    local x, y, z = f(i)
    return x .. " " .. y .. " " .. z
end

local NAN, HUGE = 0 / 0, 1e9
local MISSING_NL, MISSING = "Environment object does not exist\n", "Environment object does not exist"
local RANGE = "index out of range\n"

-- Each function's usage with too few arguments, its index checks, and its missing-object text.
local shapes = {
    { "get_obj_pos", 1, "Usage: x, y, z = get_obj_pos(object_index)\n", MISSING_NL },
    { "set_obj_pos", 4, "Usage: set_obj_pos(object_index, x, y, z)\n", MISSING_NL },
    { "get_obj_sides", 1, "Usage: side1, side2, side3 = get_obj_sides(object_index)\n", MISSING_NL },
    { "set_obj_sides", 4, "Usage: set_obj_sides(object_index, side1, side2, side3)\n", MISSING_NL },
    { "get_obj_rot", 1, "Usage: rot_table[16] = get_obj_rot(object_index)\n", MISSING },
    { "set_obj_rot", 4, "Usage: set_obj_rot(object_index, anglex, angley, anglez)\n", MISSING_NL },
    { "set_obj_force", 4, "Usage: set_obj_force(object_index, forcex, forcey, forcez)\n", MISSING_NL },
    { "set_obj_color", 5, "Usage: set_obj_color(object_index, r, g, b, a)\n", MISSING_NL },
    { "get_obj_linear_vel", 1, "Usage: x, y, z = get_obj_lvel(object_index)\n", MISSING },
    { "get_obj_angular_vel", 1, "Usage: x, y, z = get_obj_avel(object_index)\n", MISSING },
    { "get_obj_flag", 1, "Usage: flag = get_obj_flag(object_index)\n", MISSING },
    { "set_obj_flag", 2, "Usage: set_obj_flag(object_index, flag)\n", MISSING_NL },
    { "get_obj_vis", 1, "Usage: visibility = get_obj_vis(object_index)\n", MISSING },
    { "set_obj_vis", 2, "Usage: set_obj_vis(object_index, visibility)\n", MISSING_NL },
    { "get_obj_bounce", 1, "Usage: bounce = get_obj_bounce(object_index)\n", MISSING },
    { "set_obj_bounce", 2, "Usage: set_obj_bounce(object_index, bouncyness)\n", MISSING_NL },
    { "get_obj_mass", 1, "Usage: mass = get_obj_mass(object_index)\n", MISSING },
    { "set_obj_mass", 2, "Usage: set_obj_mass(object_index, mass)\n", MISSING_NL },
}
local common = {}
for _, s in ipairs(shapes) do
    local name, count, usage, missing = s[1], s[2], s[3], s[4]
    local function with(first)
        local a = { n = count, first }
        for k = 2, count do a[k] = 1 end
        return a
    end
    local short = { n = count - 1, 0 }
    for k = 2, count - 1 do short[k] = 1 end
    table.insert(common, { name, short, err = usage })
    table.insert(common, { name, with(16), err = RANGE })
    table.insert(common, { name, with(-1), err = RANGE })
    table.insert(common, { name, with(NAN), err = RANGE })
    table.insert(common, { name, with(3), err = missing })
    table.insert(common, { name, with(15), err = missing })
end
run_cases(common)

run_cases {
    -- reads of the mod's values
    { "get_obj_pos", args(0), ok = { 1, 1, 0.5, n = 3 } },
    { "get_obj_pos", args(1.9), ok = { 2, 0, 1 } },
    { "get_obj_sides", args(0), ok = { 0.4, 0.4, 0.4, n = 3 } },
    { "get_obj_sides", args(1), ok = { 0.2, 0, 0, n = 3 } },
    { "get_obj_sides", args(2), ok = { 0.1, 0.4, 0, n = 3 } },
    { "get_obj_rot", args(0), check = function(r)
        local want = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
        for k = 1, 16 do if not near(r[k], want[k]) then return "entry " .. k .. " is " .. tostring(r[k]) end end
        return expect(r[0] == nil and r[17] == nil and r.r0 == nil, "keys beyond 1..16")
    end },
    { "get_obj_linear_vel", args(0), ok = { 0, 0, 0, n = 3 } },
    { "get_obj_angular_vel", args(0), ok = { 0, 0, 0, n = 3 } },
    { "get_obj_angular_vel", args(1), ok = { 0, 0, 0, n = 3 } },
    { "get_obj_flag", args(0), ok = { 8, n = 1 } },
    { "get_obj_flag", args(1), ok = { 0 } },
    { "get_obj_vis", args(2), ok = { 1, n = 1 } },
    { "get_obj_bounce", args(1), ok = { 0.1, n = 1 } },
    { "get_obj_mass", args(0), ok = { 0, n = 1 } },
    { "get_obj_mass", args(1), ok = { 0.5 } },
    { "get_obj_mass", args(2), ok = { 0.2 } },

    -- positions
    { "set_obj_pos", args(1, 2.5, NAN, 1), err = "invalid position" },
    { "set_obj_pos", args(1, 2.5, 0, HUGE), err = "invalid position" },
    { "set_obj_pos", args(1, 2.5, 0, 1 / 0), err = "invalid position" },
    { "set_obj_pos", args(1, "x", 0, 1), errmatch = "number expected" },
    { "set_obj_pos", args(1, 2.5, -0.5, 1.5), check = function()
        return expect(three(get_obj_pos, 1) == "2.5 -0.5 1.5", "moved to " .. three(get_obj_pos, 1))
    end },
    { "set_obj_pos", args(0, -1, -1, 0.25), check = function()
        return expect(three(get_obj_pos, 0) == "-1 -1 0.25", "static object at " .. three(get_obj_pos, 0))
    end },

    -- sizes: 0 has its own text; below 0, NaN and huge never reach the engine
    { "set_obj_sides", args(0, 1, 0, 1), err = "This function cannot take in 0 values" },
    { "set_obj_sides", args(1, 0.3, 0, 0), err = "This function cannot take in 0 values" },
    { "set_obj_sides", args(0, -1, 1, 1), err = "invalid size" },
    { "set_obj_sides", args(0, 1, 1, -0.5), err = "invalid size" },
    { "set_obj_sides", args(1, NAN, 1, 1), err = "invalid size" },
    { "set_obj_sides", args(1, HUGE, 1, 1), err = "invalid size" },
    { "set_obj_sides", args(2, 1 / 0, 1, 1), err = "invalid size" },
    { "set_obj_sides", args(0, 0.5, 0.6, 0.7), check = function()
        return expect(three(get_obj_sides, 0) == "0.5 0.6 0.7", "box sides " .. three(get_obj_sides, 0))
    end },
    { "set_obj_sides", args(1, 0.3, 1, 1), check = function()
        return expect(three(get_obj_sides, 1) == "0.3 0 0", "sphere sides " .. three(get_obj_sides, 1))
    end },
    { "set_obj_sides", args(2, 0.15, 0.6, 1), check = function()
        return expect(three(get_obj_sides, 2) == "0.15 0.6 0", "capsule sides " .. three(get_obj_sides, 2))
    end },
    { "get_obj_sides", args(0), ok = { 0.5, 0.6, 0.7 } },

    -- rotation in radians
    { "set_obj_rot", args(2, 0, NAN, 0), err = "invalid rotation" },
    { "set_obj_rot", args(2, 0, 0, -1 / 0), err = "invalid rotation" },
    { "set_obj_rot", args(2, 0, 0, math.pi / 2), check = function()
        local r = get_obj_rot(2)
        local len = r[1] * r[1] + r[5] * r[5] + r[9] * r[9]
        return expect(math.abs(r[1]) < 1e-9 and near(math.abs(r[2]), 1) and near(len, 1) and r[16] == 1,
                      "not a quarter turn about z: " .. r[1] .. " " .. r[2])
    end },

    -- force, colour, flag, visibility
    { "set_obj_force", args(1, 0, NAN, 0), err = "invalid force" },
    { "set_obj_force", args(1, 0, 0, 1e30), err = "invalid force" },
    { "set_obj_force", args(1, 0, 3, 0), ok = { n = 0 } },
    { "set_obj_force", args(0, 1, 2, 3), ok = { n = 0 } },
    { "set_obj_color", args(2, 1, 0.5, 0.25), err = "Usage: set_obj_color(object_index, r, g, b, a)\n" },
    { "set_obj_color", args(2, 1, 0.5, 0.25, 0.75), ok = { n = 0 } },
    { "set_obj_flag", args(1, 16), check = function() return expect(get_obj_flag(1) == 16, "flag " .. get_obj_flag(1)) end },
    { "set_obj_vis", args(2, 0.7), check = function() return expect(get_obj_vis(2) == 0, "visibility " .. get_obj_vis(2)) end },

    -- bounce
    { "set_obj_bounce", args(1, NAN), err = "invalid bounce" },
    { "set_obj_bounce", args(1, -0.1), err = "invalid bounce" },
    { "set_obj_bounce", args(1, 0.75), check = function() return expect(get_obj_bounce(1) == 0.75, "bounce " .. get_obj_bounce(1)) end },

    -- mass: 0 or below, NaN and huge refused; a static object takes none and raises nothing
    { "set_obj_mass", args(1, 0), err = "invalid mass" },
    { "set_obj_mass", args(1, -2), err = "invalid mass" },
    { "set_obj_mass", args(1, NAN), err = "invalid mass" },
    { "set_obj_mass", args(1, 1e30), err = "invalid mass" },
    { "set_obj_mass", args(1, "x"), errmatch = "number expected" },
    { "set_obj_mass", args(0, 5), check = function() return expect(get_obj_mass(0) == 0, "static object got a mass") end },
    { "set_obj_mass", args(0, -5), ok = { n = 0 } },
    { "set_obj_mass", args(1, 2.5), check = function() return expect(near(get_obj_mass(1), 2.5), "mass " .. get_obj_mass(1)) end },
}
