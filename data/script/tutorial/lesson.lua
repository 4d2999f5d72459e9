-- What every lesson shares. A lesson is a list of steps; each step has a title (shown as the centre
-- message), lines for the chat, and a test that tells when the player has done what it asks. The
-- test runs after every drawn frame and at every event the lesson watches, so a step ends as soon
-- as it is done, and the next one begins. A new match starts the lesson again from its first step.
--
-- The lesson's progress is kept in the global LESSON_STEP (the step shown, or one past the last
-- step once the lesson is complete).

KEY_H = string.byte("h")
local CAMERA_KEYS = { "w", "a", "s", "d", "q", "e" }
local RIGHT_BUTTON = 3

local lesson = nil

function lesson_say(lines)
    if type(lines) == "string" then lines = { lines } end
    for _, line in ipairs(lines) do echo(line) end
end

-- The centre message: one line, a few seconds.
function lesson_title(text)
    run_cmd("centerprint " .. text)
end

-- The states of a fighter's 20 joints, indexed 0..19.
function joint_states(player)
    local states = {}
    for joint = 0, 19 do states[joint] = get_joint_info(player, joint).state end
    return states
end

-- How many joints of the player now differ from `before`, counting only those now in one of the
-- given states (any state when none is given).
function joints_changed(before, player, ...)
    local wanted = { ... }
    local count = 0
    for joint = 0, 19 do
        local state = get_joint_info(player, joint).state
        local counts = #wanted == 0
        for _, w in ipairs(wanted) do counts = counts or state == w end
        if state ~= before[joint] and counts then count = count + 1 end
    end
    return count
end

function hand_closed(player)
    return get_grip_info(player, BODYPARTS.R_HAND) == 1 or get_grip_info(player, BODYPARTS.L_HAND) == 1
end

-- The player a hand holds (the first result of get_grip_lock), or -1 when it holds nothing.
function hand_holds(player, hand)
    return (get_grip_lock(player, hand))
end

function distance(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return math.sqrt(dx * dx + dy * dy + dz * dz)
end

-- What happened since the current step began: commits, turns (a commit of this step and the freeze
-- that ends its frames), the frames the last of those turns ran, frames stepped, joints picked (by
-- player), keys released, right-button presses.
local function fresh_events()
    return { commits = 0, turns = 0, frames = 0, picked = {}, keys = {}, right_button = 0 }
end

function camera_moved(events)
    for _, key in ipairs(CAMERA_KEYS) do
        if events.keys[string.byte(key)] then return true end
    end
    return events.right_button > 0
end

-- The number of different joints of the player picked during the step.
function joints_picked(events, player)
    local count = 0
    for joint in pairs(events.picked[player] or {}) do count = count + 1 end
    return count
end

local function current_step()
    return lesson and not lesson.finished and lesson.steps[lesson.at] or nil
end

local function begin_step()
    local step = lesson.steps[lesson.at]
    lesson.events = fresh_events()
    LESSON_STEP = lesson.at
    if step.start then step.start(lesson.events) end
    lesson_title(step.title)
    lesson_say(step.text)
    if step.wait_for_h then lesson_say("Press H to go on.") end
end

local function finish()
    lesson.finished = true
    LESSON_STEP = #lesson.steps + 1
    lesson_title(lesson.finish_title)
    lesson_say(lesson.finish_text)
end

-- Runs the current step's test; a test that raises stops the lesson instead of repeating its error
-- every frame.
function lesson_check()
    local step = current_step()
    if not step then return end
    local ok, done = pcall(step.done, lesson.events)
    if not ok then
        lesson_say("The lesson stopped: " .. tostring(done))
        lesson.finished = true
        return
    end
    if not done then return end
    if step.praise then lesson_say(type(step.praise) == "function" and step.praise(lesson.events) or step.praise) end
    lesson.at = lesson.at + 1
    if lesson.at > #lesson.steps then finish() else begin_step() end
end

local function restart()
    -- zelk is the fighter the keys act on from the start.
    select_player(0)
    lesson.at = 1
    lesson.finished = false
    lesson.match_over = false
    begin_step()
end

-- The end of the match is handled at the next drawn frame, outside the frame step: replaying the
-- lesson's match (end_tutorial) from inside it would restart the match it is stepping.
local function after_match()
    if not lesson.match_over or lesson.match_over_handled then return end
    lesson.match_over_handled = true
    if lesson.finished then
        lesson_say("The match is over: here it is again. Press Ctrl+N for a new match and the lesson once more.")
        end_tutorial()
    else
        lesson_say("The match ran out of frames before the lesson ended. Press Ctrl+N for a new match;")
        lesson_say("the lesson starts again.")
    end
end

-- def: { steps = {...}, finish_title = text, finish_text = lines }.
-- A step: { title = text, text = lines, done = function(events) -> boolean, start = function(events),
-- praise = lines or function(events) -> lines, wait_for_h = true (done when H is released),
-- on_pick = function(player, joint) }.
function lesson_start(def)
    lesson = { steps = def.steps, finish_title = def.finish_title, finish_text = def.finish_text, at = 1 }
    for _, step in ipairs(lesson.steps) do
        if step.wait_for_h and not step.done then
            step.done = function(events) return events.keys[KEY_H] == true end
        end
    end
    set_event_hook("draw2d", function()
        lesson_check()
        after_match()
    end)
    set_event_hook("enter_frame", function() lesson.events.frames = lesson.events.frames + 1 end)
    set_event_hook("exit_freeze", function()
        local events = lesson.events
        events.commits = events.commits + 1
        events.commit_frame = get_world_state().match_frame
        lesson_check()
    end)
    set_event_hook("enter_freeze", function()
        local events = lesson.events
        if events.commit_frame then
            events.turns = events.turns + 1
            events.last_turn_frames = get_world_state().match_frame - events.commit_frame
            events.commit_frame = nil
        end
        lesson_check()
    end)
    set_event_hook("joint_select", function(player, joint)
        if joint < 0 then return end
        lesson.events.picked[player] = lesson.events.picked[player] or {}
        lesson.events.picked[player][joint] = true
        lesson.events.last_pick = { player = player, joint = joint }
        local step = current_step()
        if step and step.on_pick then step.on_pick(player, joint) end
        lesson_check()
    end)
    set_event_hook("key_up", function(key)
        lesson.events.keys[key] = true
        local step = current_step()
        local consumed = step and step.wait_for_h and key == KEY_H
        lesson_check()
        return consumed and 1 or 0
    end)
    set_event_hook("mouse_button_down", function(button)
        if button == RIGHT_BUTTON then lesson.events.right_button = lesson.events.right_button + 1 end
        return 0
    end)
    set_event_hook("new_game", restart)
    set_event_hook("end_game", function() lesson.match_over = true lesson.match_over_handled = false end)
    restart()
end

-- Starts the lesson on a fresh match: a match already under way (or a replay being shown) gives way
-- to a new local match first.
function lesson_begin(def)
    local world = get_world_state()
    if world.match_frame > 0 or world.replay_mode ~= 0 or world.winner ~= -1 then start_new_game() end
    lesson_start(def)
end
