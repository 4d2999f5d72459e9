-- Runs once when the program starts and again before every other script, so that what it sets
-- is in place for all of them. Scripts that draw or read the match do so from their hooks: this
-- file runs before the window and the first match exist.

-- /removehooks <name> calls remove_hooks(name). This one takes down every event hook the running
-- script set; a script may define its own to remove only some.
function remove_hooks(name)
    for _, hook in ipairs({ "new_game", "new_mp_game", "enter_frame", "end_game", "leave_game", "enter_freeze",
                            "exit_freeze", "key_up", "key_down", "mouse_button_up", "mouse_button_down",
                            "mouse_move", "player_select", "joint_select", "body_select", "draw2d", "draw3d",
                            "play", "camera", "console" }) do
        set_event_hook(hook, nil)
    end
end

-- A game server's announcement line arrives here (the number it carries, and its text); by default it
-- is shown in the chat.
function announce_callback(number, text)
    echo(text)
end
