-- The shop: zelk stands in the shop replay under the shop camera, and the player looks through what a
-- fighter's look is made of, previewing the colours on him. N picks the next part of the look, M the
-- next colour; the arrow keys (or A and D) turn the camera around him. Leaving the shop (a new match)
-- gives the trails their lifetimes back.
local ZELK = 0
local COLOURS = 125          -- palette colours 0..124
local KEY_NEXT_PART, KEY_NEXT_COLOUR = string.byte("n"), string.byte("m")

-- Each part of the look: its name and how a colour is tried on zelk (a script function and its
-- arguments before the colour).
local PARTS = {
    { name = "Body", apply = function(c) for body = 0, 20 do set_body_color(ZELK, body, c) end end },
    { name = "Torso", apply = function(c) set_torso_color(ZELK, c) end },
    { name = "Joints (holding)", apply = function(c) set_joint_relax_color(ZELK, c) end },
    { name = "Joints (moving)", apply = function(c) set_joint_force_color(ZELK, c) end },
    { name = "Blood", apply = function(c) set_blood_color(ZELK, c) end },
    { name = "Ghost", apply = function(c) set_ghost_color(ZELK, c) end },
    { name = "Ground impact", apply = function(c) set_ground_impact_color(ZELK, c) end },
    { name = "Gradient", apply = function(c) set_gradient_primary_color(ZELK, c) end },
    { name = "Trails", apply = function(c) set_trail_color(ZELK, c) end },
}

local part, colour = 1, 0
local previews_missing = false
SHOP_PART, SHOP_COLOUR = part, colour

local function colour_name(c)
    local ok, info = pcall(get_color_info, c)
    return ok and info.name or ("colour " .. c)
end

-- Tries the colour on zelk; a build without the colour functions says so once and goes on listing.
local function preview()
    SHOP_PART, SHOP_COLOUR = part, colour
    local ok, problem = pcall(PARTS[part].apply, colour)
    if not ok and not previews_missing then
        previews_missing = true
        echo("Colour previews are not available in this build (" .. tostring(problem) .. ").")
    end
    echo(string.format("%s: %s", PARTS[part].name, colour_name(colour)))
end

local function welcome()
    start_zelkshop_camera(45)
    run_cmd("centerprint The shop")
    echo("N: next part of the look   M: next colour   arrow keys or A and D: turn around zelk")
    preview()
end

set_event_hook("key_down", function(key)
    if key == KEY_NEXT_PART then
        part = part % #PARTS + 1
        preview()
        return 1
    elseif key == KEY_NEXT_COLOUR then
        colour = (colour + 1) % COLOURS
        preview()
        return 1
    end
    return 0
end)

-- The shop replay runs: show the shop.
set_event_hook("play", welcome)

set_event_hook("leave_game", function() pcall(uninit_zelkshop) end)
