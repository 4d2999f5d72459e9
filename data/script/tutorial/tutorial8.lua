-- Advanced moves: reaching and grabbing, pulling the opponent in, single frames, letting go and the
-- ghost that shows where a move ends.
dofile("data/script/tutorial/lesson.lua")

local heads_apart  -- the distance between the fighters' heads when the step began
local ghost_before -- the ghost mode when the step began

local function head(player) return get_body_info(player, BODYPARTS.HEAD).pos end
local function holds_uke() return hand_holds(0, BODYPARTS.R_HAND) == 1 or hand_holds(0, BODYPARTS.L_HAND) == 1 end
local function both_open()
    return get_grip_info(0, BODYPARTS.R_HAND) == 0 and get_grip_info(0, BODYPARTS.L_HAND) == 0
end

lesson_begin {
    steps = {
        {
            title = "Reach for uke",
            text = { "Press C to hold every joint, set both PECS to CONTRACTING, then click both of zelk's",
                     "hands to close them." },
            done = function()
                return get_joint_info(0, JOINTS.R_PECS).state == JOINT_STATE.BACK and
                       get_joint_info(0, JOINTS.L_PECS).state == JOINT_STATE.BACK and
                       get_grip_info(0, BODYPARTS.R_HAND) == 1 and get_grip_info(0, BODYPARTS.L_HAND) == 1
            end,
        },
        {
            title = "Grab",
            text = { "Commit with SPACE until one of zelk's hands holds on to uke." },
            done = function(events) return events.turns >= 1 and holds_uke() end,
            praise = "Got him: a closed hand that touches uke holds on.",
        },
        {
            title = "Pull him in",
            text = { "Set both ELBOWS to CONTRACTING and commit: zelk pulls uke towards him." },
            start = function() heads_apart = distance(head(0), head(1)) end,
            done = function(events) return events.turns >= 1 and distance(head(0), head(1)) < heads_apart - 0.05 end,
        },
        {
            title = "One frame at a time",
            text = { "Shift+SPACE runs a single frame instead of a whole turn: use it to time a move exactly.",
                     "Try it now." },
            done = function(events) return events.last_turn_frames == 1 end,
        },
        {
            title = "Let go",
            text = { "Click each closed hand to open it, and commit: the hands let go of uke." },
            done = function(events) return events.turns >= 1 and both_open() and not holds_uke() end,
        },
        {
            title = "The ghost",
            text = { "The ghost shows where zelk will be at the end of the turn you are planning.",
                     "Press G to hide it or show it again." },
            start = function() ghost_before = get_ghost() end,
            done = function(events) return events.commits == 0 and get_ghost() ~= ghost_before end,
        },
    },
    finish_title = "Advanced moves complete",
    finish_text = { "Reach, grab, pull, let go, and look ahead with the ghost.",
                    "Challenge uke when you are ready." },
}
