-- The challenge: a whole match against uke, who follows a plan of his own, turn by turn: he closes his
-- guard, throws a double punch, pulls his arms back and punches again. Deal more damage than he does.
local HOLD, FORWARD, BACK, RELAX = JOINT_STATE.HOLD, JOINT_STATE.FORWARD, JOINT_STATE.BACK, JOINT_STATE.RELAX
local UKE = 1

-- uke's moves, one a turn, from the first; after the last the plan starts again. Joints not named
-- keep their state.
local PLAN = {
    { all = HOLD },
    { [JOINTS.R_PECS] = BACK, [JOINTS.L_PECS] = BACK },
    { [JOINTS.R_ELBOW] = BACK, [JOINTS.L_ELBOW] = BACK },
    { [JOINTS.R_PECS] = FORWARD, [JOINTS.L_PECS] = FORWARD, [JOINTS.R_ELBOW] = FORWARD, [JOINTS.L_ELBOW] = FORWARD },
    { [JOINTS.R_PECS] = BACK, [JOINTS.L_PECS] = BACK, [JOINTS.CHEST] = FORWARD },
    { all = HOLD, [JOINTS.ABS] = BACK },
}

local turn = 0

local function uke_plays(move)
    for joint = 0, 19 do
        local state = move[joint] or move.all
        if state then set_joint_state(UKE, joint, state) end
    end
end

local function next_move()
    turn = turn + 1
    uke_plays(PLAN[(turn - 1) % #PLAN + 1])
    UKE_TURN = turn
end

local function announce()
    run_cmd("centerprint Challenge: beat uke")
    echo("uke has a plan of his own: he guards, then punches with both arms. Strike first, or block and")
    echo("counter. The one who deals more damage by the end of the match wins.")
end

set_event_hook("new_game", function()
    turn = 0
    next_move()
    announce()
end)

-- Each freeze is the start of a turn: uke makes his next move while you plan yours.
set_event_hook("enter_freeze", next_move)

set_event_hook("end_game", function()
    local zelk, uke = get_player_info(0), get_player_info(UKE)
    local winner = get_world_state().winner
    local verdict = winner == 0 and "You beat uke!" or winner == UKE and "uke wins this time." or "A draw."
    CHALLENGE_RESULT = verdict
    echo(string.format("%s You dealt %d damage, uke dealt %d.", verdict, uke.injury, zelk.injury))
    echo("Press SPACE to watch the match again, or Ctrl+N to challenge uke once more.")
end)

start_new_game()
