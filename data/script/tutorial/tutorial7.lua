-- Basic training: a stance that holds, a double punch, and what the score counts.
dofile("data/script/tutorial/lesson.lua")

local uke_injury_before = 0
local hinted = false

local function uke_injury() return get_player_info(1).injury end

local function all_held(player)
    for joint = 0, 19 do
        if get_joint_info(player, joint).state ~= JOINT_STATE.HOLD and not get_joint_dismember(player, joint) then
            return false
        end
    end
    return true
end

lesson_begin {
    steps = {
        {
            title = "Hold your stance",
            text = { "Press C to hold every joint of zelk: he keeps his stance instead of sagging.",
                     "(Pressed again, C relaxes them all.)" },
            done = function() return all_held(0) end,
        },
        {
            title = "A double punch",
            text = { "Set the RIGHT PECS and the LEFT PECS to CONTRACTING (Z on each, or a click):",
                     "both arms swing forward at uke." },
            done = function()
                return get_joint_info(0, JOINTS.R_PECS).state == JOINT_STATE.BACK and
                       get_joint_info(0, JOINTS.L_PECS).state == JOINT_STATE.BACK
            end,
        },
        {
            title = "Land it",
            text = { "Press SPACE, and SPACE again when the world freezes: the punch needs two turns to land." },
            start = function()
                uke_injury_before = uke_injury()
                hinted = false
            end,
            done = function(events)
                if events.commits >= 3 and not hinted then
                    hinted = true
                    lesson_say("No hit yet: both PECS must be CONTRACTING, every other joint holding.")
                end
                return uke_injury() > uke_injury_before
            end,
            praise = function() return string.format("Hit! uke took %d damage.", uke_injury() - uke_injury_before) end,
        },
        {
            title = "Your score",
            text = { "The big number in the top right corner is the damage you have dealt to uke: it decides the match.",
                     "Now change one more joint, for instance the RIGHT ELBOW, and commit to see what it does." },
            done = function(events) return events.turns >= 1 end,
        },
    },
    finish_title = "Training complete",
    finish_text = { "A stance, a punch and a score: try your own moves for the rest of the match.",
                    "Advanced moves teaches grabbing next." },
}
