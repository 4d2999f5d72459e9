-- Fight school, first lesson: the camera, picking joints, the four joint states, grips and the commit.
dofile("data/script/tutorial/lesson.lua")

local before  -- zelk's joint states when the step began

local function remember_joints() before = joint_states(0) end

lesson_begin {
    steps = {
        {
            title = "Look around",
            text = { "Hold the right mouse button and move the mouse to turn the camera,",
                     "or use W, A, S and D (Q and E raise and lower it)." },
            done = camera_moved,
        },
        {
            title = "Point at a joint",
            text = { "zelk is your fighter. Move the pointer over one of his joints:",
                     "the balls between his body parts. The joint's name and what it would do show at the top." },
            done = function(events) return joints_picked(events, 0) >= 1 end,
            praise = function(events) return "That is the " .. get_joint_info(0, events.last_pick.joint).name .. "." end,
        },
        {
            title = "Forward and back",
            text = { "With the pointer on a joint, press Z (or click it) to switch it between its two motions,",
                     "for instance EXTENDING and CONTRACTING." },
            start = remember_joints,
            done = function() return joints_changed(before, 0, JOINT_STATE.FORWARD, JOINT_STATE.BACK) >= 1 end,
        },
        {
            title = "Hold and relax",
            text = { "X switches the joint under the pointer between HOLD (it keeps its angle) and RELAX (it goes limp).",
                     "C holds every joint at once, or relaxes them all when one of them holds." },
            start = remember_joints,
            done = function() return joints_changed(before, 0, JOINT_STATE.HOLD, JOINT_STATE.RELAX) >= 1 end,
        },
        {
            title = "Grip",
            text = { "Click one of zelk's hands to close it (or press L with the pointer on a wrist).",
                     "A closed hand holds on to whatever it touches; click it again to open it." },
            done = function() return hand_closed(0) end,
        },
        {
            title = "Commit",
            text = { "Press SPACE to commit your move: the world runs the turn's frames,",
                     "then freezes again for the next one." },
            done = function(events) return events.turns >= 1 end,
        },
    },
    finish_title = "Lesson complete",
    finish_text = { "You can turn the camera, set every joint, grip and commit.",
                    "Play the match out: a lesson's match lasts 100 frames." },
}
