-- The first lesson: what a turn is. The frozen world, the joints, a planned move, the commit, and the
-- opponent who plans at the same time.
dofile("data/script/tutorial/lesson.lua")

local before

lesson_begin {
    steps = {
        {
            title = "Welcome to the dojo",
            text = { "Two fighters stand in the dojo: zelk is yours, the other one is uke.",
                     "The world is frozen: nothing moves until you commit your move." },
            wait_for_h = true,
        },
        {
            title = "Joints",
            text = { "A fighter has 20 joints. Point at three different joints of zelk to read what they are." },
            on_pick = function(player, joint)
                if player ~= 0 then return end
                local info = get_joint_info(player, joint)
                echo(info.name .. ": " .. info.screen_state)
            end,
            done = function(events) return joints_picked(events, 0) >= 3 end,
        },
        {
            title = "Plan a move",
            text = { "Each joint can move forward or back, hold its angle or relax.",
                     "Set three joints in motion: point at each one and press Z (or click it)." },
            start = function() before = joint_states(0) end,
            done = function() return joints_changed(before, 0, JOINT_STATE.FORWARD, JOINT_STATE.BACK) >= 3 end,
        },
        {
            title = "Commit",
            text = { "Press SPACE to commit. The physics runs ten frames and the world freezes again." },
            done = function(events) return events.turns >= 1 end,
        },
        {
            title = "Your opponent",
            text = { "uke held every joint this turn. Against another player, both of you plan at the same",
                     "time, and the turn runs when both have committed." },
            wait_for_h = true,
        },
    },
    finish_title = "That is the game",
    finish_text = { "Plan, commit, watch. The match ends after 100 frames, and the one who dealt more damage wins.",
                    "Basic training comes next." },
}
