-- Runs a console line now, and one from a key hook later.
run_cmd("echo from " .. (ARG1 ~= "" and ARG1 or "cmd.lua"))
set_event_hook("key_down", function(key) run_cmd("key " .. key) return 0 end)
